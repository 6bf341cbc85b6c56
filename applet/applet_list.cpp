#include "applet/applet_list.h"

namespace scrivlock {

AppletListType& AppletList() {
    static AppletListType list;
    return list;
}

CPanelApplet* AppletAt(intptr_t index) {
    AppletListType& list = AppletList();
    if (index < 0 || static_cast<size_t>(index) >= list.size()) return nullptr;
    return list[static_cast<size_t>(index)].get();
}

}  // namespace scrivlock
