// Test fixtures for whole matches without a screen: a play screen fake that
// records every call and plays move animations in fixed time, a save-data
// fake for the ladder, a recorder of achievements, frame stepping with fixed
// time steps, and a small greedy opponent search. Tests only.
#pragma once

#include <map>
#include <string>
#include <utility>
#include <vector>

#include "engine/Engine.h"
#include "match/LadderStore.h"
#include "match/MatchScreen.h"
#include "match/StageSolver.h"

namespace matchtest {

inline constexpr float kFrame = 1.0f / 60.0f;

// Records each call as a short text ("effect 3", "sound SND_JANG", "showResult 0").
// Its effect notices behave as the play screen's: a scheduled hide runs in
// advance() and any later show or hide cancels it.
class FakeScreen : public MatchScreen {
  public:
    StageSolver* solver = nullptr;
    std::vector<std::string> calls;
    bool effectVisible = false;
    int lastEffect = -1;
    float moveDuration = 1.5f;

    struct PendingMove {
        int fromRow, fromCol, toRow, toCol;
        bool computer;
    };
    std::vector<PendingMove> moves;  // every move_kimul, in order
    std::vector<std::string> sounds;
    std::vector<std::pair<int, int>> killed;  // (team, code)

    // The text a showEffect call records.
    static std::string effect(MatchEffect code) { return "effect " + std::to_string(code); }

    bool called(const std::string& text) const {
        for (const auto& c : calls) {
            if (c == text) return true;
        }
        return false;
    }
    int count(const std::string& text) const {
        int n = 0;
        for (const auto& c : calls) n += c == text ? 1 : 0;
        return n;
    }

    void janggi_init() override {
        calls.push_back("janggi_init");
        m_moving = false;
        if (solver != nullptr) solver->initBoard();
    }
    void clear_gimul() override { calls.push_back("clear_gimul"); }
    void draw_gimul() override { calls.push_back("draw_gimul"); }
    void draw_ready_gimul() override { calls.push_back("draw_ready_gimul"); }
    void clearSelection() override {}
    void setKilledObj(int team, int code, int /*count*/) override {
        killed.emplace_back(team, code);
    }
    void move_kimul(int fromRow, int fromCol, int toRow, int toCol, bool computer) override {
        calls.push_back("move_kimul");
        moves.push_back({fromRow, fromCol, toRow, toCol, computer});
        m_moving = true;
        m_elapsed = 0.0f;
    }
    bool isMoving() const override { return m_moving; }
    void updateMoving(float dt) override {
        if (!m_moving) return;
        m_elapsed += dt;
        if (m_elapsed + 1e-6f < moveDuration) return;
        m_moving = false;
        const auto& mv = moves.back();
        solver->completeMove(mv.fromRow, mv.fromCol, mv.toRow, mv.toCol, mv.computer);
    }
    void showEffect(int effect) override {
        hideEffect();
        calls.push_back("effect " + std::to_string(effect));
        effectVisible = true;
        lastEffect = effect;
    }
    void hideEffect() override {
        effectVisible = false;
        m_hideIn = -1.0f;
    }
    void hideEffectAfter(float seconds) override { m_hideIn = seconds; }
    // Runs the screen's scheduled hide; the harness calls it once per frame.
    void advance(float dt) {
        if (m_hideIn < 0.0f) return;
        m_hideIn -= dt;
        if (m_hideIn <= 0.0f) hideEffect();
    }
    bool isEffectVisible() const override { return effectVisible; }
    void playSound(const std::string& name) override {
        calls.push_back("sound " + name);
        sounds.push_back(name);
    }
    void showMaSang() override { calls.push_back("showMaSang"); }
    void hideMaSang() override {}
    void drawReadyUI() override {}
    void hideMaSangButtons() override { calls.push_back("hideMaSangButtons"); }
    void hideOppWait() override { calls.push_back("hideOppWait"); }
    void showJubLayer() override { calls.push_back("showJubLayer"); }
    void hideJubLayer() override {}
    void showStartWait() override { calls.push_back("showStartWait"); }
    void hideStartWait() override {}
    void drawStartWaitUI() override {}
    void hidePause() override {}
    void hideMultiDrawInfo() override {}
    void setOnlineButtonsVisible(bool visible) override {
        calls.push_back(visible ? "onlineButtons on" : "onlineButtons off");
    }
    void updateTime() override {}
    void refreshUiBattleScore() override {}
    void showResult(int kind) override { calls.push_back("showResult " + std::to_string(kind)); }
    void hideResult() override { calls.push_back("hideResult"); }
    void refreshBattleResultUi() override {}
    void refreshBattleResultUiGiboSave() override {}
    void updateBattleResultUi(float) override {}
    void refreshGradeDisplay() override { calls.push_back("refreshGradeDisplay"); }
    void showResultButtons() override { calls.push_back("showResultButtons"); }
    void showResultMessage(const std::string& image) override {
        calls.push_back("message " + image);
    }

