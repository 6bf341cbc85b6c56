// The secret type: its text lives in guarded memory that is wiped whenever the text leaves it
// (cleared, moved away, destroyed), it cannot be copied, and it refuses what it cannot hold
// instead of crashing or keeping half of it.
#include "platform/secret.h"

#include <dlfcn.h>
#include <gtest/gtest.h>
#include <sodium.h>

#include <cstring>
#include <string>
#include <type_traits>
#include <vector>

// Every guarded block of this process comes through here, so that a test can see the blocks
// given back and refuse the next one. The real allocator does the work.
namespace {
bool g_refuseNext = false;
std::vector<unsigned char> g_lastFreed;  // the bytes of the last block as sodium_free found it
size_t g_allocated = 0;
}  // namespace

extern "C" void* sodium_malloc(size_t size) {
    using Malloc = void* (*)(size_t);
    static const auto real = reinterpret_cast<Malloc>(dlsym(RTLD_NEXT, "sodium_malloc"));
    if (g_refuseNext) {
        g_refuseNext = false;
        return nullptr;
    }
    ++g_allocated;
    return real(size);
}

extern "C" void sodium_free(void* block) {
    using Free = void (*)(void*);
    static const auto real = reinterpret_cast<Free>(dlsym(RTLD_NEXT, "sodium_free"));
    // What the block holds just before it goes: the secret's text, or its wiped remains.
    if (block) {
        const auto* bytes = static_cast<const unsigned char*>(block);
        g_lastFreed.assign(bytes, bytes + platform::Secret::kBlockBytes);
    }
    real(block);
}

namespace {

using platform::Secret;
using platform::SecretBytes;
using platform::SecretError;

// True when `bytes` hold the UTF-16 units of `text` anywhere.
bool Holds(const std::vector<unsigned char>& bytes, std::u16string_view text) {
    const size_t n = text.size() * sizeof(char16_t);
    for (size_t i = 0; i + n <= bytes.size(); ++i)
        if (std::memcmp(bytes.data() + i, text.data(), n) == 0) return true;
    return false;
}

static_assert(!std::is_copy_constructible_v<Secret>);
static_assert(!std::is_copy_assignable_v<Secret>);
static_assert(std::is_nothrow_move_constructible_v<Secret>);
static_assert(std::is_nothrow_move_assignable_v<Secret>);

TEST(SecretTest, HoldsItsTextNulTerminatedAndEmptyAsNull) {
    const Secret secret(u"Quill2026x");
    EXPECT_EQ(secret, u"Quill2026x");
    EXPECT_EQ(secret.size(), 10u);
    EXPECT_EQ(std::u16string(secret.c_str()), u"Quill2026x");
    EXPECT_EQ(secret.OrNull(), secret.c_str());
    const Secret empty;
    EXPECT_TRUE(empty.empty());
    EXPECT_EQ(empty.OrNull(), nullptr);
    EXPECT_EQ(empty.c_str()[0], u'\0');
    EXPECT_EQ(Secret(static_cast<const char16_t*>(nullptr)), u"");
    // Equal only for the same units: case and length matter.
    EXPECT_FALSE(secret == u"quill2026x");
    EXPECT_FALSE(secret == u"Quill2026");
    EXPECT_TRUE(secret == Secret(u"Quill2026x"));
}

TEST(SecretTest, WipedWhenDestroyedClearedOrAssignedOver) {
    { Secret secret(u"destroyed-1"); }
    ASSERT_FALSE(g_lastFreed.empty());
    EXPECT_FALSE(Holds(g_lastFreed, u"destroyed-1"));

    Secret cleared(u"cleared-22");
    cleared.Clear();
    EXPECT_FALSE(Holds(g_lastFreed, u"cleared-22"));
    EXPECT_TRUE(cleared.empty());

    Secret over(u"overwritten");
    over = Secret(u"next");
    EXPECT_FALSE(Holds(g_lastFreed, u"overwritten"));
    EXPECT_EQ(over, u"next");
}

TEST(SecretTest, AMoveLeavesNothingBehind) {
    Secret from(u"moved-away-3");
    const char16_t* block = from.c_str();
    Secret to(std::move(from));
    // The block changed hands: no second copy was made, none is left in the source.
    EXPECT_EQ(to.c_str(), block);
    EXPECT_EQ(to, u"moved-away-3");
    EXPECT_TRUE(from.empty());  // NOLINT(bugprone-use-after-move): the point of the test
    EXPECT_EQ(from.OrNull(), nullptr);

    Secret assigned;
    const size_t before = g_allocated;
    assigned = std::move(to);
    EXPECT_EQ(g_allocated, before);
    EXPECT_EQ(assigned.c_str(), block);
    EXPECT_TRUE(to.empty());  // NOLINT(bugprone-use-after-move)
}

TEST(SecretTest, RefusesWhatItCannotHoldAndKeepsNoHalf) {
    const std::u16string fits(Secret::kCapacity, u'k');
    Secret full(fits);
    EXPECT_EQ(full.Error(), SecretError::None);
    EXPECT_EQ(full.size(), Secret::kCapacity);

    Secret over(fits + u'k');
    EXPECT_EQ(over.Error(), SecretError::TooLong);
    EXPECT_TRUE(over.empty());

    // Growing past the capacity wipes what was there: half a password is never one.
    Secret growing(u"prefix-");
    EXPECT_FALSE(growing.Append(fits));
    EXPECT_EQ(growing.Error(), SecretError::TooLong);
    EXPECT_TRUE(growing.empty());
    EXPECT_FALSE(Holds(g_lastFreed, u"prefix-"));
    // Clear forgets the failure.
    growing.Clear();
    EXPECT_EQ(growing.Error(), SecretError::None);
}

TEST(SecretTest, NoGuardedMemoryIsReportedNotACrash) {
    g_refuseNext = true;
    Secret secret(u"needs-memory");
    EXPECT_EQ(secret.Error(), SecretError::NoMemory);
    EXPECT_TRUE(secret.empty());
    EXPECT_EQ(secret.OrNull(), nullptr);
    // A refused text stays refused through a conversion, never turning into the empty text.
    const SecretBytes bytes = platform::SecretUtf8(secret);
    EXPECT_EQ(bytes.Error(), SecretError::NoMemory);
    // The next allocation works again.
    EXPECT_TRUE(secret.Append(u"retry"));
    EXPECT_EQ(secret, u"retry");
}

TEST(SecretTest, ConvertsForTheHostInterfaces) {
    const Secret text(u"P\u00E4ss \u20AC\U0001F511");
    EXPECT_EQ(platform::SecretUtf8(text),
              SecretBytes::View("P\xC3\xA4ss \xE2\x82\xAC\xF0\x9F\x94\x91"));
    const SecretBytes le = platform::SecretUtf16Le(Secret(u"A\u20AC"));
    EXPECT_EQ(le, SecretBytes::View("A\0\xAC\x20", 4));
    // A lone surrogate becomes U+FFFD, as every other UTF-8 conversion of the system does.
    EXPECT_EQ(platform::SecretUtf8(Secret(std::u16string(1, u'\xD800'))),
              SecretBytes::View("\xEF\xBF\xBD"));
}

TEST(SecretTest, WipeBytesZeroesABufferThatIsNotOurs) {
    char16_t shellCopy[] = u"shell-copy";
    platform::WipeBytes(shellCopy, sizeof shellCopy);
    for (char16_t c : shellCopy)
        EXPECT_EQ(c, 0);
}

}  // namespace
