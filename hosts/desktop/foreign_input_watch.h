// Input that another program of the session makes. Any X client may send XTEST requests,
// also for the real pointer that the module grabbed: those events carry that device's own id
// and cannot be told from the hand's. The X server's RECORD extension shows every request of
// every client as the server takes it, so the module watches for XTEST requests while it is
// up, and an attempt during which one arrived is never judged.
//
// The watch needs two connections of its own (RECORD's data connection takes nothing else)
// and marks on the module's own connection: once the mark sent after an event comes back
// through the watch, every request the server took before that event has been seen.
#pragma once

#include <xcb/xcb.h>

#include <cstdint>
#include <memory>
#include <string>

namespace desktop {

class ForeignInputWatch {
  public:
    // Watches the display named by $DISPLAY; null (and `why`) where the server cannot be
    // watched. `own` is the connection that sends the marks.
    static std::unique_ptr<ForeignInputWatch> Start(xcb_connection_t* own, std::string* why);
    ~ForeignInputWatch();
    ForeignInputWatch(const ForeignInputWatch&) = delete;
    ForeignInputWatch& operator=(const ForeignInputWatch&) = delete;

    // Readable when the server sent what it saw; ReadPending takes it without waiting.
    int Fd() const;
    void ReadPending();
    // Everything the server took before this call has been read; false when the server did
    // not show it within `timeoutMs`.
    bool Sync(int timeoutMs);
    // XTEST requests seen since the watch started.
    uint64_t FakedInputCount() const { return m_faked; }

    struct Impl;

  private:
    explicit ForeignInputWatch(std::unique_ptr<Impl> impl);

    std::unique_ptr<Impl> m_impl;
    uint64_t m_faked = 0;
    uint64_t m_marksSent = 0;
    uint64_t m_marksSeen = 0;
    friend struct Impl;
};

}  // namespace desktop
