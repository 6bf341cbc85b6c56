// Readers of signature files.
//
// Two text forms are accepted, told apart by their first meaningful line:
// - SVC2004: line 1 holds the point count, then one point a line,
//   "X Y TimeStamp ButtonStatus [more columns]"; ButtonStatus 0 is a point taken with
//   the pen lifted, anything else touches. A lift shows as a run of such points.
// - pen-sample lines: "state x y time" a line, state as in a PenSample (low two bits
//   01 = down, anything else up); blank lines and lines starting with '#' are skipped.
// Errors name the file and the line so that a user can fix the file. A file above 64 MiB, or
// one that announces or holds more than 65536 points, is refused; reading takes one pass and
// little more memory than the text itself.
#pragma once

#include <string>
#include <string_view>

#include "signature_file/signature.h"

namespace scriv::siginput {

struct ReadError {
    std::string file;
    int line = 0;  // 1-based; 0 when the error concerns the whole file (cannot open)
    std::string message;

    std::string describe() const;  // "file:line: message"
};

struct ReadResult {
    bool ok = false;
    Signature signature;
    ReadError error;
};

ReadResult ParseSignatureText(std::string_view text, const std::string& source);
ReadResult ReadSignatureFile(const std::string& path);

}  // namespace scriv::siginput
