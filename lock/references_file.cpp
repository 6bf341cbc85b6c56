#include "lock/references_file.h"

#include <bit>
#include <cstring>

#include "platform/atomic_file.h"
#include "platform/device_path.h"
#include "platform/digest.h"

namespace scrivlock {
namespace {

constexpr char kMagic[8] = {'S', 'C', 'R', 'V', 'R', 'E', 'F', '\n'};
constexpr size_t kOwnerLength = 16;
constexpr size_t kHeaderSize = 8 + 2 + 4 + 4 + kOwnerLength + 8;
constexpr size_t kFileLimit =
    kHeaderSize + (kMaxEnrolledReferences + kMaxAdaptedReferences) * (4 + kMaxReferenceBytes) +
    platform::kDigestSize;

void put16(std::string& out, uint16_t v) {
    out.push_back(static_cast<char>(v & 0xFF));
    out.push_back(static_cast<char>(v >> 8));
}
void put32(std::string& out, uint32_t v) {
    for (int i = 0; i < 4; ++i)
        out.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
}
void put64(std::string& out, uint64_t v) {
    for (int i = 0; i < 8; ++i)
        out.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
}

// The owner name as the template's holder field keeps it: low 8 bits, blank-padded.
std::string ownerField(const std::u16string& owner) {
    std::string out(kOwnerLength, ' ');
    for (size_t i = 0; i < owner.size() && i < kOwnerLength; ++i)
        out[i] = static_cast<char>(owner[i] & 0xFF);
    return out;
}

class Reader {
  public:
    explicit Reader(std::string_view bytes) : m_bytes(bytes) {}
    bool take(size_t n, std::string_view& out) {
        if (m_bytes.size() - m_at < n) return false;
        out = m_bytes.substr(m_at, n);
        m_at += n;
        return true;
    }
    bool u8(uint8_t& v) { return number(1, v); }
    bool u16(uint16_t& v) { return number(2, v); }
    bool u32(uint32_t& v) { return number(4, v); }
    bool u64(uint64_t& v) { return number(8, v); }
    size_t at() const { return m_at; }

  private:
    template <typename T>
    bool number(size_t n, T& v) {
        std::string_view raw;
        if (!take(n, raw)) return false;
        uint64_t value = 0;
        for (size_t i = 0; i < n; ++i)
            value |= uint64_t{static_cast<uint8_t>(raw[i])} << (8 * i);
        v = static_cast<T>(value);
        return true;
    }
    std::string_view m_bytes;
    size_t m_at = 0;
};

bool validSource(uint8_t source) {
    return source <= static_cast<uint8_t>(CaptureSource::Stylus);
}

}  // namespace

void AddAdaptedReference(TrajectoryReferences& refs, std::vector<uint8_t> reference) {
    if (refs.adapted.size() >= kMaxAdaptedReferences) refs.adapted.erase(refs.adapted.begin());
    refs.adapted.push_back(std::move(reference));
}

std::u16string ReferencesFilePath(const std::u16string& ownerName) {
    return u"\\Windows\\" + ownerName + u".ref";
}

bool FormatReferencesFile(const TrajectoryReferences& refs, const std::u16string& ownerName,
                          std::string& bytes) {
    if (refs.enrolled.empty() || refs.enrolled.size() > kMaxEnrolledReferences ||
        refs.adapted.size() > kMaxAdaptedReferences)
        return false;
    std::string out(kMagic, sizeof kMagic);
    put16(out, kReferencesFormat);
    const size_t lengthAt = out.size();
    put32(out, 0);  // the total length, once known
    out.push_back(static_cast<char>(refs.source));
    out.push_back(static_cast<char>(refs.enrolled.size()));
    out.push_back(static_cast<char>(refs.adapted.size()));
    out.push_back(0);
    out += ownerField(ownerName);
    put64(out, std::bit_cast<uint64_t>(refs.ap));
    for (const auto* list : {&refs.enrolled, &refs.adapted})
        for (const std::vector<uint8_t>& reference : *list) {
            if (reference.empty() || reference.size() > kMaxReferenceBytes) return false;
            put32(out, static_cast<uint32_t>(reference.size()));
            out.append(reinterpret_cast<const char*>(reference.data()), reference.size());
        }
    const uint32_t total = static_cast<uint32_t>(out.size() + platform::kDigestSize);
    for (int i = 0; i < 4; ++i)
        out[lengthAt + i] = static_cast<char>((total >> (8 * i)) & 0xFF);
    const platform::Digest digest = platform::DigestOf(out);
    out.append(reinterpret_cast<const char*>(digest.data()), digest.size());
    bytes = std::move(out);
    return true;
}

bool ParseReferencesFile(std::string_view bytes, const std::u16string& ownerName,
                         TrajectoryReferences& refs) {
    if (bytes.size() < kHeaderSize + platform::kDigestSize) return false;
    // The digest first: nothing of a damaged file is believed, its counts included.
    const std::string_view body = bytes.substr(0, bytes.size() - platform::kDigestSize);
    const platform::Digest digest = platform::DigestOf(body);
    if (std::memcmp(digest.data(), bytes.data() + body.size(), digest.size()) != 0) return false;

    Reader in(body);
    std::string_view magic, owner;
    uint16_t format = 0;
    uint32_t total = 0;
    uint8_t source = 0, enrolled = 0, adapted = 0, reserved = 0;
    uint64_t apBits = 0;
    if (!in.take(sizeof kMagic, magic) || magic != std::string_view(kMagic, sizeof kMagic))
        return false;
    if (!in.u16(format) || format != kReferencesFormat) return false;
    if (!in.u32(total) || total != bytes.size()) return false;
    if (!in.u8(source) || !in.u8(enrolled) || !in.u8(adapted) || !in.u8(reserved)) return false;
    if (!validSource(source) || enrolled == 0 || enrolled > kMaxEnrolledReferences ||
        adapted > kMaxAdaptedReferences || reserved != 0)
        return false;
    // Another owner's references never judge this owner's signature.
    if (!in.take(kOwnerLength, owner) || owner != ownerField(ownerName)) return false;
    if (!in.u64(apBits)) return false;

    TrajectoryReferences r;
    r.source = static_cast<CaptureSource>(source);
    r.ap = std::bit_cast<double>(apBits);
    if (!(r.ap > 0.0) || r.ap > 1e300) return false;  // NaN or no spread cannot normalise
    for (size_t n = 0; n < size_t{enrolled} + adapted; ++n) {
        uint32_t size = 0;
        std::string_view data;
        if (!in.u32(size) || size == 0 || size > kMaxReferenceBytes || !in.take(size, data))
            return false;
        (n < enrolled ? r.enrolled : r.adapted).emplace_back(data.begin(), data.end());
    }
    if (in.at() != body.size()) return false;
    refs = std::move(r);
    return true;
}

bool ReadReferencesFile(TrajectoryReferences& refs, const std::u16string& ownerName) {
    std::string host, bytes;
    if (!platform::ResolveDevicePath(ReferencesFilePath(ownerName), host)) return false;
    if (!platform::ReadWholeFile(host, kFileLimit, bytes)) return false;
    return ParseReferencesFile(bytes, ownerName, refs);
}

bool WriteReferencesFile(const TrajectoryReferences& refs, const std::u16string& ownerName) {
    std::string host, bytes;
    if (!platform::ResolveDevicePath(ReferencesFilePath(ownerName), host) ||
        !FormatReferencesFile(refs, ownerName, bytes))
        return false;
    return platform::WriteFileAtomically(host, bytes, 0600);
}

}  // namespace scrivlock
