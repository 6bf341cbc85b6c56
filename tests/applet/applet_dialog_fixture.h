// The applet's dialogs on the offscreen platform: a fresh device root and device screen per
// test, the applet's resources current, a driver for the modals, and the system password
// library for checking what reached the platform.
#pragma once

#include <dlfcn.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "applet/resources/scrivlock_resources.h"
#include "framework/resources.h"
#include "framework/shell.h"
#include "framework/testing.h"
#include "lock/settings_store.h"
#include "platform/syscore/syscore.h"
#include "tests/platform/temp_device.h"

class AppletDialogTest : public TempDevice {
  protected:
    void SetUp() override {
        TempDevice::SetUp();
        framework::testing::EnsureApplication();
        m_screen = std::make_unique<framework::testing::ScopedScreen>();
        m_resources = std::make_unique<framework::ResourceScope>(&scrivlock::Resources());
        framework::RegisterShellDialogControls();
        m_identity = scrivlock::GetDeviceIdentity();
        m_syscore = dlopen(SCRIV_BUILD_DIR "/lib/libsyscore.so", RTLD_NOW | RTLD_LOCAL);
        ASSERT_NE(m_syscore, nullptr) << dlerror();
    }
    void TearDown() override {
        m_resources.reset();
        m_screen.reset();
        framework::UnregisterShellDialogControls();
        if (m_syscore) dlclose(m_syscore);
        TempDevice::TearDown();
    }

    // What the platform holds: whether `password` is the system password, and whether the
    // power-on password is active.
    bool systemPasswordIs(const std::u16string& password) const {
        auto check = reinterpret_cast<CheckPasswordFunction>(dlsym(m_syscore, "CheckPassword"));
        return check && check(password.empty() ? nullptr : password.c_str()) == 1;
    }
    bool systemPasswordActive() const {
        auto active =
            reinterpret_cast<GetPasswordActiveFunction>(dlsym(m_syscore, "GetPasswordActive"));
        return active && active() == 1;
    }
    bool setSystemPassword(const std::u16string& oldPassword, const std::u16string& password) {
        auto set = reinterpret_cast<SetPasswordFunction>(dlsym(m_syscore, "SetPassword"));
        return set && set(oldPassword.empty() ? nullptr : oldPassword.c_str(),
                          password.empty() ? nullptr : password.c_str()) == 1;
    }

    framework::testing::Driver driver;
    std::unique_ptr<framework::testing::ScopedScreen> m_screen;
    std::unique_ptr<framework::ResourceScope> m_resources;
    std::u16string m_identity;
    void* m_syscore = nullptr;
};
