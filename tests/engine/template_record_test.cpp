// The template image: packing, parsing, the authentication code and eReturnTemplate.
#include <gtest/gtest.h>

#include <array>
#include <cstring>

#include "engine/state.h"
#include "engine/template_record.h"

using namespace stylomatch;

namespace {

constexpr uint8_t kGuard = 0xC3;

// An enrolled record with distinct values everywhere, as an engine would have sealed it.
TemplateRecord enrolledRecord() {
    TemplateRecord r{};
    std::memcpy(r.holderId, "Owner Name      ", 16);
    std::memcpy(r.timeStamp, "20261224013742", 14);
    r.signatureCount = 7;
    for (int k = 0; k < kFeatureCount; ++k) {
        r.mean[k] = 100 + 61 * k;
        r.sd[k] = 10 + 7 * k;
    }
    sealTemplate(r);
    return r;
}

std::array<uint8_t, 96> guardedImage() {
    std::array<uint8_t, 96> image;
    image.fill(kGuard);
    return image;
}

}  // namespace

TEST(TemplatePacking, GroupsMatchTheImageLayout) {
    struct Case {
        int32_t mean, sd;
        uint8_t b0, b1, b2;
        int32_t meanBack, sdBack;
    };
    const Case cases[] = {
        {999, 998, 0xE7, 0x63, 0x3E, 999, 998},
        {0, 0, 0x00, 0x00, 0x00, 0, 0},
        {4095, 4095, 0xFF, 0xFF, 0xFF, 4095, 4095},
        {0x123, 0xABC, 0x23, 0xC1, 0xAB, 0x123, 0xABC},
        // Only the low 12 bits are kept.
        {4096 + 5, 8192 + 0x21, 0x05, 0x10, 0x02, 5, 0x21},
        {-1, -1, 0xFF, 0xFF, 0xFF, 4095, 4095},
    };
    for (const Case& c : cases) {
        uint8_t group[3];
        packFeaturePair(c.mean, c.sd, group);
        EXPECT_EQ(group[0], c.b0) << c.mean << "/" << c.sd;
        EXPECT_EQ(group[1], c.b1) << c.mean << "/" << c.sd;
        EXPECT_EQ(group[2], c.b2) << c.mean << "/" << c.sd;
        int32_t mean = -7, sd = -7;
        unpackFeaturePair(group, &mean, &sd);
        EXPECT_EQ(mean, c.meanBack);
        EXPECT_EQ(sd, c.sdBack);
    }
}

TEST(TemplateImage, SerializeWritesFieldsAtTheirOffsetsAndNothingBeyond) {
    TemplateRecord r = enrolledRecord();
    r.mean[0] = 999;
    r.sd[0] = 998;
    r.authCode = 0xABCDEF;
    auto image = guardedImage();
    serializeTemplate(r, image.data());
    EXPECT_EQ(image[0], 1);
    EXPECT_EQ(0, std::memcmp(image.data() + 1, "Owner Name      ", 16));
    EXPECT_EQ(0, std::memcmp(image.data() + 17, "20261224013742", 14));
    EXPECT_EQ(image[31], 0xE7);
    EXPECT_EQ(image[32], 0x63);
    EXPECT_EQ(image[33], 0x3E);
    EXPECT_EQ(image[70], 7);
    EXPECT_EQ(image[71], 0xEF);
    EXPECT_EQ(image[72], 0xCD);
    EXPECT_EQ(image[73], 0xAB);
    for (size_t i = 74; i < image.size(); ++i)
        EXPECT_EQ(image[i], kGuard) << i;

    TemplateRecord back;
    std::memset(&back, 0x5A, sizeof back);
    ASSERT_TRUE(parseTemplate(image.data(), back));
    EXPECT_EQ(back.reserved, 0);
    EXPECT_EQ(0, std::memcmp(back.holderId, r.holderId, 16));
    EXPECT_EQ(0, std::memcmp(back.timeStamp, r.timeStamp, 14));
    EXPECT_EQ(back.signatureCount, 7);
    for (int k = 0; k < kFeatureCount; ++k) {
        EXPECT_EQ(back.mean[k], r.mean[k]) << k;
        EXPECT_EQ(back.sd[k], r.sd[k]) << k;
    }
    EXPECT_EQ(back.authCode, 0xABCDEFu);
}

