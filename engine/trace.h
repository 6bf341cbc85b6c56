// The diagnostic trace: a bounded text buffer the host drains with eGetData.
#pragma once

#include <cstddef>
#include <cstdint>

namespace stylomatch {

// True when the low 8 bits of b AND parameter 41 are nonzero.
bool traceBit(uint32_t b);

// Drops the buffer; its capacity and write index become 0.
void freeTraceBuffer();
// Drops the buffer and the read index; allocates a new one when parameter 41 is nonzero.
void resetTraceBuffer();

// Writers; characters past the capacity are dropped. None of them fails.
void appendTraceChar(char c);
void appendTraceText(const char* s);
void appendTraceBytes(const char* s, size_t n);
void appendTraceNewlines(int n);
// v as unsigned decimal in a field of w characters (wider when v needs it).
void appendTraceNumber(uint32_t v, int w);
// One printf piece formatted into the 80-character scratch line (cut to fit), then appended.
void appendTraceFormat(const char* format, ...) __attribute__((format(printf, 1, 2)));

// Reports of eLiveEnd.
void traceSignatureStats();
void traceRotationValues();
void traceTransposedHeading();
void traceFeatureValues();

// Reports of eVerify.
void traceTemplateHeader();
void traceSimplicityValues();
void traceDecisionReport();

}  // namespace stylomatch
