// The diagnostic trace buffer: its life, the writers, and eGetData that drains it.
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "engine/params.h"
#include "engine/state.h"
#include "engine/trace.h"

namespace stylomatch {

namespace {

constexpr int kTraceParam = VF_PARAM_TRACE;
// Formatted pieces are made in a line of this size; longer ones are cut.
constexpr size_t kScratchLine = 80;

}  // namespace

bool traceBit(uint32_t b) {
    return (static_cast<uint32_t>(param(kTraceParam)) & b & 0xFFu) != 0;
}

void freeTraceBuffer() {
    TraceBuffer& t = engine.trace;
    t.capacity = 0;
    std::free(t.data);
    t.data = nullptr;
    t.writeIndex = 0;
}

void resetTraceBuffer() {
    freeTraceBuffer();
    TraceBuffer& t = engine.trace;
    t.readIndex = 0;
    int32_t control = 0;
    eReadParam(kTraceParam, &control);
    if (control == 0) return;
    t.data = static_cast<char*>(std::malloc(kTraceCapacity));
    // Without memory the capacity stays 0 and every writer drops its text.
    if (t.data != nullptr) t.capacity = kTraceCapacity;
}

void appendTraceChar(char c) {
    TraceBuffer& t = engine.trace;
    if (t.writeIndex < t.capacity) t.data[t.writeIndex++] = c;
}

void appendTraceText(const char* s) {
    for (; *s != '\0'; ++s)
        appendTraceChar(*s);
}

void appendTraceBytes(const char* s, size_t n) {
    for (size_t i = 0; i < n; ++i)
        appendTraceChar(s[i]);
}

void appendTraceNewlines(int n) {
    for (int i = 0; i < n; ++i) {
        appendTraceChar('\r');
        appendTraceChar('\n');
    }
}

void appendTraceNumber(uint32_t v, int w) {
    if (w > 5) {
        for (int i = 0; i < w - 5; ++i)
            appendTraceChar(' ');
        w = 5;
    }
    if (w < 1) w = 1;
    appendTraceFormat("%*u", w, v);
}

void appendTraceFormat(const char* format, ...) {
    // Nothing to format into when no buffer is collecting.
    if (engine.trace.capacity == 0) return;
    char line[kScratchLine];
    va_list args;
    va_start(args, format);
    const int wanted = std::vsnprintf(line, sizeof line, format, args);
    va_end(args);
    if (wanted < 0) return;
    // A cut piece keeps its line end, so the lines after it stay readable.
    const size_t n = std::strlen(format);
    if (static_cast<size_t>(wanted) >= sizeof line && n >= 2 && format[n - 2] == '\r' &&
        format[n - 1] == '\n') {
        line[sizeof line - 3] = '\r';
        line[sizeof line - 2] = '\n';
    }
    appendTraceText(line);
}

}  // namespace stylomatch

using namespace stylomatch;

extern "C" VfStatus eGetData(int32_t channel, uint8_t* dest, uint32_t* length) {
    if ((static_cast<uint32_t>(channel) & 0xFFu) != static_cast<uint32_t>(VF_TRACE_CHANNEL)) {
        return VF_OK;
    }
    if (length == nullptr || (dest == nullptr && *length > 0)) return VF_INPUT_ERROR;
    TraceBuffer& t = engine.trace;
    uint32_t copied = 0;
    if (t.data != nullptr && *length > 0) {
        while (t.readIndex < t.writeIndex && copied < *length) {
            dest[copied++] = static_cast<uint8_t>(t.data[t.readIndex++]);
        }
    }
    *length = copied;
    if (t.readIndex >= t.writeIndex) freeTraceBuffer();
    return VF_OK;
}