TEST(TemplateImage, ParseRefusesAnyOtherFormatMarkerAndKeepsTheRecord) {
    const TemplateRecord original = enrolledRecord();
    auto image = guardedImage();
    serializeTemplate(original, image.data());
    for (int marker : {0, 2, 0x81, 0xFF}) {
        image[0] = static_cast<uint8_t>(marker);
        TemplateRecord held = original;
        held.reserved = 9;
        EXPECT_FALSE(parseTemplate(image.data(), held)) << marker;
        EXPECT_EQ(held.reserved, 9);
        EXPECT_EQ(0, std::memcmp(&held.mean, &original.mean, sizeof held.mean));
    }
}

TEST(TemplateAuth, EverySingleCoveredValueChangeChangesTheCode) {
    const TemplateRecord base = enrolledRecord();
    const uint32_t code = templateAuthCode(base);
    ASSERT_LT(code, 1u << 24);
    // Every 12-bit value a mean or SD can take in the image.
    for (int k = 0; k < kFeatureCount; ++k) {
        for (int32_t v = 0; v < 4096; ++v) {
            TemplateRecord m = base;
            m.mean[k] = v;
            if (v != base.mean[k]) {
                ASSERT_NE(templateAuthCode(m), code) << "mean " << k << "=" << v;
            }
            m = base;
            m.sd[k] = v;
            if (v != base.sd[k]) {
                ASSERT_NE(templateAuthCode(m), code) << "sd " << k << "=" << v;
            }
        }
    }
    // Every character in every time-of-day position, digits or not.
    for (int i = 8; i < 14; ++i) {
        for (int c = 0; c < 256; ++c) {
            TemplateRecord m = base;
            m.timeStamp[i] = static_cast<char>(c);
            if (m.timeStamp[i] != base.timeStamp[i]) {
                ASSERT_NE(templateAuthCode(m), code) << "time " << i << "=" << c;
            }
        }
    }
    for (int count = 0; count < 256; ++count) {
        TemplateRecord m = base;
        m.signatureCount = static_cast<uint8_t>(count);
        if (count != base.signatureCount) {
            ASSERT_NE(templateAuthCode(m), code) << count;
        }
    }
    // The identity is folded, yet every single byte change still shows.
    for (int i = 0; i < 16; ++i) {
        for (int c = 0; c < 256; ++c) {
            TemplateRecord m = base;
            m.holderId[i] = static_cast<uint8_t>(c);
            if (c != base.holderId[i]) {
                ASSERT_NE(templateAuthCode(m), code) << "holder " << i;
            }
        }
    }
}

TEST(TemplateAuth, OneFlippedBitChangesAboutHalfTheCode) {
    const TemplateRecord base = enrolledRecord();
    const uint32_t code = templateAuthCode(base);
    int flips = 0, samples = 0;
    for (int k = 0; k < kFeatureCount; ++k) {
        for (int bit = 0; bit < 12; ++bit) {
            TemplateRecord m = base;
            m.mean[k] ^= 1 << bit;
            flips += __builtin_popcount(templateAuthCode(m) ^ code);
            m = base;
            m.sd[k] ^= 1 << bit;
            flips += __builtin_popcount(templateAuthCode(m) ^ code);
            samples += 2;
        }
    }
    const double average = static_cast<double>(flips) / samples;
    EXPECT_GT(average, 10.5);
    EXPECT_LT(average, 13.5);
}

