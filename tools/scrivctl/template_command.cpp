#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "lock/settings_store.h"
#include "lock/template_file.h"
#include "platform/atomic_file.h"
#include "platform/device_path.h"
#include "platform/utf16.h"
#include "tools/scrivctl/commands.h"
#include "tools/scrivctl/template_words.h"

namespace scrivctl {
namespace {

constexpr int kPictureWidth = 64;
constexpr int kPictureHeight = 20;

std::string field(const uint8_t* bytes, size_t length) {
    std::string out;
    for (size_t i = 0; i < length; ++i) {
        const char c = static_cast<char>(bytes[i]);
        out += (c >= 32 && c < 127) ? c : '?';
    }
    return out;
}

void plot(std::vector<std::string>& rows, int x, int y) {
    if (y >= 0 && y < static_cast<int>(rows.size()) && x >= 0 &&
        x < static_cast<int>(rows[y].size()))
        rows[y][x] = '#';
}

// The stored shape as text: strokes drawn as lines, (0, 0) pairs end a stroke.
void picture(const scrivlock::OwnerTemplateRecord& r) {
    const uint32_t pairs =
        std::min<uint32_t>(scrivlock::ShapePairCount(r), scrivlock::kShapeCapacity);
    uint32_t maxX = 0, maxY = 0, points = 0;
    for (uint32_t i = 0; i < pairs; ++i) {
        const auto& p = r.shapePoints[i];
        if (p.x == 0 && p.y == 0) continue;
        maxX = std::max(maxX, p.x);
        maxY = std::max(maxY, p.y);
        ++points;
    }
    if (points == 0) {
        std::printf("shape:       (no stored points)\n");
        return;
    }
    std::vector<std::string> rows(kPictureHeight, std::string(kPictureWidth, ' '));
    auto col = [&](uint32_t x) {
        return maxX ? static_cast<int>(uint64_t{x} * (kPictureWidth - 1) / maxX) : 0;
    };
    auto row = [&](uint32_t y) {
        return maxY ? static_cast<int>(uint64_t{y} * (kPictureHeight - 1) / maxY) : 0;
    };
    bool inStroke = false;
    int lastX = 0, lastY = 0;
    for (uint32_t i = 0; i < pairs; ++i) {
        const auto& p = r.shapePoints[i];
        if (p.x == 0 && p.y == 0) {
            inStroke = false;
            continue;
        }
        const int x = col(p.x), y = row(p.y);
        if (inStroke) {
            const int steps = std::max(std::abs(x - lastX), std::abs(y - lastY));
            for (int s = 1; s < steps; ++s)
                plot(rows, lastX + (x - lastX) * s / steps, lastY + (y - lastY) * s / steps);
        }
        plot(rows, x, y);
        inStroke = true;
        lastX = x;
        lastY = y;
    }
    std::printf("shape:       %u pairs, form %u, scale %u\n", pairs, r.shapeForm, r.shapeScale);
    std::printf("  +%s+\n", std::string(kPictureWidth, '-').c_str());
    for (const auto& line : rows)
        std::printf("  |%s|\n", line.c_str());
    std::printf("  +%s+\n", std::string(kPictureWidth, '-').c_str());
}

void show(const std::string& where, const scrivlock::OwnerTemplateRecord& r) {
    using namespace scrivlock;
    const std::string stamp = field(r.image + kStampOffset, kStampLength);
    const unsigned count = r.image[kSignatureCountOffset];
    std::printf("file:        %s\n", where.c_str());
    std::printf("format:      %u\n", r.image[0]);
    std::printf("owner:       %s\n", field(r.image + kHolderOffset, kHolderLength).c_str());
    std::printf("time stamp:  %s-%s-%s %s:%s:%s\n", stamp.substr(0, 4).c_str(),
                stamp.substr(4, 2).c_str(), stamp.substr(6, 2).c_str(), stamp.substr(8, 2).c_str(),
                stamp.substr(10, 2).c_str(), stamp.substr(12, 2).c_str());
    std::printf("signatures:  %s\n", SignatureCountText(count).c_str());
    std::printf("auth code:   %02X%02X%02X\n", r.image[kAuthenticationOffset + 2],
                r.image[kAuthenticationOffset + 1], r.image[kAuthenticationOffset]);
    std::array<unsigned, kFeatureCount> mean{}, sd{};
    std::printf("feature      mean    SD\n");
    for (size_t k = 0; k < kFeatureCount; ++k) {
        const uint8_t* g = r.image + kFeaturePairsOffset + 3 * k;
        mean[k] = g[0] + 256u * (g[1] & 0x0F);
        sd[k] = (g[1] >> 4) + 16u * g[2];
        std::printf("  %2zu       %5u %5u\n", k + 1, mean[k], sd[k]);
    }
    std::fputs(VariationText(mean, sd, count).c_str(), stdout);
    picture(r);
}

}  // namespace

int RunTemplate(const std::vector<std::string>& args) {
    if (args.empty() || args[0] != "show" || args.size() > 2) {
        std::fputs("scrivctl: usage: template show [FILE]\n", stderr);
        return kExitUsage;
    }
    std::string host, error;
    std::string shown;
    if (args.size() == 2 && !args[1].empty() && args[1][0] != '\\') {
        host = shown = args[1];  // a file on the host, named by the administrator
    } else {
        const std::u16string device =
            args.size() == 2 ? platform::FromUtf8(args[1])
                             : scrivlock::TemplateFilePath(
                                   scrivlock::GetOwnerName(scrivlock::GetDeviceIdentity()));
        shown = platform::ToUtf8(device);
        if (!platform::ResolveDevicePath(device, host, &error)) {
            std::fprintf(stderr, "scrivctl: %s\n", error.c_str());
            return kExitUsage;
        }
    }
    std::string text;
    if (!platform::ReadWholeFile(host, 1024 * 1024, text)) {
        std::fprintf(stderr, "scrivctl: no readable template file at %s\n", shown.c_str());
        return kExitNotFound;
    }
    auto record = std::make_unique<scrivlock::OwnerTemplateRecord>();
    if (!scrivlock::ParseTemplateFile(text, *record)) {
        std::fprintf(stderr, "scrivctl: %s is not a valid template file\n", shown.c_str());
        return kExitUsage;
    }
    show(shown, *record);
    return kExitOk;
}

}  // namespace scrivctl
