// eVerify on arbitrary template images, features, capture statistics and parameters.
//
// Invariants checked: only bytes 0 to 73 of the image are read (the rest is a guard the
// engine never touches), no unknown outcome, a template that got past authentication comes
// back authenticated, unchanged statuses give the image back as sent, and the engine's own
// updates never store a value above 999 or an adapted SD below 2.
#include <cstdlib>
#include <cstring>

#include "engine/state.h"
#include "engine/template_record.h"
#include "fuzz_input.h"

using namespace stylomatch;

namespace {

constexpr uint8_t kGuard = 0x5C;
constexpr size_t kRoom = VF_TEMPLATE_SIZE + 16;

void check(bool ok) {
    if (!ok) std::abort();
}

bool guardIntact(const uint8_t* image) {
    for (size_t i = VF_TEMPLATE_SIZE; i < kRoom; ++i)
        if (image[i] != kGuard) return false;
    return true;
}

bool passedAuthentication(VfStatus s) {
    return s != VF_BAD_FEATURE_DATA && s != VF_BAD_TEMPLATE_DATA && s != VF_NO_TIME &&
           s != VF_BAD_TEMPLATE_AUTH && s != VF_INPUT_ERROR && s != VF_NOT_INIT;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::Input in(data, size);
    const uint8_t mode = in.get<uint8_t>();

    eSetParam(41, 255);  // so that eVFInit makes a trace buffer
    eVFInit();
    eSetParam(41, 255);
    const int overrides = in.get<uint8_t>() % 8;
    for (int i = 0; i < overrides; ++i) {
        const uint8_t id = in.get<uint8_t>();
        eSetParam(id, in.get<uint16_t>());
    }

    SignatureStats& stats = engine.signatureStats;
    stats.downTime = in.get<uint32_t>();
    stats.pauseTime = in.get<uint32_t>();
    stats.xTurnCount = in.get<uint32_t>();
    stats.yTurnCount = in.get<uint32_t>();

    if (mode & 1) {
        uint32_t features[kFeatureCount];
        in.bytes(features, sizeof features);
        ePutFeatures(features);
    } else {
        in.bytes(engine.features, sizeof engine.features);
        engine.featuresValid = 1;
    }

    uint8_t image[kRoom];
    in.bytes(image, VF_TEMPLATE_SIZE);
    std::memset(image + VF_TEMPLATE_SIZE, kGuard, kRoom - VF_TEMPLATE_SIZE);
    if (mode & 2) {
        // Mostly authentic images, so that the decisions themselves get explored.
        TemplateRecord r;
        if (parseTemplate(image, r)) {
            sealTemplate(r);
            serializeTemplate(r, image);
        }
    }
    uint8_t sent[kRoom];
    std::memcpy(sent, image, kRoom);
    const uint8_t sentCount = image[VF_TPL_COUNT];

    char time[14];
    in.bytes(time, sizeof time);
    if (!(mode & 4)) eVFSetTime(time);
    const VfStatus status = eVerify(image);
    check(std::memcmp(image, sent, kRoom) == 0);
    check(status != VF_RES_SW_ERROR);

    uint8_t out[kRoom];
    std::memset(out, kGuard, kRoom);
    const VfStatus fetched = eReturnTemplate(out);
    check(guardIntact(out));
    if (passedAuthentication(status)) {
        check(status == VF_RES_PASS_UPDATE || status == VF_RES_FAIL ||
              status == VF_RES_PASS_NO_UPDATE || status == VF_RES_EXACT_MATCH ||
              status == VF_RES_FAIL_ENROLL || status == VF_RES_WEAK_SIGN);
        check(fetched == VF_OK);
        TemplateRecord back;
        check(parseTemplate(out, back));
        check(back.authCode == templateAuthCode(back));
        const bool changed = status == VF_RES_PASS_UPDATE || status == VF_RES_FAIL_ENROLL ||
                             status == VF_RES_WEAK_SIGN;
        if (changed) {
            check(std::memcmp(back.timeStamp, time, sizeof time) == 0);
        } else {
            check(std::memcmp(out, sent, 70) == 0 || sentCount == 0);
            check(std::memcmp(out, sent, 71) == 0);
        }
        if (status == VF_RES_PASS_UPDATE && sentCount >= 3) {
            for (int i = 0; i < kFeatureCount; ++i) {
                check(back.mean[i] <= 999);
                check(back.sd[i] >= 2 && back.sd[i] <= 999);
            }
            check(back.signatureCount == (sentCount < 99 ? sentCount + 1 : sentCount));
        }
        // What the engine hands out, it takes back.
        eVFSetTime(time);
        check(eVerify(out) != VF_BAD_TEMPLATE_AUTH);
    } else {
        check(fetched == VF_BAD_TEMPLATE_DATA);
        for (size_t i = 0; i < kRoom; ++i)
            check(out[i] == kGuard);
    }
    fuzz::drainTrace();
    return 0;
}
