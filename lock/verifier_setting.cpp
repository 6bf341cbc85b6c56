#include "lock/verifier_setting.h"

#include "lock/settings_store.h"

namespace scrivlock {
namespace {

constexpr uint32_t kDesigned = 0;
constexpr uint32_t kTrajectory = 1;

}  // namespace

VerifierChoice ReadVerifierChoice() {
    // The table counts a number other than 0 and 1 as unreadable.
    const StoredNumber stored = LookUpNumber(schema::Verifier);
    if (stored.found == StoredValue::Unreadable) return VerifierChoice::Unreadable;
    return stored.value == kTrajectory ? VerifierChoice::Trajectory : VerifierChoice::Designed;
}

bool WriteVerifierChoice(VerifierChoice choice) {
    if (choice == VerifierChoice::Unreadable) return false;
    return WriteNumber(schema::Verifier,
                       choice == VerifierChoice::Trajectory ? kTrajectory : kDesigned);
}

bool ReadTrajectoryAdaptation() {
    return LookUpNumber(schema::TrajectoryAdapt).value == 1;
}

bool WriteTrajectoryAdaptation(bool on) {
    return WriteNumber(schema::TrajectoryAdapt, on ? 1 : 0);
}

const char* VerifierName(VerifierChoice choice) {
    switch (choice) {
        case VerifierChoice::Designed:
            return "designed";
        case VerifierChoice::Trajectory:
            return "trajectory";
        default:
            return "unreadable";
    }
}

}  // namespace scrivlock
