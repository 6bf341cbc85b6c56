#include "hosts/handheld/control_panel.h"

#include <dirent.h>
#include <sys/stat.h>

#include <QLabel>
#include <QVBoxLayout>
#include <algorithm>

#include "framework/qt_text.h"
#include "hosts/handheld/applet_icon.h"
#include "platform/device_files.h"
#include "platform/device_path.h"
#include "platform/device_root.h"
#include "platform/utf16.h"

namespace handheld {
namespace {

bool IsControlPanelFile(const std::string& name) {
    if (name.size() <= 4) return false;
    std::string ext = name.substr(name.size() - 4);
    std::transform(ext.begin(), ext.end(), ext.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return ext == ".cpl";
}

}  // namespace

std::vector<PanelEntry> ScanControlPanel(std::vector<std::string>* problems) {
    std::vector<PanelEntry> entries;
    const std::string root = platform::EnsureDeviceRoot();
    if (root.empty()) return entries;
    const std::string folder = platform::DeviceFile(root, platform::kObjectStoreDir);
    DIR* dir = opendir(folder.c_str());
    if (!dir) return entries;
    std::vector<std::string> names;
    while (dirent* e = readdir(dir))
        if (IsControlPanelFile(e->d_name)) names.emplace_back(e->d_name);
    closedir(dir);
    std::sort(names.begin(), names.end());
    for (const std::string& name : names) {
        // Through the device path rules: no links out of the device, regular files only.
        std::string hostPath;
        std::string why;
        struct stat st {};
        if (!platform::ResolveDevicePath(u"\\Windows\\" + platform::FromUtf8(name), hostPath,
                                         &why) ||
            lstat(hostPath.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) {
            if (problems)
                problems->push_back(name + ": " + (why.empty() ? "not a plain file" : why));
            continue;
        }
        AppletLibrary* library = AppletLibrary::Load(hostPath, &why);
        if (!library) {
            if (problems) problems->push_back(name + ": " + why);
            continue;
        }
        for (const AppletInfo& applet : library->Applets())
            entries.push_back({library, applet});
    }
    return entries;
}

ControlPanelPage::ControlPanelPage() : ShellPage(u"HandheldControlPanel", u"Control Panel") {
    auto* layout = new QVBoxLayout(Content());
    layout->setContentsMargins(4, 4, 4, 4);
    auto* heading = new QLabel("Tap an item to change its settings.", Content());
    heading->setWordWrap(true);
    m_list = new QListWidget(Content());
    m_list->setViewMode(QListView::IconMode);
    m_list->setIconSize(QSize(32, 32));
    m_list->setGridSize(QSize(72, 64));
    m_list->setMovement(QListView::Static);
    m_list->setResizeMode(QListView::Adjust);
    m_list->setWordWrap(true);
    m_list->setFrameShape(QFrame::NoFrame);
    m_status = new QLabel(Content());
    m_status->setWordWrap(true);
    layout->addWidget(heading);
    layout->addWidget(m_list, 1);
    layout->addWidget(m_status);
    QObject::connect(m_list, &QListWidget::itemClicked, m_list, [this](QListWidgetItem* item) {
        OpenEntry(static_cast<size_t>(item->data(Qt::UserRole).toULongLong()));
    });
    QObject::connect(m_list, &QListWidget::currentRowChanged, m_list, [this](int row) {
        if (row >= 0 && static_cast<size_t>(row) < m_entries.size())
            m_status->setText(
                framework::ToQ(m_entries[static_cast<size_t>(row)].applet.description));
    });
}

void ControlPanelPage::Refresh() {
    std::vector<std::string> problems;
    m_entries = ScanControlPanel(&problems);
    m_list->clear();
    for (size_t i = 0; i < m_entries.size(); ++i) {
        const AppletInfo& applet = m_entries[i].applet;
        auto* item =
            new QListWidgetItem(AppletIcon(applet.icon), framework::ToQ(applet.name), m_list);
        item->setToolTip(framework::ToQ(applet.description));
        item->setData(Qt::UserRole, static_cast<qulonglong>(i));
    }
    QString status;
    if (m_entries.empty())
        status = "Nothing is installed. Run \"handheld install\" to put Scrivlock on the device.";
    for (const std::string& p : problems)
        status += (status.isEmpty() ? "" : "\n") + QString::fromStdString(p);
    m_status->setText(status);
}

bool ControlPanelPage::Open(std::u16string_view name) {
    for (size_t i = 0; i < m_entries.size(); ++i) {
        if (m_entries[i].applet.name != name) continue;
        OpenEntry(i);
        return true;
    }
    return false;
}

void ControlPanelPage::OpenEntry(size_t index) {
    if (index >= m_entries.size()) return;
    // A second tap while the applet runs goes to the applet, which brings its window forward.
    const PanelEntry entry = m_entries[index];
    entry.library->Open(entry.applet.index, GetSafeHwnd());
}

}  // namespace handheld
