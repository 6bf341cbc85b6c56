#include "tools/scrivctl/template_words.h"

#include "tools/common/feature_names.h"

#include <cstdio>

namespace scrivctl {
namespace {

constexpr unsigned kEnrolledCount = VF_TPL_COMPLETE_COUNT;
constexpr unsigned kLargestCount = 99;  // the engine counts adaptations no higher

enum class Unit { None, Percent, Seconds };

// The unit of feature 1 to 13 as the engine computes them. Shares are on 0 to 999 for 0 to
// 100 %; the duration counts 20 ms steps.
constexpr Unit kUnits[kFeatureCount] = {
    Unit::Percent, Unit::Percent, Unit::None, Unit::None, Unit::None, Unit::None, Unit::None,
    Unit::None,    Unit::Seconds, Unit::None, Unit::None, Unit::None, Unit::None,
};

std::string format(const char* fmt, auto... args) {
    const int n = std::snprintf(nullptr, 0, fmt, args...);
    if (n <= 0) return {};
    std::string out(static_cast<size_t>(n) + 1, '\0');
    std::snprintf(out.data(), out.size(), fmt, args...);
    out.resize(static_cast<size_t>(n));
    return out;
}

std::string inUnits(unsigned value, Unit unit) {
    switch (unit) {
        case Unit::Percent:
            return format("%.1f %%", value * 100.0 / 999.0);
        case Unit::Seconds:
            return format("%.2f s", value * 0.02);
        case Unit::None:
            break;
    }
    return format("%u", value);
}

}  // namespace

Variation VariationOf(unsigned mean, unsigned sd) {
    const double relative = mean != 0 ? double(sd) / mean : double(sd);
    if (relative < 0.05) return Variation::Steady;
    if (relative < 0.10) return Variation::Varies;
    return Variation::VariesALot;
}

const char* VariationWord(Variation v) {
    switch (v) {
        case Variation::Steady:
            return "steady";
        case Variation::Varies:
            return "varies";
        case Variation::VariesALot:
            return "varies a lot";
    }
    return "";
}

std::string SignatureCountText(unsigned count) {
    if (count == 0) return "0 (empty: nothing enrolled)";
    if (count < kEnrolledCount) return format("%u (enrollment not complete)", count);
    if (count == kEnrolledCount) return "3 (as enrolled, not adapted yet)";
    if (count < kLargestCount)
        return format("%u (adapted by %u passing signature%s since enrollment)", count,
                      count - kEnrolledCount, count - kEnrolledCount == 1 ? "" : "s");
    if (count == kLargestCount)
        return "99 (adapted by 96 or more passing signatures; the engine counts no higher)";
    return format("%u (more than the engine ever counts)", count);
}

std::string VariationText(const std::array<unsigned, kFeatureCount>& mean,
                          const std::array<unsigned, kFeatureCount>& sd, unsigned count) {
    if (count == 0) return "";
    if (count < kEnrolledCount)
        return "How much your signatures vary: known once the enrollment is complete (until\n"
               "then the table above holds the first signatures' own values).\n";
    std::string out = count == kEnrolledCount
                          ? "How much your signatures vary, as enrolled:\n"
                          : "How much your signatures vary, as enrolled and adapted since:\n";
    out += "       feature                                       typical  give or take  relative\n";
    for (size_t k = 0; k < kFeatureCount; ++k) {
        const std::string relative =
            mean[k] != 0 ? format("%.1f %%", sd[k] * 100.0 / mean[k]) : std::string("-");
        out += format("  %3zu  %-44s %8s  %12s  %8s  %s\n", k + 1, scrivtools::kFeatureNames[k],
                      inUnits(mean[k], kUnits[k]).c_str(), inUnits(sd[k], kUnits[k]).c_str(),
                      relative.c_str(), VariationWord(VariationOf(mean[k], sd[k])));
    }
    out +=
        "Typical is the template's mean, give or take its standard deviation; relative is the\n"
        "second against the first, which the engine also uses to rank the features (the\n"
        "steadier, the more a feature counts). Below 5 % steady, below 10 % varies, else\n"
        "varies a lot. Values without a unit are on the engine's own scale (mostly 0 to 999);\n"
        "about 15 on that scale is the least spread the engine records at enrollment.\n";
    return out;
}

}  // namespace scrivctl
