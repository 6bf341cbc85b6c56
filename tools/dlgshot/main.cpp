// dlgshot: renders a dialog template of the applet, alone or on the device screen, to a PNG.
//   dlgshot --dialog 132 [--zoom 2] [--screen] [--background 147] --output dialog-132.png
//   (132 is IDD_SIGN and 147 IDB_PAD_BACKGROUND; the usage lists every number)
//   dlgshot --screen --output screen.png          (the empty device screen)
//   dlgshot --message "Sign did not match" [--type 0x24] --screen --output box.png
// --draw-statics paints every static's text onto the dialog (hidden ones too), and
// --full-screen asks the shell to hide the Start icon and the Done button, as the
// signature and password dialogs do when they run.
// Runs on the offscreen platform unless QT_QPA_PLATFORM says otherwise.
#include <QApplication>
#include <QImage>
#include <QPainter>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <span>
#include <string>

#include "applet/resources/scrivlock_resources.h"
#include "framework/dc.h"
#include "framework/device_screen.h"
#include "framework/dialog.h"
#include "framework/display_check.h"
#include "framework/message_box.h"
#include "framework/resources.h"
#include "framework/shell.h"
#include "framework/testing.h"

namespace {

struct Options {
    int dialog = 0;
    int zoom = 1;
    bool screen = false;
    int background = 0;
    bool drawStatics = false;
    bool fullScreen = false;
    bool inputPanel = false;
    std::string message;
    int type = 0;
    std::string output;
};

struct NamedId {
    int id;
    const char* name;
};

constexpr NamedId kDialogs[] = {{scrivlock::IDD_SETUP, "IDD_SETUP"},
                                {scrivlock::IDD_SIGN, "IDD_SIGN"},
                                {scrivlock::IDD_SET_PASSWORD, "IDD_SET_PASSWORD"},
                                {scrivlock::IDD_SIGN_TIPS, "IDD_SIGN_TIPS"},
                                {scrivlock::IDD_PASSWORD_PROMPT, "IDD_PASSWORD_PROMPT"}};
constexpr NamedId kBitmaps[] = {{scrivlock::IDB_SECURE_SIGN, "IDB_SECURE_SIGN"},
                                {scrivlock::IDB_INSECURE_SIGN, "IDB_INSECURE_SIGN"},
                                {scrivlock::IDB_PAD_BACKGROUND, "IDB_PAD_BACKGROUND"}};

void PrintIds(FILE* out, const char* what, std::span<const NamedId> ids) {
    std::fprintf(out, "  %s:", what);
    for (const NamedId& n : ids)
        std::fprintf(out, " %d (%s)", n.id, n.name);
    std::fprintf(out, "\n");
}

void Usage(FILE* out) {
    std::fprintf(out,
                 "usage: dlgshot [--dialog ID] [--zoom 1|2] [--screen] [--background BITMAP] "
                 "--output FILE.png\n"
                 "  --dialog ID      dialog template to render (numbers below)\n"
                 "  --screen         render the whole device screen (taskbar included)\n"
                 "  --background ID  paint bitmap resource ID behind the controls\n"
                 "  --draw-statics   paint the texts of all statics, hidden ones included\n"
                 "  --full-screen    no Start icon and no Done button on the taskbar\n"
                 "  --input-panel    show the on-screen keyboard\n"
                 "  --message TEXT   an application message box instead of a dialog\n"
                 "  --type FLAGS     its buttons and icon (0 OK, 1 OK/Cancel, 4 Yes/No;\n"
                 "                   + 0x20 question, + 0x30 exclamation)\n"
                 "  -h, --help       this text\n");
    PrintIds(out, "dialogs", kDialogs);
    PrintIds(out, "bitmaps", kBitmaps);
}

bool ParseInt(const char* text, int* value) {
    char* end = nullptr;
    const long v = std::strtol(text, &end, 10);
    if (!*text || *end || v < -100000 || v > 100000) return false;
    *value = static_cast<int>(v);
    return true;
}

// What is wrong with the command line, or "" when it is good (or asks for the help).
std::string Parse(int argc, char** argv, Options* o, bool* help) {
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--help" || a == "-h") {
            *help = true;
            return {};
        }
        if (a == "--screen") {
            o->screen = true;
            continue;
        }
        if (a == "--draw-statics") {
            o->drawStatics = true;
            continue;
        }
        if (a == "--full-screen") {
            o->fullScreen = true;
            continue;
        }
        if (a == "--input-panel") {
            o->inputPanel = true;
            continue;
        }
        const bool takesValue = a == "--dialog" || a == "--zoom" || a == "--background" ||
                                a == "--message" || a == "--type" || a == "--output";
        if (!takesValue) return "unknown argument '" + a + "'";
        if (i + 1 >= argc) return a + " needs a value";
        const char* value = argv[++i];
        const std::string bad = std::string(" '") + value + "'";
        if (a == "--dialog") {
            if (!ParseInt(value, &o->dialog)) return "--dialog wants a template number, not" + bad;
        } else if (a == "--zoom") {
            if (!ParseInt(value, &o->zoom) || o->zoom < 1 || o->zoom > 2)
                return "--zoom wants 1 or 2, not" + bad;
        } else if (a == "--background") {
            if (!ParseInt(value, &o->background))
                return "--background wants a bitmap number, not" + bad;
        } else if (a == "--message") {
            o->message = value;
        } else if (a == "--type") {
            char* end = nullptr;
            const long v = std::strtol(value, &end, 0);
            if (!*value || *end || v < 0 || v > 0xFF)
                return "--type wants flags from 0 to 0xFF, not" + bad;
            o->type = static_cast<int>(v);
        } else {
            o->output = value;
        }
    }
    if (o->output.empty()) return "no --output FILE.png given";
    if (o->dialog == 0 && !o->screen && o->message.empty())
        return "nothing to render: give --dialog ID, --message TEXT or --screen";
    return {};
}

