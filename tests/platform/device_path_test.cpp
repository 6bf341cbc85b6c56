#include "platform/device_path.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include "tests/platform/temp_device.h"

namespace {

class DevicePathTest : public TempDevice {};

struct PathCase {
    std::u16string device;
    bool accepted;
    std::string relative;  // under the root, when accepted
};

TEST_F(DevicePathTest, MapsIntoTheRootAndRefusesEveryWayOut) {
    const PathCase cases[] = {
        {u"\\Windows\\param.txt", true, "/Windows/param.txt"},
        {u"\\Windows\\ABCDEF0123456789.tpl", true, "/Windows/ABCDEF0123456789.tpl"},
        {u"\\Windows\\..\\..\\etc\\passwd", false, ""},
        {u"\\..", false, ""},
        {u"\\Windows\\.", false, ""},
        {u"\\Windows\\a/../../x", false, ""},
        {u"/etc/passwd", false, ""},
        {u"Windows\\param.txt", false, ""},
        {u"", false, ""},
        {u"\\Windows\\\\param.txt", false, ""},
        {u"\\Windows\\", false, ""},
        {std::u16string(u"\\Windows\\a\0b", 12), false, ""},
        {u"\\" + std::u16string(300, u'a'), false, ""},
    };
    for (const auto& c : cases) {
        std::string host;
        std::string error;
        const bool ok = platform::ResolveDevicePath(c.device, host, &error);
        EXPECT_EQ(ok, c.accepted) << "case " << &c - cases;
        if (ok) {
            EXPECT_EQ(host, root_ + c.relative);
        } else {
            EXPECT_FALSE(error.empty());
        }
    }
}

TEST_F(DevicePathTest, RootIsCreatedOwnerOnlyWithItsObjectStore) {
    std::string host;
    ASSERT_TRUE(platform::ResolveDevicePath(u"\\Windows\\x", host));
    EXPECT_EQ(modeOf(root_), 0700u);
    EXPECT_EQ(modeOf(root_ + "/Windows"), 0700u);
}

TEST_F(DevicePathTest, RefusesSymbolicLinksInsideTheRoot) {
    std::string host;
    ASSERT_TRUE(platform::ResolveDevicePath(u"\\Windows\\x", host));
    ASSERT_EQ(symlink("/etc", (root_ + "/Windows/out").c_str()), 0);
    std::string error;
    EXPECT_FALSE(platform::ResolveDevicePath(u"\\Windows\\out\\passwd", host, &error));
    EXPECT_FALSE(platform::ResolveDevicePath(u"\\Windows\\out", host, &error));
}

TEST_F(DevicePathTest, RelativeRootIsMadeAbsolute) {
    char* cwd = getcwd(nullptr, 0);
    ASSERT_EQ(chdir(base_.c_str()), 0);
    ASSERT_TRUE(platform::SetDeviceRoot("rel/dev"));
    EXPECT_EQ(platform::DeviceRoot(), base_ + "/rel/dev");
    ASSERT_EQ(chdir(cwd), 0);
    free(cwd);
}

}  // namespace
