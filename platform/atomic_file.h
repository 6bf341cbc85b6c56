// Whole-file reads and crash-safe replacement of files in the device root.
#pragma once

#include <sys/types.h>

#include <string>
#include <string_view>

namespace platform {

// Writes `content` beside `hostPath`, flushes it to disk, renames it over `hostPath` and
// flushes the directory: a reader sees the old file or the new one, never a mix, and a
// full disk or a crash leaves the old file as it was. New files get `mode`.
bool WriteFileAtomically(const std::string& hostPath, std::string_view content, mode_t mode,
                         std::string* error = nullptr);

// Reads a whole regular file of at most `limit` bytes. False when it is missing,
// unreadable, a symbolic link or larger than `limit`.
bool ReadWholeFile(const std::string& hostPath, size_t limit, std::string& content);

}  // namespace platform