// The template's controls as they are, over an optional bitmap.
class PreviewDialog : public framework::CDialog {
  public:
    PreviewDialog(const Options& options) : CDialog(options.dialog), m_options(options) {}

  protected:
    bool OnInitDialog() override {
        if (m_options.fullScreen) {
            framework::ShellHideDoneButton(*this);
            ModifyStyle(0, framework::style::kFullScreenNoCaption);
            framework::ShellFullScreen(*this, framework::kShellHideStartIcon);
        }
        const bool focus = CDialog::OnInitDialog();
        if (m_options.inputPanel) framework::ShowInputPanel(true);
        return focus;
    }

    void OnPaint() {
        framework::CPaintDC dc(this);
        if (m_options.background) {
            if (!m_background.IsLoaded()) m_background.LoadBitmap(m_options.background);
            dc.DrawBitmap(0, 0, m_background);
        }
        if (!m_options.drawStatics) return;
        dc.SetBkMode(framework::BkMode::Transparent);
        namespace st = framework::style;
        for (framework::CWnd* child : GetChildren()) {
            if (child->GetClassName() != u"static") continue;
            const uint32_t type = child->GetStyle() & st::kStaticTypeMask;
            if (type == st::kStaticBitmap) continue;
            framework::CRect r;
            child->GetWindowRect(&r);
            ScreenToClient(&r);
            unsigned format = type == st::kStaticCenter  ? framework::dt::kCenter
                              : type == st::kStaticRight ? framework::dt::kRight
                                                         : framework::dt::kLeft;
            format |=
                type <= st::kStaticRight ? framework::dt::kWordBreak : framework::dt::kSingleLine;
            if (child->GetStyle() & st::kStaticNoPrefix) format |= framework::dt::kNoPrefix;
            dc.DrawText(child->GetWindowText(), &r, format);
        }
    }

  private:
    Options m_options;
    framework::CBitmap m_background;
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(PreviewDialog, framework::CDialog)
ON_PAINT()
END_MESSAGE_MAP()

bool Save(QWidget* widget, int zoom, const std::string& path) {
    QImage image(widget->size() * zoom, QImage::Format_RGB32);
    image.setDevicePixelRatio(zoom);
    image.fill(Qt::white);
    widget->render(&image);
    if (!image.save(QString::fromLocal8Bit(path.c_str()), "PNG")) {
        std::fprintf(stderr, "dlgshot: cannot write %s\n", path.c_str());
        return false;
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    Options options;
    bool help = false;
    const std::string error = Parse(argc, argv, &options, &help);
    if (help) {
        Usage(stdout);
        return 0;
    }
    if (!error.empty()) {
        std::fprintf(stderr, "dlgshot: %s\n", error.c_str());
        Usage(stderr);
        return 2;
    }
    if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
    if (!framework::RequireDisplay("dlgshot", framework::QtPlatformOf(argc, argv))) return 1;
    QApplication app(argc, argv);
    framework::ResourceScope scope(&scrivlock::Resources());
    framework::RegisterShellDialogControls();
    framework::DeviceScreen screen;
    screen.show();

    if (!options.message.empty()) {
        bool saved = false;
        framework::testing::Driver driver;
        driver.OnMessageBox(u"", [&](framework::testing::Probe& probe) {
            QWidget* target =
                options.screen ? static_cast<QWidget*>(&screen) : probe.Dialog().Widget();
            saved = Save(target, options.zoom, options.output);
            probe.Answer(probe.MessageButtons().front());
        });
        framework::AppMessageBox(framework::FromUtf8(options.message),
                                 static_cast<unsigned>(options.type));
        return saved ? 0 : 1;
    }
    if (options.dialog == 0) return Save(&screen, options.zoom, options.output) ? 0 : 1;
    if (!framework::FindDialogTemplate(options.dialog)) {
        std::fprintf(stderr, "dlgshot: no dialog template %d\n", options.dialog);
        return 1;
    }
    bool saved = false;
    framework::testing::Driver driver;
    driver.OnDialog(options.dialog, [&](framework::testing::Probe& probe) {
        QWidget* target = options.screen ? static_cast<QWidget*>(&screen) : probe.Dialog().Widget();
        saved = Save(target, options.zoom, options.output);
        probe.End(framework::IDCANCEL);
    });
    PreviewDialog dialog(options);
    if (dialog.DoModal() < 0) {
        std::fprintf(stderr, "dlgshot: dialog %d could not be created\n", options.dialog);
        return 1;
    }
    return saved ? 0 : 1;
}
