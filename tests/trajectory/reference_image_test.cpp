// Reference images as the caller stores them: a damaged, truncated, oversized or foreign
// image is refused by every export that reads one, and a refused image writes nothing.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>

#include "trajectory/reference_image.h"
#include "trajectory_fixtures.h"

using namespace trajtest;

namespace {

void resealed(std::vector<uint8_t>& image) {
    const uint32_t body = uint32_t(image.size()) - 4;
    const uint32_t crc = stylotrace::Crc32(image.data(), body);
    for (int i = 0; i < 4; ++i)
        image[body + i] = uint8_t(crc >> (8 * i));
}

struct Damage {
    const char* name;
    std::function<void(std::vector<uint8_t>&)> apply;
};

std::vector<Damage> damages() {
    return {
        {"truncated by one byte", [](auto& i) { i.pop_back(); }},
        {"truncated to the header", [](auto& i) { i.resize(12); }},
        {"empty", [](auto& i) { i.clear(); }},
        {"one byte appended", [](auto& i) { i.push_back(0); }},
        {"oversized", [](auto& i) { i.resize(TR_REFERENCE_MAX_SIZE + 1, 0); }},
        {"foreign magic",
         [](auto& i) {
             std::memcpy(i.data(), "TPL1", 4);
             resealed(i);
         }},
        {"future format",
         [](auto& i) {
             i[4] = TR_IMAGE_FORMAT + 1;
             resealed(i);
         }},
        {"unknown source",
         [](auto& i) {
             i[5] = TR_SOURCE_LAST + 1;
             resealed(i);
         }},
        {"point count beyond the data",
         [](auto& i) {
             i[6] = uint8_t(i[6] + 1);
             resealed(i);
         }},
        {"one point",
         [](auto& i) {
             i[6] = 1;
             i[7] = 0;
             i.resize(12 + 8 + 4);
             resealed(i);
         }},
        {"other channel count",
         [](auto& i) {
             i[8] = 7;
             resealed(i);
         }},
        {"zero quantum",
         [](auto& i) {
             i[9] = 0;
             resealed(i);
         }},
        {"checksum flipped", [](auto& i) { i.back() ^= 0x80; }},
    };
}

class ReferenceImages : public ::testing::Test {
  protected:
    void SetUp() override {
        probe_ = ImageOf(Loops(0));
        for (double w : {2.0, 4.0, 6.0})
            refs_.push_back(ImageOf(Loops(w)));
        ASSERT_FALSE(probe_.empty());
    }

    // Every export that reads images, with `bad` in each place an image goes.
    void expectRefused(const std::vector<uint8_t>& bad, const std::string& what) {
        SCOPED_TRACE(what);
        const uint8_t* badData = bad.empty() ? probe_.data() : bad.data();
        const uint32_t badSize = uint32_t(bad.size());
        int32_t source = -7;
        uint32_t points = 9999;
        EXPECT_EQ(trCheckReference(badData, badSize, &source, &points), TR_BAD_REFERENCE);
        EXPECT_EQ(source, -7);
        EXPECT_EQ(points, 9999u);

        const uint8_t* refs[] = {refs_[0].data(), refs_[1].data(), badData};
        const uint32_t sizes[] = {uint32_t(refs_[0].size()), uint32_t(refs_[1].size()), badSize};
        double ap = -3, score = -3;
        EXPECT_EQ(trAverageDistance(refs, sizes, 3, &ap), TR_BAD_REFERENCE);
        EXPECT_EQ(ap, -3);
        EXPECT_EQ(trScore(probe_.data(), uint32_t(probe_.size()), refs, sizes, 3, 1.0, &score),
                  TR_BAD_REFERENCE);
        EXPECT_EQ(trScore(badData, badSize, refs, sizes, 2, 1.0, &score), TR_BAD_REFERENCE);
        EXPECT_EQ(score, -3);
    }