  private:
    bool m_moving = false;
    float m_elapsed = 0.0f;
    float m_hideIn = -1.0f;
};

// Save data as a map of app values plus the saved grade and totals.
class MapLadderStore : public LadderStore {
  public:
    std::map<std::pair<int, int>, int> values;
    int savedLevel = -1;
    int savedWins = -1;
    int savedLosses = -1;
    int playCount = 0;
    std::vector<std::string> milestones;
    int saves = 0;
    int syncs = 0;

    int getAppValue(int group, int index) const override {
        const auto it = values.find({group, index});
        return it == values.end() ? 0 : it->second;
    }
    void setAppValue(int group, int index, int value) override { values[{group, index}] = value; }
    void saveLevel(int level) override { savedLevel = level; }
    void setWin(int wins) override { savedWins = wins; }
    void setLose(int losses) override { savedLosses = losses; }
    void setDraw(int) override {}
    int getGamePlayCnt() const override { return playCount; }
    void setGamePlayCnt(int count) override { playCount = count; }
    void sendPlayMilestone(const char* event) override { milestones.emplace_back(event); }
    void save() override { ++saves; }
    void syncSavedGameData() override { ++syncs; }
};

class RecordingReports : public LadderReports {
  public:
    std::vector<std::string> lines;
    void reportAchievement(const char* name, int subvalue) override {
        lines.push_back(std::string(name) + " " + std::to_string(subvalue));
    }
    void reportLeaderBoard(const char* name, int value) override {
        lines.push_back(std::string(name) + " " + std::to_string(value));
    }
};

// Waits (without sleeping longer than a millisecond at a time) until a running
// search has published its result, so fixed-step frames see it on the next poll.
inline void waitForSearch(StageSolver& s) {
    if (s.aiState() != AI_SEARCHING || !s.aiPolling()) return;
    for (int i = 0; i < 20000 && !s.aiThread().isDone(); ++i) UThread::ThreadSleep(1);
}

inline void frame(StageSolver& s) {
    waitForSearch(s);
    s.update(kFrame);
}

inline void steps(StageSolver& s, float seconds) {
    const int n = static_cast<int>(seconds / kFrame + 0.5f);
    for (int i = 0; i < n; ++i) frame(s);
}

// Frames until the state is `target` or `maxSeconds` pass; true when reached.
inline bool runUntil(StageSolver& s, GAME_ST target, float maxSeconds) {
    const int n = static_cast<int>(maxSeconds / kFrame);
    for (int i = 0; i < n && s.state() != target; ++i) frame(s);
    return s.state() == target;
}

// All legal moves of one colour on the search board as (fromRow, fromCol, toRow, toCol).
struct Move {
    int fromRow, fromCol, toRow, toCol;
};
inline std::vector<Move> legalMoves(int colour) {
    std::vector<Move> out;
    for (int r = 0; r < kRows; ++r) {
        for (int c = 0; c < kCols; ++c) {
            if (J_get_color(r, c) != colour || J_get_type(r, c) == kNone) continue;
            int rows[kMovesPerPiece], cols[kMovesPerPiece];
            const int n = J_find_point(rows, cols, r, c);
            for (int i = 0; i < n; ++i) out.push_back({r, c, rows[i], cols[i]});
        }
    }
    return out;
}

// The move taking the most valuable piece (a general above all), else the
// `pick`-th legal move; `found` false when the colour has none.
inline Move greedyMove(int colour, unsigned pick, bool& found) {
    const auto moves = legalMoves(colour);
    found = !moves.empty();
    if (!found) return {0, 0, 0, 0};
    int best = -1;
    Move chosen = moves[pick % moves.size()];
    for (const auto& m : moves) {
        const int code = J_get_type(m.toRow, m.toCol);
        if (code == kNone) continue;
        const int value = kind_of_code(code) == kGeneral ? 100 : G_SCOREVAL[code];
        if (value > best) {
            best = value;
            chosen = m;
        }
    }
    return chosen;
}

}  // namespace matchtest
