// A handheld on a fresh device root: the offscreen application, the shell, the system password
// library, and a wait that keeps the event loop running.
#pragma once

#include <dlfcn.h>
#include <gtest/gtest.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QThread>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>

#include "framework/testing.h"
#include "hosts/handheld/handheld_shell.h"
#include "platform/syscore/syscore.h"
#include "tests/platform/temp_device.h"

class HandheldFixture : public TempDevice {
  protected:
    void SetUp() override {
        TempDevice::SetUp();
        framework::testing::EnsureApplication();
        syscore_ = dlopen(std::getenv("SCRIVLOCK_SYSCORE"), RTLD_NOW | RTLD_LOCAL);
        ASSERT_NE(syscore_, nullptr) << dlerror();
    }
    void TearDown() override {
        shell_.reset();
        QApplication::processEvents();
        TempDevice::TearDown();
    }

    handheld::HandheldShell& StartShell(std::function<void()> restart = {}, bool bezel = false) {
        handheld::HandheldShell::Options options;
        options.bezel = bezel;
        options.restart = std::move(restart);
        shell_ = std::make_unique<handheld::HandheldShell>(options);
        shell_->Show();
        shell_->Boot();
        QApplication::processEvents();
        return *shell_;
    }

    // The platform's power-on password, as the applet leaves it when the lock is on.
    void SetSystemPassword(const std::u16string& password) {
        auto set = reinterpret_cast<SetPasswordFunction>(dlsym(syscore_, "SetPassword"));
        auto active =
            reinterpret_cast<SetPasswordActiveFunction>(dlsym(syscore_, "SetPasswordActive"));
        ASSERT_EQ(set(nullptr, password.c_str()), 1);
        ASSERT_EQ(active(1, password.c_str()), 1);
    }
    void SetPasswordActive(bool on, const std::u16string& password) {
        auto active =
            reinterpret_cast<SetPasswordActiveFunction>(dlsym(syscore_, "SetPasswordActive"));
        ASSERT_EQ(active(on ? 1 : 0, password.c_str()), 1);
    }

    // Runs the event loop until `done` holds or `ms` pass.
    static bool WaitFor(const std::function<bool()>& done, int ms = 3000) {
        QElapsedTimer timer;
        timer.start();
        while (!done()) {
            if (timer.elapsed() > ms) return false;
            QApplication::processEvents(QEventLoop::AllEvents, 20);
            QThread::msleep(5);
        }
        return true;
    }

    void* syscore_ = nullptr;
    std::unique_ptr<handheld::HandheldShell> shell_;
};
