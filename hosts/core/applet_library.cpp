#include "hosts/core/applet_library.h"

#include <dlfcn.h>

#include <cstring>
#include <map>

namespace handheld {

struct LibraryRegistry {
    std::map<std::string, std::unique_ptr<AppletLibrary>> byPath;
    static LibraryRegistry& Get() {
        static LibraryRegistry instance;
        return instance;
    }
};

std::u16string FieldText(const char16_t* field, size_t capacity) {
    size_t n = 0;
    while (n < capacity && field[n] != 0)
        ++n;
    return std::u16string(field, n);
}

AppletLibrary* AppletLibrary::Load(const std::string& hostPath, std::string* error) {
    auto& libraries = LibraryRegistry::Get().byPath;
    if (auto it = libraries.find(hostPath); it != libraries.end()) return it->second.get();
    std::unique_ptr<AppletLibrary> library(new AppletLibrary);
    library->m_path = hostPath;
    if (!library->Start(error)) return nullptr;
    AppletLibrary* result = library.get();
    libraries.emplace(hostPath, std::move(library));
    return result;
}

bool AppletLibrary::Start(std::string* error) {
    dlerror();
    m_handle = dlopen(m_path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!m_handle) {
        if (error) *error = dlerror();
        return false;
    }
    m_entry = reinterpret_cast<::CPlAppletFunction>(dlsym(m_handle, "CPlApplet"));
    if (!m_entry) {
        if (error) *error = m_path + " has no CPlApplet export";
        return false;  // stays mapped: unloading a half-started library gains nothing
    }
    if (m_entry(nullptr, CPL_INIT, 0, 0) == 0) {
        if (error) *error = m_path + " refused CPL_INIT";
        return false;
    }
    const int32_t count = m_entry(nullptr, CPL_GETCOUNT, 0, 0);
    // A library may describe any number of applets; a negative or absurd count is a fault.
    constexpr int32_t kMaxApplets = 64;
    for (int32_t i = 0; i < count && i < kMaxApplets; ++i) {
        NEWCPLINFO info;
        std::memset(&info, 0, sizeof info);
        info.size = sizeof info;
        m_entry(nullptr, CPL_NEWINQUIRE, i, reinterpret_cast<intptr_t>(&info));
        AppletInfo applet;
        applet.index = i;
        applet.name = FieldText(info.name, std::size(info.name));
        applet.description = FieldText(info.info, std::size(info.info));
        applet.icon = info.icon;
        if (applet.name.empty()) continue;  // nothing a user could pick
        m_applets.push_back(std::move(applet));
    }
    return true;
}

int32_t AppletLibrary::Open(int index, void* window) {
    if (!m_entry || m_exited) return 0;
    return m_entry(window, CPL_DBLCLK, index, 0);
}

void AppletLibrary::ExitAll() {
    for (auto& [path, library] : LibraryRegistry::Get().byPath) {
        if (!library->m_entry || library->m_exited) continue;
        for (const AppletInfo& applet : library->m_applets)
            library->m_entry(nullptr, CPL_STOP, applet.index, 0);
        library->m_entry(nullptr, CPL_EXIT, 0, 0);
        library->m_exited = true;
    }
}

}  // namespace handheld
