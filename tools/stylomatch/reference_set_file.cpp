#include "reference_set_file.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <sstream>

#include "platform/atomic_file.h"

namespace smcli {

namespace {

constexpr const char* kFirstLine = "stylotrace-references 1";
// Header lines and TR_MAX_REFERENCES hex images with their keys, with room to spare.
constexpr size_t kFileLimit = 64 * 1024;

bool parseHex(const std::string& text, ReferenceImage& out) {
    if (text.empty() || text.size() % 2 || text.size() / 2 > TR_REFERENCE_MAX_SIZE) return false;
    out.clear();
    for (size_t i = 0; i < text.size(); i += 2) {
        unsigned value = 0;
        for (size_t k = 0; k < 2; ++k) {
            const char c = text[i + k];
            unsigned digit;
            if (c >= '0' && c <= '9')
                digit = unsigned(c - '0');
            else if (c >= 'a' && c <= 'f')
                digit = unsigned(c - 'a' + 10);
            else
                return false;
            value = value * 16 + digit;
        }
        out.push_back(static_cast<uint8_t>(value));
    }
    return true;
}

}  // namespace

bool ReadReferenceSet(const std::string& path, ReferenceSet& set, std::string& error) {
    std::string bytes;
    if (!platform::ReadWholeFile(path, kFileLimit, bytes)) {
        error = path + ": cannot read the references (missing, not a regular file, or too large)";
        return false;
    }
    std::istringstream in(bytes);
    std::string line;
    ReferenceSet read;
    auto bad = [&](const std::string& why) {
        error = path + ": not a trajectory references file (" + why + ")";
        return false;
    };
    if (!std::getline(in, line) || line != kFirstLine) return bad("first line");
    if (!std::getline(in, line) || line.rfind("ap ", 0) != 0) return bad("no ap line");
    char* end = nullptr;
    read.ap = std::strtod(line.c_str() + 3, &end);
    if (*end != '\0' || !(read.ap > 0) || !std::isfinite(read.ap)) return bad("ap");
    if (!std::getline(in, line) || line.rfind("enrolled ", 0) != 0) return bad("no enrolled line");
    const long enrolled = std::strtol(line.c_str() + 9, &end, 10);
    if (*end != '\0' || enrolled < 2 || enrolled > TR_MAX_REFERENCES) return bad("enrolled");
    read.enrolled = static_cast<uint32_t>(enrolled);
    int32_t firstSource = -1;
    while (std::getline(in, line)) {
        ReferenceImage image;
        if (line.rfind("image ", 0) != 0 || !parseHex(line.substr(6), image))
            return bad("image line " + std::to_string(read.images.size() + 1));
        int32_t source = 0;
        if (trCheckReference(image.data(), static_cast<uint32_t>(image.size()), &source, nullptr) !=
            TR_OK)
            return bad("reference " + std::to_string(read.images.size() + 1) + " is damaged");
        if (firstSource >= 0 && source != firstSource) return bad("mixed capture sources");
        firstSource = source;
        if (read.images.size() == TR_MAX_REFERENCES) return bad("too many references");
        read.images.push_back(std::move(image));
    }
    if (read.images.size() < read.enrolled) return bad("fewer references than enrolled");
    set = std::move(read);
    return true;
}

bool WriteReferenceSet(const std::string& path, const ReferenceSet& set, std::string& error) {
    std::string text = std::string(kFirstLine) + "\n";
    char number[64];
    std::snprintf(number, sizeof number, "ap %a\nenrolled %u\n", set.ap, set.enrolled);
    text += number;
    for (const ReferenceImage& image : set.images) {
        text += "image ";
        for (uint8_t b : image) {
            std::snprintf(number, sizeof number, "%02x", b);
            text += number;
        }
        text += "\n";
    }
    std::string why;
    if (!platform::WriteFileAtomically(path, text, 0600, &why)) {
        error = why + "; the previous file, if any, is unchanged";
        return false;
    }
    return true;
}

}  // namespace smcli
