// Message maps: a static table per class binding messages (commands of control identifiers,
// paint, pen and scroll messages) to member functions. A derived class's table is chained to
// its base's, so a derived class extends what its base handles and can override single
// entries (the first match, searching from the most derived table, wins).
//
//   class CMyDlg : public framework::CDialog {
//       ...
//       void OnAccept();
//       void OnLButtonDown(unsigned flags, framework::CPoint point);
//       DECLARE_MESSAGE_MAP()
//   };
//   BEGIN_MESSAGE_MAP(CMyDlg, framework::CDialog)
//       ON_COMMAND(1009, OnAccept)
//       ON_LBUTTONDOWN()
//   END_MESSAGE_MAP()
#pragma once

#include <cstdint>

#include "framework/types.h"

namespace framework {

class CWnd;

enum class MessageKind : uint8_t {
    None,  // ends a table
    Command,
    Paint,
    LButtonDown,
    LButtonUp,
    MouseMove,
    VScroll,
};

struct Message {
    MessageKind kind = MessageKind::None;
    int id = 0;           // Command: the control's identifier
    unsigned flags = 0;   // pen messages: 1 while the pen touches (left button down)
    CPoint point;         // pen messages: client coordinates
    unsigned code = 0;    // VScroll: ScrollCode
    unsigned pos = 0;     // VScroll: thumb position for the thumb codes
    CWnd* bar = nullptr;  // VScroll: the scroll-bar control; null for the window's own bar
    uint32_t time = 0;    // pen messages: the input event's own milliseconds (GetMessageTime)
};

using MessageThunk = void (*)(CWnd*, const Message&);

struct MessageEntry {
    MessageKind kind = MessageKind::None;
    int id = 0;
    MessageThunk thunk = nullptr;
};

struct MessageMap {
    const MessageMap* base;
    const MessageEntry* entries;  // ends with an entry of kind None
};

namespace detail {

template <typename F>
struct MemberOf;
template <typename C, typename R, typename... A>
struct MemberOf<R (C::*)(A...)> {
    using type = C;
};

template <auto F>
void CommandThunk(CWnd* w, const Message&) {
    using C = typename MemberOf<decltype(F)>::type;
    (static_cast<C*>(w)->*F)();
}
template <auto F>
void PenThunk(CWnd* w, const Message& m) {
    using C = typename MemberOf<decltype(F)>::type;
    (static_cast<C*>(w)->*F)(m.flags, m.point);
}
template <auto F>
void ScrollThunk(CWnd* w, const Message& m) {
    using C = typename MemberOf<decltype(F)>::type;
    (static_cast<C*>(w)->*F)(m.code, m.pos, m.bar);
}

template <auto F>
constexpr MessageEntry Command(int id) {
    return {MessageKind::Command, id, &CommandThunk<F>};
}
template <auto F>
constexpr MessageEntry Paint() {
    return {MessageKind::Paint, 0, &CommandThunk<F>};
}
template <auto F>
constexpr MessageEntry Pen(MessageKind kind) {
    return {kind, 0, &PenThunk<F>};
}
template <auto F>
constexpr MessageEntry Scroll() {
    return {MessageKind::VScroll, 0, &ScrollThunk<F>};
}

}  // namespace detail
}  // namespace framework

#define DECLARE_MESSAGE_MAP()                                      \
  protected:                                                       \
    static const ::framework::MessageMap* GetThisMessageMap();     \
    const ::framework::MessageMap* GetMessageMap() const override; \
                                                                   \
  private:

#define BEGIN_MESSAGE_MAP(theClass, baseClass)                       \
    const ::framework::MessageMap* theClass::GetMessageMap() const { \
        return GetThisMessageMap();                                  \
    }                                                                \
    const ::framework::MessageMap* theClass::GetThisMessageMap() {   \
        using ThisClass = theClass;                                  \
        using TheBase = baseClass;                                   \
        static const ::framework::MessageEntry entries[] = {
#define ON_COMMAND(id, memberFn) ::framework::detail::Command<&ThisClass::memberFn>(id),
#define ON_PAINT() ::framework::detail::Paint<&ThisClass::OnPaint>(),
#define ON_LBUTTONDOWN() \
    ::framework::detail::Pen<&ThisClass::OnLButtonDown>(::framework::MessageKind::LButtonDown),
#define ON_LBUTTONUP() \
    ::framework::detail::Pen<&ThisClass::OnLButtonUp>(::framework::MessageKind::LButtonUp),
#define ON_MOUSEMOVE() \
    ::framework::detail::Pen<&ThisClass::OnMouseMove>(::framework::MessageKind::MouseMove),
#define ON_VSCROLL() ::framework::detail::Scroll<&ThisClass::OnVScroll>(),
#define END_MESSAGE_MAP()                                                            \
    ::framework::MessageEntry {}                                                     \
    }                                                                                \
    ;                                                                                \
    static const ::framework::MessageMap map{TheBase::GetThisMessageMap(), entries}; \
    return &map;                                                                     \
    }
