#include "lock/template_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>

#include "platform/atomic_file.h"
#include "platform/clock.h"
#include "platform/device_path.h"

namespace scrivlock {
namespace {

constexpr size_t kFileLimit = 1024 * 1024;  // far above any template, however edited
constexpr size_t kDiscardLimit = 79;        // what is left of line 4 may be skipped

bool isSpace(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f';
}

int hexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Reads the template text field by field, skipping white space between fields.
class Cursor {
  public:
    explicit Cursor(std::string_view text) : text_(text) {}

    void skipSpace() {
        while (pos_ < text_.size() && isSpace(text_[pos_]))
            ++pos_;
    }

    // A decimal number with optional sign; its low 32 bits.
    bool decimal(uint32_t& value) {
        skipSpace();
        size_t p = pos_;
        bool negative = false;
        if (p < text_.size() && (text_[p] == '-' || text_[p] == '+')) negative = text_[p++] == '-';
        const size_t digitsStart = p;
        uint64_t v = 0;
        while (p < text_.size() && text_[p] >= '0' && text_[p] <= '9') {
            if (p - digitsStart >= 18) return false;  // no field is that long
            v = v * 10 + static_cast<uint64_t>(text_[p] - '0');
            ++p;
        }
        if (p == digitsStart) return false;
        pos_ = p;
        value = static_cast<uint32_t>(negative ? 0 - v : v);
        return true;
    }

    // A hexadecimal number of 1 to `maxDigits` digits (exactly `maxDigits` when `exact`).
    bool hex(uint32_t& value, size_t maxDigits, bool exact) {
        skipSpace();
        size_t p = pos_;
        uint32_t v = 0;
        while (p < text_.size() && p - pos_ < maxDigits && hexDigit(text_[p]) >= 0)
            v = v * 16 + static_cast<uint32_t>(hexDigit(text_[p++]));
        const size_t digits = p - pos_;
        if (digits == 0 || (exact && digits != maxDigits)) return false;
        // A longer run of digits is not a number of this field.
        if (!exact && p < text_.size() && hexDigit(text_[p]) >= 0) return false;
        pos_ = p;
        value = v;
        return true;
    }

    // A fixed-width text field. The writer gives it a line of its own, exactly `count`
    // characters long, and such a line is the field as it stands, blanks and NULs included
    // (an owner name may be all blanks). Any other layout, as in a file written by hand, is
    // read as it always was: white space skipped, then `count` characters.
    bool fixed(size_t count, uint8_t* out) {
        size_t start = 0;
        if (!fieldLine(count, start)) {
            skipSpace();
            start = pos_;
        }
        if (text_.size() - start < count) return false;
        std::memcpy(out, text_.data() + start, count);
        pos_ = start + count;
        return true;
    }

    void discardLine() {
        for (size_t n = 0; n < kDiscardLimit && pos_ < text_.size(); ++n)
            if (text_[pos_++] == '\n') return;
    }

  private:
    // Where the next line of exactly `count` characters begins, when only white space lies
    // before it: the rest of the current line and lines that are empty or blank.
    bool fieldLine(size_t count, size_t& start) const {
        size_t p = pos_;
        while (p < text_.size() && text_[p] != '\n') {
            if (!isSpace(text_[p])) return false;
            ++p;
        }
        while (p < text_.size()) {
            const size_t begin = p + 1;
            size_t end = begin;
            while (end < text_.size() && text_[end] != '\n')
                ++end;
            size_t length = end - begin;
            if (length > 0 && text_[end - 1] == '\r') --length;
            if (length == count) {
                start = begin;
                return true;
            }
            for (size_t i = begin; i < begin + length; ++i)
                if (!isSpace(text_[i])) return false;
            p = end;
        }
        return false;
    }

