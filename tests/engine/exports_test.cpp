// The shared library's surface: exactly the sixteen exports, and initialised once loaded.
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <set>
#include <sstream>
#include <string>

#include "stylomatch.h"

namespace {

bool libraryBuilt() {
    return std::filesystem::exists(STYLOMATCH_SO);
}

std::set<std::string> definedDynamicSymbols() {
    std::set<std::string> names;
    const std::string command = std::string("nm -D --defined-only '") + STYLOMATCH_SO + "'";
    FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr) return names;
    std::array<char, 512> line{};
    while (std::fgets(line.data(), line.size(), pipe) != nullptr) {
        std::istringstream fields(line.data());
        std::string address, type, name;
        if (fields >> address >> type >> name) names.insert(type + " " + name);
    }
    pclose(pipe);
    return names;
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
    std::set<std::string> found = definedDynamicSymbols();
    // The version node of the version script is not a symbol of ours.
    for (auto it = found.begin(); it != found.end();) {
        it = it->rfind("A ", 0) == 0 ? found.erase(it) : std::next(it);
    }
    EXPECT_EQ(found, expected);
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
