// The texts the owner reads while enrolling and verifying, the same wherever the flow runs.
#pragma once

#include <cstdint>
#include <string>

namespace scrivlock::flow_text {

inline constexpr char16_t kNoSign[] = u"No sign submitted. Please submit a sign.";
inline constexpr char16_t kVerifyThreeMore[] =
    u"You will now be asked to verify your secret sign at least 3 more times.";
inline constexpr char16_t kWeakSign[] = u"Please Choose a More \nSecure Sign";
inline constexpr char16_t kAbortedByUser[] = u"Enrollment aborted by user.";
inline constexpr char16_t kTooManyPasses[] = u"Enrollment aborted.  Maximum attempts exceeded.";
inline constexpr char16_t kAbortedUnknown[] = u"Enrollment aborted due to unknown problems.";
inline constexpr char16_t kNoMatch[] = u"Sign did not match";
inline constexpr char16_t kMatched[] = u"Your sign has been successfully matched";

// "Continue with Secret Sign enrollment pass #%2d".
std::u16string ContinuePrompt(int32_t pass);
// "The account '%s' is faulty."
std::u16string FaultyAccount(const std::u16string& owner);
// The owner's test after the pen changed since the enrollment ("mouse", "stylus", ...).
std::u16string EnrollAgain(const char* enrolledWith, const char* writtenWith);

}  // namespace scrivlock::flow_text
