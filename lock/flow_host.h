// What the enrollment and the verification of a signature ask of whoever runs them: the
// engine started with that host's settings, the owner's answer to a message, and the pad made
// ready for the next signature. The capture dialog shows message boxes; the stylomatch tool,
// the test fixtures and the benchmarks answer OK to everything and have no pad.
#pragma once

#include <string>

#include "lock/engine_session.h"
#include "lock/param_file.h"

namespace scrivlock {

class FlowHost {
  public:
    virtual ~FlowHost() = default;
    // eVFInit and this host's parameters. False: the engine refused them, nothing is judged.
    virtual bool StartEngine(EngineSettings& settings) {
        scrivlock::StartEngine(settings);
        return true;
    }
    // A message with OK and Cancel: true when the owner answers OK.
    virtual bool Confirm(const std::u16string& text) = 0;
    // A message with OK alone.
    virtual void Tell(const std::u16string& text) = 0;
    // The signature given is used up: the pad takes the next one.
    virtual void ClearPad() {}
};

// A host that says OK to every message and keeps no pad.
class AgreeingHost : public FlowHost {
  public:
    bool Confirm(const std::u16string&) override { return true; }
    void Tell(const std::u16string&) override {}
};

}  // namespace scrivlock
