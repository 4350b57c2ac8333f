// The main menu under the headless engine: a real save file in a temporary
// folder, taps and back keys through the engine's input injection, and the
// application's side (match start, scene changes, services, trace) caught by
// the test's environment.
#include "menu/MenuScene.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "base/Files.h"
#include "base/TempFolder.h"
#include "engine2d/scene/Director.h"
#include "engine2d/scene/GLView.h"
#include "engine2d/settings/SettingsStore.h"
#include "menu/MenuLayout.h"
#include "menu/MenuRecord.h"
#include "online/RecordingGameServices.h"
#include "online/VkPlayGameDispatcher.h"
#include "shell/AppManagerCore.h"
#include "ui/ScreenTestSupport.h"

namespace {

namespace L = menu::layout;

// The application's services, each call kept as a line ("share(4)").
class RecordingServices final : public janggi::shell::AppServices {
  public:
    void showBanner(int kind) override { add("showBanner(" + std::to_string(kind) + ")"); }
    void hideBanner() override { add("hideBanner()"); }
    void showMediumAd(int kind) override { add("showMediumAd(" + std::to_string(kind) + ")"); }
    void hideMediumAd() override { add("hideMediumAd()"); }
    void showFullAd() override { add("showFullAd()"); }
    // Setting or clearing the listener leaves no line in calls; tests compare the pointer itself.
    void setRewardListener(RewardListener* l) override { listener = l; }
    void clearRewardListener(RewardListener* l) override {
        // Only the registered listener can take itself back, so a screen that leaves late does not
        // drop its successor.
        if (listener == l) listener = nullptr;
    }
    // Hands out the amount and leaves 0, so a second call pays nothing.
    int takePendingReward() override { return std::exchange(pendingReward, 0); }
    void share(int store) override { add("share(" + std::to_string(store) + ")"); }
    void openStorePage() override { add("openStorePage()"); }
    void openMakerStore() override { add("openMakerStore()"); }
    void openVideoChannel() override { add("openVideoChannel()"); }
    void openUrl(const std::string& url) override { add("openUrl(" + url + ")"); }
    void reportScreen(const std::string& screen) override { add("reportScreen(" + screen + ")"); }
    void reportSessionEnd() override { add("reportSessionEnd()"); }
    void sendServicesCommand(const std::string& cmd) override {
        add("sendServicesCommand(" + cmd + ")");
    }

    // Compares the whole line, arguments included: share(4) is found only when the argument was 4.
    bool called(const std::string& call) const {
        for (const auto& c : calls) {
            if (c == call) return true;
        }
        return false;
    }
    std::vector<std::string> calls;
    RewardListener* listener = nullptr;
    int pendingReward = 0;

