// The Control Panel entry: CPlApplet and its message table.
#include <algorithm>
#include <memory>

#include "applet/applet_app.h"
#include "applet/applet_list.h"
#include "applet/panel_applet.h"
#include "applet/resources/scrivlock_ids.h"
#include "framework/resources.h"
#include "scrivlock.h"

namespace {

// The applet data the host gets back with each message: the applet's icon number.
constexpr uint32_t kAppletData = scrivlock::IDI_APPLET;

// Copies text into a fixed field of `capacity` characters, cut to fit, always terminated.
void CopyField(char16_t* field, size_t capacity, const framework::CString& text) {
    const size_t length = std::min(text.size(), capacity - 1);
    std::copy_n(text.data(), length, field);
    field[length] = u'\0';
}

int32_t Dispatch(uint32_t message, intptr_t index, intptr_t data) {
    using scrivlock::AppletAt;
    using scrivlock::AppletList;
    switch (message) {
        case CPL_INIT:
            AppletList().push_back(std::make_unique<scrivlock::CSetupApplet>());
            return 1;
        case CPL_GETCOUNT:
            return static_cast<int32_t>(AppletList().size());
        case CPL_SELECT:
        case CPL_DBLCLK:
            if (scrivlock::CPanelApplet* applet = AppletAt(index)) applet->Run();
            return 0;
        case CPL_NEWINQUIRE: {
            scrivlock::CPanelApplet* applet = AppletAt(index);
            auto* info = reinterpret_cast<NEWCPLINFO*>(data);
            if (!applet || !info) return 0;
            info->size = sizeof(NEWCPLINFO);
            info->appData = kAppletData;
            info->icon = applet->GetIcon();
            CopyField(info->name, CPL_NAME_CHARS, applet->GetName());
            CopyField(info->info, CPL_INFO_CHARS, applet->GetInfo());
            return 0;
        }
        case CPL_IDNAME: {
            scrivlock::CPanelApplet* applet = AppletAt(index);
            auto* name = reinterpret_cast<char16_t*>(data);
            if (!applet || !name) return 0;
            CopyField(name, CPL_NAME_CHARS, applet->GetName());
            return 1;
        }
        default:
            return 0;
    }
}

}  // namespace

extern "C" SCRIVLOCK_API int32_t CPlApplet(void* /*window*/, uint32_t message, intptr_t index,
                                           intptr_t data) {
    // The library's own resources while we run; the caller's come back afterwards.
    framework::ResourceScope moduleState(scrivlock::TheApp().ModuleState());
    return Dispatch(message, index, data);
}
