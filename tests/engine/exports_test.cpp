// The shared library's surface: exactly the sixteen exports, and initialised once loaded.
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>

#include "stylomatch.h"
#include "tests/support/binary_tools.h"

namespace {

bool libraryBuilt() {
    return std::filesystem::exists(STYLOMATCH_SO);
}

}  // namespace

TEST(ExportsTest, ExactlyTheSixteenFunctions) {
    if (!libraryBuilt()) GTEST_SKIP() << STYLOMATCH_SO << " not built yet";
    const std::set<std::string> expected = {
        "T eVFInit",         "T eSetParam",    "T eReadParam",          "T eReadParamAll",
        "T eVFSetTime",      "T pcGetVersion", "T eLiveInit",           "T eLiveNextSamples",
        "T ePutRawData",     "T eLiveEnd",     "T ePutFeatures",        "T eReturnFeatures",
        "T eReturnTemplate", "T eVerify",      "T eRetreiveCompressed", "T eGetData",
    };
    EXPECT_EQ(scriv::binary::DefinedDynamicSymbols(STYLOMATCH_SO), expected);
}

TEST(ExportsTest, LoadingTheLibraryInitialisesTheEngine) {
    if (!libraryBuilt()) GTEST_SKIP() << STYLOMATCH_SO << " not built yet";
    void* lib = dlopen(STYLOMATCH_SO, RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(lib, nullptr) << dlerror();
    auto liveInit = reinterpret_cast<VfStatus (*)(uint32_t)>(dlsym(lib, "eLiveInit"));
    auto readParam = reinterpret_cast<VfStatus (*)(int32_t, int32_t*)>(dlsym(lib, "eReadParam"));
    auto getData =
        reinterpret_cast<VfStatus (*)(int32_t, uint8_t*, uint32_t*)>(dlsym(lib, "eGetData"));
    auto version = reinterpret_cast<const char* (*)()>(dlsym(lib, "pcGetVersion"));
    ASSERT_TRUE(liveInit && readParam && getData && version);
    // No eVFInit was called on this copy of the engine, yet it is ready.
    int32_t trace = -1;
    EXPECT_EQ(readParam(41, &trace), VF_OK);
    EXPECT_EQ(trace, 3);
    uint8_t byte = 0;
    uint32_t length = 1;
    EXPECT_EQ(getData('d', &byte, &length), VF_OK);
    EXPECT_EQ(length, 0u) << "a fresh trace holds no text";
    EXPECT_EQ(liveInit(VF_LIVE_FEATURES), VF_OK);
    EXPECT_STREQ(version(), " 7.700");
    dlclose(lib);
}