  private:
    void add(std::string call) { calls.push_back(std::move(call)); }
};

// The first touchable sprite placed at `local` in its parent, visible ones
// first (hidden twins share their places: the cho and han arrangements).
TouchSprite* buttonAt(e2d::Node* node, const e2d::Vec2& local, bool visibleOnly = true) {
    // Depth first, in child order: a child is tested before its own children, and the first match
    // ends the search. The position is relative to the parent, so buttons in different parents can
    // match the same place.
    for (e2d::Node* child : node->getChildren()) {
        // Skipping a hidden child skips everything below it too, so the buttons of a closed popup
        // are not found even though they are themselves visible.
        if (visibleOnly && !child->isVisible()) continue;
        auto* button = dynamic_cast<TouchSprite*>(child);
        if (button != nullptr && button->getPosition() == local) return button;
        if (TouchSprite* found = buttonAt(child, local, visibleOnly)) return found;
    }
    return nullptr;
}

// The button at `local` in the visible panel placed at `panel` (buttons of
// different panels share places).
TouchSprite* buttonIn(e2d::Node* node, const e2d::Vec2& panel, const e2d::Vec2& local) {
    // Only direct children of a node placed at the panel's position count as its buttons. When
    // that node has no such button the search goes on below it and then among its siblings, so
    // another node that happens to share the panel's place does not end it.
    for (e2d::Node* child : node->getChildren()) {
        if (!child->isVisible()) continue;
        if (child->getPosition() == panel) {
            for (e2d::Node* inner : child->getChildren()) {
                auto* button = dynamic_cast<TouchSprite*>(inner);
                if (button != nullptr && button->isVisible() && button->getPosition() == local) {
                    return button;
                }
            }
        }
        if (TouchSprite* found = buttonIn(child, panel, local)) return found;
    }
    return nullptr;
}

// One startMatch call: the layer it was made from and the game mode.
struct Start {
    VkLayer* from;
    int mode;
};

// Runs the menu against a real AppManagerCore with its save file in a temporary folder, and keeps
// whatever the menu asks of the application in the members below. The callbacks given to the menu
// capture this fixture, so the scene must not outlive it.
class MenuSceneTest : public screentest::ScreenTest {
  protected:
    MenuSceneTest()
        : ScreenTest({
              {"common/setting_board_mat.webp", 706, 1276},
              {"bg/setting_board.webp", 706, 1070},
              {"menu/setting_panel_ai.webp", 680, 130},
              {"menu/setting_panel_chohan.webp", 680, 160},
              {"menu/setting_panel_mat.webp", 680, 160},
              {"menu/setting_panel_sangcharim.webp", 680, 300},
              {"menu/gradepanel.webp", 704, 640},
              {"menu/skinselect_panel.webp", 690, 560},
              {"nopolygon/popup_panel.webp", 584, 413},
          }) {}

    void SetUp() override {
        ScreenTest::SetUp();
        vkutils::setWritablePath(folder_.path() + "/");
        // Dropped after the path has changed, so that settings held from an earlier test do not
        // leak into this one.
        e2d::SettingsStore::destroyInstance();
        app_.initSaveData();
        app_.setGameServices(&gameServices_);
    }
    void TearDown() override {
        ScreenTest::TearDown();
        e2d::SettingsStore::destroyInstance();
        vkutils::setWritablePath("");
    }

    // A player who chose the starting grade on an earlier visit.
    void returningPlayer() {
        // Without a chosen grade, start() ends with the starting-grade popup open, which blocks
        // the main buttons the tests want to tap.
        menu::chooseStartingGrade(app_, 4);
        AppManagerCore::setReviewOk(true);
    }

    // Anything the menu reads while entering, such as the grade or the sound switches, has to be
    // set before this call. The switchLanguage and takeInvitationAtLogin callbacks stay empty. A
    // failed assertion leaves only this helper, not the test that called it.
    void start() {
        MenuEnv env;
        env.app = &app_;
        env.services = &services_;
        env.startMatch = [this](VkLayer* from, int mode) { starts_.push_back({from, mode}); };
        env.changeScene = [this](const std::string& scene, float fade) {
            scenes_.emplace_back(scene, fade);
            // Read at each call, so a test can refuse one scene change and allow the next.
            return sceneChanges_;
        };
        env.quit = [this] { ++quits_; };
        env.setMusic = [this](bool on) { music_.push_back(on); };
        env.trace = [this](const std::string& kind, const Json::Value& fields) {
            // The fields are copied and the kind is added to the copy, so a single value holds the
            // whole trace line.
            Json::Value line = fields;
            line["kind"] = kind;
            trace_.push_back(line);
        };
        env.appAlive = [this] { return alive_; };
        env.language = [] { return std::string("en"); };
        env.setMainLayer = [this](VkLayer* layer) { mainLayer_ = layer; };
        env.clearMainLayer = [this](VkLayer* layer) {
            // Ignores a layer that is not the registered one, as MenuEnv requires.
            if (mainLayer_ == layer) mainLayer_ = nullptr;
        };
        env.dispatcher = [this] { return &dispatcher_; };
        // True once per invitation: the exchange clears the flag as it reports it.
        env.takeInvitation = [this] { return std::exchange(invited_, false); };
        e2d::Scene* scene = MenuScene::scene(std::move(env));
        // The cast below relies on the menu being the scene's only child.
        ASSERT_EQ(scene->getChildrenCount(), 1u);
        screen_ = static_cast<MenuScene*>(scene->getChildren().front());
        e2d::Director::getInstance().replaceScene(scene);
        // A step of no time lets the menu enter without moving any animation on.
        e2d::Director::getInstance().step(0.0f);
    }
    void tapButton(const e2d::Vec2& local) { tapNode(buttonAt(screen_, local)); }
    // Searches from the newest line back. The pointer goes into trace_, so it holds only until the
    // menu traces again; null when no line has that kind.
    const Json::Value* last(const std::string& kind) const {
        for (auto it = trace_.rbegin(); it != trace_.rend(); ++it) {
            if ((*it)["kind"].asString() == kind) return &*it;
        }
        return nullptr;
    }
    // Gives an empty string both when no such line exists and when the line lacks the field, so a
    // comparison with real text fails in either case instead of crashing.
    std::string lastField(const std::string& kind, const char* field) const {
        const Json::Value* line = last(kind);
        return line != nullptr ? (*line)[field].asString() : std::string();
    }

