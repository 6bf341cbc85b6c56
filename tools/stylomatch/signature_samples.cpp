#include "signature_samples.h"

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

}  // namespace smcli
