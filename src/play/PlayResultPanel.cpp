// [SECTION] Layout
// [SECTION] Building
// [SECTION] Showing a result
// [SECTION] Buttons and messages
// [SECTION] Online grade display
#include "play/PlayResultPanel.h"

#include <algorithm>
#include <cstdio>

#include "engine2d/label/Label.h"
#include "engine2d/scene/Scene.h"
#include "engine2d/scene/Sprite.h"
#include "engine2d/spine/SkeletonAnimation.h"
#include "match/GameState.h"
#include "play/PreparedAnimation.h"
#include "ui/FrameSprite.h"
#include "ui/UiServices.h"

namespace play {

namespace {

// [SECTION] Layout
using Point = e2d::Vec2;
// Each point is in the coordinates of the parent its sprite is added to. This one lies in the
// result layer, the button and text points lie in the panel (the outcome sub-nodes are added
// without an offset), and the two score points lie in the score panel.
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
constexpr Point kMessageBox{360, 310};
constexpr Point kMessageInBox{360, 68};

constexpr Point kLowerPanel{120, 325};
// Index 0 is the slot nearest the current grade's panel at x = 356 and each further slot is 28
// units away from it: 256, 228, 200 here, and 456, 484, 512 for the wins. showGrades() fills from
// index 0, so arrows grow outwards on both sides.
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
// The tick that ends the blinking and starts a grade change's animation: 4 ticks of 0.2 s, about
// 0.8 s after the count starts.
constexpr int kBlinkTicks = 4;
constexpr int kGradeChanged = 3;
constexpr int kTopGrade = 17;

// Returns null when no prepared animation is to be had. The panel then works without it, so
// whoever uses a stored animation pointer has to test it first.
e2d::SkeletonAnimation* addAnimation(e2d::Node* parent, const char* json, const char* atlas,
                                     Point at) {
    e2d::SkeletonAnimation* anim = preparedAnimation(json, atlas);
    if (anim == nullptr) return nullptr;
    anim->setPosition(at);
    parent->addChild(anim, 4);
    return anim;
}

// The set-up pose comes first so that nothing of an earlier run shows through when the same
// skeleton plays again. The animation runs once on track 0, without looping.
void replay(e2d::SkeletonAnimation* anim, const char* name) {
    if (anim == nullptr) return;
    anim->setToSetupPose();
    anim->setAnimation(0, name, false);
}

}  // namespace

// [SECTION] Building

void PlayResultPanel::build(e2d::Node* layer, int mode, const Buttons& buttons, PlayTrace trace) {
    // Builds only the panel of `mode`; the members of the other modes stay null, which is why
    // hide() and several setters test them. The panels come out visible, so hide() has to follow
    // before the first result. show() later picks its branch by m_mode and uses that mode's nodes
    // without null tests, so it must not run before build().
    m_layer = layer;
    m_mode = mode;
    m_trace = std::move(trace);
    addBackdrop(layer, kDimmed, buttons.backdrop);
    if (mode == MODE_COMPUTER) {
        buildComputer(layer, buttons);
    } else if (mode == MODE_TWO_PLAYERS) {
        buildTwoPlayers(layer, buttons);
    } else {
        buildOnline(layer, buttons);
    }
    // Outside the panels: the opponent-left notice (and other result messages).
    e2d::Sprite* box = ui::addFrameSprite(layer, "gameui/ingame_textbox.webp", kMessageBox, 5);
    // The picture is only a first choice: showMessage() puts another frame into this same sprite.
    m_message = ui::addFrameSprite(box, "common/result_txt_opponentexit.webp", kMessageInBox);
    m_messageBox = box;
    // Hidden here by itself, because hide() switches off the layer and the panels but leaves the
    // box's own flag alone.
    box->setVisible(false);
}

// The share and record-save buttons sit on the panel and serve all three outcomes, while each
// outcome's sub-node has its own close button. show() reveals one sub-node, so just one close
// button is on screen at a time.
void PlayResultPanel::buildComputer(e2d::Node* layer, const Buttons& buttons) {
    m_computerPanel = ui::addFrameSprite(layer, "gameui/result_img_panel1.webp", kResultPanel);
    addButton(m_computerPanel, "gameui/result_btn_share.webp", kShareButton, buttons.share);
    for (std::size_t i = 0; i < 3; ++i) {
        m_computerSub[i] = e2d::Node::create();
        m_computerPanel->addChild(m_computerSub[i]);
        addButton(m_computerSub[i], "common/btn_close.webp", kCloseButton, buttons.close);
    }
    // A win and a loss each get a skeleton of their own under their sub-node. The draw has a plain
    // picture instead, so show() replays an animation only for kinds 0 and 1.
    m_resultAnim[0] =
        addAnimation(m_computerSub[0], "spine/result.json", "spine/result.atlas", kResultAnim);
    m_resultAnim[1] =
        addAnimation(m_computerSub[1], "spine/result.json", "spine/result.atlas", kResultAnim);
    ui::addFrameSprite(m_computerSub[2], "gameui/result_txt_draw.webp", kDrawText);
    m_recordSave = addButton(m_computerPanel, "gameui/result_btn_gibo.webp", kLocalGiboButton,
                             buttons.recordSave, -1, true);
}

void PlayResultPanel::buildTwoPlayers(e2d::Node* layer, const Buttons& buttons) {
    m_twoPanel = ui::addFrameSprite(layer, "gameui/result_img_panel1.webp", kResultPanel);
    // One skeleton serves both winners: show() picks the cho or han animation by name. For a draw
    // it is hidden and the draw picture takes its place.
    m_resultAnim[2] =
        addAnimation(m_twoPanel, "spine/result.json", "spine/result.atlas", kResultAnim);
    m_twoDraw = ui::addFrameSprite(m_twoPanel, "gameui/draw_txt_draw.webp", kDrawText);
    addButton(m_twoPanel, "common/btn_close.webp", kCloseButton, buttons.close);
    addButton(m_twoPanel, "gameui/result_btn_share.webp", kShareButton, buttons.share);
    m_recordSave = addButton(m_twoPanel, "gameui/result_btn_gibo.webp", kLocalGiboButton,
                             buttons.recordSave, -1, true);
}

// Also the branch for a mode that is neither of the local ones, but showGrades() and
// animateGrade() work for MODE_ONLINE alone. The share target is not used here.
void PlayResultPanel::buildOnline(e2d::Node* layer, const Buttons& buttons) {
    e2d::Sprite* panel =
        ui::addFrameSprite(layer, "gameui/result_img_onlinebattle_panel.webp", kResultPanel);
    m_onlinePanel = panel;
    m_recordSave =
        addButton(panel, "gameui/result_btn_gibo.webp", kGiboButton, buttons.recordSave, -1, true);
    m_retry =
        addButton(panel, "gameui/result_btn_retry.webp", kRetryButton, buttons.retry, -1, true);
    const char* texts[3] = {"gameui/result_txt_win.webp", "gameui/result_txt_lose.webp",
                            "gameui/result_txt_draw.webp"};
    // The index is the result kind (0 win, 1 loss, 2 draw), so show() can use it directly. Keep
    // the order of `texts` in step with it.
    for (std::size_t i = 0; i < 3; ++i) {
        m_onlineSub[i] = e2d::Node::create();
        panel->addChild(m_onlineSub[i]);
        ui::addFrameSprite(m_onlineSub[i], texts[i], kOnlineText);
        addButton(m_onlineSub[i], "common/btn_close.webp", kOnlineClose, buttons.close);
    }
    // A child of the draw's sub-node, so it can appear only with a draw. hideDrawInfo() takes it
    // away, and show() does not bring it back.
    m_drawInfo = ui::addFrameSprite(m_onlineSub[2], "gameui/result_txt_drawinfo.webp", kDrawInfo);
    e2d::Sprite* scores = ui::frameSprite("gameui/result_img_scorepanel.webp");
    // Anchored at its bottom edge and placed at the panel's full height, so the score panel stands
    // on top of the result panel whatever the height of that picture.
    scores->setAnchorPoint({0.5f, 0.0f});
    scores->setPosition(360.0f, panel->getContentSize().height);
    scores->setScale(kScorePanelScale);
    panel->addChild(scores, 2);
    m_scorePanel = scores;
    for (std::size_t i = 0; i < 2; ++i) {
        m_scores[i] =
            addNumberLabel(scores, "72.0", i == 0 ? kHanScore : kChoScore, kResultScoreScale, 0);
    }

    m_gradeLower = ui::addFrameSprite(panel, "menuui/main_img_gradepanel_down.webp", kLowerPanel);
    m_gradeCurrent =
        ui::addFrameSprite(panel, "menuui/main_img_gradepanel_normal.webp", kCurrentPanel);
    m_gradeHigher = ui::addFrameSprite(panel, "menuui/main_img_gradepanel_up.webp", kHigherPanel);
    m_gradeTop = ui::addFrameSprite(panel, "common/main_img_gradepanel_max.webp", kTopPanel);
    ui::addFrameSprite(m_gradeTop, "common/grade_img_17.webp", kBigGrade);
    m_gradeGauge = ui::addFrameSprite(panel, "common/main_img_gradegauge_panel.webp", kTopGauge);
    m_gradeGaugeFill =
        ui::addFrameSprite(m_gradeGauge, "nopolygon/main_img_gradegauge.webp", kTopGaugeFill);
    // Slots and arrows are siblings under the panel, with the arrows one level above at the same
    // points. Hiding a slot therefore does not hide its arrow; showGrades() has to switch both.
    for (std::size_t i = 0; i < 3; ++i) {
        m_lossSlots[i] = ui::addFrameSprite(panel, "menuui/main_img_empty.webp", kLossSlots[i]);
        m_downArrows[i] =
            ui::addFrameSprite(panel, "menuui/main_img_downarrow.webp", kLossSlots[i], 1);
        e2d::Sprite* win = ui::addFrameSprite(panel, "menuui/main_img_empty.webp", kWinSlots[i]);
        // The win side uses the same empty-slot picture as the loss side, turned half round.
        win->setRotation(180.0f);
        m_winSlots[i] = win;
        m_upArrows[i] = ui::addFrameSprite(panel, "menuui/main_img_uparrow.webp", kWinSlots[i], 1);
    }
    // The grade frames given here are placeholders that keep the sprites valid; showGrades() sets
    // the real ones. The order is lower, current, higher.
    m_gradeImages[0] = ui::addFrameSprite(m_gradeLower, gradeFrame(0), kSmallGrade);
    m_gradeImages[0]->setScale(kSmallGradeScale);
    m_gradeImages[1] = ui::addFrameSprite(m_gradeCurrent, gradeFrame(0), kBigGrade);
    m_gradeImages[2] = ui::addFrameSprite(m_gradeHigher, gradeFrame(1), kSmallGrade);
    m_gradeImages[2]->setScale(kSmallGradeScale);
    // The order here differs from m_gradeImages: 0 is on the higher panel, 1 on the lower, 2 on
    // the top one. Each is a child of its panel and disappears with it.
    m_gradeAnim[0] =
        addAnimation(m_gradeHigher, "spine/grade.json", "spine/grade.atlas", kSmallGrade);
    m_gradeAnim[1] =
        addAnimation(m_gradeLower, "spine/grade.json", "spine/grade.atlas", kSmallGrade);
    m_gradeAnim[2] = addAnimation(m_gradeTop, "spine/grade.json", "spine/grade.atlas", kBigGrade);
    if (m_gradeAnim[2] != nullptr) m_gradeAnim[2]->setScale(kTopAnimScale);
}

// [SECTION] Showing a result

bool PlayResultPanel::isVisible() const { return m_layer->isVisible(); }

// Covers the panels of all modes, skipping the null ones, so that show() can start from a blank
// state and turn on just what its result needs. The message box and the grade display keep their
// own flags.
void PlayResultPanel::hide() {
    m_layer->setVisible(false);
    for (e2d::Node* n : {m_computerPanel, m_twoPanel, m_onlinePanel}) {
        if (n != nullptr) n->setVisible(false);
    }
    for (std::size_t i = 0; i < 3; ++i) {
        for (e2d::Node* n : {m_computerSub[i], m_onlineSub[i]}) {
            if (n != nullptr) n->setVisible(false);
        }
    }
    if (m_scorePanel != nullptr) m_scorePanel->setVisible(false);
}

void PlayResultPanel::show(int kind, const Outcome& outcome) {
    hide();
    m_layer->setVisible(true);
    // Kinds outside 0 to 2 become a draw, for example 7 gives 2. This also keeps `at` within the
    // three-element arrays below.
    const int k = kind >= 0 && kind <= 2 ? kind : 2;
    const auto at = static_cast<std::size_t>(k);
    m_kind = k;
    Json::Value ev(Json::objectValue);
    ev["mode"] = m_mode;
    ev["outcome"] = k == 0 ? "win" : (k == 1 ? "loss" : "draw");
    // Here the picture and the traced winner come from `outcome` alone; `kind` only sets m_kind
    // and the "outcome" field. `decided` is looked at before `choWon`, which has no meaning in a
    // draw.
    if (m_mode == MODE_TWO_PLAYERS) {
        m_twoPanel->setVisible(true);
        ui::playSound("SND_WIN");
        if (!outcome.decided) {
            if (m_resultAnim[2] != nullptr) m_resultAnim[2]->setVisible(false);
            m_twoDraw->setVisible(true);
            ev["winner"] = "none";
        } else {
            m_twoDraw->setVisible(false);
            if (m_resultAnim[2] != nullptr) m_resultAnim[2]->setVisible(true);
            replay(m_resultAnim[2], outcome.choWon ? "two_win_cho" : "two_win_han");
            ev["winner"] = outcome.choWon ? "cho" : "han";
        }
    } else if (m_mode == MODE_COMPUTER) {
        m_computerPanel->setVisible(true);
        m_computerSub[at]->setVisible(true);
        ui::playSound(k == 0 ? "SND_WIN" : "SND_LOSE_DRAW");
        if (k < 2) replay(m_resultAnim[at], k == 0 ? "win" : "lose");
    } else {
        m_onlinePanel->setVisible(true);
        // The opponent-left message, given just before this result, stays.
        m_messageBox->setVisible(!outcome.opponentPresent);
        m_onlineSub[at]->setVisible(true);
        ui::playSound(k == 0 ? "SND_WIN" : "SND_LOSE_DRAW");
        // hide() has just switched the score panel off, so it shows only for a game decided by the
        // hour and never lingers from an earlier result.
        if (outcome.hourReached) m_scorePanel->setVisible(true);
        // Both buttons wait for showButtons(), which the owner calls when they may appear.
        m_recordSave->setVisible(false);
        m_retry->setVisible(false);
        // animateGrade() counts its blinks from here. Without the reset a second result would
        // start past the blinking ticks, and its grade change would never play.
        m_gradeAccum = 0.0f;
        m_gradeTicks = 0;
    }
    // Without scores the three fields are left out of the trace rather than written as zero, so a
    // reader can tell "no scores" from 0 to 0.
    if (outcome.scores) {
        ev["score_me"] = outcome.scores->me;
        ev["score_opp"] = outcome.scores->opponent;
        ev["plies"] = outcome.scores->plies;
    }
    if (m_trace) m_trace("result", ev);
}

// [SECTION] Buttons and messages

void PlayResultPanel::setRecordSaveEnabled(bool enabled) {
    if (m_recordSave != nullptr) m_recordSave->setEnabled(enabled);
}

// The retry button is built for the online panel only; in the local modes this does nothing.
void PlayResultPanel::setRetryEnabled(bool enabled) {
    if (m_retry != nullptr) m_retry->setEnabled(enabled);
}

void PlayResultPanel::showButtons() {
    if (m_recordSave != nullptr) m_recordSave->setVisible(true);
    if (m_retry != nullptr) m_retry->setVisible(true);
}

void PlayResultPanel::hideDrawInfo() {
    if (m_drawInfo != nullptr) m_drawInfo->setVisible(false);
}

// Shows the box within the result layer, so it can be seen only while that layer is visible. A
// later online show() sets the box's visibility again from `opponentPresent`.
void PlayResultPanel::showMessage(const std::string& image) {
    m_message->setSpriteFrame(image);
    m_messageBox->setVisible(true);
    Json::Value ev(Json::objectValue);
    ev["image"] = image;
    if (m_trace) m_trace("result_message", ev);
}

void PlayResultPanel::setScores(float han, float cho) {
    const float values[2] = {han, cho};
    char text[32];
    for (std::size_t i = 0; i < 2; ++i) {
        // One decimal place, so 72 reads "72.0" and 73.5 reads "73.5". snprintf cuts off whatever
        // would not fit in the buffer.
        std::snprintf(text, sizeof text, "%.1f", static_cast<double>(values[i]));
        if (m_scores[i] != nullptr) m_scores[i]->setString(text);
    }
}

// [SECTION] Online grade display

// The grade, its panels and the arrows of the results on record, as the ladder
// holds them now: after a grade change its cleared results show no arrows.
void PlayResultPanel::showGrades(const std::array<int, 5>& recent, int grade, int topBattles,
                                 bool resetAnimations) {
    if (m_mode != MODE_ONLINE || m_gradeCurrent == nullptr) return;
    // Clears what animateGrade() left on the skeletons, such as a grade-change pose from the
    // result before.
    if (resetAnimations) {
        for (e2d::SkeletonAnimation* anim : m_gradeAnim) {
            if (anim != nullptr) anim->setToSetupPose();
        }
    }
    for (std::size_t i = 0; i < 3; ++i) {
        m_downArrows[i]->setVisible(false);
        m_upArrows[i]->setVisible(false);
    }
    // Wins and losses fill their own sides in the order of the record, up to three each: {1, 1, 2,
    // 0, 0} lights two up arrows and one down arrow. Values other than 1 and 2 light none.
    std::size_t downs = 0, ups = 0;
    for (const int r : recent) {
        if (r == 2 && downs < 3) m_downArrows[downs++]->setVisible(true);
        if (r == 1 && ups < 3) m_upArrows[ups++]->setVisible(true);
    }
    const int g = std::clamp(grade, 0, kTopGrade);
    // The neighbours' frames change only when such a grade exists. At grade 0 the lower picture,
    // and at 17 the higher one, keeps its old frame, but its panel is hidden below.
    if (g > 0) m_gradeImages[0]->setSpriteFrame(gradeFrame(g - 1));
    m_gradeImages[1]->setSpriteFrame(gradeFrame(g));
    if (g < kTopGrade) m_gradeImages[2]->setSpriteFrame(gradeFrame(g + 1));
    const bool top = g == kTopGrade;
    const bool bottom = g == 0;
    m_gradeTop->setVisible(top);
    m_gradeGauge->setVisible(top);
    m_gradeCurrent->setVisible(!top);
    m_gradeHigher->setVisible(!top);
    m_gradeLower->setVisible(!top && !bottom);
    // The arrows lit above are taken back where their side is not shown: both sides at the top
    // grade, the loss side at grade 0. This must come after the loop over `recent`.
    for (std::size_t i = 0; i < 3; ++i) {
        m_winSlots[i]->setVisible(!top);
        m_lossSlots[i]->setVisible(!top && !bottom);
        if (top) {
            m_upArrows[i]->setVisible(false);
            m_downArrows[i]->setVisible(false);
        }
        if (bottom) m_downArrows[i]->setVisible(false);
    }
    if (top && m_gradeGaugeFill != nullptr) {
        // The fill is 57 wide at an even balance and changes by 19 for each point of battles minus
        // recorded losses. With 2 battles and 1 loss it is 1 * 19 + 57 = 76; at -3 or less it is
        // 0, since a width must not go negative.
        const auto losses = static_cast<int>(std::count(recent.begin(), recent.end(), 2));
        const float width = static_cast<float>(std::max(0, (topBattles - losses) * 19 + 57));
        const e2d::Rect r = m_gradeGaugeFill->getTextureRect();
        m_gradeGaugeFill->setTextureRect(e2d::Rect(r.origin.x, r.origin.y, width, r.size.height));
    }
    Json::Value ev(Json::objectValue);
    ev["grade"] = g;
    int upShown = 0, downShown = 0;
    // Counted from the sprites after the top and bottom rules, so the trace tells what is
    // displayed and not what the record holds.
    for (std::size_t i = 0; i < 3; ++i) {
        upShown += m_upArrows[i]->isVisible() ? 1 : 0;
        downShown += m_downArrows[i]->isVisible() ? 1 : 0;
    }
    ev["up_arrows"] = upShown;
    ev["down_arrows"] = downShown;
    if (m_trace) m_trace("grade_display", ev);
}

// Needs three readable values in `info`. The time left over is kept between calls, so the blink
// rate does not depend on the frame rate.
void PlayResultPanel::animateGrade(float dt, const int* info, int grade) {
    if (m_mode != MODE_ONLINE || m_gradeCurrent == nullptr) return;
    const bool win = info[0] == 0;
    const auto pos = static_cast<std::size_t>(std::clamp(info[1], 0, 2));
    const int g = std::clamp(grade, 0, kTopGrade);
    // Stays null where showGrades() displays no arrow for this result: a win at the top grade, a
    // loss at the top or at grade 0. The ticks still run then, because the grade change below
    // depends on them.
    e2d::Sprite* arrow = nullptr;
    if (win && g != kTopGrade) arrow = m_upArrows[pos];
    if (!win && g != 0 && g != kTopGrade) arrow = m_downArrows[pos];
    m_gradeAccum += dt;
    // A long frame may hold several ticks: a `dt` of 0.5 s gives two and carries about 0.1 s over.
    // The arrow is hidden at ticks 1 and 3, shown at 2 and 4, and stays on from 5.
    while (m_gradeAccum >= kBlinkSeconds) {
        m_gradeAccum -= kBlinkSeconds;
        ++m_gradeTicks;
        if (arrow != nullptr)
            arrow->setVisible(m_gradeTicks > kBlinkTicks || m_gradeTicks % 2 == 0);
        // Equality, not "at least": the ticks go on counting, so the grade-change animation starts
        // once per result.
        if (m_gradeTicks != kBlinkTicks || info[2] != kGradeChanged) continue;
        if (win) {
            if (m_gradeAnim[0] != nullptr) {
                m_gradeAnim[0]->setAnimation(0, "upgrade", false);
                // Queued behind "upgrade" on the same track with a delay of 1.5 s, then looped
                // until a reset or another animation replaces it.
                m_gradeAnim[0]->addAnimation(0, "up_idle", true, 1.5f);
            }
        } else if (g == kTopGrade) {
            if (m_gradeAnim[2] != nullptr) m_gradeAnim[2]->setAnimation(0, "down_idle", true);
            ui::playSound("SND_LVDOWN");
        } else if (m_gradeAnim[1] != nullptr) {
            m_gradeAnim[1]->setAnimation(0, "down_idle", true);
        }
    }
}

}  // namespace play
