#include "platform/registry.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <vector>

#include "tests/platform/temp_device.h"

namespace {

using platform::RegRoot;
using platform::RegStatus;

class RegistryTest : public TempDevice {
  protected:
    static RegStatus put(RegRoot root, const char16_t* path, const char16_t* name, uint32_t type,
                         const std::vector<uint8_t>& data) {
        platform::RegKey* key = nullptr;
        RegStatus s = platform::RegCreateKey(root, path, &key);
        if (s != RegStatus::Ok) return s;
        s = platform::RegWriteValue(key, name, type, data.data(),
                                    static_cast<uint32_t>(data.size()));
        platform::RegCloseKey(key);
        return s;
    }
    static RegStatus get(RegRoot root, const char16_t* path, const char16_t* name, uint32_t& type,
                         std::vector<uint8_t>& data) {
        platform::RegKey* key = nullptr;
        RegStatus s = platform::RegOpenKey(root, path, &key);
        if (s != RegStatus::Ok) return s;
        uint32_t size = 0;
        s = platform::RegQueryValueInfo(key, name, &type, &size);
        if (s == RegStatus::Ok) {
            data.assign(size, 0xEE);
            s = platform::RegReadValue(key, name, &type, data.data(), &size);
        }
        platform::RegCloseKey(key);
        return s;
    }
};

TEST_F(RegistryTest, ValuesKeepTypeAndBytes) {
    struct Case {
        uint32_t type;
        std::vector<uint8_t> data;
    };
    const Case cases[] = {
        {platform::kRegBinary, {7}},
        {platform::kRegBinary, {}},
        {platform::kRegDword, {1, 0, 0, 0}},
        {platform::kRegString, {'A', 0, 'b', 0}},
        {platform::kRegBinary, std::vector<uint8_t>(1000, 0x5A)},
    };
    for (const auto& c : cases) {
        ASSERT_EQ(put(RegRoot::CurrentUser, u"A\\B", u"v", c.type, c.data), RegStatus::Ok);
        uint32_t type = 0;
        std::vector<uint8_t> data;
        ASSERT_EQ(get(RegRoot::CurrentUser, u"A\\B", u"v", type, data), RegStatus::Ok);
        EXPECT_EQ(type, c.type);
        EXPECT_EQ(data, c.data);
    }
}

TEST_F(RegistryTest, KeyPathsAndNamesIgnoreCaseRootsDoNot) {
    ASSERT_EQ(
        put(RegRoot::CurrentUser, u"ControlPanel\\Scrivlock", u"C", platform::kRegBinary, {3}),
        RegStatus::Ok);
    uint32_t type = 0;
    std::vector<uint8_t> data;
    EXPECT_EQ(get(RegRoot::CurrentUser, u"controlpanel\\SCRIVLOCK", u"c", type, data),
              RegStatus::Ok);
    EXPECT_EQ(data, std::vector<uint8_t>{3});
    EXPECT_EQ(get(RegRoot::LocalMachine, u"ControlPanel\\Scrivlock", u"C", type, data),
              RegStatus::NotFound);
    // Writing under another spelling replaces the same value.
    ASSERT_EQ(
        put(RegRoot::CurrentUser, u"CONTROLPANEL\\scrivlock", u"c", platform::kRegBinary, {4}),
        RegStatus::Ok);
    std::vector<platform::RegEntry> all;
    ASSERT_EQ(platform::RegListValues(all), RegStatus::Ok);
    ASSERT_EQ(all.size(), 1u);
    EXPECT_EQ(all[0].data, std::vector<uint8_t>{4});
}

TEST_F(RegistryTest, CreateMakesParentsOpenNeverCreates) {
    platform::RegKey* key = nullptr;
    EXPECT_EQ(platform::RegOpenKey(RegRoot::LocalMachine, u"Security\\Policies\\Shell", &key),
              RegStatus::NotFound);
    EXPECT_EQ(key, nullptr);
    EXPECT_EQ(platform::RegOpenKey(RegRoot::LocalMachine, u"Security\\Policies\\Shell", &key),
              RegStatus::NotFound);
    ASSERT_EQ(platform::RegCreateKey(RegRoot::LocalMachine, u"Security\\Policies\\Shell", &key),
              RegStatus::Ok);
    platform::RegCloseKey(key);
    for (const char16_t* path : {u"Security", u"Security\\Policies", u"", u"security\\policies"}) {
        ASSERT_EQ(platform::RegOpenKey(RegRoot::LocalMachine, path, &key), RegStatus::Ok);
        platform::RegCloseKey(key);
    }
}

TEST_F(RegistryTest, MalformedPathsNamesAndTypesAreRefused) {
    platform::RegKey* key = nullptr;
    for (const char16_t* path : {u"\\A", u"A\\", u"A\\\\B"}) {
        EXPECT_EQ(platform::RegCreateKey(RegRoot::CurrentUser, path, &key), RegStatus::BadArgument);
        EXPECT_FALSE(platform::RegLastError().empty());
    }
    ASSERT_EQ(platform::RegCreateKey(RegRoot::CurrentUser, u"A", &key), RegStatus::Ok);
    const uint8_t byte = 1;
    EXPECT_EQ(platform::RegWriteValue(key, u"v", 7, &byte, 1), RegStatus::BadArgument);
    EXPECT_EQ(
        platform::RegWriteValue(key, std::u16string(u"a\0b", 3), platform::kRegBinary, &byte, 1),
        RegStatus::BadArgument);
    std::vector<uint8_t> big(platform::kRegMaxValueSize + 1);
    EXPECT_EQ(platform::RegWriteValue(key, u"v", platform::kRegBinary, big.data(),
                                      static_cast<uint32_t>(big.size())),
              RegStatus::BadArgument);
    platform::RegCloseKey(key);
}

TEST_F(RegistryTest, SmallBufferReportsSizeAndKeepsBuffer) {
    ASSERT_EQ(put(RegRoot::CurrentUser, u"K", u"v", platform::kRegBinary, {1, 2, 3, 4, 5}),
              RegStatus::Ok);
    platform::RegKey* key = nullptr;
    ASSERT_EQ(platform::RegOpenKey(RegRoot::CurrentUser, u"K", &key), RegStatus::Ok);
    uint8_t buffer[4] = {9, 9, 9, 9};
    uint32_t size = sizeof buffer;
    uint32_t type = 0;
    EXPECT_EQ(platform::RegReadValue(key, u"v", &type, buffer, &size), RegStatus::MoreData);
    EXPECT_EQ(size, 5u);
    EXPECT_EQ(buffer[0], 9);
    EXPECT_EQ(platform::RegDeleteValue(key, u"V"), RegStatus::Ok);
    EXPECT_EQ(platform::RegDeleteValue(key, u"v"), RegStatus::NotFound);
    EXPECT_EQ(platform::RegQueryValueInfo(key, u"v", &type, &size), RegStatus::NotFound);
    platform::RegCloseKey(key);
}

TEST_F(RegistryTest, StoreFileIsOwnerOnly) {
    ASSERT_EQ(put(RegRoot::CurrentUser, u"K", u"v", platform::kRegBinary, {1}), RegStatus::Ok);
    EXPECT_EQ(modeOf(file("registry.db")), 0600u);
    EXPECT_EQ(modeOf(root_), 0700u);
    {
        // The write-ahead log holds the same secrets while a key is open.
        platform::RegKey* key = nullptr;
        ASSERT_EQ(platform::RegOpenKey(RegRoot::CurrentUser, u"K", &key), RegStatus::Ok);
        const uint8_t byte = 2;
        ASSERT_EQ(platform::RegWriteValue(key, u"v", platform::kRegBinary, &byte, 1),
                  RegStatus::Ok);
        EXPECT_EQ(modeOf(file("registry.db-wal")), 0600u);
        EXPECT_EQ(modeOf(file("registry.db-shm")), 0600u);
        platform::RegCloseKey(key);
    }
    // An existing store with wider rights is narrowed on the next use.
    ASSERT_EQ(chmod(file("registry.db").c_str(), 0644), 0);
    uint32_t type = 0;
    std::vector<uint8_t> data;
    ASSERT_EQ(get(RegRoot::CurrentUser, u"K", u"v", type, data), RegStatus::Ok);
    EXPECT_EQ(modeOf(file("registry.db")), 0600u);
}

TEST_F(RegistryTest, DamagedOrForeignStoreFailsLoudlyAndIsLeftAlone) {
    const std::string garbage(8192, 'x');
    platform::EnsureDeviceRoot();
    writeFile(file("registry.db"), garbage);
    platform::RegKey* key = nullptr;
    EXPECT_EQ(platform::RegCreateKey(RegRoot::CurrentUser, u"K", &key), RegStatus::StoreError);
    EXPECT_NE(platform::RegLastError().find("registry.db"), std::string::npos);
    EXPECT_EQ(readFile(file("registry.db")), garbage);
    std::vector<platform::RegEntry> all;
    EXPECT_EQ(platform::RegListValues(all), RegStatus::StoreError);
    EXPECT_EQ(readFile(file("registry.db")), garbage);
}

TEST_F(RegistryTest, UnusableRootIsAStoreError) {
    platform::EnsureDeviceRoot();
    ASSERT_EQ(mkdir(file("registry.db").c_str(), 0700), 0);  // a directory where the file goes
    platform::RegKey* key = nullptr;
    EXPECT_EQ(platform::RegOpenKey(RegRoot::CurrentUser, u"", &key), RegStatus::StoreError);
    EXPECT_FALSE(platform::RegLastError().empty());
}

// Two programs (Control Panel and shell) write the same store at the same time.
TEST_F(RegistryTest, SeveralProcessesWriteAtOnceWithoutLoss) {
    constexpr int kProcesses = 4;
    constexpr int kWrites = 60;
    std::vector<pid_t> children;
    for (int p = 0; p < kProcesses; ++p) {
        const pid_t pid = fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            int failures = 0;
            for (int i = 0; i < kWrites; ++i) {
                const std::u16string name = u"p" + std::u16string(1, u'0' + p);
                const uint32_t value = static_cast<uint32_t>(i);
                platform::RegKey* key = nullptr;
                if (platform::RegCreateKey(RegRoot::CurrentUser, u"Shared\\Key", &key) !=
                        RegStatus::Ok ||
                    platform::RegWriteValue(key, name, platform::kRegDword, &value, 4) !=
                        RegStatus::Ok)
                    ++failures;
                platform::RegCloseKey(key);
            }
            if (failures) fprintf(stderr, "child: %s\n", platform::RegLastError().c_str());
            _exit(failures == 0 ? 0 : 1);
        }
        children.push_back(pid);
    }
    for (pid_t pid : children) {
        int status = 0;
        ASSERT_EQ(waitpid(pid, &status, 0), pid);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }
    std::vector<platform::RegEntry> all;
    ASSERT_EQ(platform::RegListValues(all), RegStatus::Ok);
    ASSERT_EQ(all.size(), static_cast<size_t>(kProcesses));
    for (const auto& e : all) {
        uint32_t v = 0;
        ASSERT_EQ(e.data.size(), 4u);
        std::memcpy(&v, e.data.data(), 4);
        EXPECT_EQ(v, static_cast<uint32_t>(kWrites - 1));
    }
}

}  // namespace
