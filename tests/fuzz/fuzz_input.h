// Reads fuzzer bytes as the values a driver needs; past the end everything reads as 0.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "stylomatch.h"

namespace fuzz {

class Input {
  public:
    Input(const uint8_t* data, size_t size) : data_(data), size_(size) {}

    void bytes(void* out, size_t n) {
        if (n == 0) return;
        const size_t take = n < size_ - at_ ? n : size_ - at_;
        std::memcpy(out, data_ + at_, take);
        std::memset(static_cast<uint8_t*>(out) + take, 0, n - take);
        at_ += take;
    }
    template <typename T>
    T get() {
        T v;
        bytes(&v, sizeof v);
        return v;
    }
    size_t left() const { return size_ - at_; }
    const uint8_t* here() const { return data_ + at_; }

  private:
    const uint8_t* data_;
    size_t size_;
    size_t at_ = 0;
};

// Drains the trace; every byte must come from the buffer's 4096.
inline void drainTrace() {
    uint32_t total = 0;
    for (int guard = 0; guard < 64; ++guard) {
        uint8_t piece[1000];
        uint32_t length = sizeof piece;
        eGetData('d', piece, &length);
        if (length > sizeof piece) std::abort();
        total += length;
        if (length == 0) break;
    }
    if (total > 4096) std::abort();
}

}  // namespace fuzz