    std::vector<uint8_t> probe_;
    std::vector<std::vector<uint8_t>> refs_;
};

TEST_F(ReferenceImages, ADamagedImageIsRefusedEverywhere) {
    for (const Damage& d : damages()) {
        std::vector<uint8_t> bad = refs_[2];
        d.apply(bad);
        expectRefused(bad, d.name);
    }
}

TEST_F(ReferenceImages, EveryFlippedBitIsCaught) {
    const std::vector<uint8_t>& good = refs_[2];
    for (size_t bit = 0; bit < good.size() * 8; ++bit) {
        std::vector<uint8_t> bad = good;
        bad[bit / 8] ^= uint8_t(1u << (bit % 8));
        ASSERT_EQ(trCheckReference(bad.data(), uint32_t(bad.size()), nullptr, nullptr),
                  TR_BAD_REFERENCE)
            << "bit " << bit;
    }
    EXPECT_EQ(trCheckReference(good.data(), uint32_t(good.size()), nullptr, nullptr), TR_OK);
}

TEST_F(ReferenceImages, AnImageFitsTheLimitAndNamesItsSource) {
    // The longest signature the library takes still makes an image within the limit.
    std::vector<PenSample> longest = Loops(0, 5000);
    const std::vector<uint8_t> image = ImageOf(longest, TR_SOURCE_TOUCH);
    ASSERT_FALSE(image.empty());
    EXPECT_LE(image.size(), size_t(TR_REFERENCE_MAX_SIZE));
    int32_t source = -1;
    uint32_t points = 0;
    ASSERT_EQ(trCheckReference(image.data(), uint32_t(image.size()), &source, &points), TR_OK);
    EXPECT_EQ(source, TR_SOURCE_TOUCH);
    EXPECT_EQ(image.size(), 16u + 8u * points);
}

TEST_F(ReferenceImages, ASignatureFromAnotherSourceIsAMismatch) {
    const std::vector<uint8_t> mouse = ImageOf(Loops(1), TR_SOURCE_MOUSE);
    const uint8_t* refs[] = {refs_[0].data(), refs_[1].data(), mouse.data()};
    const uint32_t sizes[] = {uint32_t(refs_[0].size()), uint32_t(refs_[1].size()),
                              uint32_t(mouse.size())};
    double ap = -1, score = -1;
    EXPECT_EQ(trAverageDistance(refs, sizes, 3, &ap), TR_SOURCE_MISMATCH);
    EXPECT_EQ(trScore(mouse.data(), uint32_t(mouse.size()), refs, sizes, 2, 1.0, &score),
              TR_SOURCE_MISMATCH);
    EXPECT_EQ(ap, -1);
    EXPECT_EQ(score, -1);
}

TEST_F(ReferenceImages, ReferenceCountsOutOfRange) {
    std::vector<const uint8_t*> refs(TR_MAX_REFERENCES + 1, refs_[0].data());
    std::vector<uint32_t> sizes(TR_MAX_REFERENCES + 1, uint32_t(refs_[0].size()));
    double ap = -1, score = -1;
    EXPECT_EQ(trAverageDistance(refs.data(), sizes.data(), 1, &ap), TR_TOO_FEW_REFERENCES);
    EXPECT_EQ(trAverageDistance(refs.data(), sizes.data(), TR_MAX_REFERENCES + 1, &ap),
              TR_INPUT_ERROR);
    EXPECT_EQ(trAverageDistance(nullptr, sizes.data(), 2, &ap), TR_INPUT_ERROR);
    EXPECT_EQ(trAverageDistance(refs.data(), sizes.data(), 2, nullptr), TR_INPUT_ERROR);
    const uint32_t probeSize = uint32_t(probe_.size());
    EXPECT_EQ(trScore(probe_.data(), probeSize, refs.data(), sizes.data(), 0, 1.0, &score),
              TR_INPUT_ERROR);
    EXPECT_EQ(trScore(probe_.data(), probeSize, refs.data(), sizes.data(), TR_MAX_REFERENCES + 1,
                      1.0, &score),
              TR_INPUT_ERROR);
    EXPECT_EQ(trScore(probe_.data(), probeSize, nullptr, sizes.data(), 1, 1.0, &score),
              TR_INPUT_ERROR);
    EXPECT_EQ(ap, -1);
    EXPECT_EQ(score, -1);
}

}  // namespace
