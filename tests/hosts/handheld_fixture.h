// A handheld on a fresh device root: the offscreen application, the shell, the system password
// library, and a wait that keeps the event loop running.
#pragma once

#include <dlfcn.h>
#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QTest>
#include <QThread>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>

#include "framework/testing.h"
#include "hosts/handheld/handheld_shell.h"
#include "hosts/handheld/off_screen.h"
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

    handheld::HandheldShell& StartShell(std::function<void()> restart = {}, bool bezel = false,
                                        framework::HostOptions host = {}) {
        handheld::HandheldShell::Options options;
        options.bezel = bezel;
        options.host = host;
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

    // What the device shows while off, and its "Count it as switched off for:" list.
    handheld::OffScreen* DarkScreen() const {
        for (QObject* o : shell_->Screen().children())
            if (auto* off = dynamic_cast<handheld::OffScreen*>(o)) return off;
        return nullptr;
    }
    QComboBox* OffScreenList() const {
        handheld::OffScreen* off = DarkScreen();
        return off ? off->findChild<QComboBox*>() : nullptr;
    }
    // Opens that list and picks item `index`, with real clicks through the window system as
    // a mouse or a finger makes them (no hovering first). Returns where the open list was, in
    // global coordinates; empty when it did not open.
    QRect PickFromOffScreenList(int index) {
        QComboBox* list = OffScreenList();
        if (!list) return {};
        QWidget* window = list->window();
        QTest::mouseClick(window->windowHandle(), Qt::LeftButton, {},
                          list->mapTo(window, list->rect().center()));
        QApplication::processEvents();
        QWidget* popup = list->view()->window();
        if (popup == window || !popup->isVisible()) return {};
        const QRect where = popup->geometry();
        const QModelIndex item = list->model()->index(index, 0);
        list->view()->scrollTo(item);
        const QPoint at =
            list->view()->viewport()->mapTo(popup, list->view()->visualRect(item).center());
        QTest::mouseClick(popup->windowHandle(), Qt::LeftButton, {}, at);
        QApplication::processEvents();
        return where;
    }
    static QRect GlobalRect(const QWidget* w) { return {w->mapToGlobal(QPoint(0, 0)), w->size()}; }

    void* syscore_ = nullptr;
    std::unique_ptr<handheld::HandheldShell> shell_;
};
