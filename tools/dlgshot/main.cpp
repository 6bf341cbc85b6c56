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

void PrintIds(const char* what, std::span<const NamedId> ids) {
    std::fprintf(stderr, "  %s:", what);
    for (const NamedId& n : ids)
        std::fprintf(stderr, " %d (%s)", n.id, n.name);
    std::fprintf(stderr, "\n");
}

void Usage() {
    std::fprintf(stderr,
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
                 "                   + 0x20 question, + 0x30 exclamation)\n");
    PrintIds("dialogs", kDialogs);
    PrintIds("bitmaps", kBitmaps);
}

bool ParseInt(const char* text, int* value) {
    char* end = nullptr;
    const long v = std::strtol(text, &end, 10);
    if (!*text || *end || v < -100000 || v > 100000) return false;
    *value = static_cast<int>(v);
    return true;
}

bool Parse(int argc, char** argv, Options* o) {
    for (int i = 1; i < argc; ++i) {
        const char* a = argv[i];
        const bool hasValue = i + 1 < argc;
        if (std::strcmp(a, "--screen") == 0) {
            o->screen = true;
        } else if (std::strcmp(a, "--draw-statics") == 0) {
            o->drawStatics = true;
        } else if (std::strcmp(a, "--full-screen") == 0) {
            o->fullScreen = true;
        } else if (std::strcmp(a, "--input-panel") == 0) {
            o->inputPanel = true;
        } else if (std::strcmp(a, "--dialog") == 0 && hasValue) {
            if (!ParseInt(argv[++i], &o->dialog)) return false;
        } else if (std::strcmp(a, "--zoom") == 0 && hasValue) {
            if (!ParseInt(argv[++i], &o->zoom) || o->zoom < 1 || o->zoom > 2) return false;
        } else if (std::strcmp(a, "--background") == 0 && hasValue) {
            if (!ParseInt(argv[++i], &o->background)) return false;
        } else if (std::strcmp(a, "--message") == 0 && hasValue) {
            o->message = argv[++i];
        } else if (std::strcmp(a, "--type") == 0 && hasValue) {
            char* end = nullptr;
            const long v = std::strtol(argv[++i], &end, 0);
            if (*end || v < 0 || v > 0xFF) return false;
            o->type = static_cast<int>(v);
        } else if (std::strcmp(a, "--output") == 0 && hasValue) {
            o->output = argv[++i];
        } else {
            return false;
        }
    }
    return !o->output.empty() && (o->dialog != 0 || o->screen || !o->message.empty());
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
    if (!Parse(argc, argv, &options)) {
        Usage();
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
