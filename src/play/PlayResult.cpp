// The play screen's result panels: vs computer (win, loss, draw), two players
// (the winner's banner) and online (win, loss, draw with the grade display and
// its animation, saving the game as a record, asking for a rematch).
//
// [SECTION] Layout
// [SECTION] Building
// [SECTION] Showing a result
// [SECTION] Online grade display
// [SECTION] Buttons
#include <algorithm>
#include <cstdio>

#include "engine2d/label/Label.h"
#include "engine2d/scene/Scene.h"
#include "engine2d/scene/Sprite.h"
#include "engine2d/spine/SkeletonAnimation.h"
#include "engine2d/spine/SkeletonCache.h"
#include "host/Host.h"
#include "play/PlayScene.h"
#include "play/PreparedAnimation.h"
#include "shell/AppManagerCore.h"
#include "ui/FrameSprite.h"

namespace {

// [SECTION] Layout
struct Point {
    float x, y;
};
// Only the panel and the opponent-left box are placed on the result layer itself. The other points
// are relative to the picture they are added to, so they move along with it.
constexpr Point kResultPanel{360, 705};
constexpr Point kShareButton{55, 315};
constexpr Point kCloseButton{645, 315};
constexpr Point kResultAnim{353, 187};
constexpr Point kDrawText{353, 140};
constexpr Point kGiboButton{124, 95};
constexpr Point kRetryButton{456, 95};
constexpr Point kLocalGiboButton{348, 50};
constexpr Point kOnlineText{353, 511};
constexpr Point kOnlineClose{645, 515};
constexpr Point kDrawInfo{353, 591};
constexpr float kScorePanelScale = 0.85f;
constexpr Point kHanScore{220, 40};
constexpr Point kChoScore{425, 40};
constexpr float kResultScoreScale = 0.58f;
constexpr Point kOpponentExitBox{360, 310};

constexpr Point kLowerPanel{120, 325};
// Index 0 is the slot nearest the current grade at x 356, and the slots run outwards in steps of
// 28: to the left for losses here, to the right for wins in kWinSlots.
constexpr Point kLossSlots[3] = {{256, 325}, {228, 325}, {200, 325}};
constexpr Point kCurrentPanel{356, 325};
constexpr Point kTopPanel{356, 360};
constexpr Point kTopGauge{356, 235};
constexpr Point kTopGaugeFill{64, 35};
constexpr Point kWinSlots[3] = {{456, 325}, {484, 325}, {512, 325}};
constexpr Point kHigherPanel{590, 325};
constexpr Point kSmallGrade{62, 49};
constexpr Point kBigGrade{82, 66};
constexpr float kSmallGradeScale = 0.75f;
constexpr float kTopAnimScale = 1.25f;
constexpr float kBlinkSeconds = 0.2f;
// Four ticks of 0.2 seconds make the arrow blink for 0.8 seconds before it stays on.
constexpr int kBlinkTicks = 4;
constexpr int kGradeChanged = 3;
constexpr std::uint8_t kDimmed = 196;

// Grade 5 gives "common/grade_img_05.webp". The clamp keeps the name within pictures 00 to 17, so
// 18 gives picture 17.
std::string gradeFrame(int grade) {
    char name[40];
    std::snprintf(name, sizeof name, "common/grade_img_%02d.webp", std::clamp(grade, 0, 17));
    return name;
}

// Adds the skeleton above the parent's other children, at order 4. The result is null when the
// animation can't be prepared, so users of the stored pointers test them before playing anything.
e2d::SkeletonAnimation* addAnimation(e2d::Node* parent, const char* json, const char* atlas,
                                     Point at) {
    e2d::SkeletonAnimation* anim = play::preparedAnimation(json, atlas);
    if (anim == nullptr) return nullptr;
    anim->setPosition(at.x, at.y);
    parent->addChild(anim, 4);
    return anim;
}

}  // namespace

// [SECTION] Building