    // Declared first, so it is destroyed last, after app_, whose save file lies in it.
    vkutils::TempFolder folder_;
    janggi::online::RecordingGameServices gameServices_;
    janggi::online::VkPlayGameDispatcher dispatcher_;
    RecordingServices services_;
    // Holds a pointer to gameServices_, which is declared earlier and so outlives it.
    AppManagerCore app_;
    MenuScene* screen_ = nullptr;
    std::vector<Json::Value> trace_;
    std::vector<Start> starts_;
    std::vector<std::pair<std::string, float>> scenes_;
    bool sceneChanges_ = true;
    std::vector<bool> music_;
    VkLayer* mainLayer_ = nullptr;
    int quits_ = 0;
    bool invited_ = false;
    bool alive_ = true;
};

TEST_F(MenuSceneTest, TheComputerSetUpStartsTheMatchWithTheChosenSettings) {
    returningPlayer();
    start();
    EXPECT_EQ(screen_->shownPop(), MenuScene::kPopNone);
    EXPECT_EQ(mainLayer_, screen_) << "registered for background notices once on screen";
    EXPECT_EQ(services_.listener, screen_) << "told about rewarded videos";
    EXPECT_TRUE(services_.called("reportScreen(MENU)"));
    ASSERT_FALSE(music_.empty());
    EXPECT_TRUE(music_.back()) << "the menu's track plays";

    tapButton(L::kComputerButton);
    ASSERT_EQ(screen_->shownPop(), MenuScene::kPopComputer);
    EXPECT_EQ(lastField("popup_open", "name"), "computer_setup");
    // Han, the fourth level, the first arrangement, a handicap game.
    tapNode(buttonIn(screen_, L::kColourPanel, L::kHanButton));
    EXPECT_EQ(lastField("setup", "choice"), "colour");
    // Index 3 is the fourth level button. The trace shows the opponent's grade that goes with it,
    // 9, while the record checked below keeps both numbers: aiLevel 3 and level 9.
    tapNode(buttonIn(screen_, L::kLevelPanel, {L::kLevelX[3], L::kLevelY}));
    EXPECT_EQ((*last("setup"))["oppLevel"].asInt(), 9);
    tapNode(buttonIn(screen_, L::kArrangementPanel, L::kArrangementButtons[0]));
    EXPECT_EQ(lastField("setup", "choice"), "arrangement");
    tapNode(buttonIn(screen_, L::kHandicapPanel, L::kHandicapButton));
    EXPECT_EQ(lastField("setup", "choice"), "handicap");
    // The choices only change the set-up; no match starts before the start button is tapped.
    ASSERT_TRUE(starts_.empty());
    tapButton(L::kStartButton);

    ASSERT_EQ(starts_.size(), 1u);
    EXPECT_EQ(starts_[0].from, screen_);
    EXPECT_EQ(starts_[0].mode, 1);
    EXPECT_EQ(screen_->shownPop(), MenuScene::kPopNone);
    // startMatch carries only the layer and the mode, so the settings must already be in the two
    // records when it is called. Choosing Han gives the player team 1 and leaves team 0 to the
    // computer.
    const PlayerDataInfo& me = app_.getMyData();
    const PlayerDataInfo& opp = app_.getOppData();
    EXPECT_EQ(me.team, 1);
    EXPECT_EQ(opp.team, 0);
    EXPECT_EQ(me.arrangement, 0);
    // The test picks only the player's arrangement, index 0; the opponent's 2 comes from the
    // set-up itself.
    EXPECT_EQ(opp.arrangement, 2);
    EXPECT_EQ(opp.aiLevel, 3);
    EXPECT_EQ(opp.level, 9);
    EXPECT_EQ(opp.computer, 1);
    // A handicap game is a property of the match, so both records carry it.
    EXPECT_EQ(me.handicap, 1);
    EXPECT_EQ(opp.handicap, 1);
    // The trace line must agree with the records just checked.
    const Json::Value* setup = last("match_setup");
    ASSERT_NE(setup, nullptr);
    EXPECT_EQ((*setup)["mode"].asInt(), 1);
    EXPECT_EQ((*setup)["opp"]["aiLevel"].asInt(), 3);
    EXPECT_EQ((*setup)["me"]["team"].asInt(), 1);
}

TEST_F(MenuSceneTest, OptionsAreSavedAndTheirLinksGoThroughTheApplication) {
    returningPlayer();
    // Both switches start on, and before the menu is built, so that a single tap on each has to
    // turn it off.
    AppManagerCore::setSoundOn(true);
    AppManagerCore::setMusicOn(true);
    start();
    tapButton({L::kTopOptionX, L::kTopButtonY});
    // Gives the slide time to finish moving before its buttons are tapped.
    frames(30);
    ASSERT_TRUE(screen_->isOptionsOpen());
    EXPECT_EQ(lastField("slide", "state"), "open");

    tapButton(L::kEffectSwitch);
    EXPECT_EQ(lastField("option", "name"), "sound");
    tapButton(L::kMusicSwitch);
    EXPECT_EQ(lastField("option", "name"), "music");
    EXPECT_FALSE(music_.back()) << "music off stops the track";
    tapButton(L::kShareButton);
    tapButton(L::kReviewButton);
    tapButton(L::kSupportButton);
    EXPECT_TRUE(services_.called("share(4)"));
    EXPECT_TRUE(services_.called("openStorePage()"));
    EXPECT_TRUE(services_.called("openUrl(https://ninefold-board.github.io/support/en/)"));
    EXPECT_EQ(lastField("menu", "action"), "support");

    // The switches are settings: the next launch reads them off.
    e2d::SettingsStore::destroyInstance();
    // With the settings instance dropped, these values can no longer come from its memory.
    EXPECT_FALSE(AppManagerCore::getSoundOn());
    EXPECT_FALSE(AppManagerCore::getMusicOn());

    // The back key closes the slide; the main buttons act again.
    backKey();
    // Closing is animated too, and the main buttons are tapped only after it has ended.
    frames(30);
    EXPECT_FALSE(screen_->isOptionsOpen());
    EXPECT_EQ(lastField("slide", "state"), "closed");
    tapButton(L::kTwoPlayerButton);
    EXPECT_EQ(screen_->shownPop(), MenuScene::kPopTwoPlayer);
}

TEST_F(MenuSceneTest, TheRecordsButtonAsksForTheRecordListAndStaysWhenItCannotOpen) {
    returningPlayer();
    start();
    // Looked up once and kept, because buttonAt skips hidden sprites and could not find the button
    // after the menu hides it.
    TouchSprite* records = buttonAt(screen_, L::kRecordsButton);
    ASSERT_NE(records, nullptr);
    // The first attempt is refused: the request must still be made, but the menu has to stay
    // usable.
    sceneChanges_ = false;
    tapNode(records);
    ASSERT_EQ(scenes_.size(), 1u);
    EXPECT_EQ(scenes_[0].first, "GiboScene");
    EXPECT_FLOAT_EQ(scenes_[0].second, 0.5f);
    EXPECT_TRUE(records->isVisible()) << "the button comes back when the list cannot open";
    EXPECT_TRUE(screen_->isInputEnabled());

    sceneChanges_ = true;
    // This tap reaches the handler only because the refused attempt gave the button and the input
    // back.
    tapNode(records);
    ASSERT_EQ(scenes_.size(), 2u);
    EXPECT_FALSE(records->isVisible());
    EXPECT_FALSE(screen_->isInputEnabled()) << "nothing else is tapped while the menu leaves";
    EXPECT_EQ(lastField("menu", "action"), "records");
}

TEST_F(MenuSceneTest, HelpPagesStepThenTheBackKeyClosesThemAndAsksBeforeQuitting) {
    returningPlayer();
    start();
    tapButton({L::kTopOptionX, L::kTopButtonY});
    frames(30);
    tapButton(L::kGuideButton);
    // The guide is opened from the options slide, so the frames let that slide move away and the
    // help settle.
    frames(30);
    ASSERT_EQ(screen_->shownPop(), MenuScene::kPopHelp);
    EXPECT_EQ(screen_->helpPage(), 0);
    tapButton(L::kHelpNextArrow);
    tapButton(L::kHelpNextArrow);
    // Pages count from 0: two steps forward lead from 0 to 2, and one back leads to 1, the number
    // the trace carries as well.
    EXPECT_EQ(screen_->helpPage(), 2);
    tapButton(L::kHelpPrevArrow);
    EXPECT_EQ(screen_->helpPage(), 1);
    EXPECT_EQ((*last("help_page"))["page"].asInt(), 1);

    backKey();
    EXPECT_EQ(screen_->shownPop(), MenuScene::kPopNone);
    EXPECT_EQ(lastField("popup_close", "name"), "help");
    // One press closes one thing: the press that closed the help must not also open the exit
    // popup.
    EXPECT_FALSE(screen_->isExitPopupOpen());

    // Nothing open: the back key asks before quitting; no answers it.
    backKey();
    ASSERT_TRUE(screen_->isExitPopupOpen());
    EXPECT_EQ(lastField("popup_open", "name"), "exit");
    // The advert and the session report come with the question itself, before the player has
    // answered it.
    EXPECT_TRUE(services_.called("showMediumAd(0)"));
    EXPECT_TRUE(services_.called("reportSessionEnd()"));
    // The popup gets time to settle before its button is tapped, and time to go away after it.
    frames(30);
    tapButton(L::kPopupNo);
    frames(30);
    EXPECT_FALSE(screen_->isExitPopupOpen());
    EXPECT_EQ(quits_, 0);

    // Yes ends the application.
    backKey();
    // Opening it a second time also shows that answering no left the menu ready to ask again.
    ASSERT_TRUE(screen_->isExitPopupOpen());
    frames(30);
    tapButton(L::kPopupYes);
    EXPECT_EQ(quits_, 1);
    EXPECT_EQ(lastField("menu", "action"), "quit");
}

TEST_F(MenuSceneTest, AchievementsWaitForTheSignInTheyAskFor) {
    returningPlayer();
    start();
    tapButton({L::kTopAchieveX, L::kTopButtonY});
    EXPECT_TRUE(services_.called("sendServicesCommand(googlelogin)"));
    // The achievements request is held back, not sent along with the sign-in; it follows once the
    // sign-in has succeeded.
    EXPECT_FALSE(services_.called("sendServicesCommand(googleachivement)"));
    EXPECT_EQ(lastField("services_command", "cmd"), "googlelogin");

    // The game services answer through the dispatcher the menu listens to.
    dispatcher_.VkPlayGameMessageEnd(R"({"cmd":"googlelogin","ret_code":"0"})");
    EXPECT_TRUE(services_.called("sendServicesCommand(googleachivement)"));
    // Signed in now: the leaderboard opens at once; an invitation is answered.
    services_.calls.clear();
    tapButton({L::kTopLeaderX, L::kTopButtonY});
    EXPECT_EQ(services_.calls, std::vector<std::string>{"sendServicesCommand(googleleaderboard)"});
    // The flag is set before the message, because the menu, once told, asks takeInvitation whether
    // there is one to accept.
    invited_ = true;
    dispatcher_.VkPlayGameMessageEnd(R"({"cmd":"googleinviteed"})");
    EXPECT_TRUE(services_.called("sendServicesCommand(googleinviteedok)"));
    // Cleared by the menu's own call, so the same invitation cannot be accepted twice.
    EXPECT_FALSE(invited_);

    // Once gone, the menu hears nothing more.
    e2d::Director::getInstance().replaceScene(e2d::Scene::create());
    frames(2);
    // All three registrations must be withdrawn, or the application would go on calling a menu
    // that no longer exists.
    EXPECT_TRUE(dispatcher_.getVkPlayGameListener().empty());
    EXPECT_EQ(mainLayer_, nullptr);
    EXPECT_EQ(services_.listener, nullptr);
}

TEST_F(MenuSceneTest, LeavingWritesTheSaveDataUnlessTheApplicationIsGone) {
    returningPlayer();
    const std::filesystem::path save = std::filesystem::path(folder_.path()) /
                                       AppManagerCore::saveFileName(app_.getCurUserIndex());
    for (const bool alive : {true, false}) {
        // Each pass builds a fresh menu. Both enter with alive_ true, since the first pass leaves
        // it so; only the leaving differs.
        start();
        alive_ = alive;
        // Earlier steps may have written the file already. Removing it now means that a file found
        // afterwards was written by the menu as it left.
        std::filesystem::remove(save);
        e2d::Director::getInstance().replaceScene(e2d::Scene::create());
        frames(2);
        // The file must exist after the first pass and be absent after the second, when the
        // application is reported gone.
        EXPECT_EQ(std::filesystem::exists(save), alive)
            << (alive ? "leaving for another screen" : "the application's teardown");
    }
}

TEST_F(MenuSceneTest, TheStartingGradeComesFirstAndIsKept) {
    // No returningPlayer() here: the save data is new, so the menu has to ask for the grade.
    start();
    ASSERT_EQ(screen_->shownPop(), MenuScene::kPopStartGrade);
    backKey();
    EXPECT_EQ(screen_->shownPop(), MenuScene::kPopStartGrade) << "the back key cannot skip it";
    tapButton(L::kComputerButton);
    EXPECT_EQ(screen_->shownPop(), MenuScene::kPopStartGrade) << "nor can the main buttons";

    // Index 1, the second button, stands for grade 4, which the trace, the grade panel and the
    // save file must all show.
    tapButton(L::kStartGradeButtons[1]);
    EXPECT_EQ(screen_->shownPop(), MenuScene::kPopNone);
    EXPECT_EQ((*last("start_grade"))["grade"].asInt(), 4);
    EXPECT_EQ((*last("grade_panel"))["level"].asInt(), 4);
    // A second core with nothing in memory loads the file from the same folder, so a grade kept
    // only in app_ would fail here.
    AppManagerCore relaunched;
    ASSERT_TRUE(relaunched.loadSaveData());
    EXPECT_EQ(relaunched.getSaveData().getLevel(), 4);
    EXPECT_TRUE(menu::startingGradeChosen(relaunched));
}

}  // namespace
