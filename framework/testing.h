// The test interface: drive the real dialogs on the offscreen platform. A Driver watches modal
// loops; when a dialog or message box opens, the reaction registered for it runs inside that
// dialog's own loop with a Probe that clicks, types, writes with the pen and reads controls.
// Without a Driver nothing here is active.
//
//   framework::testing::Driver driver;
//   driver.OnDialog(136, [](Probe& p) { p.Type(1011, u"secret"); p.Click(IDOK); });
//   driver.AnswerMessageBox(u"Invalid Password.", IDOK);
//   int result = dlg.DoModal();
#pragma once

#include <QImage>
#include <QPointer>
#include <QWidget>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "framework/detail/modal_hook.h"
#include "framework/types.h"

namespace framework {
class CDialog;
class CWnd;
class DeviceScreen;
}  // namespace framework

namespace framework::testing {

class Driver;

// A QApplication on the offscreen platform for the test process.
void EnsureApplication();

// The framework window a widget stands for (its creator, or its dialog's control object); null
// for a widget the framework did not make.
CWnd* WindowOf(const QWidget* widget);

// A fresh device screen for one test (with its input panel); the previous one comes back after.
class ScopedScreen {
  public:
    explicit ScopedScreen(bool inputPanel = true);
    ~ScopedScreen();
    DeviceScreen& Screen() { return *m_screen; }

  private:
    std::unique_ptr<DeviceScreen> m_screen;
};

class Probe {
  public:
    Probe(CDialog& dialog, Driver* driver);

    CDialog& Dialog() const { return *m_dialog; }
    // 0 for message boxes.
    int TemplateId() const;
    bool IsMessageBox() const;
    CString Caption() const;
    // Message boxes: the message, the type flags, the button identifiers left to right.
    CString MessageText() const;
    unsigned MessageType() const;
    std::vector<int> MessageButtons() const;

    bool Exists(int id) const;
    CString Text(int id) const;
    bool IsVisible(int id) const;
    bool IsEnabled(int id) const;
    int Check(int id) const;
    int ComboSelection(int id) const;

    // A real click on the button (nothing when it is hidden or disabled, as for a user).
    bool Click(int id);
    // Focus the edit and type the text key by key.
    bool Type(int id, std::u16string_view text);
    bool SelectCombo(int id, int index);
    // Message boxes: press the button of that answer.
    bool Answer(int answer);
    void End(int code);

    // Pen input at client coordinates; each point after the first advances the test clock.
    void PenDown(CPoint point);
    void PenMove(CPoint point);
    void PenUp(CPoint point);
    void Stroke(const std::vector<CPoint>& points, uint32_t msPerPoint = 10);

    // The dialog as drawn now, in device pixels at zoom 1.
    QImage Grab() const;

  private:
    void SendPen(int type, CPoint point);
    CDialog* m_dialog;
    Driver* m_driver;
    QPointer<QWidget> m_penTarget;  // the widget the pen went down on
};

class Driver : private detail::ModalObserver {
  public:
    using Action = std::function<void(Probe&)>;
    struct Event {
        bool messageBox;
        int templateId;  // dialogs
        CString text;    // message boxes: the message
        bool expected;   // a reaction was registered for it
        bool leftOpen;   // the reaction returned without ending it (the driver cancelled it)
    };

    Driver();
    ~Driver() override;
    Driver(const Driver&) = delete;
    Driver& operator=(const Driver&) = delete;

    // The next dialog of that template runs the action; persistent: every one.
    void OnDialog(int templateId, Action action, bool persistent = false);
    // The next message box whose text contains textPart.
    void OnMessageBox(std::u16string_view textPart, Action action, bool persistent = false);
    void AnswerMessageBox(std::u16string_view textPart, int answer, bool persistent = false);

    // Everything that opened, in order. Dialogs without a reaction are cancelled; message boxes
    // without one get their first button.
    const std::vector<Event>& Events() const { return m_events; }
    std::vector<CString> MessageTexts() const;
    int UnexpectedCount() const;

    // The test clock behind platform::TickCount for the whole process (a loaded applet
    // library included) while this driver lives, starting at 10000 ms.
    uint32_t Now() const { return m_now; }
    void Advance(uint32_t ms) { m_now += ms; }
    void SetNow(uint32_t ms) { m_now = ms; }

  private:
    struct Reaction {
        bool messageBox;
        int templateId;
        CString textPart;
        Action action;
        bool persistent;
    };
    void ModalStarted(CDialog& dialog) override;

    std::vector<Reaction> m_reactions;
    std::vector<Event> m_events;
    uint32_t m_now = 10000;
    detail::ModalObserver* m_previous;
    const uint32_t* m_previousClock = nullptr;
};

}  // namespace framework::testing
