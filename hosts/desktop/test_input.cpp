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
#else
bool TestInputAllowed() {
    return false;
}
std::string EndSessionCommand() {
    return "loginctl";
}
#endif

}  // namespace desktop