void PlayScene::buildResult() {
    // Builds the panel of the current mode alone. The members of the other modes' panels are not
    // set here, which is why the shared methods test for null. Nothing is filled in for a
    // particular result yet; showResult chooses what is seen.
    e2d::Node* layer = m_layers[kResultLayer];
    makeBackdrop(layer, kDimmed);
    const auto close = [this](e2d::Node* parent, Point at) {
        makeButton(parent, "common/btn_close.webp", at.x, at.y,
                   click_selector(PlayScene::onClick_resultClose));
    };

    if (m_mode == MODE_COMPUTER) {
        m_resultAi = ui::addFrameSprite(layer, "gameui/result_img_panel1.webp", kResultPanel.x,
                                        kResultPanel.y);
        makeButton(m_resultAi, "gameui/result_btn_share.webp", kShareButton.x, kShareButton.y,
                   click_selector(PlayScene::onClick_resultSharae));
        // The three nodes are indexed by result kind: 0 win, 1 loss, 2 draw. showResult makes one
        // of them visible, so each carries its own close button, while the share and save buttons
        // sit on the panel and serve all three.
        for (int i = 0; i < 3; ++i) {
            m_resultAiSub[i] = e2d::Node::create();
            m_resultAi->addChild(m_resultAiSub[i]);
            close(m_resultAiSub[i], kCloseButton);
        }
        // Win and loss load the same skeleton files; showResult tells them apart by the animation
        // name it plays. A draw has a still picture instead.
        m_resultAnim[0] =
            addAnimation(m_resultAiSub[0], "spine/result.json", "spine/result.atlas", kResultAnim);
        m_resultAnim[1] =
            addAnimation(m_resultAiSub[1], "spine/result.json", "spine/result.atlas", kResultAnim);
        ui::addFrameSprite(m_resultAiSub[2], "gameui/result_txt_draw.webp", kDrawText.x,
                           kDrawText.y);
        m_giboSaveButton = makeButton(
            m_resultAi, "gameui/result_btn_gibo.webp", kLocalGiboButton.x, kLocalGiboButton.y,
            click_selector(PlayScene::onClick_resultMultiGiboSave), -1, true);
    } else if (m_mode == MODE_TWO_PLAYERS) {
        m_resultTwo = ui::addFrameSprite(layer, "gameui/result_img_panel1.webp", kResultPanel.x,
                                         kResultPanel.y);
        // Entry 2 of m_resultAnim belongs to the two-player banner, while entries 0 and 1 serve
        // the computer panel.
        m_resultAnim[2] =
            addAnimation(m_resultTwo, "spine/result.json", "spine/result.atlas", kResultAnim);
        m_resultTwoDraw =
            ui::addFrameSprite(m_resultTwo, "gameui/draw_txt_draw.webp", kDrawText.x, kDrawText.y);
        close(m_resultTwo, kCloseButton);
        makeButton(m_resultTwo, "gameui/result_btn_share.webp", kShareButton.x, kShareButton.y,
                   click_selector(PlayScene::onClick_resultSharae));
        m_giboSaveButton = makeButton(
            m_resultTwo, "gameui/result_btn_gibo.webp", kLocalGiboButton.x, kLocalGiboButton.y,
            click_selector(PlayScene::onClick_resultMultiGiboSave), -1, true);
    } else {
        e2d::Sprite* panel = ui::addFrameSprite(layer, "gameui/result_img_onlinebattle_panel.webp",
                                                kResultPanel.x, kResultPanel.y);
        m_resultOnline = panel;
        m_giboSaveButton =
            makeButton(panel, "gameui/result_btn_gibo.webp", kGiboButton.x, kGiboButton.y,
                       click_selector(PlayScene::onClick_resultMultiGiboSave), -1, true);
        m_retryButton =
            makeButton(panel, "gameui/result_btn_retry.webp", kRetryButton.x, kRetryButton.y,
                       click_selector(PlayScene::onClick_resultMultiRetry), -1, true);
        // The texts are in the order of the result kinds, so the loop index matches the kind that
        // showResult uses.
        const char* texts[3] = {"gameui/result_txt_win.webp", "gameui/result_txt_lose.webp",
                                "gameui/result_txt_draw.webp"};
        for (int i = 0; i < 3; ++i) {
            m_resultOnlineSub[i] = e2d::Node::create();
            panel->addChild(m_resultOnlineSub[i]);
            ui::addFrameSprite(m_resultOnlineSub[i], texts[i], kOnlineText.x, kOnlineText.y);
            close(m_resultOnlineSub[i], kOnlineClose);
        }
        m_drawInfo = ui::addFrameSprite(m_resultOnlineSub[2], "gameui/result_txt_drawinfo.webp",
                                        kDrawInfo.x, kDrawInfo.y);
        e2d::Sprite* scores = ui::frameSprite("gameui/result_img_scorepanel.webp");
        // Anchoring the score panel at its bottom middle and placing it at the panel's height
        // makes it stand on the panel's top edge, whatever its scale.
        scores->setAnchorPoint({0.5f, 0.0f});
        scores->setPosition(360.0f, panel->getContentSize().height);
        scores->setScale(kScorePanelScale);
        panel->addChild(scores, 2);
        m_scorePanel = scores;
        for (int i = 0; i < 2; ++i) {
            e2d::Label* label = e2d::Label::createWithBMFont("fonts/num1.fnt", "72.0");
            // Without the font the score entry is not set, and the rest of the panel is still
            // built.
            if (label == nullptr) continue;
            // Entry 0 is Han's score and entry 1 is Cho's, by side and not by who plays on this
            // device.
            const Point at = i == 0 ? kHanScore : kChoScore;
            label->setPosition(at.x, at.y);
            label->setScale(kResultScoreScale);
            scores->addChild(label);
            m_resultScore[i] = label;
        }

        m_gradeLower = ui::addFrameSprite(panel, "menuui/main_img_gradepanel_down.webp",
                                          kLowerPanel.x, kLowerPanel.y);
        m_gradeCurrent = ui::addFrameSprite(panel, "menuui/main_img_gradepanel_normal.webp",
                                            kCurrentPanel.x, kCurrentPanel.y);
        m_gradeHigher = ui::addFrameSprite(panel, "menuui/main_img_gradepanel_up.webp",
                                           kHigherPanel.x, kHigherPanel.y);
        m_gradeTop = ui::addFrameSprite(panel, "common/main_img_gradepanel_max.webp", kTopPanel.x,
                                        kTopPanel.y);
        // The top panel appears at grade 17 alone, so its picture is fixed here and
        // refreshGradeDisplay does not change it.
        ui::addFrameSprite(m_gradeTop, "common/grade_img_17.webp", kBigGrade.x, kBigGrade.y);
        m_gradeGauge = ui::addFrameSprite(panel, "common/main_img_gradegauge_panel.webp",
                                          kTopGauge.x, kTopGauge.y);
        m_gradeGaugeFill = ui::addFrameSprite(m_gradeGauge, "nopolygon/main_img_gradegauge.webp",
                                              kTopGaugeFill.x, kTopGaugeFill.y);
        // Each arrow lies over its empty slot at the same point, one order higher, so hiding the
        // arrow uncovers the slot.
        for (int i = 0; i < 3; ++i) {
            m_lossSlots[i] = ui::addFrameSprite(panel, "menuui/main_img_empty.webp",
                                                kLossSlots[i].x, kLossSlots[i].y);
            m_downArrows[i] = ui::addFrameSprite(panel, "menuui/main_img_downarrow.webp",
                                                 kLossSlots[i].x, kLossSlots[i].y, 1);
            e2d::Sprite* win = ui::addFrameSprite(panel, "menuui/main_img_empty.webp",
                                                  kWinSlots[i].x, kWinSlots[i].y);
            // Both sides use the same slot picture; half a turn makes it face the other way for
            // wins.
            win->setRotation(180.0f);
            m_winSlots[i] = win;
            m_upArrows[i] = ui::addFrameSprite(panel, "menuui/main_img_uparrow.webp",
                                               kWinSlots[i].x, kWinSlots[i].y, 1);
        }
        // These grades are starting pictures. refreshGradeDisplay puts in the player's own grade
        // and its neighbours; entries 0, 1 and 2 are the lower, current and higher grade.
        m_gradeImages[0] =
            ui::addFrameSprite(m_gradeLower, gradeFrame(0), kSmallGrade.x, kSmallGrade.y);
        m_gradeImages[0]->setScale(kSmallGradeScale);
        m_gradeImages[1] =
            ui::addFrameSprite(m_gradeCurrent, gradeFrame(0), kBigGrade.x, kBigGrade.y);
        m_gradeImages[2] =
            ui::addFrameSprite(m_gradeHigher, gradeFrame(1), kSmallGrade.x, kSmallGrade.y);
        m_gradeImages[2]->setScale(kSmallGradeScale);
        // Each animation is a child of the panel it belongs to, so it is hidden with that panel:
        // entry 0 on the higher grade, 1 on the lower, 2 on the top one.
        m_gradeAnim[0] =
            addAnimation(m_gradeHigher, "spine/grade.json", "spine/grade.atlas", kSmallGrade);
        m_gradeAnim[1] =
            addAnimation(m_gradeLower, "spine/grade.json", "spine/grade.atlas", kSmallGrade);
        m_gradeAnim[2] =
            addAnimation(m_gradeTop, "spine/grade.json", "spine/grade.atlas", kBigGrade);
        if (m_gradeAnim[2] != nullptr) m_gradeAnim[2]->setScale(kTopAnimScale);
    }

    // Outside the panels: the opponent-left notice (and other result messages).
    e2d::Sprite* box = ui::addFrameSprite(layer, "gameui/ingame_textbox.webp", kOpponentExitBox.x,
                                          kOpponentExitBox.y, 5);
    // The box and the picture in it are kept apart: showResultMessage changes the picture through
    // m_resultMessage, while m_opponentExitText is the box that is shown or hidden.
    m_resultMessage = ui::addFrameSprite(box, "common/result_txt_opponentexit.webp", 360.0f, 68.0f);
    m_opponentExitText = box;
    box->setVisible(false);
}

