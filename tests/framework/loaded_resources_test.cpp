// The artwork embedded in the resources library is there when that library sits inside a
// shared library loaded with dlopen.
#include <dlfcn.h>
#include <gtest/gtest.h>

#include "framework/testing.h"

TEST(LoadedResourcesTest, ImagesLoadFromADlopenedLibrary) {
    framework::testing::EnsureApplication();
    void* library = dlopen(SCRIV_RESOURCE_PROBE, RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(library, nullptr) << dlerror();
    using Probe = int (*)(int);
    auto probe = reinterpret_cast<Probe>(dlsym(library, "ScrivResourceProbeWidth"));
    ASSERT_NE(probe, nullptr);
    EXPECT_EQ(probe(141), 83);
    EXPECT_EQ(probe(142), 83);
    EXPECT_EQ(probe(147), 240);
    EXPECT_EQ(probe(999), -1);
    dlclose(library);
}
