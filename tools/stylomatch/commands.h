// The subcommands of stylomatch. Each takes its arguments after the subcommand name and
// returns the exit status: 0 success, 1 a verification or enrollment failed, 2 bad
// usage or unreadable input.
#pragma once

#include <string>
#include <vector>

#include "arguments.h"
#include "signature_samples.h"
#include "stylomatch.h"

namespace smcli {

inline constexpr int kExitOk = 0;
inline constexpr int kExitRejected = 1;
inline constexpr int kExitUsage = 2;

using Args = std::vector<std::string>;

int RunFeatures(const Args& args);
int RunEnroll(const Args& args);
int RunVerify(const Args& args);
int RunCompress(const Args& args);
int RunEval(const Args& args);

// Shared by the subcommands.

// Text that every subcommand's help ends with.
extern const char* const kCommonOptionsHelp;

// Prints "stylomatch <command>: message" and a hint to --help; returns kExitUsage.
int UsageError(const char* command, const std::string& message);

// Parses the arguments with the common options added; on a usage error prints it and
// sets `exitCode`. Returns false when the caller should return `exitCode` (also after
// printing --help).
bool ParseCommand(const char* command, const Args& args, std::vector<OptionSpec> extra,
                  const char* help, ParsedArgs& parsed, EngineSettings& settings, int& exitCode);

// --verifier designed|trajectory (default designed): true for the trajectory verifier.
// --source stylus|mouse|touch|unknown (default stylus): the capture source it records.
// False with a message on a bad value.
bool ReadTrajectoryChoice(const ParsedArgs& parsed, bool& trajectory, int32_t& source,
                          std::string& error);

// Both options, for the option tables of enroll and verify.
inline constexpr OptionSpec kVerifierOption{"verifier", 0, true};
inline constexpr OptionSpec kSourceOption{"source", 0, true};

}  // namespace smcli