    std::string_view text_;
    size_t pos_ = 0;
};

uint32_t pairStep(uint8_t form) {
    return form == 1 ? 2 : 4;
}

void appendf(std::string& out, const char* format, unsigned a, unsigned b) {
    char buffer[32];
    const int n = std::snprintf(buffer, sizeof buffer, format, a, b);
    if (n > 0) out.append(buffer, static_cast<size_t>(n));
}

// A fixed field as it stands: blanks and NULs are part of it (and of its authentication code).
std::string fixedText(const uint8_t* field, size_t width) {
    return std::string(reinterpret_cast<const char*>(field), width);
}

}  // namespace

void MakeTimeStamp(char buffer[15]) {
    const platform::LocalTime t = platform::CurrentLocalTime();
    std::snprintf(buffer, 15, "%04d%02d%02d%02d%02d%02d", t.year, t.month, t.day, t.hour, t.minute,
                  t.second);
}

void InitTemplateRecord(OwnerTemplateRecord& record, const std::u16string& ownerName) {
    record.image[VF_TPL_FORMAT] = 1;
    for (size_t i = 0; i < kHolderLength; ++i)
        record.image[kHolderOffset + i] =
            i < ownerName.size() ? static_cast<uint8_t>(ownerName[i]) : ' ';
    char stamp[15];
    MakeTimeStamp(stamp);
    std::memcpy(record.image + kStampOffset, stamp, kStampLength);
    std::memset(record.image + kFeaturePairsOffset, 0, kFeaturePairsLength);
    record.image[kSignatureCountOffset] = 0;
    std::memset(record.image + kAuthenticationOffset, 0, kAuthenticationLength);
    record.shapeLength = 3;
    record.shapeScale = 100;
    int32_t form = 0;
    record.shapeForm = eReadParam(VF_PARAM_COMPRESS_BYTE_FORM, &form) == VF_OK && form == 1 ? 1 : 0;
}

std::u16string TemplateFilePath(const std::u16string& ownerName) {
    return u"\\Windows\\" + ownerName + u".tpl";
}

bool TemplateFileExists(const std::u16string& ownerName) {
    std::string host;
    if (!platform::ResolveDevicePath(TemplateFilePath(ownerName), host)) return false;
    const int fd = open(host.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    close(fd);
    return true;
}

uint32_t ShapePairCount(const OwnerTemplateRecord& record) {
    if (record.shapeLength < 3 || (record.shapeForm != 0 && record.shapeForm != 1)) return 0;
    return (record.shapeLength - 3) / pairStep(record.shapeForm);
}

bool FormatTemplateFile(const OwnerTemplateRecord& record, std::string& text) {
    const uint32_t pairs = ShapePairCount(record);
    if (pairs > kShapeCapacity) return false;  // would read past the stored points
    const uint8_t* image = record.image;
    std::string out;
    out += std::to_string(image[0]) + "\r\n";
    out += fixedText(image + kHolderOffset, kHolderLength) + "\r\n";
    out += fixedText(image + kStampOffset, kStampLength) + "\r\n";
    for (size_t i = 0; i < kFeaturePairsLength; ++i)
        appendf(out, "%02X", image[kFeaturePairsOffset + i], 0);
    out += "\r\n";
    out += std::to_string(image[kSignatureCountOffset]) + "\r\n";
    appendf(out, "%02X %02X ", image[kAuthenticationOffset], image[kAuthenticationOffset + 1]);
    appendf(out, "%02X\r\n", image[kAuthenticationOffset + 2], 0);
    out += std::to_string(static_cast<int32_t>(record.shapeLength)) + "\r\n";
    if (record.shapeLength != 0) {
        out += std::to_string(record.shapeForm) + " " +
               std::to_string(static_cast<int32_t>(record.shapeScale)) + "\r\n";
        for (uint32_t i = 0; i < pairs; ++i) {
            const ShapePoint& p = record.shapePoints[i];
            if (record.shapeForm == 1)
                appendf(out, "%2X %2X ", p.x & 0xFF, p.y & 0xFF);
            else
                appendf(out, "%4X %4X ", p.x, p.y);
            if (i % 8 == 7 || i + 1 == pairs) out += "\r\n";
        }
    }
    text = std::move(out);
    return true;
}

bool ParseTemplateFile(std::string_view text, OwnerTemplateRecord& record) {
    OwnerTemplateRecord r = record;
    Cursor in(text);
    uint32_t number = 0;
    // A decimal field without a number makes the whole file unreadable.
    if (!in.decimal(number)) return false;
    r.image[0] = static_cast<uint8_t>(number);
    if (!in.fixed(kHolderLength, r.image + kHolderOffset)) return false;
    if (!in.fixed(kStampLength, r.image + kStampOffset)) return false;
    // Exactly two digits a byte, so that a line that lost a digit is noticed.
    for (size_t i = 0; i < kFeaturePairsLength; ++i) {
        if (!in.hex(number, 2, true)) return false;
        r.image[kFeaturePairsOffset + i] = static_cast<uint8_t>(number);
    }
    in.discardLine();
    if (!in.decimal(number)) return false;
    r.image[kSignatureCountOffset] = static_cast<uint8_t>(number);
    size_t authRead = 0;
    while (authRead < 3 && in.hex(number, 8, false))
        r.image[kAuthenticationOffset + authRead++] = static_cast<uint8_t>(number);
    if (authRead == 0) return false;
    if (!in.decimal(r.shapeLength)) return false;
    if (r.shapeLength < 3) {
        r.shapeForm = 1;
        r.shapeScale = 100;
        if (r.shapeLength != 0) return false;
        record = r;
        return true;
    }
    if (!in.decimal(number)) return false;
    r.shapeForm = static_cast<uint8_t>(number);
    if (!in.decimal(r.shapeScale)) return false;
    if (r.shapeForm == 0 || r.shapeForm == 1) {
        const uint64_t step = pairStep(r.shapeForm);
        const uint64_t pairs = (static_cast<uint64_t>(r.shapeLength) - 3 + step - 1) / step;
        if (pairs > kShapeCapacity) return false;  // more than the record holds
    }
    uint64_t counter = 3;
    while (counter < r.shapeLength) {
        uint32_t x = 0, y = 0;
        if (!in.hex(x, 8, false) || !in.hex(y, 8, false)) break;
        if (r.shapeForm == 1) {
            r.shapePoints[(counter - 3) / 2] = {x & 0xFF, y & 0xFF};
            counter += 2;
        } else if (r.shapeForm == 0) {
            r.shapePoints[(counter - 3) / 4] = {x, y};
            counter += 4;
        }
    }
    if (counter != r.shapeLength) return false;
    record = r;
    return true;
}

bool ReadTemplateFile(OwnerTemplateRecord& record, const std::u16string& path) {
    std::string host, text;
    if (!platform::ResolveDevicePath(path, host)) return false;
    if (!platform::ReadWholeFile(host, kFileLimit, text)) return false;
    return ParseTemplateFile(text, record);
}

bool WriteTemplateFile(const OwnerTemplateRecord& record, const std::u16string& path) {
    std::string host, text;
    if (!platform::ResolveDevicePath(path, host) || !FormatTemplateFile(record, text)) return false;
    return platform::WriteFileAtomically(host, text, 0600);
}

}  // namespace scrivlock