TEST(TemplateAuth, SwappedValuesChangeTheCode) {
    const TemplateRecord base = enrolledRecord();
    TemplateRecord m = base;
    std::swap(m.mean[0], m.mean[1]);
    EXPECT_NE(templateAuthCode(m), templateAuthCode(base));
    m = base;
    std::swap(m.mean[3], m.sd[3]);
    EXPECT_NE(templateAuthCode(m), templateAuthCode(base));
}

TEST(TemplateAuth, DateReservedAndAuthFieldAreNotCovered) {
    const TemplateRecord base = enrolledRecord();
    const uint32_t code = templateAuthCode(base);
    for (int i = 0; i < 8; ++i) {
        TemplateRecord m = base;
        m.timeStamp[i] = static_cast<char>(m.timeStamp[i] == '9' ? '0' : m.timeStamp[i] + 1);
        EXPECT_EQ(templateAuthCode(m), code) << i;
    }
    TemplateRecord m = base;
    m.reserved = 0xEE;
    m.authCode ^= 0x123456;
    EXPECT_EQ(templateAuthCode(m), code);
}

TEST(TemplateAuth, CheckAcceptsTheSealedCodeOrAnEmptyTemplate) {
    TemplateRecord r = enrolledRecord();
    EXPECT_TRUE(checkTemplateAuth(r));
    r.authCode ^= 1;
    EXPECT_FALSE(checkTemplateAuth(r));
    r.authCode = (r.authCode ^ 1) | (1u << 24);  // bits above 24 never match
    EXPECT_FALSE(checkTemplateAuth(r));
    r.signatureCount = 0;
    r.authCode = 0x777777;
    EXPECT_TRUE(checkTemplateAuth(r));
    sealTemplate(r);
    EXPECT_EQ(r.authCode, templateAuthCode(r));
}

TEST(TemplateAuth, ImageRoundTripKeepsTheSeal) {
    TemplateRecord r = enrolledRecord();
    uint8_t image[74];
    serializeTemplate(r, image);
    TemplateRecord back{};
    ASSERT_TRUE(parseTemplate(image, back));
    EXPECT_TRUE(checkTemplateAuth(back));
    image[40] ^= 0x10;  // one SD nibble
    ASSERT_TRUE(parseTemplate(image, back));
    EXPECT_FALSE(checkTemplateAuth(back));
}

class ReturnTemplate : public ::testing::Test {
  protected:
    void SetUp() override { eVFInit(); }
    void TearDown() override { eVFInit(); }
};

TEST_F(ReturnTemplate, WritesTheHeldRecordOnceAndOnlyBytesUpTo73) {
    engine.templateRecord = enrolledRecord();
    engine.templateValid = 1;
    auto image = guardedImage();
    ASSERT_EQ(eReturnTemplate(image.data()), VF_OK);
    EXPECT_EQ(engine.templateValid, 0);
    TemplateRecord back{};
    ASSERT_TRUE(parseTemplate(image.data(), back));
    EXPECT_EQ(back.authCode, engine.templateRecord.authCode);
    for (size_t i = 74; i < image.size(); ++i)
        EXPECT_EQ(image[i], kGuard) << i;

    auto second = guardedImage();
    EXPECT_EQ(eReturnTemplate(second.data()), VF_BAD_TEMPLATE_DATA);
    for (uint8_t b : second)
        EXPECT_EQ(b, kGuard);
}

TEST_F(ReturnTemplate, RefusesBeforeInitAndWithoutABuffer) {
    engine.templateValid = 1;
    EXPECT_EQ(eReturnTemplate(nullptr), VF_INPUT_ERROR);
    EXPECT_EQ(engine.templateValid, 1);
    engine.initMarker = 0;
    auto image = guardedImage();
    EXPECT_EQ(eReturnTemplate(image.data()), VF_NOT_INIT);
    for (uint8_t b : image)
        EXPECT_EQ(b, kGuard);
    EXPECT_EQ(engine.templateValid, 1);
}
