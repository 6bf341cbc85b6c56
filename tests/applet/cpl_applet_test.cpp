// The Control Panel entry as a host sees it: libscrivlock.so loaded by path, CPlApplet its
// only door. Its dialogs are found and driven here through the Qt widgets they are made of.
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QImage>
#include <QKeyEvent>
#include <QTimer>
#include <QWidget>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "framework/device_screen.h"
#include "framework/icon_handles.h"
#include "framework/testing.h"
#include "lock/settings_schema.h"
#include "platform/registry.h"
#include "scrivlock.h"
#include "tests/platform/temp_device.h"

namespace {

constexpr char16_t kSetupTitle[] = u"Scrivlock Setup";

class CplAppletTest : public TempDevice {
  protected:
    void SetUp() override {
        TempDevice::SetUp();
        framework::testing::EnsureApplication();
        // The host's screen, as the handheld makes it before it loads any applet.
        hostScreen = std::make_unique<framework::testing::ScopedScreen>();
        // Loaded once for the process and never unloaded: its windows may outlive a test.
        static void* library =
            dlopen(SCRIV_BUILD_DIR "/lib/libscrivlock.so", RTLD_NOW | RTLD_LOCAL);
        ASSERT_NE(library, nullptr) << dlerror();
        cpl = reinterpret_cast<CPlAppletFunction>(dlsym(library, "CPlApplet"));
        ASSERT_NE(cpl, nullptr);
    }
    void TearDown() override {
        hostScreen.reset();
        TempDevice::TearDown();
    }

    int32_t send(uint32_t message, intptr_t index = 0, intptr_t data = 0) {
        return cpl(nullptr, message, index, data);
    }
    // Registers an applet and returns its index.
    intptr_t initOne() {
        const int32_t before = send(CPL_GETCOUNT);
        EXPECT_EQ(send(CPL_INIT), 1);
        return before;
    }

    static std::vector<QWidget*> visibleWindowsTitled(const QString& title) {
        std::vector<QWidget*> found;
        for (QWidget* w : QApplication::allWidgets())
            if (w->isVisible() && w->windowTitle() == title && w->parentWidget() &&
                w->parentWidget()->windowTitle() != title)
                found.push_back(w);
        return found;
    }
    // Position in the stacking order of its siblings: larger is nearer the front.
    static qsizetype stackPosition(QWidget* w) { return w->parentWidget()->children().indexOf(w); }
    static void pressKey(QWidget* w, int key) {
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
        QApplication::sendEvent(w, &press);
    }
    static QAbstractButton* buttonLabelled(QWidget* dialog, const QString& text) {
        for (QAbstractButton* b : dialog->findChildren<QAbstractButton*>())
            if (b->text() == text) return b;
        return nullptr;
    }

    // The stored fail count, -1 when there is none.
    static int readFailCountByte() {
        platform::RegKey* key = nullptr;
        if (platform::RegOpenKey(platform::RegRoot::CurrentUser, scrivlock::schema::kScrivlockKey,
                                 &key) != platform::RegStatus::Ok)
            return -1;
        uint8_t value = 0;
        uint32_t type = 0, size = 1;
        const bool ok = platform::RegReadValue(key, scrivlock::schema::FailCount.name, &type,
                                               &value, &size) == platform::RegStatus::Ok;
        platform::RegCloseKey(key);
        return ok && size == 1 ? value : -1;
    }