// [SECTION] Showing a result

bool PlayScene::isResultVisible() const { return m_layers[kResultLayer]->isVisible(); }

// Hides the layer and also the panels and kind nodes inside it. Without that, the node of an
// earlier result would still be visible when showResult turns on the next one. The message box is
// left as it is.
void PlayScene::hideResult() {
    m_layers[kResultLayer]->setVisible(false);
    for (e2d::Node* n : {m_resultAi, m_resultTwo, m_resultOnline}) {
        if (n != nullptr) n->setVisible(false);
    }
    for (int i = 0; i < 3; ++i) {
        for (e2d::Node* n : {m_resultAiSub[i], m_resultOnlineSub[i]}) {
            if (n != nullptr) n->setVisible(false);
        }
    }
    if (m_scorePanel != nullptr) m_scorePanel->setVisible(false);
}

// Shows the result of a finished game: 0 is a win, 1 a loss, 2 a draw, as seen by player1. It
// starts from hideResult, so it can be called again for the next game.
void PlayScene::showResult(int kind) {
    hideResult();
    // The result takes the place of any notice still up (the opponent's
    // pause notice when its pauses ran out, a confirmation).
    hideEffect();
    m_layers[kResultLayer]->setVisible(true);
    // Values outside 0 to 2 count as a draw, which also keeps k within the arrays indexed below.
    const int k = kind >= 0 && kind <= 2 ? kind : 2;
    m_resultKind = k;
    Json::Value ev(Json::objectValue);
    ev["mode"] = m_mode;
    ev["outcome"] = k == 0 ? "win" : (k == 1 ? "loss" : "draw");
    if (m_mode == MODE_TWO_PLAYERS) {
        m_resultTwo->setVisible(true);
        playSound("SND_WIN");
        // The comparison turns "player1 won" into "Cho won". If player1 is Han (team 1) and lost,
        // both sides are false, so they are equal and Cho won.
        const bool choWon = m_solver && m_solver->iWon() == (m_solver->player1().team == 0);
        if (m_solver && !m_solver->resultValid()) {
            // A game without a valid result has no winner's banner, so the animation gives way to
            // the draw picture.
            if (m_resultAnim[2] != nullptr) m_resultAnim[2]->setVisible(false);
            m_resultTwoDraw->setVisible(true);
            ev["winner"] = "none";
        } else {
            m_resultTwoDraw->setVisible(false);
            if (m_resultAnim[2] != nullptr) {
                m_resultAnim[2]->setVisible(true);
                // The panel is reused from game to game, so the skeleton goes back to its setup
                // pose before the banner plays again.
                m_resultAnim[2]->setToSetupPose();
                m_resultAnim[2]->setAnimation(0, choWon ? "two_win_cho" : "two_win_han", false);
            }
            ev["winner"] = choWon ? "cho" : "han";
        }
    } else if (m_mode == MODE_COMPUTER) {
        m_resultAi->setVisible(true);
        m_resultAiSub[k]->setVisible(true);
        playSound(k == 0 ? "SND_WIN" : "SND_LOSE_DRAW");
        // Kind 2 must not reach the animations here, as its picture is already part of the node
        // shown above.
        if (k < 2 && m_resultAnim[k] != nullptr) {
            m_resultAnim[k]->setToSetupPose();
            m_resultAnim[k]->setAnimation(0, k == 0 ? "win" : "lose", false);
        }
    } else {
        m_resultOnline->setVisible(true);
        // The opponent-left message, given just before this result, stays.
        m_opponentExitText->setVisible(m_solver && !m_solver->player2().present);
        m_resultOnlineSub[k]->setVisible(true);
        playSound(k == 0 ? "SND_WIN" : "SND_LOSE_DRAW");
        // hideResult turned the score panel off, so it appears just for games that reached the
        // hour limit.
        if (m_solver && m_solver->hourReached()) m_scorePanel->setVisible(true);
        // Online, saving and the rematch are held back until showResultButtons is called.
        if (m_giboSaveButton != nullptr) m_giboSaveButton->setVisible(false);
        if (m_retryButton != nullptr) m_retryButton->setVisible(false);
        // Restarts the blinking, so updateBattleResultUi counts its ticks from the moment this
        // result appears.
        m_gradeAccum = 0.0f;
        m_gradeTicks = 0;
    }
    if (m_solver) {
        ev["score_me"] = m_solver->player1().getGameScore();
        ev["score_opp"] = m_solver->player2().getGameScore();
        ev["plies"] = m_solver->record().getTurnCount();
    }
    trace("result", ev);
    // Saving needs an empty record slot; a negative index means there is none. Online,
    // refreshBattleResultUiGiboSave makes the same test.
    if (m_mode != MODE_ONLINE && m_giboSaveButton != nullptr) {
        m_giboSaveButton->setEnabled(m_env.app->getGiboInfoData().getFirstEmptyIndex() >= 0);
    }
    refreshUi();
}

