#include "hosts/handheld/shell_page.h"

#include "framework/device_screen.h"

namespace handheld {

ShellPage::ShellPage(std::u16string_view className, std::u16string_view title) {
    CreateEx(className, title, framework::kWorkArea, false);
}

void ShellPage::Bring() {
    ShowWindow(framework::ShowCommand::Show);
    SetForegroundWindow();
}

}  // namespace handheld
