// The online mode's HUD of the play screen: a frame for each player (the
// opponent's at the top, mine at the bottom) with the country flag, "me" or
// "opponent", the grade and the score; the turn-skip and give-up buttons and
// the total-time panel with the move count (these three hidden until the
// match has started).
//
// It shows what it is given. Owned by the play screen of an online match,
// built once with it into the HUD's online layer. Main thread only.
#pragma once

#include <array>
#include <string>

#include "play/PlayWidgets.h"

namespace e2d {
class Label;
class Node;
class Sprite;
}  // namespace e2d
struct PlayerDataInfo;

namespace play {

class PlayOnlineHud {
  public:
    struct Buttons {
        ClickTarget turnSkip;
        ClickTarget giveUp;
    };

    void build(e2d::Node* layer, const PlayerDataInfo& opponent, const PlayerDataInfo& me,
               const Buttons& buttons);

    void setGrades(int opponent, int me);
    void setScores(float opponent, float me);
    void setMoveCount(int turns);
    void setTotalTime(const std::string& text);
    void setButtonsVisible(bool visible);

    // The total-time text for `gameSeconds` of the hour used: "%02d : %02d"
    // of what is left, minutes within the hour (so a full hour left reads
    // "00 : 00", one second later "59 : 59", and a used-up hour "00 : 00").
    static std::string totalTimeText(double gameSeconds);

    // Tests: the nodes.
    e2d::Label* scoreLabel(int who) const { return m_scoreLabel[who == 0 ? 0 : 1]; }
    e2d::Label* moveCountLabel() const { return m_moveCountLabel; }
    e2d::Node* totalTimePanel() const { return m_totalTimePanel; }

  private:
    std::array<e2d::Sprite*, 2> m_gradeImage{};  // opponent, me
    std::array<e2d::Label*, 2> m_scoreLabel{};
    TouchSprite* m_turnSkipButton = nullptr;
    TouchSprite* m_giveUpButton = nullptr;
    e2d::Node* m_totalTimePanel = nullptr;
    e2d::Label* m_moveCountLabel = nullptr;
    e2d::Label* m_totalTimeLabel = nullptr;
};

}  // namespace play