void PlayScene::hideMultiDrawInfo() {
    if (m_drawInfo != nullptr) m_drawInfo->setVisible(false);
}

// Makes the buttons visible that showResult hid for an online result. Whether the save button can
// be pressed is a separate matter, set by its enabled state.
void PlayScene::showResultButtons() {
    if (m_giboSaveButton != nullptr) m_giboSaveButton->setVisible(true);
    if (m_retryButton != nullptr) m_retryButton->setVisible(true);
}

void PlayScene::showResultMessage(const std::string& image) {
    if (m_resultMessage != nullptr) m_resultMessage->setSpriteFrame(image);
    m_opponentExitText->setVisible(true);
    Json::Value ev(Json::objectValue);
    ev["image"] = image;
    trace("result_message", ev);
}

// [SECTION] Online grade display

// The grade, its panels and the arrows of the results on record, as the ladder
// holds them now: after a grade change its cleared results show no arrows.
void PlayScene::refreshGradeDisplay() {
    // The grade pictures exist in the online panel alone, so other modes leave here.
    if (m_mode != MODE_ONLINE || m_gradeCurrent == nullptr || m_gradeImages[1] == nullptr) return;
    // All arrows go off first, because the loop below only turns arrows on.
    for (int i = 0; i < 3; ++i) {
        m_downArrows[i]->setVisible(false);
        m_upArrows[i]->setVisible(false);
    }
    GradeLadder ladder = m_env.app->makeGradeLadder();
    int downs = 0, ups = 0;
    // Of the five results, 1 is a win and 2 a loss. Each kind fills its own slots from the inside
    // out, three at most: 1, 2, 1, 0, 2 shows two up arrows and two down arrows.
    for (int i = 0; i < 5; ++i) {
        const int r = ladder.getBattleInfo(i);
        if (r == 2 && downs < 3) m_downArrows[downs++]->setVisible(true);
        if (r == 1 && ups < 3) m_upArrows[ups++]->setVisible(true);
    }
    const int g = std::clamp(m_env.app->getMyData().level, 0, 17);
    // At grade 0 there is no lower grade and at 17 no higher one. That picture is then left
    // unchanged, and its panel is hidden below.
    if (g > 0) m_gradeImages[0]->setSpriteFrame(gradeFrame(g - 1));
    m_gradeImages[1]->setSpriteFrame(gradeFrame(g));
    if (g <= 16) m_gradeImages[2]->setSpriteFrame(gradeFrame(g + 1));
    // Grade 17 swaps the row of three grades for the top panel and its gauge. Grade 0 keeps the
    // row but loses the lower panel and the loss slots.
    const bool top = g == 17;
    const bool bottom = g == 0;
    m_gradeTop->setVisible(top);
    m_gradeGauge->setVisible(top);
    m_gradeCurrent->setVisible(!top);
    m_gradeHigher->setVisible(!top);
    m_gradeLower->setVisible(!top && !bottom);
    for (int i = 0; i < 3; ++i) {
        m_winSlots[i]->setVisible(!top);
        m_lossSlots[i]->setVisible(!top && !bottom);
        // The arrows are not children of the slots, so hiding the slots does not hide them; they
        // need turning off too.
        if (top) {
            m_upArrows[i]->setVisible(false);
            m_downArrows[i]->setVisible(false);
        }
        if (bottom) m_downArrows[i]->setVisible(false);
    }
    if (top && m_gradeGaugeFill != nullptr) {
        int losses = 0;
        // Counts the losses among the same five results, with i - 1 running from 0 to 4.
        for (int i = 1; i <= 5; ++i) losses += ladder.getBattleInfo(i - 1) == 2 ? 1 : 0;
        const int b = m_env.app->getSaveData().getAppDataInt(2, 6);
        // With b at 2 and one loss the width is (2 - 1) * 19 + 57 = 76. Three losses more than b
        // give exactly 0, and the max keeps larger deficits from making the width negative.
        const float width = static_cast<float>(std::max(0, (b - losses) * 19 + 57));
        const e2d::Rect r = m_gradeGaugeFill->getTextureRect();
        // Only the width changes. It is worked out afresh each time and not from the old width, so
        // repeated calls don't add up.
        m_gradeGaugeFill->setTextureRect(e2d::Rect(r.origin.x, r.origin.y, width, r.size.height));
    }
    Json::Value ev(Json::objectValue);
    ev["grade"] = g;
    // Counted from what is visible rather than from ups and downs, since the top and bottom grades
    // hide arrows after the loop set them.
    int upShown = 0, downShown = 0;
    for (int i = 0; i < 3; ++i) {
        upShown += m_upArrows[i]->isVisible() ? 1 : 0;
        downShown += m_downArrows[i]->isVisible() ? 1 : 0;
    }
    ev["up_arrows"] = upShown;
    ev["down_arrows"] = downShown;
    trace("grade_display", ev);
}

