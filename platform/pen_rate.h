// The touch screen's report rate. The handheld's touch screen reports the pen about 100 times a
// second, and the signature pad keeps 799 samples, 8 s of writing at that rate. Mice, styluses
// and touch screens on a desktop report far faster (200 to 1000 Hz), so every pen reaches the
// device at the touch screen's rate: at most one move each 10 ms. Presses and lifts are never
// dropped, and the last position before a lift is always delivered, so no stroke loses its
// end. Every report keeps its own time.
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

// What one report lets through, in order.
struct PenReports {
    PenReport report[2];
    int count = 0;
    void Add(const PenReport& r) { report[count++] = r; }
};

class PenRate {
  public:
    // A move less than 10 ms after the last one delivered (or the press) waits; a later move
    // replaces it, and the one waiting goes out before the lift (or a press that came without
    // one). A time that goes backwards counts as no time passed.
    PenReports Take(const PenReport& in) {
        PenReports out;
        switch (in.kind) {
            case PenReport::Kind::Down:
                if (m_down && m_held) out.Add(m_waiting);
                m_down = true;
                m_held = false;
                m_last = in;
                out.Add(in);
                break;
            case PenReport::Kind::Move:
                if (!m_down) {
                    out.Add(in);
                } else if (Due(in)) {
                    m_held = false;
                    m_last = in;
                    out.Add(in);
                } else {
                    m_held = true;
                    m_waiting = in;
                }
                break;
            case PenReport::Kind::Up:
                if (m_down && m_held) out.Add(m_waiting);
                m_down = false;
                m_held = false;
                out.Add(in);
                break;
        }
        return out;
    }

    bool IsDown() const { return m_down; }

  private:
    bool Due(const PenReport& move) const {
        const auto elapsed = static_cast<int32_t>(move.time - m_last.time);
        return elapsed >= static_cast<int32_t>(kPenReportInterval);
    }

    bool m_down = false;
    bool m_held = false;
    PenReport m_last;     // the last one delivered
    PenReport m_waiting;  // the move held back
};

}  // namespace platform
