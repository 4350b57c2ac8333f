/*
 * Checks that a saved window place comes back from the settings file, and that missing or
 * out-of-range values load as width 0. Each test has its own folder, removed afterwards.
 */
#include "app/WindowSettings.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "engine2d/settings/SettingsStore.h"

namespace janggi::desktop {
namespace {

class WindowSettingsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        folder_ = std::filesystem::temp_directory_path() /
                  ("window-settings-" +
                   std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
                   ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(folder_);
    }
    void TearDown() override { std::filesystem::remove_all(folder_); }
    std::string path() const { return (folder_ / "settings.json").string(); }
    std::filesystem::path folder_;
};

TEST_F(WindowSettingsTest, PlaceSurvivesARestart) {
    {
        // This store is gone before the second one opens the same path, so the values read below
        // must come from the file.
        e2d::SettingsStore store(path());
        ASSERT_TRUE(saveWindowPlace(store, {120, 48, 432, 768, true}));
    }
    e2d::SettingsStore again(path());
    const e2d::sdl::WindowPlace place = loadWindowPlace(again);
    EXPECT_EQ(place.x, 120);
    EXPECT_EQ(place.y, 48);
    EXPECT_EQ(place.width, 432);
    EXPECT_EQ(place.height, 768);
    EXPECT_TRUE(place.fullscreen);
}

TEST_F(WindowSettingsTest, NothingKeptOrDamagedValuesGiveNoPlace) {
    e2d::SettingsStore store(path());
    EXPECT_EQ(loadWindowPlace(store).width, 0);
    // The widths 0 and 99999 fall outside 64..16384, and so does the height -1; one bad side is
    // enough.
    for (const auto& [w, h] : {std::pair{0, 896}, std::pair{504, -1}, std::pair{99999, 896}}) {
        store.setInt("win_w", w);
        store.setInt("win_h", h);
        EXPECT_EQ(loadWindowPlace(store).width, 0) << w << "x" << h;
    }
    store.setInt("win_w", 504);
    store.setInt("win_h", 896);
    // The size is valid again, so only x, 1073741824 against a limit of 65536, can spoil the
    // place.
    store.setInt("win_x", 1 << 30);
    EXPECT_EQ(loadWindowPlace(store).width, 0);
    EXPECT_FALSE(saveWindowPlace(store, {0, 0, 0, 0, false}));
}

}  // namespace
}  // namespace janggi::desktop