void PlayScene::refreshBattleResultUi() {
    if (m_mode != MODE_ONLINE || m_gradeCurrent == nullptr) return;
    // Ends any pose left by an earlier grade change before the panels are filled again.
    for (e2d::SkeletonAnimation* anim : m_gradeAnim) {
        if (anim != nullptr) anim->setToSetupPose();
    }
    refreshGradeDisplay();
}

// Called with the time passed, it blinks the arrow of the newest result and, if the grade changed,
// starts the matching animation once the blinking is over. It relies on showResult having set the
// tick counters to zero.
void PlayScene::updateBattleResultUi(float dt) {
    if (m_mode != MODE_ONLINE || !m_solver || m_gradeCurrent == nullptr) return;
    // The first entry is 0 for a win, the second is the arrow's slot, and the third equals
    // kGradeChanged when the result moved the grade.
    const int* info = m_solver->resultInfo();
    const bool win = info[0] == 0;
    const int pos = std::clamp(info[1], 0, 2);
    const int g = std::clamp(m_env.app->getMyData().level, 0, 17);
    e2d::Sprite* arrow = nullptr;
    // No arrow blinks at grade 17, nor for a loss at grade 0, since refreshGradeDisplay hides
    // those arrows and blinking would bring them back.
    if (win && g != 17) arrow = m_upArrows[pos];
    if (!win && g != 0 && g != 17) arrow = m_downArrows[pos];
    m_gradeAccum += dt;
    // Time is used up in whole ticks, so the pace does not depend on the frame rate: a frame of
    // 0.5 seconds gives two ticks and leaves 0.1 for the next call.
    while (m_gradeAccum >= kBlinkSeconds) {
        m_gradeAccum -= kBlinkSeconds;
        ++m_gradeTicks;
        // Ticks 1 and 3 hide the arrow, 2 and 4 show it, and from tick 5 on it stays visible.
        if (arrow != nullptr)
            arrow->setVisible(m_gradeTicks > kBlinkTicks || m_gradeTicks % 2 == 0);
        // The counter equals kBlinkTicks once per result, so the animation below starts one time
        // and not at each tick.
        if (m_gradeTicks != kBlinkTicks || info[2] != kGradeChanged) continue;
        if (win) {
            if (m_gradeAnim[0] != nullptr) {
                m_gradeAnim[0]->setAnimation(0, "upgrade", false);
                // Queued behind the upgrade animation with a delay of 1.5 seconds, it then loops
                // for as long as the panel stays.
                m_gradeAnim[0]->addAnimation(0, "up_idle", true, 1.5f);
            }
        } else if (g == 17) {
            // At grade 17 the lower panel is hidden together with its skeleton, so the top panel's
            // own one plays.
            if (m_gradeAnim[2] != nullptr) m_gradeAnim[2]->setAnimation(0, "down_idle", true);
            playSound("SND_LVDOWN");
        } else if (m_gradeAnim[1] != nullptr) {
            m_gradeAnim[1]->setAnimation(0, "down_idle", true);
        }
    }
}

