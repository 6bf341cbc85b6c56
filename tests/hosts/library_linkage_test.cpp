// A second copy of the framework or the platform in a host's process: the handheld, the
// applet and the device's copy of the applet that the shell loads from \Windows all come to
// the one libscrivframework.so and libscrivplatform.so of build/lib, found relative to the
// binary that needs them, never through the build folder's path.
#include <dlfcn.h>
#include <gtest/gtest.h>
#include <link.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "framework/icon_handles.h"
#include "framework/testing.h"
#include "scrivlock.h"
#include "tests/platform/temp_device.h"
#include "tests/support/binary_tools.h"

namespace {

namespace fs = std::filesystem;

const fs::path& LibraryDir() {
    static const fs::path dir = fs::canonical(SCRIV_LIBRARY_DIR);
    return dir;
}

bool InLibraryDir(const std::string& file) {
    std::error_code ec;
    const fs::path real = fs::canonical(file, ec);
    return !ec && real.parent_path() == LibraryDir();
}

// Every file of our own libraries mapped into this process, by file name.
std::multimap<std::string, std::string> LoadedOwnLibraries() {
    std::multimap<std::string, std::string> found;
    dl_iterate_phdr(
        [](dl_phdr_info* info, size_t, void* data) {
            const std::string path = info->dlpi_name ? info->dlpi_name : "";
            const std::string name = fs::path(path).filename().string();
            if (name.rfind("libscriv", 0) == 0 || name.rfind("libstylomatch", 0) == 0 ||
                name == "Scrivlock.cpl")
                static_cast<std::multimap<std::string, std::string>*>(data)->emplace(name, path);
            return 0;
        },
        &found);
    return found;
}

struct Binary {
    const char* name;
    const char* file;
    std::vector<std::string> ownLibraries;  // ours that it needs
};

const std::vector<Binary>& Binaries() {
    static const std::vector<Binary> binaries = {
        {"handheld", HANDHELD_EXE, {"libscrivframework.so", "libscrivplatform.so"}},
        {"applet",
         SCRIVLOCK_SO,
         {"libscrivframework.so", "libscrivplatform.so", "libstylomatch.so.1"}},
        {"syscore", SYSCORE_SO, {"libscrivplatform.so"}},
        {"framework", FRAMEWORK_SO, {"libscrivplatform.so"}},
        {"scrivctl", SCRIVCTL_EXE, {"libscrivplatform.so", "libstylomatch.so.1"}},
        {"dlgshot", DLGSHOT_EXE, {"libscrivframework.so", "libscrivplatform.so"}},
    };
    return binaries;
}

}  // namespace

TEST(LibraryLinkageTest, EachBinaryResolvesOneCopyOfEachOfOurLibrariesInBuildLib) {
    for (const Binary& binary : Binaries()) {
        SCOPED_TRACE(binary.name);
        const auto resolved = scriv::binary::ResolvedLibraries(binary.file);
        ASSERT_FALSE(resolved.empty()) << "ldd said nothing about " << binary.file;
        for (const std::string& library : binary.ownLibraries) {
            SCOPED_TRACE(library);
            ASSERT_EQ(resolved.count(library), 1u);
            EXPECT_TRUE(InLibraryDir(resolved.find(library)->second))
                << resolved.find(library)->second;
        }
        for (const auto& [name, path] : resolved)
            EXPECT_NE(path, "not found") << name;
    }
}

TEST(LibraryLinkageTest, RunPathsAreRelativeToTheBinary) {
    const std::string buildDir = fs::canonical(SCRIV_BUILD_DIR).string();
    for (const Binary& binary : Binaries()) {
        SCOPED_TRACE(binary.name);
        const std::vector<std::string> paths = scriv::binary::RunPaths(binary.file);
        ASSERT_FALSE(paths.empty());
        for (const std::string& path : paths) {
            EXPECT_EQ(path.rfind("$ORIGIN", 0), 0u) << path;
            EXPECT_EQ(path.find(buildDir), std::string::npos) << path;
        }
    }
}

class DeviceCopyOfTheAppletTest : public TempDevice {};

// The shell runs the applet from the device's \Windows, where nothing of the build lies: its
// engine comes through the program's run path, and the framework and platform it needs are
// the ones the program already holds.
TEST_F(DeviceCopyOfTheAppletTest, SharesTheHostsFrameworkAndPlatform) {
    framework::testing::EnsureApplication();
    const std::string copy = file("Windows/Scrivlock.cpl");
    fs::create_directories(fs::path(copy).parent_path());
    fs::copy_file(SCRIVLOCK_SO, copy);
    const auto before = LoadedOwnLibraries();
    ASSERT_EQ(before.count("libscrivframework.so"), 1u);
    ASSERT_EQ(before.count("libscrivplatform.so"), 1u);

    // Loaded once for the process and never unloaded, as the shell keeps it.
    void* library = dlopen(copy.c_str(), RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(library, nullptr) << dlerror();
    const auto after = LoadedOwnLibraries();
    for (const char* name : {"libscrivframework.so", "libscrivplatform.so", "libstylomatch.so.1"}) {
        SCOPED_TRACE(name);
        ASSERT_EQ(after.count(name), 1u);
        EXPECT_TRUE(InLibraryDir(after.find(name)->second)) << after.find(name)->second;
    }
    EXPECT_EQ(after.find("libscrivframework.so")->second,
              before.find("libscrivframework.so")->second);

    // The icon the applet hands out is in the host's own table.
    auto cpl = reinterpret_cast<CPlAppletFunction>(dlsym(library, "CPlApplet"));
    ASSERT_NE(cpl, nullptr);
    ASSERT_EQ(cpl(nullptr, CPL_INIT, 0, 0), 1);
    NEWCPLINFO info{};
    info.size = sizeof info;
    EXPECT_EQ(cpl(nullptr, CPL_NEWINQUIRE, 0, reinterpret_cast<intptr_t>(&info)), 0);
    ASSERT_NE(info.icon, 0u);
    EXPECT_EQ(framework::IconFromHandle(info.icon).size(), QSize(32, 32));
}
