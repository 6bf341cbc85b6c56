// CWnd: a window of the device screen. A CWnd either created its window (and destroys it with
// itself) or wraps one created elsewhere (a dialog's control, a host's window). Geometry is in
// the device's logical pixels: screen coordinates start at the screen's top-left corner, client
// coordinates at the window's.
#pragma once

#include <QPointer>
#include <cstdint>
#include <vector>

#include "framework/message_map.h"
#include "framework/types.h"
#include "platform/secret.h"

class QWidget;

namespace framework {
namespace detail {
class WindowWidget;
}

// Opaque window handle for passing a window across a C interface.
using WindowHandle = void*;

class CWnd {
  public:
    CWnd();
    virtual ~CWnd();
    CWnd(const CWnd&) = delete;
    CWnd& operator=(const CWnd&) = delete;

    // A plain top-level window on the device screen, of a window class given by name.
    bool CreateEx(std::u16string_view className, std::u16string_view title, const CRect& rect,
                  bool visible);
    // A fresh, unique window class name derived from prefix (for CreateEx).
    static CString RegisterWindowClass(std::u16string_view prefix);
    // Destroys the window this object created; a wrapped window is only released.
    bool DestroyWindow();

    WindowHandle GetSafeHwnd() const;
    // Wrap a window created elsewhere; Detach releases it without destroying it.
    bool Attach(WindowHandle window);
    WindowHandle Detach();
    // The framework's object for a window: its own, or a wrapper that lives as long as the window.
    static CWnd* FromHandle(WindowHandle window);

    CWnd* GetDlgItem(int id) const;
    int GetDlgCtrlID() const;
    CWnd* GetParent() const;
    // Child windows in creation order.
    std::vector<CWnd*> GetChildren() const;
    CString GetClassName() const;

    void SetWindowText(std::u16string_view text);
    CString GetWindowText() const;
    // The text as a secret (a password edit's), with no CString copy on the way.
    platform::Secret GetWindowSecret() const;
    int GetWindowTextLength() const;

    // Both return whether the window was disabled / visible before.
    bool EnableWindow(bool enable = true);
    bool ShowWindow(ShowCommand command);
    bool IsWindowEnabled() const;
    bool IsWindowVisible() const;

    uint32_t GetStyle() const;
    bool ModifyStyle(uint32_t remove, uint32_t add, unsigned flags = 0);

    void GetWindowRect(CRect* rect) const;
    void GetClientRect(CRect* rect) const;
    void ScreenToClient(CPoint* point) const;
    void ScreenToClient(CRect* rect) const;
    void ClientToScreen(CPoint* point) const;
    void ClientToScreen(CRect* rect) const;
    // Position relative to the parent's client area (the screen for top-level windows).
    void MoveWindow(int x, int y, int width, int height, bool repaint = true);
    void MoveWindow(const CRect& rect, bool repaint = true);

    // Null rect: the whole client area. The background is always erased before painting.
    void InvalidateRect(const CRect* rect, bool erase = true);
    void Invalidate(bool erase = true);
    void UpdateWindow();

    // Returns the window that had the focus before.
    CWnd* SetFocus();
    static CWnd* GetFocus();

    // Top-level windows of the screen; a null or empty argument matches any.
    static CWnd* FindWindow(const char16_t* className, const char16_t* title);
    static CWnd* GetActiveWindow();
    static CWnd* GetForegroundWindow();
    bool SetForegroundWindow();
    // The top-level window this window belongs to.
    CWnd* GetTopLevelWindow() const;

    // Message box owned by this window; an empty caption gives the application's name.
    int MessageBox(std::u16string_view text, std::u16string_view caption = {},
                   unsigned type = mb::kOk);

    // The window's own vertical scroll bar (bar argument ignored: vertical only).
    void SetScrollRange(int bar, int minPos, int maxPos, bool redraw = true);
    int SetScrollPos(int bar, int pos, bool redraw = true);
    int GetScrollPos(int bar) const;
    // Scroll the client area's contents and the child windows.
    void ScrollWindow(int dx, int dy);

    // Framework internals: the Qt widget behind the window, and message delivery.
    QWidget* Widget() const;
    bool Dispatch(const Message& message);
    void SetOwnedWidget(QWidget* widget);

  protected:
    virtual const MessageMap* GetMessageMap() const;
    static const MessageMap* GetThisMessageMap();

    // Default handling of the messages a map may bind; derived handlers call these.
    void OnPaint() {}
    void OnLButtonDown(unsigned, CPoint) {}
    void OnLButtonUp(unsigned, CPoint) {}
    void OnMouseMove(unsigned, CPoint) {}
    void OnVScroll(unsigned, unsigned, CWnd*) {}

  private:
    bool DispatchToMap(const Message& message);
    friend class CDialog;
    friend class detail::WindowWidget;
    QPointer<QWidget> m_widget;
    bool m_owned = false;
};

// The time of the pen message being handled: the input event's own milliseconds, so a pen that
// queued up keeps its real pace. Only differences between pen messages mean anything. Outside
// a pen message: the tick count.
uint32_t GetMessageTime();

}  // namespace framework