    CPlAppletFunction cpl = nullptr;
    std::unique_ptr<framework::testing::ScopedScreen> hostScreen;
};

TEST_F(CplAppletTest, EachInitAddsOneApplet) {
    const int32_t before = send(CPL_GETCOUNT);
    EXPECT_EQ(send(CPL_INIT), 1);
    EXPECT_EQ(send(CPL_GETCOUNT), before + 1);
    EXPECT_EQ(send(CPL_INIT), 1);
    EXPECT_EQ(send(CPL_GETCOUNT), before + 2);
}

TEST_F(CplAppletTest, NewInquireFillsTheFieldsAtTheirByteOffsets) {
    const intptr_t index = initOne();
    alignas(NEWCPLINFO) uint8_t record[468];
    std::memset(record, 0xAB, sizeof record);
    const uint32_t flags = 0x11223344, helpContext = 0x55667788;
    std::memcpy(record + 4, &flags, 4);
    std::memcpy(record + 8, &helpContext, 4);
    EXPECT_EQ(send(CPL_NEWINQUIRE, index, reinterpret_cast<intptr_t>(record)), 0);

    auto u32 = [&](size_t at) {
        uint32_t v;
        std::memcpy(&v, record + at, 4);
        return v;
    };
    auto text = [&](size_t at, size_t chars) {
        std::u16string s;
        for (size_t i = 0; i < chars; ++i) {
            char16_t c;
            std::memcpy(&c, record + at + 2 * i, 2);
            if (c == 0) return s;
            s += c;
        }
        return s + u"<unterminated>";
    };
    EXPECT_EQ(u32(0), 468u);
    EXPECT_EQ(u32(4), flags);
    EXPECT_EQ(u32(8), helpContext);
    EXPECT_EQ(u32(12), 129u);
    EXPECT_EQ(text(20, 32), u"Scrivlock");
    EXPECT_EQ(text(84, 64), u"Scrivlock Setup");
    for (size_t at = 212; at < 468; ++at)
        EXPECT_EQ(record[at], 0xAB) << at;

    // The icon handle names a 32 x 32 image in the framework's table, which host and library
    // share.
    const uint32_t icon = u32(16);
    ASSERT_NE(icon, 0u);
    const QImage image = framework::IconFromHandle(icon);
    ASSERT_FALSE(image.isNull());
    EXPECT_EQ(image.size(), QSize(32, 32));

    // Asking again hands out the same handle.
    alignas(NEWCPLINFO) uint8_t again[468] = {};
    send(CPL_NEWINQUIRE, index, reinterpret_cast<intptr_t>(again));
    EXPECT_EQ(std::memcmp(again + 16, record + 16, 4), 0);
}

TEST_F(CplAppletTest, IdNameWritesTheName) {
    const intptr_t index = initOne();
    char16_t name[CPL_NAME_CHARS];
    std::fill(std::begin(name), std::end(name), u'#');
    EXPECT_EQ(send(CPL_IDNAME, index, reinterpret_cast<intptr_t>(name)), 1);
    EXPECT_EQ(std::u16string(name), u"Scrivlock");
}

TEST_F(CplAppletTest, UnknownMessagesAndIndexesDoNothing) {
    const intptr_t index = initOne();
    const int32_t count = send(CPL_GETCOUNT);
    for (uint32_t message : {0u, 3u, 6u, 7u, 9u, 99u, 101u, 0xFFFFFFFFu})
        EXPECT_EQ(send(message, index, 0), 0) << message;
    EXPECT_EQ(send(CPL_GETCOUNT), count);

    for (intptr_t bad : {intptr_t{-1}, intptr_t{count}, intptr_t{count + 100}}) {
        SCOPED_TRACE(bad);
        alignas(NEWCPLINFO) uint8_t record[468];
        std::memset(record, 0xCD, sizeof record);
        EXPECT_EQ(send(CPL_NEWINQUIRE, bad, reinterpret_cast<intptr_t>(record)), 0);
        for (uint8_t b : record)
            ASSERT_EQ(b, 0xCD);
        char16_t name[CPL_NAME_CHARS] = {u'#', 0};
        EXPECT_EQ(send(CPL_IDNAME, bad, reinterpret_cast<intptr_t>(name)), 0);
        EXPECT_EQ(name[0], u'#');
        // No dialog opens for an index that names no applet.
        EXPECT_EQ(send(CPL_DBLCLK, bad), 0);
        EXPECT_EQ(send(CPL_SELECT, bad), 0);
    }
    // A null record or buffer is not written through.
    EXPECT_EQ(send(CPL_NEWINQUIRE, index, 0), 0);
    EXPECT_EQ(send(CPL_IDNAME, index, 0), 0);
}

TEST_F(CplAppletTest, OpeningRunsTheSetupDialogInsideTheCall) {
    const intptr_t index = initOne();
    for (uint32_t message : {uint32_t{CPL_DBLCLK}, uint32_t{CPL_SELECT}}) {
        SCOPED_TRACE(message);
        bool sawDialog = false;
        QTimer::singleShot(0, [&] {
            const std::vector<QWidget*> setup =
                visibleWindowsTitled(QString::fromUtf16(kSetupTitle));
            ASSERT_EQ(setup.size(), 1u);
            sawDialog = true;
            pressKey(setup.front(), Qt::Key_Escape);
        });
        EXPECT_EQ(send(message, index), 0);
        EXPECT_TRUE(sawDialog);
        EXPECT_TRUE(visibleWindowsTitled(QString::fromUtf16(kSetupTitle)).empty());
    }
}

TEST_F(CplAppletTest, SecondOpenBringsTheOpenDialogToTheFront) {
    const intptr_t index = initOne();
    const QString title = QString::fromUtf16(kSetupTitle);
    bool checked = false;
    QTimer::singleShot(0, [&] {
        const std::vector<QWidget*> setup = visibleWindowsTitled(title);
        ASSERT_EQ(setup.size(), 1u);
        QWidget* dialog = setup.front();
        // Another window of the screen covers the dialog.
        QWidget cover(dialog->parentWidget());
        cover.setGeometry(dialog->geometry());
        cover.show();
        cover.raise();
        ASSERT_GT(stackPosition(&cover), stackPosition(dialog));

        // A second dialog would block here; fail loudly instead of hanging.
        QTimer::singleShot(2000, [&] {
            for (QWidget* w : visibleWindowsTitled(title))
                pressKey(w, Qt::Key_Escape);
        });
        EXPECT_EQ(send(CPL_DBLCLK, index), 0);
        EXPECT_EQ(visibleWindowsTitled(title).size(), 1u);
        EXPECT_GT(stackPosition(dialog), stackPosition(&cover));
        checked = true;
        pressKey(dialog, Qt::Key_Escape);
    });
    EXPECT_EQ(send(CPL_DBLCLK, index), 0);
    EXPECT_TRUE(checked);
}

TEST_F(CplAppletTest, SecondOpenKeepsADialogOpenedFromSetupAboveIt) {
    const intptr_t index = initOne();
    const QString title = QString::fromUtf16(kSetupTitle);
    bool checked = false;
    QTimer::singleShot(0, [&] {
        const std::vector<QWidget*> setup = visibleWindowsTitled(title);
        ASSERT_EQ(setup.size(), 1u);
        QWidget* dialog = setup.front();
        QAbstractButton* enable = buttonLabelled(dialog, "Enable Scrivlock");
        QAbstractButton* setPassword = buttonLabelled(dialog, "Set Password");
        ASSERT_TRUE(enable && setPassword);
        enable->click();
        // Without a template "Set Password" answers with a message box owned by the dialog.
        QTimer::singleShot(0, [&] {
            QWidget* box = nullptr;
            for (QObject* o : dialog->parentWidget()->children()) {
                auto* w = qobject_cast<QWidget*>(o);
                if (w && w != dialog && w->isVisible() && buttonLabelled(w, "OK") &&
                    w->windowTitle() != title)
                    box = w;
            }
            ASSERT_NE(box, nullptr);
            QWidget cover(dialog->parentWidget());
            cover.show();
            cover.raise();
            EXPECT_EQ(send(CPL_DBLCLK, index), 0);
            EXPECT_GT(stackPosition(box), stackPosition(dialog));
            EXPECT_GT(stackPosition(dialog), stackPosition(&cover));
            checked = true;
            buttonLabelled(box, "OK")->click();
        });
        setPassword->click();
        pressKey(dialog, Qt::Key_Escape);
    });
    EXPECT_EQ(send(CPL_DBLCLK, index), 0);
    EXPECT_TRUE(checked);
}

}  // namespace

// The library's dialog appears on the host's device screen, and the host's Done button
// confirms it.
TEST_F(CplAppletTest, TheHostsScreenShowsTheDialogAndItsDoneButtonConfirmsIt) {
    framework::DeviceScreen& screen = hostScreen->Screen();
    const intptr_t index = initOne();
    bool pressed = false;
    QTimer::singleShot(0, [&] {
        const std::vector<QWidget*> setup = visibleWindowsTitled(QString::fromUtf16(kSetupTitle));
        ASSERT_EQ(setup.size(), 1u);
        EXPECT_EQ(setup.front()->parentWidget(), &screen);
        EXPECT_EQ(screen.Taskbar().title, QString::fromUtf16(kSetupTitle));
        pressed = screen.PressDone();
        if (!pressed) pressKey(setup.front(), Qt::Key_Escape);
    });
    ASSERT_EQ(readFailCountByte(), -1);
    EXPECT_EQ(send(CPL_DBLCLK, index), 0);
    EXPECT_TRUE(pressed);
    // OK of the setup dialog clears the fail count.
    EXPECT_EQ(readFailCountByte(), 0);
}
