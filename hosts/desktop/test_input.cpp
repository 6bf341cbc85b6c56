#include "hosts/desktop/test_input.h"

#include <cstdlib>

namespace desktop {

#ifdef SCRIV_DESKTOP_TEST_BUILD
bool TestInputAllowed() {
    return true;
}
std::string EndSessionCommand() {
    const char* command = std::getenv("SCRIVLOCK_TEST_END_SESSION");
    return command && *command ? command : "loginctl";
}
uint64_t LockoutMinuteMs() {
    const char* text = std::getenv("SCRIVLOCK_TEST_LOCKOUT_MINUTE_MS");
    if (!text || !*text) return 60000;
    char* end = nullptr;
    const unsigned long long value = std::strtoull(text, &end, 10);
    return *end || value == 0 || value > 60000 ? 60000 : value;
}
bool ActAsWithoutRecord() {
    const char* text = std::getenv("SCRIVLOCK_TEST_NO_RECORD");
    return text && *text == '1';
}
bool StopsAtTheLockout() {
    const char* text = std::getenv("SCRIVLOCK_TEST_STOP_AT_LOCKOUT");
    return text && *text == '1';
}
#else
bool TestInputAllowed() {
    return false;
}
std::string EndSessionCommand() {
    return "loginctl";
}
uint64_t LockoutMinuteMs() {
    return 60000;
}
bool ActAsWithoutRecord() {
    return false;
}
bool StopsAtTheLockout() {
    return false;
}
#endif

}  // namespace desktop
