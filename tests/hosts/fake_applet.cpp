// A Control Panel library for the shell's tests: two applets, "Alpha" and "Beta", and a
// power-on prompt. Every call is appended to $FAKE_APPLET_LOG ("<message> <index>" or
// "prompt"); $FAKE_APPLET_PASSWORD is what the prompt returns. Opening an applet with
// $FAKE_APPLET_ON_OPEN set to "power-off" presses the power-off key, "hard-reset" asks for a
// hard reset, as the real applet's gate does.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/hal.h"
#include "platform/local_heap.h"
#include "platform/power.h"
#include "scrivlock.h"

namespace {

void Log(const std::string& line) {
    const char* path = std::getenv("FAKE_APPLET_LOG");
    if (!path) return;
    if (FILE* f = std::fopen(path, "a")) {
        std::fprintf(f, "%s\n", line.c_str());
        std::fclose(f);
    }
}

void Copy(char16_t* field, size_t capacity, const char16_t* text) {
    size_t i = 0;
    for (; text[i] && i + 1 < capacity; ++i)
        field[i] = text[i];
    field[i] = 0;
}

int g_applets = 0;

}  // namespace

extern "C" SCRIVLOCK_API int32_t CPlApplet(void*, uint32_t message, intptr_t index, intptr_t data) {
    Log(std::to_string(message) + " " + std::to_string(index));
    switch (message) {
        case CPL_INIT:
            g_applets = 2;
            return 1;
        case CPL_GETCOUNT:
            return g_applets;
        case CPL_NEWINQUIRE: {
            if (index < 0 || index >= g_applets) return 0;
            auto* info = reinterpret_cast<NEWCPLINFO*>(data);
            info->size = sizeof(NEWCPLINFO);
            info->appData = 129;
            Copy(info->name, CPL_NAME_CHARS, index == 0 ? u"Alpha" : u"Beta");
            Copy(info->info, CPL_INFO_CHARS, index == 0 ? u"First applet" : u"Second applet");
            return 0;
        }
        case CPL_DBLCLK: {
            const char* onOpen = std::getenv("FAKE_APPLET_ON_OPEN");
            if (onOpen && std::strcmp(onOpen, "power-off") == 0) {
                platform::KeyEvent(platform::kPowerOffKey, false);
                platform::KeyEvent(platform::kPowerOffKey, true);
            }
            if (onOpen && std::strcmp(onOpen, "hard-reset") == 0) {
                platform::MarkCleanStart();
                platform::KernelIoControl(platform::kIoctlReboot, nullptr, 0, nullptr, 0, nullptr);
            }
            return 0;
        }
        default:
            return 0;
    }
}

extern "C" SCRIVLOCK_API char16_t* PromptForPasswd(void*) {
    Log("prompt");
    const char* password = std::getenv("FAKE_APPLET_PASSWORD");
    std::u16string text;
    for (const char* c = password ? password : ""; *c; ++c)
        text += static_cast<char16_t>(*c);
    return platform::LocalAllocString(text);
}
