// The play screen drawn with the game's own sheets on an offscreen GL view,
// in English and Korean: the online arrangement screen (its buttons, text box
// and countdown over an empty board) and the start of a vs-computer match.
// The frames are kept for review as play-<what>-<language>.png in the build
// folder. Skips without GL or without the built assets.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

#include "base/Files.h"
#include "engine/Engine.h"
#include "engine2d/base/Image.h"
#include "engine2d/label/OffscreenTestSupport.h"
#include "engine2d/renderer/TextureCache.h"
#include "engine2d/scene/Scene.h"
#include "engine2d/scene/SpriteFrameCache.h"
#include "engine2d/settings/SettingsStore.h"
#include "engine2d/spine/SkeletonCache.h"
#include "janggi/ProductKeys.h"
#include "play/BoardGeometry.h"
#include "play/PlayScene.h"
#include "shell/AppManagerCore.h"

namespace {

class PlayRender : public e2d::testing::OffscreenTest,
                   public ::testing::WithParamInterface<const char*> {
  protected:
    void SetUp() override {
        OffscreenTest::SetUp();
        if (IsSkipped()) return;
        const std::string root = JANGGI_ASSET_ROOT;
        if (!std::filesystem::exists(root + "/gfx/game/small/game.plist")) {
            GTEST_SKIP() << "the game's assets are not built";
        }
        e2d::FileUtils::getInstance().setSearchPaths({root + "/gfx/game/small",
                                                      root + "/gfx/game/" + GetParam(),
                                                      root + "/gfx/game/en", root});
        e2d::TextureCache::getInstance().setTextureKey(
            *e2d::TextureKey::fromHex(janggi::keys::kTextureKeyHex));
        for (const char* sheet : {"common.plist", "nopolygon.plist", "lang.plist", "bg.plist",
                                  "menu.plist", "menuui.plist", "game.plist", "gameui.plist"}) {
            ASSERT_TRUE(e2d::SpriteFrameCache::getInstance().addSpriteFramesWithFile(sheet));
        }
        dir_ =
            std::filesystem::temp_directory_path() / ("play-render-" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir_);
        vkutils::setWritablePath(dir_.string() + "/");
        e2d::SettingsStore::destroyInstance();
    }
    void TearDown() override {
        // Skeletons are cached by file name: the next language loads its own.
        e2d::SkeletonCache::getInstance().cleanupCache();
        OffscreenTest::TearDown();
        e2d::SettingsStore::destroyInstance();
        vkutils::setWritablePath("");
        if (!dir_.empty()) std::filesystem::remove_all(dir_);
    }
    PlayScene* start(int mode) {
        auto& me = app_.getMyData();
        auto& opp = app_.getOppData();
        me.team = 0;
        opp.team = 1;
        me.host = true;
        opp.arrangement = 2;
        me.country = "kr";
        opp.country = "de";
        PlayScene::m_gamemode = mode;
        PlayEnv env;
        env.app = &app_;
        e2d::Scene* scene = PlayScene::scene(std::move(env));
        e2d::Director::getInstance().runWithScene(scene);
        return static_cast<PlayScene*>(scene->getChildren().front());
    }
    void keep(const std::string& what) {
        EXPECT_TRUE(savePng(
            image_, std::string(JANGGI_REVIEW_DIR) + "/play-" + what + "-" + GetParam() + ".png"));
    }

    std::filesystem::path dir_;
    AppManagerCore app_;
};

TEST_P(PlayRender, ArrangementScreenOverAnEmptyBoard) {
    PlayScene* screen = start(MODE_ONLINE);
    for (int i = 0; i < 30 && screen->solver()->state() != GST_MASANG; ++i) {
        e2d::Director::getInstance().step(1.0f / 60.0f);
    }
    ASSERT_EQ(screen->solver()->state(), GST_MASANG);
    ASSERT_TRUE(capture("play-arrangement"));
    keep("arrangement");
    EXPECT_EQ(screen->boardView().visiblePieceCount(), 0);
    // The four arrangement buttons are drawn (cream buttons with pieces).
    EXPECT_GT(brightPixels(e2d::Rect(110.0f, 500.0f, 160.0f, 100.0f)), 100);
    EXPECT_GT(brightPixels(e2d::Rect(440.0f, 350.0f, 160.0f, 100.0f)), 100);
}

TEST_P(PlayRender, PiecesStandCentredOnTheirPoints) {
    PlayScene* screen = start(MODE_COMPUTER);
    for (int i = 0; i < 30 && screen->solver()->state() != GST_PLAY; ++i) {
        e2d::Director::getInstance().step(1.0f / 60.0f);
    }
    ASSERT_EQ(screen->solver()->state(), GST_PLAY);
    ASSERT_TRUE(capture("play-start"));
    keep("start");
    // Walking in along the board's lines (dark brown) from 50 units on each
    // side, the light face of a piece is met at the same distance from the
    // cell centre: the piece sits centred on its crossing.
    const auto face = [this](float x, float y) { return at(x, y)[0] > 140; };
    const auto edge = [&](e2d::Vec2 c, e2d::Vec2 step) {
        for (float d = 50.0f; d > 0.0f; d -= 1.0f) {
            if (face(c.x + step.x * d, c.y + step.y * d)) return d;
        }
        return 0.0f;
    };
    const auto centre = [](int row, int col) {
        return e2d::Vec2(play::kBoardX + play::cellX(col),
                         play::kBoardY - 130.0f + play::cellY(row));
    };
    for (const auto& [row, col] : {std::pair{8, 4}, {6, 2}, {3, 6}, {2, 1}, {7, 7}, {1, 4}}) {
        const e2d::Vec2 c = centre(row, col);
        const float left = edge(c, {-1, 0}), right = edge(c, {1, 0});
        const float down = edge(c, {0, -1}), up = edge(c, {0, 1});
        EXPECT_GT(left, 20.0f) << row << "," << col;
        EXPECT_NEAR(left, right, 4.0f) << row << "," << col;
        // Each piece picture shows its side (thickness) and shadow below the
        // face, so the face itself ends 5 units higher than centred.
        EXPECT_NEAR(up - down, 5.0f, 2.0f) << row << "," << col;
    }
    // An empty cell shows no face.
    EXPECT_EQ(edge(centre(5, 4), {1, 0}), 0.0f);
}

TEST_P(PlayRender, OnlineResultsWithTheGradeDisplay) {
    app_.getMyData().level = 5;
    PlayScene* screen = start(MODE_ONLINE);
    StageSolver& s = *screen->solver();
    for (int i = 0; i < 30 && s.state() != GST_MASANG; ++i) {
        e2d::Director::getInstance().step(1.0f / 60.0f);
    }
    // Giving up loses; the loss panel shows the grade display.
    s.giveUp();
    ASSERT_EQ(s.state(), GST_LOSE);
    for (int i = 0; i < 40; ++i) e2d::Director::getInstance().step(1.0f / 60.0f);
    ASSERT_TRUE(capture("play-online-loss"));
    keep("online-loss");
    EXPECT_TRUE(screen->isResultVisible());
    // The panel (700 x 640 at (360, 705)) is drawn over the dimmed board.
    EXPECT_GT(brightPixels(e2d::Rect(60.0f, 400.0f, 600.0f, 600.0f)), 200);

    // A rematch is not asked; the next match's opponent leaves at once: a win.
    s.changeGameState(GST_SETUP);
    for (int i = 0; i < 30 && s.state() != GST_MASANG; ++i) {
        e2d::Director::getInstance().step(1.0f / 60.0f);
    }
    s.onOpponentLeft();
    ASSERT_EQ(s.state(), GST_WIN);
    for (int i = 0; i < 40; ++i) e2d::Director::getInstance().step(1.0f / 60.0f);
    ASSERT_TRUE(capture("play-online-win"));
    keep("online-win");
}

TEST_P(PlayRender, ComputerWinPanel) {
    // The helper of the end-to-end tests does not beat the computer, so the
    // win panel of a vs-computer match is shown here directly.
    PlayScene* screen = start(MODE_COMPUTER);
    for (int i = 0; i < 30 && screen->solver()->state() != GST_PLAY; ++i) {
        e2d::Director::getInstance().step(1.0f / 60.0f);
    }
    screen->showResult(0);
    for (int i = 0; i < 150; ++i) e2d::Director::getInstance().step(1.0f / 60.0f);
    ASSERT_TRUE(capture("play-computer-win"));
    keep("computer-win");
    EXPECT_TRUE(screen->isResultVisible());
    // The gold banner across the panel (700 x 380 at (360, 575) on screen).
    EXPECT_GT(brightPixels(e2d::Rect(120.0f, 520.0f, 480.0f, 120.0f)), 200);
}

INSTANTIATE_TEST_SUITE_P(Languages, PlayRender, ::testing::Values("en", "kor"));

}  // namespace
