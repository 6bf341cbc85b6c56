// The touch screen's report rate. The handheld's touch screen reports the pen about 100 times a
// second, and the signature pad keeps 799 samples, 8 s of writing at that rate. Mice, styluses
// and touch screens on a desktop report far faster (200 to 1000 Hz), so every pen reaches the
// device at the touch screen's rate: at most one move each 10 ms, and a pen at rest sampled as
// the touch screen samples it, every 10 ms, whether its source repeats a resting position or
// not (Qt drops repeated mouse positions, an X server's grab and a tablet send them). Presses
// and lifts are never dropped, and the last position before a lift is always delivered, so no
// stroke loses its end. Moves keep the time of their report; a resting pen's samples are
// timed 10 ms apart from the last one delivered.
//
// Pure and header-only: the device's pen path and the tools that turn recorded signatures into
// the pad's samples pace the pen the same way.
#pragma once

#include <cstdint>

namespace platform {

inline constexpr uint32_t kPenReportInterval = 10;  // ms

struct PenReport {
    enum class Kind : uint8_t { Down, Move, Up };
    Kind kind = Kind::Move;
    int32_t x = 0;  // device pixels
    int32_t y = 0;
    uint32_t time = 0;  // the input event's own milliseconds; wraps at 2^32
};

class PenRate {
  public:
    // Takes the next report; `deliver(const PenReport&)` gets what goes on, in order.
    //
    // A move to the pixel the pen is at says nothing and is dropped (Qt drops such mouse moves
    // itself; an X server's grab and a tablet send them). A move less than 10 ms after the last
    // one delivered (or the press) waits; a later move replaces it, and the one waiting goes
    // out before the lift (or before a press that came without one). A pen at rest is sampled
    // as the touch screen samples it: while 20 ms or more pass without a report, its position
    // goes out 10 ms after the last one delivered. A time that goes backwards counts as no
    // time passed.
    template <typename Deliver>
    void Take(const PenReport& in, Deliver&& deliver) {
        switch (in.kind) {
            case PenReport::Kind::Down:
                if (m_down && m_held) deliver(m_waiting);
                m_down = true;
                m_held = false;
                m_last = in;
                deliver(in);
                break;
            case PenReport::Kind::Move:
                if (!m_down) {
                    deliver(in);
                    break;
                }
                if (SamePixel(in, Current())) break;
                HoldUntil(in.time, deliver);
                if (Elapsed(in.time) >= static_cast<int32_t>(kPenReportInterval)) {
                    m_held = false;
                    m_last = in;
                    deliver(in);
                } else {
                    m_held = true;
                    m_waiting = in;
                }
                break;
            case PenReport::Kind::Up:
                if (m_down) {
                    HoldUntil(in.time, deliver);
                    if (m_held) deliver(m_waiting);
                }
                m_down = false;
                m_held = false;
                deliver(in);
                break;
        }
    }

    bool IsDown() const { return m_down; }

  private:
    // More than the pad keeps: a clock that jumps costs a bounded number of samples.
    static constexpr int kMaxHeldSamples = 800;

    static bool SamePixel(const PenReport& a, const PenReport& b) {
        return a.x == b.x && a.y == b.y;
    }
    const PenReport& Current() const { return m_held ? m_waiting : m_last; }
    int32_t Elapsed(uint32_t time) const { return static_cast<int32_t>(time - m_last.time); }

    template <typename Deliver>
    void HoldUntil(uint32_t time, Deliver& deliver) {
        for (int n = 0;
             n < kMaxHeldSamples && Elapsed(time) >= static_cast<int32_t>(2 * kPenReportInterval);
             ++n) {
            PenReport at = Current();
            at.kind = PenReport::Kind::Move;
            at.time = m_last.time + kPenReportInterval;
            m_held = false;
            m_last = at;
            deliver(at);
        }
    }

    bool m_down = false;
    bool m_held = false;
    PenReport m_last;     // the last one delivered
    PenReport m_waiting;  // the move held back
};

}  // namespace platform
