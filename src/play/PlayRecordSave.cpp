// Saving the finished game as a record from the result panel, in every mode:
// the record with what the record list shows of it (the mode, who played
// which side, who won and how) and a handicap's removals, kept beside the
// record so its binary format stays as it is.
#include <string>

#include "play/PlayScene.h"
#include "records/RecordSlots.h"
#include "shell/AppManagerCore.h"
#include "ui/UiServices.h"

namespace {

// Replaces the first "%d" in a translated text with the number, so "Lv %d" with 3 gives "Lv 3". A
// text without the marker comes back unchanged and the number is dropped; a second marker would
// stay as it is.
std::string withNumber(const std::string& text, int n) {
    const std::size_t at = text.find("%d");
    if (at == std::string::npos) return text;
    return text.substr(0, at) + std::to_string(n) + text.substr(at + 2);
}

}  // namespace

records::GameRecord PlayScene::resultRecord() const {
    records::GameRecord game;
    // With no solver there is no game to describe, so the caller gets a default record.
    if (!m_solver) return game;
    const PlayerInfo& me = m_solver->player1();
    const PlayerInfo& opp = m_solver->player2();
    game.moves = m_solver->record();
    // The base goes in after the moves are assigned, because the assignment replaces what
    // game.moves held.
    game.moves.setBase(me.team, me.arrangement, opp.team, opp.arrangement);
    records::RecordInfo& info = game.info;
    info.mode = m_mode == MODE_ONLINE     ? records::RecordMode::Online
                : m_mode == MODE_COMPUTER ? records::RecordMode::Computer
                                          : records::RecordMode::TwoPlayers;
    std::string myName = m_env.app->getMyData().name;
    // Two players share one device, so the account name would fit neither; both sides get general
    // names in that mode.
    if (myName.empty() || m_mode == MODE_TWO_PLAYERS) myName = ui::getString("gibo_player_me");
    std::string oppName = m_env.app->getOppData().name;
    if (m_mode == MODE_COMPUTER) {
        // aiLevel counts from 0, so level 0 is shown as 1.
        oppName =
            withNumber(ui::getString("gibo_player_computer"), m_env.app->getOppData().aiLevel + 1);
    } else if (m_mode == MODE_TWO_PLAYERS || oppName.empty()) {
        oppName = ui::getString("gibo_player_guest");
    }
    // Team 0 is Cho. The names swap sides when player1 plays Han.
    info.choName = me.team == 0 ? myName : oppName;
    info.hanName = me.team == 0 ? oppName : myName;
    const vkutils::_timeData now = m_env.app->getTime();
    info.year = now.year;
    // mon counts months from 0, so January arrives as 0 and is stored as 1.
    info.month = now.mon + 1;
    info.day = now.mday;

    const records::Winner myWin = me.team == 0 ? records::Winner::Cho : records::Winner::Han;
    const records::Winner oppWin = me.team == 0 ? records::Winner::Han : records::Winner::Cho;
    if (m_mode == MODE_TWO_PLAYERS) {
        // iWon() speaks for player1, so myWin and oppWin turn it into a side. It is asked only
        // when the result is valid.
        info.winner = !m_solver->resultValid() ? records::Winner::Draw
                      : m_solver->iWon()       ? myWin
                                               : oppWin;
    } else {
        // Kinds are 0 for a win, 1 for a loss and 2 for a draw; any other value is kept as
        // Unknown.
        info.winner = m_result.kind() == 2   ? records::Winner::Draw
                      : m_result.kind() == 0 ? myWin
                      : m_result.kind() == 1 ? oppWin
                                             : records::Winner::Unknown;
    }
    int fc, fr, tc, tr, captured = 14;
    // An empty record gives -1, which the test below catches before getTurn is asked for a move.
    const int last = game.moves.getTurnCount() - 1;
    // The codes 0 and 7 pass as a general. 14 means no capture, and since 14 % 7 is also 0 it has
    // to be excluded by name.
    const bool generalTaken = last >= 0 && game.moves.getTurn(last, fc, fr, tc, tr, captured) &&
                              captured != 14 && captured % 7 == 0;
    // The order decides: a captured general comes before the hour limit, and a draw at the hour
    // limit still counts as Score. Resign is what remains for a decided game.
    info.reason = generalTaken                           ? records::EndReason::General
                  : m_solver->hourReached()              ? records::EndReason::Score
                  : info.winner == records::Winner::Draw ? records::EndReason::Unknown
                                                         : records::EndReason::Resign;
    for (const auto& [col, row] : m_solver->removals()) info.removals.push_back({col, row});
    return game;
}

bool PlayScene::saveResultRecord() {
    if (!m_solver) return false;
    // An online game must reach its end state first; if it can't, nothing is saved or cleared.
    if (m_mode == MODE_ONLINE && !toFinalState()) return false;
    std::string why;
    // The record is built here from the solver's moves, so this has to come before the init()
    // calls below that empty them. A negative slot means the save failed, and why then holds the
    // reason.
    const int slot = records::saveGameRecord(m_env.app->getGiboStore(), resultRecord(), why);
    m_env.app->getGiboData().init();
    m_solver->record().init();
    m_result.setRecordSaveEnabled(false);
    Json::Value ev(Json::objectValue);
    ev["slot"] = slot;
    ev["ok"] = slot >= 0;
    ev["mode"] = m_mode;
    if (slot < 0) ev["why"] = why;
    trace("record_saved", ev);
    return slot >= 0;
}
