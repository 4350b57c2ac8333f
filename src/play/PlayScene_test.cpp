// The play screen under the headless engine: a real StageSolver, taps through
// the engine's touch injection, the trace as the tests read it.
#include "play/PlayScene.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <random>

#include "base/Files.h"
#include "engine/Engine.h"
#include "engine2d/scene/Director.h"
#include "engine2d/scene/GLView.h"
#include "engine2d/settings/SettingsStore.h"
#include "host/Host.h"
#include "host/RecordingHost.h"
#include "match/MatchTestSupport.h"
#include "play/BoardGeometry.h"
#include "play/PlayTestSupport.h"
#include "shell/AppManagerCore.h"

namespace {

using matchtest::greedyMove;

class PlaySceneTest : public playtest::ScreenTest {
  protected:
    void SetUp() override {
        ScreenTest::SetUp();
        dir_ = std::filesystem::temp_directory_path() /
               ("play-" + std::to_string(::getpid()) + "-" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(dir_);
        std::filesystem::create_directories(dir_);
        vkutils::setWritablePath(dir_.string() + "/");
        e2d::SettingsStore::destroyInstance();
        janggi::host::RecordingHost::Answers answers;
        answers.rewardReady = true;
        host_.setAnswers(answers);
    }
    void TearDown() override {
        ScreenTest::TearDown();
        e2d::SettingsStore::destroyInstance();
        vkutils::setWritablePath("");
        std::filesystem::remove_all(dir_);
    }

    // Starts a match of `mode`; me cho with arrangement 0, the other side 2.
    void start(int mode, int handicap = 0, int undo = 0) {
        auto& me = app_.getMyData();
        auto& opp = app_.getOppData();
        me.team = 0;
        opp.team = 1;
        // Online, the room master of two equal records plays cho.
        me.host = true;
        opp.host = false;
        me.arrangement = 0;
        opp.arrangement = 2;
        me.handicap = opp.handicap = handicap;
        opp.computer = mode == MODE_COMPUTER ? 1 : 0;
        app_.getSaveData().setAppDataInt(0, 3, undo);
        PlayScene::m_gamemode = mode;
        PlayEnv env;
        env.app = &app_;
        env.goToMenu = [this](VkLayer*) { ++menus_; };
        env.trace = [this](const std::string& kind, const Json::Value& fields) {
            Json::Value line = fields;
            line["ev"] = kind;
            trace_.push_back(line);
        };
        env.search = AiSearch{{},
                              [this](int) {
                                  bool found = false;
                                  const auto m = greedyMove(m_eStone, rng_(), found);
                                  m_best_move = {m.fromCol, m.fromRow, m.toCol, m.toRow,
                                                 J_get_type(m.toRow, m.toCol)};
                              },
                              {}};
        e2d::Scene* scene = PlayScene::scene(std::move(env));
        ASSERT_EQ(scene->getChildrenCount(), 1u);
        screen_ = static_cast<PlayScene*>(scene->getChildren().front());
        e2d::Director::getInstance().runWithScene(scene);
        e2d::Director::getInstance().step(0.0f);
    }
    StageSolver& s() { return *screen_->solver(); }

    // Game time in steps of dt (long online clocks).
    void advance(float seconds, float dt) {
        const int n = static_cast<int>(seconds / dt + 0.5f);
        for (int i = 0; i < n; ++i) e2d::Director::getInstance().step(dt);
    }
    void frames(float seconds) {
        const int n = static_cast<int>(seconds * 60.0f + 0.5f);
        for (int i = 0; i < n; ++i) {
            matchtest::waitForSearch(s());
            e2d::Director::getInstance().step(matchtest::kFrame);
        }
    }
    bool until(GAME_ST state, float seconds) {
        for (int i = 0; i < static_cast<int>(seconds * 60.0f) && s().state() != state; ++i) {
            frames(matchtest::kFrame);
        }
        return s().state() == state;
    }
    // An online match in play: the arrangement screen, the peer's ready
    // packet, and the countdown that confirms this side's arrangement.
    bool startOnlineMatch() {
        start(MODE_ONLINE);
        if (!until(GST_MASANG, 1.0f)) return false;
        MatchPacket ready;
        ready.code = PKT_READY;
        ready.payloadCount = 1;
        s().onPacket(ready);
        return until(GST_PLAY, 14.0f);
    }
    // The design point of a cell's centre (modes 1 and 2 draw 130 lower).
    e2d::Vec2 cellPoint(int row, int col) const {
        const float shift = PlayScene::m_gamemode == MODE_ONLINE ? 0.0f : -130.0f;
        return {play::kBoardX + play::cellX(col), play::kBoardY + shift + play::cellY(row)};
    }
    static void tapAt(e2d::Vec2 p) {
        auto& view = *e2d::Director::getInstance().getOpenGLView();
        view.touchBeganAt(1, p);
        view.touchEndedAt(1, p);
    }
    void tapCell(int row, int col) { tapAt(cellPoint(row, col)); }
    int count(const std::string& kind) const {
        int n = 0;
        for (const auto& line : trace_) n += line["ev"].asString() == kind ? 1 : 0;
        return n;
    }
    const Json::Value* last(const std::string& kind) const {
        for (auto it = trace_.rbegin(); it != trace_.rend(); ++it) {
            if ((*it)["ev"].asString() == kind) return &*it;
        }
        return nullptr;
    }

    std::filesystem::path dir_;
    janggi::host::RecordingHost host_;
    janggi::host::ScopedHost scopedHost_{host_};
    AppManagerCore app_;
    PlayScene* screen_ = nullptr;
    std::vector<Json::Value> trace_;
    int menus_ = 0;
    std::mt19937 rng_{7};
};

TEST_F(PlaySceneTest, BuildsTheLayerStackAndStartsAMatchOnTheBoard) {
    start(MODE_TWO_PLAYERS);
    for (int i = 0; i < 10; ++i) EXPECT_EQ(screen_->layerAt(i)->getPositionY(), -130.0f) << i;
    EXPECT_EQ(screen_->boardView().board()->getPosition(), e2d::Vec2(4, 278));
    ASSERT_TRUE(until(GST_PLAY, 1.0f));
    EXPECT_EQ(screen_->boardView().visiblePieceCount(), 32);
    EXPECT_EQ(screen_->screenBoardText(), PlayScene::engineBoardText());
    EXPECT_FALSE(screen_->isPauseVisible());
    EXPECT_FALSE(screen_->isResultVisible());
    EXPECT_EQ(screen_->gaugeWidth(false), 700.0f);
}

TEST_F(PlaySceneTest, TapsSelectAndMoveAndTheTraceShowsTheBoard) {
    start(MODE_TWO_PLAYERS);
    ASSERT_TRUE(until(GST_PLAY, 1.0f));
    tapCell(6, 0);  // cho soldier
    EXPECT_TRUE(screen_->marks().selected);
    EXPECT_EQ(screen_->marks().destCount, 2);
    tapCell(6, 2);  // another own piece: the selection moves
    EXPECT_EQ(screen_->marks().selCol, 2);
    tapCell(5, 2);  // its destination
    EXPECT_EQ(s().state(), GST_MOVING);
    EXPECT_FALSE(screen_->marks().selected);
    ASSERT_TRUE(until(GST_PLAY, 2.0f));
    const Json::Value* move = last("move");
    ASSERT_NE(move, nullptr);
    EXPECT_EQ((*move)["to"][0].asInt(), 5);
    EXPECT_EQ((*move)["piece"].asInt(), 6);
    EXPECT_EQ((*move)["captured"].asInt(), 14);
    EXPECT_EQ((*move)["board"], (*move)["engine"]);
    EXPECT_EQ(J_get_type(5, 2), 6);
    EXPECT_EQ(s().turn(), 1);  // han to move
}

TEST_F(PlaySceneTest, IgnoredTapsChangeNothing) {
    start(MODE_COMPUTER);
    ASSERT_TRUE(until(GST_PLAY, 1.0f));
    const std::string before = PlayScene::engineBoardText();
    tapCell(5, 4);  // an empty cell
    EXPECT_FALSE(screen_->marks().selected);
    tapCell(3, 0);  // an enemy soldier
    EXPECT_FALSE(screen_->marks().selected);
    tapAt({360, 1250});  // above the board, below nothing
    tapAt({360, 40});    // under the board
    EXPECT_EQ(s().state(), GST_PLAY);
    EXPECT_EQ(PlayScene::engineBoardText(), before);
    EXPECT_EQ(count("move"), 0);

    // During the computer's turn a tap on an own piece is refused.
    tapCell(6, 0);
    tapCell(5, 0);
    ASSERT_EQ(s().state(), GST_MOVING);
    ASSERT_TRUE(until(GST_PLAY, 2.0f));
    ASSERT_FALSE(s().isMyTurn());
    const int ignored = count("tap_ignored");
    tapCell(6, 2);
    EXPECT_FALSE(screen_->marks().selected);
    EXPECT_EQ(count("tap_ignored"), ignored + 1);
}

TEST_F(PlaySceneTest, TurnGaugeRunsDownAndTheTurnIsLostAt45Seconds) {
    start(MODE_TWO_PLAYERS);
    ASSERT_TRUE(until(GST_PLAY, 1.0f));
    frames(22.5f);
    EXPECT_NEAR(screen_->gaugeWidth(false), 350.0f, 2.0f);
    EXPECT_EQ(screen_->gaugeWidth(true), 700.0f);
    frames(22.6f);
    EXPECT_EQ(s().state(), GST_TIMEOVER);
    EXPECT_EQ(screen_->visibleEffect(), 6);
    ASSERT_TRUE(until(GST_PLAY, 1.0f));
    EXPECT_EQ(s().turn(), 1);
    EXPECT_EQ(screen_->gaugeWidth(false), 700.0f);
}

TEST_F(PlaySceneTest, PauseButtonAndBackKey) {
    start(MODE_TWO_PLAYERS);
    ASSERT_TRUE(until(GST_PLAY, 1.0f));
    tapAt({670, 1220 - 130});
    EXPECT_EQ(s().state(), GST_PAUSE);
    EXPECT_TRUE(screen_->isPauseVisible());
    EXPECT_EQ(count("pause"), 1);
    const float timer = s().turnTimer();
    frames(2.0f);
    EXPECT_EQ(s().turnTimer(), timer);  // the clock stands while paused
    e2d::Director::getInstance().getOpenGLView()->handleKey(e2d::KeyCode::Back, true);
    e2d::Director::getInstance().getOpenGLView()->handleKey(e2d::KeyCode::Back, false);
    EXPECT_EQ(s().state(), GST_PLAY);
    EXPECT_FALSE(screen_->isPauseVisible());
    EXPECT_EQ(count("resume"), 1);
}

TEST_F(PlaySceneTest, UndoTakesBackAMoveAndTheRewardPathGivesOne) {
    start(MODE_TWO_PLAYERS, 0, 0);
    ASSERT_TRUE(until(GST_PLAY, 1.0f));
    const std::string initial = PlayScene::engineBoardText();
    tapCell(6, 0);
    tapCell(5, 0);
    ASSERT_TRUE(until(GST_PLAY, 2.0f));
    // No undo left: the reward button starts a video and is disabled.
    tapAt({598, 188 - 130});
    EXPECT_EQ(host_.callsNamed("showVideoAd").size(), 1u);
    EXPECT_EQ(s().record().getTurnCount(), 1);
    screen_->onReward(1);
    EXPECT_EQ(app_.getSaveData().getAppDataInt(0, 3), 1);
    tapAt({598, 188 - 130});
    EXPECT_EQ(app_.getSaveData().getAppDataInt(0, 3), 0);
    EXPECT_EQ(s().record().getTurnCount(), 0);
    EXPECT_EQ(PlayScene::engineBoardText(), initial);
    EXPECT_EQ(screen_->screenBoardText(), initial);
    ASSERT_NE(last("undo"), nullptr);
}

TEST_F(PlaySceneTest, UndoWithAnEmptyRecordKeepsTheCount) {
    start(MODE_TWO_PLAYERS, 0, 2);
    ASSERT_TRUE(until(GST_PLAY, 1.0f));
    tapAt({598, 188 - 130});
    EXPECT_EQ(app_.getSaveData().getAppDataInt(0, 3), 2);
    EXPECT_EQ(count("undo"), 0);
}

TEST_F(PlaySceneTest, HandicapRemovalOfAChariot) {
    start(MODE_COMPUTER, 1);
    ASSERT_TRUE(until(GST_JUB, 1.0f));
    frames(0.1f);
    ASSERT_TRUE(s().handicapOpen());
    tapCell(0, 0);  // han chariot: marked
    tapCell(0, 4);  // an empty cell: nothing
    tapCell(1, 4);  // the han general: nothing
    EXPECT_EQ(s().removals().size(), 1u);
    EXPECT_TRUE(screen_->boardView().removalMark(0)->isVisible());
    tapCell(0, 8);
    tapCell(0, 8);  // marked and unmarked again
    EXPECT_EQ(s().removals().size(), 1u);
    // The start button of the editor: (583, 50) in the text box at (360, 704).
    tapAt({583, 704 - 68 + 50 - 130});
    ASSERT_TRUE(until(GST_PLAY, 1.0f));
    EXPECT_EQ(J_get_type(0, 0), kNone);
    EXPECT_FLOAT_EQ(s().player2().getGameScore(), 72.0f + 1.5f - 13.0f);
    EXPECT_TRUE(screen_->boardView().panelIcon(0, 0)->isVisible());
    ASSERT_NE(last("capture_icon"), nullptr);
    EXPECT_EQ((*last("capture_icon"))["slot"].asInt(), 0);
}

TEST_F(PlaySceneTest, CapturedGeneralEndsATwoPlayerMatchAndBackLeaves) {
    start(MODE_TWO_PLAYERS);
    ASSERT_TRUE(until(GST_PLAY, 1.0f));
    // A cho chariot placed next to the han general takes it.
    J_update_kimul(2, 4, kCho + kChariot, kCho);
    screen_->draw_gimul();
    tapCell(2, 4);
    tapCell(1, 4);
    ASSERT_TRUE(until(GST_P2P_RESULT, 3.0f));
    EXPECT_TRUE(screen_->isResultVisible());
    const Json::Value* result = last("result");
    ASSERT_NE(result, nullptr);
    EXPECT_EQ((*result)["winner"].asString(), "cho");
    ASSERT_TRUE(until(GST_END, 2.0f));
    auto& view = *e2d::Director::getInstance().getOpenGLView();
    view.handleKey(e2d::KeyCode::Back, true);
    view.handleKey(e2d::KeyCode::Back, false);
    EXPECT_EQ(menus_, 1);
    EXPECT_EQ(count("leave_match"), 1);
}

TEST_F(PlaySceneTest, OnlineHourEndsInAScoreDecision) {
    start(MODE_ONLINE);
    ASSERT_TRUE(until(GST_MASANG, 1.0f));
    EXPECT_NE(last("arrangement_screen"), nullptr);
    for (int i = 0; i < 10; ++i) EXPECT_EQ(screen_->layerAt(i)->getPositionY(), 0.0f);
    MatchPacket ready;
    ready.code = PKT_READY;
    ready.payload[0] = 1;
    ready.payloadCount = 1;
    s().onPacket(ready);
    // Not confirmed by hand: the 10 s countdown confirms the arrangement.
    ASSERT_TRUE(until(GST_PLAY, 14.0f));
    ASSERT_TRUE(s().isMyTurn());
    EXPECT_EQ(screen_->totalTimeText(), "00 : 00");
    frames(1.0f);
    EXPECT_EQ(screen_->totalTimeText(), "59 : 59");

    // The local turn runs out; during the opponent's turn the clock runs on
    // to the hour.
    advance(45.0f, 0.25f);
    ASSERT_FALSE(s().isMyTurn());
    advance(3600.0f - s().gameClock() + 0.5f, 0.5f);
    EXPECT_TRUE(s().hourReached());
    EXPECT_EQ(screen_->totalTimeText(), "00 : 00");
    ASSERT_NE(last("effect"), nullptr);
    EXPECT_EQ((*last("effect"))["code"].asInt(), 7);

    // The opponent's soldier (3, 0) -> (4, 0), as its own screen shows it.
    MatchPacket turn;
    turn.code = PKT_TURN;
    turn.payload = {6, 8, 5, 8, 3600000};
    turn.payloadCount = 5;
    s().onPacket(turn);
    ASSERT_TRUE(until(GST_PLAY, 3.0f));
    ASSERT_TRUE(s().isMyTurn());
    EXPECT_EQ(J_get_type(4, 0), kHan + kSoldier);
    // A move after the hour is judged by score: 72 against han's 73.5.
    tapCell(6, 0);
    tapCell(5, 0);
    ASSERT_TRUE(until(GST_LOSE, 4.0f));
    const Json::Value* result = last("result");
    ASSERT_NE(result, nullptr);
    EXPECT_EQ((*result)["outcome"].asString(), "loss");
    EXPECT_EQ((*result)["score_me"].asDouble(), 72.0);
    EXPECT_EQ((*result)["score_opp"].asDouble(), 73.5);
    EXPECT_TRUE(screen_->isResultVisible());
}

TEST_F(PlaySceneTest, OnlineGameIsSavedAsARecordFromTheResultPanel) {
    ASSERT_TRUE(startOnlineMatch());
    tapCell(6, 0);
    tapCell(5, 0);
    ASSERT_TRUE(until(GST_PLAY, 3.0f));
    s().giveUp();
    ASSERT_EQ(s().state(), GST_LOSE);
    ASSERT_TRUE(until(GST_END, 4.0f));
    // The save button of the online panel (700 x 640 at (360, 705)) at (124, 95).
    tapAt({10 + 124, 385 + 95});
    const Json::Value* saved = last("record_saved");
    ASSERT_NE(saved, nullptr);
    EXPECT_EQ((*saved)["slot"].asInt(), 0);
    EXPECT_TRUE(std::filesystem::exists(dir_ / "vkgibo0.sav"));
    EXPECT_TRUE(std::filesystem::exists(dir_ / "vkgiboinfo.sav"));
    // The button is spent: a second press saves nothing more.
    tapAt({10 + 124, 385 + 95});
    EXPECT_EQ(count("record_saved"), 1);
}

TEST_F(PlaySceneTest, OnlineRepetitionForbidsTheSixthReturn) {
    ASSERT_TRUE(startOnlineMatch());
    ASSERT_TRUE(s().isMyTurn());
    // My chariot went A (9, 0) -> B (8, 0) and back five times over, the
    // opponent alternated two moves; the chariot now stands on B.
    J_set_move(9, 0, 8, 0);
    GiboData& record = s().record();
    const auto addMine = [&record](bool out) {
        if (out) {
            record.addTurn(0, 9, 0, 8, kNone);
        } else {
            record.addTurn(0, 8, 0, 9, kNone);
        }
    };
    const auto addTheirs = [&record](bool first) {
        if (first) {
            record.addTurn(4, 1, 4, 2, kNone);
        } else {
            record.addTurn(4, 2, 4, 1, kNone);
        }
    };
    // Oldest first: m6 (back to A), o6, m5 (out), o5, ..., m1 (out), o1.
    for (int i = 0; i < 6; ++i) {
        addMine(i % 2 == 1);
        // With 11 turns on record the check never fires.
        if (i == 5) {
            tapCell(8, 0);
            EXPECT_FALSE(screen_->marks().forbidden);
        }
        addTheirs(i % 2 == 1);
    }
    // The record now reads m6 = B->A, m5 = m3 = m1 = A->B, m4 = m2 = B->A.
    tapCell(8, 0);
    ASSERT_TRUE(screen_->marks().selected);
    EXPECT_TRUE(screen_->marks().forbidden);
    EXPECT_EQ(screen_->marks().forbidRow, 9);
    EXPECT_EQ(screen_->marks().forbidCol, 0);
    EXPECT_TRUE(screen_->boardView().forbiddenMarker()->isVisible());
    tapCell(9, 0);
    EXPECT_EQ(s().state(), GST_PLAY);
    EXPECT_EQ(screen_->visibleEffect(), 9);
    EXPECT_NE(last("repetition_refused"), nullptr);
    frames(1.2f);
    EXPECT_EQ(screen_->visibleEffect(), 0);
    // Another destination of the chariot is still a move.
    tapCell(8, 0);
    tapCell(7, 0);
    EXPECT_EQ(s().state(), GST_MOVING);
}

}  // namespace
