// The Qt side of framework windows: the widget behind every window the framework creates, and
// the properties by which any widget carries its identifier, window class and style.
#pragma once

#include <QScrollBar>
#include <QString>
#include <QWidget>
#include <cstdint>

#include "framework/message_map.h"

namespace framework {
class CWnd;
class DeviceScreen;
}  // namespace framework

namespace framework::detail {

// Per-widget window data.
int WidgetId(const QWidget* w);
void SetWidgetId(QWidget* w, int id);
QString WidgetClass(const QWidget* w);
void SetWidgetClass(QWidget* w, const QString& className);
uint32_t WidgetStyle(const QWidget* w);
void SetWidgetStyle(QWidget* w, uint32_t style);
// The CWnd that stands for the widget (its creator or its dialog's control object).
CWnd* PermanentWnd(const QWidget* w);
void SetPermanentWnd(QWidget* w, CWnd* wnd);
// Top-level windows are the framework windows placed directly on the device screen.
bool IsTopLevel(const QWidget* w);
void MarkTopLevel(QWidget* w, bool noActivate = false);
bool IsNoActivate(const QWidget* w);
// Children that are windows of their own (not the window's scroll bar).
bool IsNonClient(const QWidget* w);

// Top-level windows, topmost first.
std::vector<QWidget*> TopLevelWidgets();
QWidget* ActiveTopLevel();

// The widget of a window the framework created: paints, pen input and keys become messages.
class WindowWidget : public QWidget {
  public:
    WindowWidget(QWidget* parent, CWnd* target);
    ~WindowWidget() override;

    CWnd* Target() const { return m_target; }
    void ReleaseTarget() { m_target = nullptr; }
    bool InPaint() const { return m_inPaint; }

    // The window's own vertical scroll bar, created on first use.
    QScrollBar* VerticalBar();
    QScrollBar* ExistingVerticalBar() const { return m_vbar; }
    void PlaceScrollBar();
    int m_scrollPos = 0;

    // A caption strip drawn across the top (message boxes).
    void SetCaptionStrip(const QString& caption, int height);
    int CaptionHeight() const { return m_captionHeight; }

  protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void tabletEvent(QTabletEvent* event) override;
    bool event(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

  private:
    CWnd* m_target;
    bool m_inPaint = false;
    QScrollBar* m_vbar = nullptr;
    QString m_caption;
    int m_captionHeight = 0;
};

}  // namespace framework::detail
