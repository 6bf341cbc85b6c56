// The handheld's screen on a desktop: one window of 240 x 320 logical pixels with a 24-pixel
// taskbar at the top. Every framework window (dialogs, message boxes, the input panel) lives
// inside it. A shell draws the taskbar through the painter hook and reads its state.
#pragma once

#include <QPointer>
#include <QWidget>
#include <functional>
#include <memory>

#include "framework/types.h"

class QPainter;

namespace framework {

class InputPanel;

inline constexpr int kScreenWidth = 240;
inline constexpr int kScreenHeight = 320;
inline constexpr int kTaskbarHeight = 24;
// Where full-screen windows go: below the taskbar.
inline constexpr CRect kWorkArea{0, kTaskbarHeight, kScreenWidth, kScreenHeight};

// What the taskbar shows for the active window.
struct TaskbarState {
    QString title;
    bool startIconVisible = true;
    bool doneButtonVisible = true;
};

class DeviceScreen : public QWidget {
  public:
    struct Options {
        bool inputPanel = true;  // create the on-screen keyboard window
    };
    DeviceScreen();
    explicit DeviceScreen(const Options& options);
    ~DeviceScreen() override;

    // The screen windows are placed on; one is created (and shown) on first use if none exists.
    static DeviceScreen& Current();
    static DeviceScreen* Existing();

    static QRect TaskbarRect() { return {0, 0, kScreenWidth, kTaskbarHeight}; }
    TaskbarState Taskbar() const;
    // Replaces the default taskbar drawing; an empty function restores it.
    using TaskbarPainter = std::function<void(QPainter&, const QRect&, const TaskbarState&)>;
    void SetTaskbarPainter(TaskbarPainter painter);
    // Called whenever the taskbar's state may have changed (activation, titles, shell requests).
    void SetTaskbarListener(std::function<void()> listener);
    // The Done button: confirms the active dialog (command 1). False when hidden or no dialog.
    bool PressDone();
    // The on-screen keyboard; null when the screen was made without one.
    InputPanel* GetInputPanel() const { return m_inputPanel.get(); }
    // Framework windows call this when the taskbar's state may have changed.
    void TaskbarChanged();

  protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

  private:
    void PaintDefaultTaskbar(QPainter& painter, const QRect& rect, const TaskbarState& state);
    TaskbarPainter m_painter;
    std::function<void()> m_listener;
    std::unique_ptr<InputPanel> m_inputPanel;
    // The screen that was current before this one; current again when this one goes.
    QPointer<DeviceScreen> m_previous;
};

}  // namespace framework
