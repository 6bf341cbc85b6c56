#include "signature_samples.h"

#include <algorithm>

#include "signature_file/pad_frame.h"
#include "signature_file/pen_stream.h"
#include "signature_file/signature_reader.h"

namespace smcli {

bool LoadSamples(const std::string& path, const EngineSettings& settings,
                 std::vector<PenSample>& samples, std::string& error) {
    using namespace scriv::siginput;
    ReadResult r = ReadSignatureFile(path);
    if (!r.ok) {
        error = r.error.describe();
        return false;
    }
    const PadFrame pad = SignPadFrame();
    Signature framed = MapToFrame(r.signature, settings.frame, pad);
    samples = ToPenSamples(framed, settings.frame == FrameMode::Pad ? pad.windowTop : 0);
    return true;
}

std::string DegenerateSignature(const std::vector<PenSample>& samples) {
    size_t down = 0;
    bool moved = false;
    const PenSample* first = nullptr;
    uint32_t start = 0;
    uint32_t end = 0;
    for (const PenSample& s : samples) {
        if ((s.penState & 3u) != 1u) continue;
        if (!first) {
            first = &s;
            start = end = s.time;
        }
        ++down;
        moved = moved || s.x != first->x || s.y != first->y;
        start = std::min(start, s.time);
        end = std::max(end, s.time);
    }
    const std::string points = std::to_string(down) + (down == 1 ? " point" : " points");
    if (down == 0) return "no point with the pen down";
    if (moved && end > start) return {};
    std::string why = points;
    if (!moved && down > 1) why += ", all at one place";
    if (end == start) why += ", in 0 ms";
    return why;
}

}  // namespace smcli
