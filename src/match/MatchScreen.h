// The play-screen operations the match controller calls: board drawing, the
// move animation, effects and sounds, and the panels of set-up, start, HUD and
// result. The play screen implements it; tests use a recording fake. The
// controller never owns the screen; the screen outlives the controller. All
// calls are made on the main thread.
#pragma once

#include <string>

class MatchScreen {
  public:
    virtual ~MatchScreen() = default;

    // [Board] Resets selection and animation, lets the controller set up its
    // game and initialises the engine (StageSolver::initBoard does both).
    virtual void janggi_init() = 0;
    virtual void clear_gimul() = 0;
    virtual void draw_gimul() = 0;
    virtual void draw_ready_gimul() = 0;
    // Clears the piece selection (at every turn change).
    virtual void clearSelection() = 0;
    // Lights the capture icon of `team` for `code`, the capturer's `count`-th.
    virtual void setKilledObj(int team, int code, int count) = 0;

    // [Move animation] Starts animating a move; its end applies the move
    // (StageSolver::completeMove). `computer`: the engine's stored best move.
    virtual void move_kimul(int fromRow, int fromCol, int toRow, int toCol, bool computer) = 0;
    virtual bool isMoving() const = 0;
    virtual void updateMoving(float dt) = 0;

    // [Effects and sound] Effect numbers: 2 turn, 3 check, 4 check answered,
    // 5 pass, 6 time-out, 7 one hour, 8 last chance, 12 resume, 13 opponent paused.
    virtual void showEffect(int effect) = 0;
    // hideEffect also cancels a hide scheduled with hideEffectAfter; showEffect
    // starts with hideEffect, so a new notice cancels it too.
    virtual void hideEffect() = 0;
    // Schedules hideEffect once, `seconds` from now.
    virtual void hideEffectAfter(float seconds) = 0;
    virtual bool isEffectVisible() const = 0;
    virtual void playSound(const std::string& name) = 0;

    // [Set-up panels] Arrangement screen, its countdown and its buttons.
    virtual void showMaSang() = 0;
    virtual void hideMaSang() = 0;
    virtual void drawReadyUI() = 0;
    // Hides the ready button, both arrangement button layers and the button panel.
    virtual void hideMaSangButtons() = 0;
    // Hides the opponent-waiting indicator of the arrangement screen.
    virtual void hideOppWait() = 0;
    virtual void showJubLayer() = 0;
    virtual void hideJubLayer() = 0;
    virtual void showStartWait() = 0;
    virtual void hideStartWait() = 0;
    virtual void drawStartWaitUI() = 0;
    virtual void hidePause() = 0;
    virtual void hideMultiDrawInfo() = 0;
    // The online turn-skip button, give-up button and total-time panel.
    virtual void setOnlineButtonsVisible(bool visible) = 0;

    // [HUD]
    virtual void updateTime() = 0;
    virtual void refreshUiBattleScore() = 0;

    // [Result panel] `kind`: 0 win, 1 loss.
    virtual void showResult(int kind) = 0;
    virtual void hideResult() = 0;
    virtual void refreshBattleResultUi() = 0;
    virtual void refreshBattleResultUiGiboSave() = 0;
    virtual void updateBattleResultUi(float dt) = 0;
    // The grade display after a grade change (grade, panels and the arrows of
    // the results now on record; its animations run on), and the result buttons.
    virtual void refreshGradeDisplay() = 0;
    virtual void showResultButtons() = 0;
    // An image shown as the result message ("common/result_txt_rematch.webp").
    virtual void showResultMessage(const std::string& image) = 0;
};