void PlayScene::refreshBattleResultUiGiboSave() {
    // Sets the online save button by whether a record slot is free, which showResult leaves out
    // for this mode.
    if (m_mode != MODE_ONLINE || m_giboSaveButton == nullptr) return;
    m_giboSaveButton->setEnabled(m_env.app->getGiboInfoData().getFirstEmptyIndex() >= 0);
}

// [SECTION] Buttons

bool PlayScene::toFinalState() {
    if (!m_solver) return false;
    // A game already at its end is not sent there again, so a second button press does not repeat
    // the state change.
    if (m_solver->state() != GST_END) m_solver->changeGameState(GST_END);
    // The state is read again because the change may not have taken effect. Saving and the rematch
    // stop when this is false.
    return m_solver->state() == GST_END;
}

bool PlayScene::onClick_resultClose(TouchSprite*, e2d::Touch*, tagCLICK_EVENT_ID id, int,
                                    bool inside) {
    CLICK_GUARD("BTN_CLICK")
    if (m_mode == MODE_ONLINE) toFinalState();
    // Quitting goes ahead whatever toFinalState returned, so the player can leave the panel in any
    // case.
    OnClick_GameQuit_OK();
    return true;
}

bool PlayScene::onClick_resultSharae(TouchSprite*, e2d::Touch*, tagCLICK_EVENT_ID id, int,
                                     bool inside) {
    CLICK_GUARD("BTN_CLICK")
    janggi::host::Host::getInstance().goshare(4);
    return true;
}

bool PlayScene::onClick_resultMultiGiboSave(TouchSprite*, e2d::Touch*, tagCLICK_EVENT_ID id, int,
                                            bool inside) {
    // The outcome of the save is not used here; saveResultRecord itself turns the button off and
    // traces whether it worked.
    CLICK_GUARD("BTN_CLICK")
    saveResultRecord();
    return true;
}

bool PlayScene::onClick_resultMultiRetry(TouchSprite*, e2d::Touch*, tagCLICK_EVENT_ID id, int,
                                         bool inside) {
    // Outside online play there is no rematch to ask for, so the click passes through the guard
    // and nothing else happens.
    if (m_mode != MODE_ONLINE) {
        return guardClick(this, id, inside, nullptr) != ClickGuard::Refuse;
    }
    CLICK_GUARD("BTN_CLICK")
    if (!toFinalState()) return true;
    // Asked only once the finished game is in its end state; otherwise the handler has already
    // returned.
    m_solver->requestRematch();
    Json::Value ev(Json::objectValue);
    trace("rematch_asked", ev);
    return true;
}
