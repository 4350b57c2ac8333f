/*
 * Runs the id store against temporary folders and covers reuse, replacement and a failed write,
 * then the shape check by itself.
 */
#include "host/desktop/DeviceId.h"

#include <gtest/gtest.h>

#include "base/TempFolder.h"
#include "host/desktop/LocalFiles.h"

namespace janggi::desktop {
namespace {

using vkutils::TempFolder;

TEST(DeviceId, MadeOnceAndKeptAcrossLaunches) {
    TempFolder folder;
    ASSERT_FALSE(folder.path().empty());
    const std::string first = loadOrCreateDeviceId(folder.path());
    EXPECT_TRUE(isDeviceId(first)) << first;
    // The second call has to find the file the first one wrote, since no id is kept in memory.
    EXPECT_EQ(loadOrCreateDeviceId(folder.path()), first);

    TempFolder other;
    EXPECT_NE(loadOrCreateDeviceId(other.path()), first);
}

TEST(DeviceId, DamagedFileIsReplaced) {
    TempFolder folder;
    ASSERT_TRUE(writeSmallFile(folder.path() + "device_id", "not an id; rm -rf /\n"));
    const std::string id = loadOrCreateDeviceId(folder.path());
    EXPECT_TRUE(isDeviceId(id));
    std::string stored;
    ASSERT_TRUE(readSmallFile(folder.path() + "device_id", 256, stored));
    // The replacement must reach the disk too, otherwise the next launch would find the damage
    // again.
    EXPECT_EQ(stored, id + "\n");
}

TEST(DeviceId, UnwritableFolderStillGivesAnId) {
    // With no such folder there is nothing to read, and a failed write must not cost the caller
    // its id.
    EXPECT_TRUE(isDeviceId(loadOrCreateDeviceId("/nonexistent-folder-for-test/")));
}

TEST(DeviceId, Shape) {
    EXPECT_TRUE(isDeviceId("0123456789abcdef0123456789abcdef"));
    EXPECT_FALSE(isDeviceId("0123456789ABCDEF0123456789abcdef"));
    EXPECT_FALSE(isDeviceId("0123456789abcdef"));
    EXPECT_FALSE(isDeviceId(""));
}

}  // namespace
}  // namespace janggi::desktop
