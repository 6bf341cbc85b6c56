// The readers' memory is bounded by what they accept: files that cannot be a signature (line
// ends only, floods of short lines or fields, absurd point counts) cost little more than their
// own text. Every heap allocation of this test program is counted.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <new>
#include <string>

#include "signature_file/signature_reader.h"

namespace {

size_t liveBytes = 0;
size_t peakBytes = 0;

struct alignas(alignof(std::max_align_t)) Header {
    size_t size;
};

void* allocate(size_t size) {
    auto* header = static_cast<Header*>(std::malloc(sizeof(Header) + size));
    if (!header) throw std::bad_alloc();
    header->size = size;
    liveBytes += size;
    if (liveBytes > peakBytes) peakBytes = liveBytes;
    return header + 1;
}

void release(void* p) noexcept {
    if (!p) return;
    Header* header = static_cast<Header*>(p) - 1;
    liveBytes -= header->size;
    std::free(header);
}

// The most heap in use at once while `run` ran, above what was in use before.
template <typename Run>
size_t PeakHeapOf(Run run) {
    const size_t before = liveBytes;
    peakBytes = before;
    run();
    return peakBytes - before;
}

}  // namespace

void* operator new(size_t size) {
    return allocate(size);
}
void* operator new[](size_t size) {
    return allocate(size);
}
void* operator new(size_t size, const std::nothrow_t&) noexcept {
    try {
        return allocate(size);
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}
void* operator new[](size_t size, const std::nothrow_t& tag) noexcept {
    return operator new(size, tag);
}
void operator delete(void* p) noexcept {
    release(p);
}
void operator delete[](void* p) noexcept {
    release(p);
}
void operator delete(void* p, size_t) noexcept {
    release(p);
}
void operator delete[](void* p, size_t) noexcept {
    release(p);
}

namespace {

using scriv::siginput::ParseSignatureText;
using scriv::siginput::ReadSignatureFile;

constexpr size_t kTextSize = 8u << 20;
// The reader's own structures for the largest signature it accepts, with room for growth.
constexpr size_t kOwnStructures = 8u << 20;

std::string Repeat(const std::string& head, const std::string& unit) {
    std::string text = head;
    while (text.size() + unit.size() <= kTextSize)
        text += unit;
    return text;
}

struct Flood {
    const char* name;
    std::string text;
    bool accepted;
};

std::vector<Flood> Floods() {
    return {
        {"line ends", std::string(kTextSize, '\n'), false},
        {"CR LF line ends", Repeat("", "\r\n"), false},
        {"comment lines", Repeat("", "#\n"), false},
        {"short pen-sample lines", Repeat("", "1 1 1 1\n"), false},
        {"one point line of many fields", Repeat("1\n1 1 1 1", " 1"), true},
        {"a point count no signature has", Repeat("99999999\n", "1 1 1 1\n"), false},
        {"short point lines after a fair count", Repeat("2\n1 1 1 1\n1 1 1 1\n", "\n"), true},
    };
}

TEST(SignatureReaderMemory, FloodsCostNoMoreThanTheirText) {
    for (const Flood& flood : Floods()) {
        SCOPED_TRACE(flood.name);
        bool ok = !flood.accepted;
        const size_t parsing =
            PeakHeapOf([&] { ok = ParseSignatureText(flood.text, "flood.txt").ok; });
        EXPECT_EQ(ok, flood.accepted);
        EXPECT_LE(parsing, kOwnStructures);

        const auto path = std::filesystem::temp_directory_path() /
                          ("signature_flood_" + std::to_string(::getpid()) + ".txt");
        {
            std::ofstream out(path, std::ios::binary);
            out << flood.text;
        }
        const size_t reading = PeakHeapOf([&] { ok = ReadSignatureFile(path.string()).ok; });
        std::filesystem::remove(path);
        EXPECT_EQ(ok, flood.accepted);
        EXPECT_LE(reading, flood.text.size() + kOwnStructures);
    }
}

}  // namespace
