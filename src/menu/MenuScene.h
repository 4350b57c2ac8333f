// The main menu: the player's grade panel, the four mode buttons (online, vs
// computer, two players, game records), the top bar (game services,
// achievements, leaderboard, share, review, more games, options), the exit,
// skin and information buttons, and everything they open: the two match
// set-ups, the options slide and the game-services panel, the help pages,
// the record information, skin and starting-grade popups, the exit and
// record-reset confirmations, the review prompt and the gift notice.
//
// The menu decides nothing about the game itself: the set-ups write the two
// players' records through MatchSetup, the record changes go through
// MenuRecord, and the play and record screens are reached through the
// loading screen. The matching panel of online play (popup 4) is built by
// the matching flow; until then the online button only reports the tap.
//
// Owner: the scene the engine runs (created by `scene()`); lives until a mode
// starts or the record list opens. Registers itself with the application
// (main layer, game-message and reward listener) while on screen. It reaches
// the application only through its MenuEnv (MenuSceneFactory.h fills it for
// the running program; tests fill it with fakes).
// Main thread only.
//
// [SECTION] Life cycle          (MenuScene.cpp)
// [SECTION] Main screen         (MenuScene.cpp)
// [SECTION] Set-up popups       (MenuSetupPopups.cpp)
// [SECTION] Slides              (MenuSlides.cpp)
// [SECTION] Other popups        (MenuPopups.cpp)
#pragma once

#include <json/json.h>

#include <array>
#include <functional>
#include <string>

#include "menu/SlideDrag.h"
#include "online/VkPlayGameListener.h"
#include "shell/AppServices.h"
#include "ui/TouchSprite.h"
#include "ui/VkLayer.h"

namespace e2d {
class Label;
class Node;
class Scene;
class Sprite;
}  // namespace e2d
namespace janggi::online {
class VkPlayGameDispatcher;
}

namespace menu {
class MatchingPanel;
}
class AppManagerCore;

// What the main menu needs from the application.
struct MenuEnv {
    // The save data, both players' records, the clock and the game services.
    // Required.
    AppManagerCore* app = nullptr;
    // Adverts, sharing, links, stores, analytics, the game services' commands
    // and the rewarded videos; null: none of them.
    janggi::shell::AppServices* services = nullptr;
    // What covers the whole screen from inside a layer scaled by the
    // full-screen factors (the background's and the backdrops' scale).
    float fullScreenScaleX = 1.0f;
    float fullScreenScaleY = 1.0f;
    // Starts the match the player set up: the game mode (0 online, 1 vs
    // computer, 2 two players), both players' records as `app` holds them;
    // the play screen loads through the loading screen shown on `from`.
    std::function<void(VkLayer* from, int gameMode)> startMatch;
    // Replaces the menu by the scene of that name ("GiboScene"; "MenuScene"
    // builds the menu again) through a fade; false when it cannot be made.
    std::function<bool(const std::string& scene, float fadeSeconds)> changeScene;
    // Ends the application (the exit confirmation's yes).
    std::function<void()> quit;
    // The background track on (it plays) or off.
    std::function<void(bool on)> setMusic;
    // One trace line: its kind and fields.
    std::function<void(const std::string& kind, const Json::Value& fields)> trace;
    // False once the application is being torn down (its manager is gone
    // while the last scene still leaves); empty: always alive.
    std::function<bool()> appAlive;
    // The language the game is shown in ("ko", "en"...); empty: English.
    std::function<std::string()> language;
    // Shows the game in another language from now on (texts, pictures,
    // fonts); the menu builds itself again afterwards.
    std::function<void(const std::string& code)> switchLanguage;
    // Registers the screen for background notices, and takes it back (only
    // when it is the one registered).
    std::function<void(VkLayer* layer)> setMainLayer;
    std::function<void(VkLayer* layer)> clearMainLayer;
    // The game services' dispatcher (sign-in state, game-message listeners);
    // null once the application is gone.
    std::function<janggi::online::VkPlayGameDispatcher*()> dispatcher;
    // An invitation that arrived at sign-in, or while signed in: true once,
    // when there is one (it is then taken).
    std::function<bool()> takeInvitationAtLogin;
    std::function<bool()> takeInvitation;
};

