// A secret text (a password, its stored form, its bytes on their way to a hash or to PAM) in
// guarded memory: its own pages, locked out of swap where the system allows, fenced by guard
// pages, and wiped before they are given back. Move-only, so no copy outlives the owner
// unwiped; bounded, so no typed text can make it grow without end. Every place that holds a
// secret holds one of these; buffers a secret passes through that are not ours (the shell's
// copy on the local heap, a read buffer) are wiped with WipeBytes.
#pragma once

#include <concepts>
#include <cstddef>
#include <string>
#include <string_view>
#include <utility>

namespace platform {

enum class SecretError {
    None,
    TooLong,   // more than the type's capacity
    NoMemory,  // no guarded memory could be had
};

// Zeroes `bytes` at `data` in a way no optimiser drops.
void WipeBytes(void* data, size_t bytes);

namespace detail {
// One guarded block of `bytes`, or null (out of memory, or the crypto library unusable).
void* AllocateGuarded(size_t bytes);
// Wipes and returns a block of AllocateGuarded; null is accepted.
void FreeGuarded(void* block, size_t bytes);
// Compares in a time that does not depend on where the bytes differ.
bool EqualBytes(const void* a, const void* b, size_t bytes);
}  // namespace detail

template <typename Unit>
class BasicSecret {
  public:
    using View = std::basic_string_view<Unit>;

    // Every secret takes one guarded block of this size, NUL included: far beyond any password
    // a prompt takes, and with the allocator's 16-byte canary within one 4 KiB page, so that
    // each secret locks no more than a page of the RLIMIT_MEMLOCK budget.
    static constexpr size_t kBlockBytes = 4080;
    static constexpr size_t kCapacity = kBlockBytes / sizeof(Unit) - 1;

    // The empty text; nothing allocated.
    BasicSecret() noexcept = default;
    // A copy of a text that is not secret yet (a literal, what a control or a library hands
    // over); on failure the secret is empty and Error() says why.
    BasicSecret(View text) { Append(text); }
    BasicSecret(const Unit* text) : BasicSecret(text ? View(text) : View()) {}
    BasicSecret(const std::basic_string<Unit>& text) : BasicSecret(View(text)) {}

    // An empty secret that says why it holds nothing (a conversion of a secret that failed).
    static BasicSecret Refused(SecretError error) {
        BasicSecret secret;
        secret.m_error = error;
        return secret;
    }

    BasicSecret(const BasicSecret&) = delete;
    BasicSecret& operator=(const BasicSecret&) = delete;
    BasicSecret(BasicSecret&& other) noexcept { Take(other); }
    BasicSecret& operator=(BasicSecret&& other) noexcept {
        if (this != &other) {
            Clear();
            Take(other);
        }
        return *this;
    }
    ~BasicSecret() { Clear(); }

    // Adds `text` at the end. On failure the whole secret is wiped and empty, with Error() set:
    // half a password is never taken for one.
    bool Append(View text) {
        if (text.empty()) return true;
        if (text.size() > kCapacity - m_size) return Fail(SecretError::TooLong);
        if (!m_data) {
            m_data = static_cast<Unit*>(detail::AllocateGuarded(kBlockBytes));
            if (!m_data) return Fail(SecretError::NoMemory);
        }
        text.copy(m_data + m_size, text.size());
        m_size += text.size();
        m_data[m_size] = Unit{};
        return true;
    }
    bool Append(Unit unit) { return Append(View(&unit, 1)); }

    // Wipes the text and gives its memory back; the error is forgotten too.
    void Clear() noexcept {
        detail::FreeGuarded(m_data, kBlockBytes);
        m_data = nullptr;
        m_size = 0;
        m_error = SecretError::None;
    }

    View view() const { return m_data ? View(m_data, m_size) : View(); }
    // NUL-terminated, never null.
    const Unit* c_str() const {
        static constexpr Unit kEmpty[1] = {};
        return m_data ? m_data : kEmpty;
    }
    // What the platform takes: null for the empty text.
    const Unit* OrNull() const { return m_size ? m_data : nullptr; }
    size_t size() const { return m_size; }
    bool empty() const { return m_size == 0; }
    // Why the last Append failed; None after success or Clear.
    SecretError Error() const { return m_error; }

    // Only the lengths may show in the time taken.
    friend bool operator==(const BasicSecret& a, View b) {
        return a.m_size == b.size() &&
               (b.empty() || detail::EqualBytes(a.m_data, b.data(), b.size() * sizeof(Unit)));
    }
    // A template, so that a literal or a string never converts to a secret just to compare.
    template <typename Other>
    requires std::same_as<Other, BasicSecret>
    friend bool operator==(const BasicSecret& a, const Other& b) { return a == b.view(); }

  private:
    bool Fail(SecretError error) {
        Clear();
        m_error = error;
        return false;
    }
    void Take(BasicSecret& other) noexcept {
        m_data = std::exchange(other.m_data, nullptr);
        m_size = std::exchange(other.m_size, 0);
        m_error = std::exchange(other.m_error, SecretError::None);
    }

    Unit* m_data = nullptr;
    size_t m_size = 0;
    SecretError m_error = SecretError::None;
};

// The system's texts are UTF-16.
using Secret = BasicSecret<char16_t>;
// Bytes for a host interface (UTF-8 for PAM, UTF-16LE for the password hash).
using SecretBytes = BasicSecret<char>;

// A failed `text` gives a failed result. Unpaired surrogates become U+FFFD, as ToUtf8 does.
SecretBytes SecretUtf8(const Secret& text);
SecretBytes SecretUtf16Le(const Secret& text);

}  // namespace platform
