// The subcommands of scrivctl. Each takes the words after its name and returns the exit
// status: 0 done, 1 nothing found, 2 bad input, 3 the device store failed.
#pragma once

#include <string>
#include <vector>

namespace scrivctl {

enum Exit { kExitOk = 0, kExitNotFound = 1, kExitUsage = 2, kExitStore = 3 };

int RunReg(const std::vector<std::string>& args);
int RunTemplate(const std::vector<std::string>& args);
int RunIdentity(const std::vector<std::string>& args);
int RunVerifier(const std::vector<std::string>& args);
int RunSec(const std::vector<std::string>& args);

}  // namespace scrivctl
