/*
 * Builds the online HUD's sprites and labels once, then updates them through setters. Index 0 is
 * the opponent and 1 is the local player in every pair. The setters skip a node that is null, so a
 * missing label or a call before `build` changes nothing. The clock text is computed separately by
 * `totalTimeText`, which touches no node.
 */
#include "play/PlayOnlineHud.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>

#include "engine2d/label/Label.h"
#include "engine2d/scene/Sprite.h"
#include "engine2d/scene/SpriteFrameCache.h"
#include "match/PlayerDataInfo.h"
#include "ui/FrameSprite.h"

namespace play {

namespace {

using Point = e2d::Vec2;
constexpr Point kFrame[2] = {{598, 1220}, {598, 190}};  // opponent, me
constexpr Point kFlag{65, 65};
constexpr float kFlagScale = 0.95f;
constexpr Point kWhoText{65, 22};
constexpr Point kGrade{168, 50};
constexpr float kGradeScale = 0.6f;
constexpr Point kScoreLabel{-426, 27};
constexpr float kScoreScale = 0.4878049f;  // 20/41
constexpr Point kTurnSkip{110, 70};
constexpr Point kGiveUp{610, 70};
constexpr Point kTotalTimePanel{360, 70};
constexpr Point kMoveCount{55, 48};
constexpr Point kTimePanel{197, 48};
constexpr Point kTimeLabel{89, 27};
constexpr float kNumScale = 0.6097561f;  // 25/41

// "KR" becomes "country/kr.webp". An empty code, or one whose frame is not in the sprite cache,
// falls back to the "none" flag. The lambda takes an unsigned char because `tolower` is undefined
// for negative values.
std::string flagFrame(std::string country) {
    std::transform(country.begin(), country.end(), country.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    std::string flag = "country/" + country + ".webp";
    if (country.empty() || !e2d::SpriteFrameCache::getInstance().getSpriteFrameByName(flag)) {
        flag = "country/none.webp";
    }
    return flag;
}

}  // namespace

void PlayOnlineHud::build(e2d::Node* layer, const PlayerDataInfo& opponent,
                          const PlayerDataInfo& me, const Buttons& buttons) {
    for (std::size_t who = 0; who < 2; ++who) {
        const PlayerDataInfo& data = who == 0 ? opponent : me;
        e2d::Sprite* frame =
            ui::addFrameSprite(layer, "gameui/ingame_panel_frame_player.webp", kFrame[who]);
        ui::addFrameSprite(frame, flagFrame(data.country), kFlag)->setScale(kFlagScale);
        ui::addFrameSprite(
            frame, who == 0 ? "common/ingame_txt_opponent.webp" : "common/ingame_txt_me.webp",
            kWhoText);
        m_gradeImage[who] = ui::addFrameSprite(frame, gradeFrame(data.level), kGrade);
        m_gradeImage[who]->setScale(kGradeScale);
        // "72.0" is only the starting text; it stays until the first `setScores`.
        m_scoreLabel[who] = addNumberLabel(frame, "72.0", kScoreLabel, kScoreScale, 3);
    }
    m_turnSkipButton = addButton(layer, "gameui/ingame_btn_turn.webp", kTurnSkip, buttons.turnSkip);
    m_giveUpButton = addButton(layer, "gameui/ingame_btn_withdraw.webp", kGiveUp, buttons.giveUp);
    m_totalTimePanel =
        ui::addFrameSprite(layer, "gameui/ingame_img_withdrawpanel.webp", kTotalTimePanel);
    m_moveCountLabel = addNumberLabel(m_totalTimePanel, "0S", kMoveCount, kNumScale, 3);
    e2d::Sprite* timePanel =
        ui::addFrameSprite(m_totalTimePanel, "gameui/ingame_img_timepanel.webp", kTimePanel);
    m_totalTimeLabel = addNumberLabel(timePanel, "00 : 00", kTimeLabel, kNumScale, 3);
    // Comes last, since it can hide only what has already been created. The move count and clock
    // sit inside the panel, so they disappear with it.
    setButtonsVisible(false);
}

void PlayOnlineHud::setGrades(int opponent, int me) {
    const int grades[2] = {opponent, me};
    for (std::size_t i = 0; i < 2; ++i) {
        if (m_gradeImage[i] != nullptr) m_gradeImage[i]->setSpriteFrame(gradeFrame(grades[i]));
    }
}

// One decimal is always printed, so 72 reads "72.0" and 73.5 reads "73.5".
void PlayOnlineHud::setScores(float opponent, float me) {
    const float scores[2] = {opponent, me};
    char text[32];
    for (std::size_t i = 0; i < 2; ++i) {
        std::snprintf(text, sizeof text, "%.1f", static_cast<double>(scores[i]));
        if (m_scoreLabel[i] != nullptr) m_scoreLabel[i]->setString(text);
    }
}

void PlayOnlineHud::setMoveCount(int turns) {
    char text[32];
    std::snprintf(text, sizeof text, "%dS", turns);
    if (m_moveCountLabel != nullptr) m_moveCountLabel->setString(text);
}

void PlayOnlineHud::setTotalTime(const std::string& text) {
    if (m_totalTimeLabel != nullptr) m_totalTimeLabel->setString(text);
}

void PlayOnlineHud::setButtonsVisible(bool visible) {
    if (m_turnSkipButton != nullptr) m_turnSkipButton->setVisible(visible);
    if (m_giveUpButton != nullptr) m_giveUpButton->setVisible(visible);
    if (m_totalTimePanel != nullptr) m_totalTimePanel->setVisible(visible);
}

std::string PlayOnlineHud::totalTimeText(double gameSeconds) {
    const double left = (3600.0 - gameSeconds) * 1000.0;
    const std::int64_t ms = std::max<std::int64_t>(0, static_cast<std::int64_t>(std::trunc(left)));
    // The remainder by 3600000 drops a full hour, which is why the untouched hour shows 0 minutes.
    // It also keeps minutes at two digits, so the text fits its buffer.
    const int minutes = static_cast<int>((ms % 3600000) / 60000);
    const int seconds = static_cast<int>((ms % 60000) / 1000);
    char text[16];
    std::snprintf(text, sizeof text, "%02d : %02d", minutes, seconds);
    return text;
}

}  // namespace play
