// The session's autostart entry that locks on idle and before suspend: an XDG desktop entry
// ($XDG_CONFIG_HOME/autostart/scrivlock-lock.desktop, normally ~/.config/autostart/) that
// runs `xss-lock --transfer-sleep-lock -- <scrivlock-lock>`. scrivlock-setup writes it when
// the owner ticks "Lock this session on idle and before suspend" and removes it when unticked.
#pragma once

#include <string>

namespace desktop {

// Empty when neither XDG_CONFIG_HOME nor HOME gives an absolute folder.
std::string AutostartEntryPath();
// The entry's text for this lock command (an absolute path to scrivlock-lock).
std::string AutostartEntryText(const std::string& lockCommand);
// scrivlock-lock beside the running program (the setup is installed beside it).
std::string LockCommandBesideThisProgram();

bool AutostartEntryExists();
// Creates the folders it needs; written aside and renamed.
bool WriteAutostartEntry(const std::string& lockCommand, std::string* error);
// Removing an entry that is not there succeeds.
bool RemoveAutostartEntry(std::string* error);

}  // namespace desktop