class MenuScene : public VkLayer,
                  public janggi::online::VkPlayGameListener,
                  public janggi::shell::AppServices::RewardListener {
  public:
    // Popups shown by showPop.
    enum Pop {
        kPopNone = 0,
        kPopStartGrade = 2,
        kPopSkin = 3,
        kPopMatching = 4,
        kPopComputer = 5,
        kPopTwoPlayer = 6,
        kPopRecordInfo = 7,
        kPopHelp = 8,
        kPopLanguage = 9,
    };

    static e2d::Scene* scene(MenuEnv env);
    static MenuScene* create(MenuEnv env);
    bool init() override;

    // [SECTION] Life cycle
    void onEnter() override;
    void onEnterTransitionDidFinish() override;
    void onExitTransitionDidStart() override;
    void onPause() override;
    void onResume() override;
    void onKeyReleased(e2d::KeyCode key, e2d::Event* event) override;
    // The layer's own touches drag an open slide or close it from its backdrop.
    void onTouchesBegan(const std::vector<e2d::Touch*>& touches, e2d::Event* event) override;
    void onTouchesMoved(const std::vector<e2d::Touch*>& touches, e2d::Event* event) override;
    void onTouchesEnded(const std::vector<e2d::Touch*>& touches, e2d::Event* event) override;
    void onTouchesCancelled(const std::vector<e2d::Touch*>& touches, e2d::Event* event) override;
    void onLoginSuccess() override;
    void onLoginFail() override;
    void onLogoutSuccess() override;
    void onLogoutFail() override;
    void onLoginInvited() override;
    void onInvited() override;
    void onChangeState(bool ready) override;
    void onReward(int amount) override;

    // [SECTION] Main screen
    void refresh_ui();
    void checkGoogleLogin();
    // On entering, on return from the background, after the gift notice, the
    // review prompt's later button and a record reset.
    void entryCheck();
    void showPop(int pop);
    void hidePop();
    int shownPop() const { return m_shownPop; }
    // Any panel flag or popup that blocks the main buttons.
    bool mainButtonsBlocked() const;
    bool isOptionsOpen() const { return m_optionsOpen; }
    bool isServicesOpen() const { return m_servicesOpen; }
    bool isExitPopupOpen() const { return m_exitPopupOpen; }
    int helpPage() const { return m_helpPage; }

    bool onClick_MultiPlayer(TouchSprite*, e2d::Touch*, tagCLICK_EVENT_ID, int, bool);
    bool onClick_Computer(TouchSprite*, e2d::Touch*, tagCLICK_EVENT_ID, int, bool);
    bool onClick_TwoPlayer(TouchSprite*, e2d::Touch*, tagCLICK_EVENT_ID, int, bool);
    bool onClick_Gibo(TouchSprite*, e2d::Touch*, tagCLICK_EVENT_ID, int, bool);
    bool onClick_Info(TouchSprite*, e2d::Touch*, tagCLICK_EVENT_ID, int, bool);
    bool onClick_Exit(TouchSprite*, e2d::Touch*, tagCLICK_EVENT_ID, int, bool);
    bool onClick_Skin(TouchSprite*, e2d::Touch*, tagCLICK_EVENT_ID, int, bool);
    bool onClick_TopBar(TouchSprite*, e2d::Touch*, tagCLICK_EVENT_ID, int, bool);

    // [SECTION] Set-up popups
    bool onClick_ComputerChoice(TouchSprite*, e2d::Touch*, tagCLICK_EVENT_ID, int, bool);
    bool onClick_TwoPlayerChoice(TouchSprite*, e2d::Touch*, tagCLICK_EVENT_ID, int, bool);
    bool onClick_SetupStart(TouchSprite*, e2d::Touch*, tagCLICK_EVENT_ID, int, bool);
    bool onClick_PopClose(TouchSprite*, e2d::Touch*, tagCLICK_EVENT_ID, int, bool);

    // [SECTION] Slides
    void openOptions();
    void closeOptions();
    void openServices();
    void closeServices();
    bool onClick_Options(TouchSprite*, e2d::Touch*, tagCLICK_EVENT_ID, int, bool);
    bool onClick_Services(TouchSprite*, e2d::Touch*, tagCLICK_EVENT_ID, int, bool);

    // [SECTION] Other popups
    bool onClick_Help(TouchSprite*, e2d::Touch*, tagCLICK_EVENT_ID, int, bool);
    bool onClick_SkinChoice(TouchSprite*, e2d::Touch*, tagCLICK_EVENT_ID, int, bool);
    bool onClick_StartGrade(TouchSprite*, e2d::Touch*, tagCLICK_EVENT_ID, int, bool);
    void openExitPopup();
    void openResetPopup();
    void OnClick_ExitYes();
    void OnClick_ExitNo();
    void OnClick_ExitMoreGames();
    void OnClick_ResetYes();
    void OnClick_ResetNo();
    void OnClick_ReviewYes();
    void OnClick_ReviewLater();
    void OnClick_GiftOk();
    void openMoreGames();
    void openConsentPopup();
    void OnClick_ConsentAgree();
    void OnClick_ConsentDisagree();
    void OnClick_ConsentLearnMore();

  protected:
    explicit MenuScene(MenuEnv env);
    ~MenuScene() override;

  private:
    // Enum tags of the buttons that share a handler.
    enum Tag {
        kTagAchieve = 1,
        kTagLeader,
        kTagShare,
        kTagReview,
        kTagMore,
        kTagEffect,
        kTagMusic,
        kTagLink,
        kTagStoreReview,
        kTagSupport,
        kTagSlideShare,
        kTagConsent,
        kTagGuide,
        kTagReset,
        kTagSignIn,
        kTagSignOut,
        kTagHelpPrev,
        kTagHelpNext,
        kTagSlideClose,
        kTagLanguage,
    };
    // Tags of the set-up choices: group * 10 + value.
    enum SetupGroup { kHandicapGroup = 1, kLevelGroup, kColourGroup, kChoArrGroup, kHanArrGroup };

    // [SECTION] Main screen
    // A label in a bitmap font; in the system font at `systemSize` when the
    // font cannot be read, so the menu is always complete.
    static e2d::Label* bitmapLabel(const char* font, const std::string& text, float systemSize);
    void buildMainScreen();
    void buildGradePanel();
    bool performMain(int eventId, bool inside, const char* sound = "BTN_CLICK");
    bool performPopup(int eventId, bool inside, const char* sound = "BTN_CLICK");
    void applyMenuEntry();
    void sendServicesCommand(const char* cmd);
    // Accepts an invitation that arrived at sign-in or while signed in.
    void answerInvitations();
    void loadPlayScreen(int gamemode);
    // [SECTION] Trace and the application
    void trace(const char* kind, const Json::Value& fields = Json::Value(Json::objectValue)) const;
    janggi::shell::AppServices& services() const;
    janggi::online::VkPlayGameDispatcher* dispatcher() const;
    bool signedIn() const;
    std::string language() const { return m_env.language ? m_env.language() : std::string(); }

    // [SECTION] Set-up popups
    void buildSetupPopups();
    // The seventh strength, the master, under the six level buttons.
    void buildMasterButton(e2d::Node* board, SEL_ClickHandler choice);
    void openComputerPopup();
    void openTwoPlayerPopup();
    void placeSetupCursors();

    // [SECTION] Slides
    void buildSlides();
    void moveSlide(e2d::Node* slide, float toX, bool opening, bool options);
    void refreshOptionImages();
    // A press on a slide's button may be the start of a swipe: true when this
    // step ends a drag, so the button does not act.
    bool slideButtonDrag(bool options, e2d::Touch* touch, int eventId);

    // [SECTION] Online search (MenuMatching.cpp)
    void buildMatchingPanel();
    bool startOnlineSearch();
    bool matchingBackKey();

    // [SECTION] Other popups
    void buildHelpPopup();
    void buildRecordInfoPopup();
    void buildSkinPopup();
    void buildStartGradePopup();
    void showHelpPage(int page);
    // [SECTION] Language choice (MenuLanguage.cpp)
    void buildLanguagePopup();
    void openLanguagePopup();
    bool onClick_Language(TouchSprite*, e2d::Touch*, tagCLICK_EVENT_ID, int, bool);
    void showGiftNotice();
    void runReviewCheck();
    void doRecordReset();
    void setOptionSound(bool on);
    void setOptionMusic(bool on);

    MenuEnv m_env;
    // State of the menu.
    bool m_entranceFinished = false;
    bool m_giftShown = false;
    bool m_servicesOpen = false;
    bool m_servicesMoving = false;
    bool m_optionsOpen = false;
    bool m_optionsMoving = false;
    bool m_exitPopupOpen = false;
    int m_pendingAction = -1;
    bool m_pendingFlag = false;
    int m_randomJoinLimit = 3;
    bool m_reviewDone = false;
    bool m_startGradeBuilt = false;
    bool m_skinBuilt = false;
    int m_shownPop = kPopNone;
    int m_helpPage = 0;

    // Nodes (children of the layer; the tree keeps them alive).
    e2d::Node* m_backdrop = nullptr;
    std::array<e2d::Node*, 10> m_pops{};
    TouchSprite* m_recordsButton = nullptr;
    TouchSprite* m_moreButton = nullptr;
    TouchSprite* m_reviewTopButton = nullptr;
    // Grade panel.
    e2d::Node* m_gradePanel = nullptr;
    e2d::Sprite* m_currentFrame = nullptr;
    e2d::Sprite* m_topFrame = nullptr;
    e2d::Sprite* m_currentGrade = nullptr;
    e2d::Sprite* m_previousFrame = nullptr;
    e2d::Sprite* m_previousGrade = nullptr;
    e2d::Sprite* m_nextFrame = nullptr;
    e2d::Sprite* m_nextGrade = nullptr;
    std::array<e2d::Sprite*, 3> m_lossMarks{};
    std::array<e2d::Sprite*, 3> m_winMarks{};
    e2d::Node* m_gauge = nullptr;
    e2d::Sprite* m_gaugeFill = nullptr;
    float m_gaugeFullWidth = 0.0f;
    // The whole bar's texture rectangle; every refresh cuts from this one.
    e2d::Rect m_gaugeFullRect;
    std::array<e2d::Label*, 5> m_statValues{};
    // Set-up popups.
    std::array<TouchSprite*, 4> m_choArrangement{};
    std::array<TouchSprite*, 4> m_hanArrangement{};
    e2d::Sprite* m_handicapCursor = nullptr;
    e2d::Sprite* m_levelCursor = nullptr;
    e2d::Sprite* m_masterCursor = nullptr;
    e2d::Sprite* m_colourCursor = nullptr;
    e2d::Sprite* m_arrangementCursor = nullptr;
    e2d::Node* m_arrangementPanel = nullptr;
    e2d::Sprite* m_topArrCursor = nullptr;
    e2d::Sprite* m_bottomArrCursor = nullptr;
    std::array<TouchSprite*, 4> m_topArrangement{};
    std::array<TouchSprite*, 4> m_bottomArrangement{};
    // Slides.
    e2d::Node* m_slideBackdrop = nullptr;
    e2d::Node* m_options = nullptr;
    e2d::Node* m_services = nullptr;
    TouchSprite* m_effectOn = nullptr;
    TouchSprite* m_effectOff = nullptr;
    TouchSprite* m_musicOn = nullptr;
    TouchSprite* m_musicOff = nullptr;
    TouchSprite* m_facebook = nullptr;
    TouchSprite* m_youtube = nullptr;
    TouchSprite* m_servicesAchieve = nullptr;
    TouchSprite* m_servicesLeader = nullptr;
    TouchSprite* m_signIn = nullptr;
    TouchSprite* m_signOut = nullptr;
    menu::SlideDrag m_optionsDrag;
    menu::SlideDrag m_servicesDrag;
    int m_dragTouch = -1;
    // Other popups.
    e2d::Sprite* m_helpImage = nullptr;
    TouchSprite* m_helpPrev = nullptr;
    TouchSprite* m_helpNext = nullptr;
    e2d::Sprite* m_gradeCursor = nullptr;
    e2d::Sprite* m_skinCursor = nullptr;
    std::array<TouchSprite*, 6> m_skinButtons{};
    e2d::Sprite* m_languageCursor = nullptr;
    std::array<TouchSprite*, 16> m_languageButtons{};
    // Online search.
    menu::MatchingPanel* m_matching = nullptr;
};
