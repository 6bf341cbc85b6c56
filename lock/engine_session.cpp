#include "lock/engine_session.h"

#include <algorithm>

namespace scrivlock {

void StartEngine(EngineSettings& settings) {
    eVFInit();
    LoadEngineParams(settings);
}

VfStatus StartEngineWithSecFactor(EngineSettings& settings) {
    eVFInit();
    return ApplyEngineParams(settings);
}

VfStatus CaptureSignature(const PenSample* samples, uint32_t count, uint32_t flags) {
    VfStatus status = eLiveInit(flags);
    if (status != VF_OK) return status;
    status = eLiveNextSamples(samples, count);
    if (status != VF_OK && status != VF_INPUT_FULL) return status;
    return eLiveEnd();
}

void StoreCompressedShape(OwnerTemplateRecord& record, VfPoint* buffer, uint32_t& count,
                          uint32_t& scale) {
    const uint32_t capacity = count;
    scale = 100;
    eRetreiveCompressed(buffer, &count, &scale);
    const uint32_t pairs =
        std::min<uint32_t>(std::min(count, capacity), static_cast<uint32_t>(kShapeCapacity));
    if (record.shapeForm != 0 && record.shapeForm != 1) {
        record.shapeLength = 3;
        return;
    }
    const bool bytes = record.shapeForm == 1;
    for (uint32_t i = 0; i < pairs; ++i) {
        const VfPoint& p = buffer[i];
        record.shapePoints[i] = {bytes ? (p.x & 0xFFu) : p.x, bytes ? (p.y & 0xFFu) : p.y};
    }
    record.shapeLength = (bytes ? 2 : 4) * pairs + 3;
    record.shapeScale = scale;
}

TemplateVerdict VerifyAgainstTemplate(uint8_t image[VF_TEMPLATE_SIZE]) {
    char stamp[15];
    MakeTimeStamp(stamp);
    eVFSetTime(stamp);
    TemplateVerdict result;
    result.verdict = eVerify(image);
    result.returned = eReturnTemplate(image) == VF_OK;
    return result;
}

bool IsRecognised(VfStatus verdict, uint8_t signatureCount) {
    return signatureCount >= VF_TPL_COMPLETE_COUNT &&
           (verdict == VF_RES_PASS_UPDATE || verdict == VF_RES_PASS_NO_UPDATE);
}

}  // namespace scrivlock
