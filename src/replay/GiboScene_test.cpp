// The record screen under the headless engine: a real record store in a
// temporary folder, taps and keys through the engine's input injection, the
// trace and the menu change caught by the test's environment.
#include "replay/GiboScene.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "base/Files.h"
#include "engine/Engine.h"
#include "engine2d/scene/Director.h"
#include "engine2d/scene/GLView.h"
#include "engine2d/settings/SettingsStore.h"
#include "engine2d/widgets/ListView.h"
#include "play/PlayTestSupport.h"
#include "replay/GiboLayout.h"
#include "replay/ReplayStepper.h"
#include "shell/AppManagerCore.h"
#include "shell/AppServices.h"

namespace {

namespace L = replay::layout;

// A short game of legal moves (each side's first legal move in board order),
// with the board after every turn.
struct Game {
    GiboData record;
    // Indexed by turns played: boards[0] is the start position, and playGame(3) leaves four
    // entries.
    std::vector<std::string> boards;
};

// Plays on the engine's global board and so overwrites any position held there. The base written
// to the record has to describe the same start as J_init_ready, or a replay of the record would
// not match the boards kept here.
Game playGame(int turns) {
    Game game;
    game.record.setBase(0, 0, 1, 0);
    J_init_ready(kCho, kHan, 0, 0);
    game.boards.push_back(replay::ReplayStepper::boardText());
    int mover = kCho;
    for (int t = 0; t < turns; ++t) {
        bool moved = false;
        // The moved flag stands in both loop conditions, so the scan stops at the first piece of
        // the mover that has a move, and each turn moves one piece at most.
        for (int r = 0; r < kRows && !moved; ++r) {
            for (int c = 0; c < kCols && !moved; ++c) {
                if (J_get_color(r, c) != mover) continue;
                int rows[kMovesPerPiece], cols[kMovesPerPiece];
                if (J_find_point(rows, cols, r, c) == 0) continue;
                // The record takes column before row, while the engine calls take row first. The
                // type on the target cell must be read before J_set_move, because afterwards the
                // moved piece stands there.
                game.record.addTurn(c, r, cols[0], rows[0], J_get_type(rows[0], cols[0]));
                J_set_move(r, c, rows[0], cols[0]);
                moved = true;
            }
        }
        game.boards.push_back(replay::ReplayStepper::boardText());
        mover = mover == kCho ? kHan : kCho;
    }
    return game;
}

// The first touchable sprite placed at `local` in its parent.
TouchSprite* buttonAt(e2d::Node* node, const e2d::Vec2& local) {
    for (e2d::Node* child : node->getChildren()) {
        auto* button = dynamic_cast<TouchSprite*>(child);
        // The comparison is exact and relative to the parent, so callers pass the same layout
        // constant the screen places the button with. If buttons under different parents share a
        // position, the first one in depth-first child order wins.
        if (button != nullptr && button->getPosition() == local) return button;
        if (TouchSprite* found = buttonAt(child, local)) return found;
    }
    return nullptr;
}

// Depth-first search for the first list view below the node; null when there is none.
e2d::ListView* listIn(e2d::Node* node) {
    for (e2d::Node* child : node->getChildren()) {
        if (auto* list = dynamic_cast<e2d::ListView*>(child)) return list;
        if (e2d::ListView* found = listIn(child)) return found;
    }
    return nullptr;
}

// The adverts the screen asks the application for, in order.
class AdServices final : public janggi::shell::AppServices {
  public:
    void showBanner(int kind) override {
        calls.push_back("showBanner(" + std::to_string(kind) + ")");
    }
    void hideBanner() override { calls.push_back("hideBanner()"); }
    void showMediumAd(int kind) override {
        calls.push_back("showMediumAd(" + std::to_string(kind) + ")");
    }
    void hideMediumAd() override { calls.push_back("hideMediumAd()"); }
    void showFullAd() override { calls.push_back("showFullAd()"); }
    // Each request as text with its argument, so a test can compare a whole sequence at once and
    // clear it before the step it wants to look at.
    std::vector<std::string> calls;
};

// Gives each test its own record folder with three saved games. The games are saved through
// writer_ while the screen works on app_, so the list is not fed by the object that saved them.
// Tests call start themselves, once the folder is ready.
class GiboSceneTest : public playtest::ScreenTest {
  protected:
    void SetUp() override {
        ScreenTest::SetUp();
        // The process id and the test name keep tests that run at the same time in separate
        // folders.
        dir_ = std::filesystem::temp_directory_path() /
               ("gibo-" + std::to_string(::getpid()) + "-" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(dir_);
        std::filesystem::create_directories(dir_);
        // The path must be set before anything is saved, or the records would land outside the
        // test's folder. The settings instance is dropped after it, so none from an earlier folder
        // stays in use.
        vkutils::setWritablePath(dir_.string() + "/");
        e2d::SettingsStore::destroyInstance();
        // Slot 0: three turns, slot 1: two turns, slot 2: a record file cut to
        // nothing (listed, but unreadable).
        games_.push_back(playGame(3));
        games_.push_back(playGame(2));
        GiboData spare = playGame(1).record;
        for (GiboData* g : {&games_[0].record, &games_[1].record, &spare}) {
            // Saving works on a copy, so the games kept for comparison stay as they were played.
            GiboData copy = *g;
            ASSERT_GE(writer_.saveFinishedGame(copy), 0);
        }
        std::ofstream(dir_ / GiboStore::giboFileName(2), std::ios::trunc);
    }
    void TearDown() override {
        // The base class cleans up first, while the folder still exists; the folder itself goes
        // last.
        ScreenTest::TearDown();
        e2d::SettingsStore::destroyInstance();
        vkutils::setWritablePath("");
        std::filesystem::remove_all(dir_);
    }

    // Builds the environment from fakes and puts the screen on stage. It returns void because
    // ASSERT_EQ needs that. koreanTexts is left empty, which selects the coordinate form of the
    // moves.
    void start() {
        GiboEnv env;
        env.app = &app_;
        env.services = &ads_;
        env.goToMenu = [this](VkLayer* from) {
            // Leaving has to hand over the screen itself, since the loading screen is shown on
            // that layer.
            EXPECT_EQ(from, screen_);
            ++menus_;
        };
        env.setMusic = [this](bool on) { music_.push_back(on); };
        env.trace = [this](const std::string& kind, const Json::Value& fields) {
            Json::Value line = fields;
            // The kind is stored in the line's own fields under "ev", which is what last()
            // searches by.
            line["ev"] = kind;
            trace_.push_back(line);
        };
        env.setMainLayer = [this](VkLayer* layer) { mainLayer_ = layer; };
        env.clearMainLayer = [this](VkLayer* layer) {
            // Clears only its own registration, as GiboEnv asks, so a layer registered later is
            // not lost.
            if (mainLayer_ == layer) mainLayer_ = nullptr;
        };
        e2d::Scene* scene = GiboScene::scene(std::move(env));
        // The cast below relies on the screen being the scene's only child.
        ASSERT_EQ(scene->getChildrenCount(), 1u);
        screen_ = static_cast<GiboScene*>(scene->getChildren().front());
        e2d::Director::getInstance().runWithScene(scene);
        // A step of zero time lets the director bring the scene on without advancing any timer.
        e2d::Director::getInstance().step(0.0f);
    }
    void tapButton(const e2d::Vec2& local) { tapNode(buttonAt(screen_, local)); }
    // A replay control, placed directly in the replay layer.
    static void tapControl(float x) { tapAt({x, L::kControlY + L::kLayerShift}); }
    void tapSlot(int slot) {
        e2d::ListView* list = listIn(screen_);
        ASSERT_NE(list, nullptr);
        // List items are indexed by slot number, so item 2 stands for slot 2.
        tapNode(list->getItem(static_cast<std::size_t>(slot)));
    }
    // Searches from the newest line back and gives null when the kind was never traced. The
    // pointer leads into trace_, so it must not be used after another line has been added.
    const Json::Value* last(const std::string& kind) const {
        for (auto it = trace_.rbegin(); it != trace_.rend(); ++it) {
            if ((*it)["ev"].asString() == kind) return &*it;
        }
        return nullptr;
    }
    // Gives an empty text when there is no such line, so a comparison fails instead of reading
    // through null.
    std::string lastAction(const std::string& kind) const {
        const Json::Value* line = last(kind);
        return line != nullptr ? (*line)["action"].asString() : std::string();
    }

    std::filesystem::path dir_;
    AdServices ads_;
    AppManagerCore writer_;
    AppManagerCore app_;
    std::vector<Game> games_;
    GiboScene* screen_ = nullptr;
    std::vector<Json::Value> trace_;
    std::vector<bool> music_;
    VkLayer* mainLayer_ = nullptr;
    int menus_ = 0;
};

// Follows one record from the list to the board and compares the traced board after each control
// with the one kept when the game was played.
TEST_F(GiboSceneTest, TheListShowsTheStoreAndASelectedRecordStepsOnTheBoard) {
    start();
    EXPECT_EQ(ads_.calls, (std::vector<std::string>{"showBanner(0)", "hideMediumAd()"}));
    ASSERT_FALSE(trace_.empty());
    const Json::Value& opened = trace_.front();
    EXPECT_EQ(opened["ev"].asString(), "gibo");
    EXPECT_EQ(opened["action"].asString(), "list");
    // The count includes the unreadable record: three used slots, one of them unreadable.
    EXPECT_EQ(opened["count"].asInt(), 3);
    EXPECT_EQ(opened["capacity"].asInt(), 250);
    EXPECT_EQ(opened["unreadable"].asInt(), 1);
    EXPECT_TRUE(screen_->isSlotReadable(0));
    EXPECT_TRUE(screen_->isSlotReadable(1));
    EXPECT_FALSE(screen_->isSlotReadable(2));
    // Slot 3 holds no record, so it is not readable either, yet it is not counted as unreadable
    // above.
    EXPECT_FALSE(screen_->isSlotReadable(3));
    EXPECT_EQ(mainLayer_, screen_) << "registered for background notices once on screen";

    tapSlot(1);
    ASSERT_EQ(lastAction("gibo"), "select");
    // Slot 1 differs from the initial selection 0, so the view below proves that the tap chose the
    // record.
    EXPECT_EQ((*last("gibo"))["slot"].asInt(), 1);
    tapButton(L::kViewButton);
    ASSERT_TRUE(screen_->isReplayShown());
    const Json::Value* view = last("gibo");
    ASSERT_EQ(lastAction("gibo"), "view");
    EXPECT_EQ((*view)["slot"].asInt(), 1);
    EXPECT_EQ((*view)["turns"].asInt(), 2);
    ASSERT_EQ(lastAction("replay"), "start");
    EXPECT_EQ((*last("replay"))["board"].asString(), games_[1].boards[0]);

    // A step is animated, then traced with the board after it.
    tapControl(L::kNextX);
    // The "move" line is traced only when the animation has ended, so frames must pass before the
    // check. The other controls below show their position at once and need none.
    frames(60);
    ASSERT_EQ(lastAction("replay"), "move");
    EXPECT_EQ((*last("replay"))["turn"].asInt(), 1);
    EXPECT_EQ((*last("replay"))["board"].asString(), games_[1].boards[1]);
    tapControl(L::kLastX);
    ASSERT_EQ(lastAction("replay"), "last");
    EXPECT_EQ((*last("replay"))["board"].asString(), games_[1].boards[2]);
    tapControl(L::kPrevX);
    // Going back from turn 2 must give the very board that stepping forwards gave at turn 1.
    ASSERT_EQ(lastAction("replay"), "prev");
    EXPECT_EQ((*last("replay"))["board"].asString(), games_[1].boards[1]);
    tapControl(L::kFirstX);
    ASSERT_EQ(lastAction("replay"), "first");
    EXPECT_EQ((*last("replay"))["turn"].asInt(), 0);
    EXPECT_EQ((*last("replay"))["board"].asString(), games_[1].boards[0]);
}

// Checks a deletion in the trace and on disk, then that the record with the emptied file can be
// selected but not opened.
TEST_F(GiboSceneTest, DeletingAsksFreesTheSlotAndWritesTheIndex) {
    start();
    tapSlot(0);
    tapButton(L::kDeleteButton);
    ASSERT_EQ(lastAction("gibo"), "delete_ask");
    EXPECT_TRUE(app_.getGiboInfoData().isUsed(0)) << "nothing is deleted before the answer";
    // Frames pass so that the confirmation has time to come up before its button is tapped, and
    // again afterwards so that the answer takes effect.
    frames(30);
    tapButton({L::kPopupWidth * 3 / 4, 107});  // yes
    frames(30);
    const Json::Value* deleted = last("gibo");
    ASSERT_EQ(lastAction("gibo"), "delete");
    EXPECT_EQ((*deleted)["slot"].asInt(), 0);
    EXPECT_EQ((*deleted)["count"].asInt(), 2);
    EXPECT_TRUE((*deleted)["written"].asBool());
    // A fresh manager reads the index from disk, so this checks what was written and not what app_
    // holds in memory.
    AppManagerCore relaunched;
    ASSERT_TRUE(relaunched.loadGiboInfo());
    EXPECT_FALSE(relaunched.getGiboInfoData().isUsed(0));
    // Freeing slot 0 does not shift the others; slots 1 and 2 keep their numbers.
    EXPECT_TRUE(relaunched.getGiboInfoData().isUsed(1));

    // The unreadable record cannot be opened, only deleted.
    tapSlot(2);
    ASSERT_EQ(lastAction("gibo"), "select");
    EXPECT_FALSE((*last("gibo"))["readable"].asBool());
    tapButton(L::kViewButton);
    EXPECT_EQ(lastAction("gibo"), "unreadable");
    EXPECT_FALSE(screen_->isReplayShown());
}

// Walks the back key through its three meanings: open the pause panel, close it again, and leave
// from the list.
TEST_F(GiboSceneTest, TheBackKeyPausesTheReplayAndLeavesTheListForTheMenu) {
    start();
    tapSlot(0);
    tapButton(L::kViewButton);
    ASSERT_TRUE(screen_->isReplayShown());
    // Forgets the adverts requested so far, so the comparison covers the pause alone.
    ads_.calls.clear();
    backKey();
    ASSERT_NE(last("popup_open"), nullptr);
    EXPECT_EQ((*last("popup_open"))["name"].asString(), "replay_pause");
    EXPECT_EQ(ads_.calls, (std::vector<std::string>{"hideBanner()", "showMediumAd(0)"}))
        << "the medium advert shows over the pause panel";
    tapButton(L::kPauseMusic);
    ASSERT_NE(last("option"), nullptr);
    ASSERT_EQ(music_.size(), 1u);
    // Compared with the traced value rather than a fixed one, because the switch starts from the
    // saved setting.
    EXPECT_EQ(music_[0], (*last("option"))["value"].asBool());
    ads_.calls.clear();
    backKey();
    ASSERT_NE(last("popup_close"), nullptr);
    EXPECT_EQ(ads_.calls, (std::vector<std::string>{"showBanner(0)", "hideMediumAd()"}));
    EXPECT_EQ(menus_, 0) << "the back key never leaves from the replay";

    // The pause panel's way back to the list, then the back key leaves.
    backKey();
    tapButton(L::kPauseList);
    EXPECT_FALSE(screen_->isReplayShown());
    ASSERT_EQ(lastAction("gibo"), "list");
    EXPECT_EQ(menus_, 0);
    backKey();
    ASSERT_EQ(lastAction("gibo"), "close");
    EXPECT_EQ(menus_, 1);
    // The fake goToMenu leaves the screen in place, so a second key press still reaches it and
    // must be refused.
    backKey();
    EXPECT_EQ(menus_, 1) << "leaving happens once";
}

}  // namespace
