// The lock with an account password of the test's own: a PAM service through pam_wrapper
// (PAM_WRAPPER_MODULES and PAM_WRAPPER_LIBRARY come from the build).
#pragma once

#include <filesystem>

#include "tests/hosts/desktop/desktop_lock_fixture.h"

namespace desktoptest {

class DesktopAccountTest : public DesktopLockTest {
  protected:
    // A PAM service of the test's own through pam_wrapper: no root, no system files.
    std::map<std::string, std::string> PamEnvironment() {
        const std::string dir = base_ + "/pam.d";
        std::filesystem::create_directories(dir);
        const std::string passdb = base_ + "/passdb";
        writeFile(passdb, desktop::AccountName() + ":" + kAccountPassword + ":scrivlock-test\n");
        const std::string module = std::string(PAM_WRAPPER_MODULES) + "/pam_matrix.so";
        writeFile(dir + "/scrivlock-test", "auth required " + module + " passdb=" + passdb +
                                               "\naccount required " + module +
                                               " passdb=" + passdb + "\n");
        std::string asan = Environment()["ASAN_OPTIONS"];
        asan += (asan.empty() ? "" : ":") + std::string("verify_asan_link_order=0");
        return {{"LD_PRELOAD", PAM_WRAPPER_LIBRARY},
                {"PAM_WRAPPER", "1"},
                {"PAM_WRAPPER_SERVICE_DIR", dir},
                // Deep binding and the sanitizers cannot meet; Debian's 1.1.4 reads the
                // switch under its sibling's name.
                {"PAM_WRAPPER_DISABLE_DEEPBIND", "1"},
                {"UID_WRAPPER_DISABLE_DEEPBIND", "1"},
                {"XSECURELOCK_PAM_SERVICE", "scrivlock-test"},
                {"ASAN_OPTIONS", asan}};
    }

    void TapAccountButton() {
        const std::string log = Log();
        const size_t at = log.find("account password button at ");
        ASSERT_NE(at, std::string::npos) << log;
        int x = 0, y = 0, w = 0, h = 0;
        ASSERT_EQ(
            std::sscanf(log.c_str() + at, "account password button at %d %d %d %d", &x, &y, &w, &h),
            4);
        x_.MoveTo(x + w / 2, y + h / 2);
        x_.Button(true);
        std::this_thread::sleep_for(std::chrono::milliseconds(60));
        x_.Button(false);
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
    }

    static constexpr char kAccountPassword[] = "desk2026pass";
};

}  // namespace desktoptest
