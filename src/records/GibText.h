// The Korean record text (.gib) that Janggi players exchange: bracketed
// header tags (대회명 event, 대국일자 date, 대국장소 site, 초대국자 and
// 한대국자 the players, 초차림 and 한차림 the arrangements, 총수 the number
// of moves, 대국결과 the result), then the numbered moves, one number per
// move of either side: "1. 79졸78" is the piece on row 7, column 9 going to
// row 7, column 8, rows counted 1..9 and 0 from han's edge and columns 1..9
// from the left, with cho at the bottom. A pass is written "한수쉼".
//
// Written in UTF-8 with the pieces' Korean names (차 포 마 상 사 장 졸 병).
// Read: UTF-8 or CP949 text, Korean or Chinese piece names (車 包 馬 象 士
// 將 卒 兵 and their variants), "장군"/"멍군" after a move, the han
// arrangement seen from han's seat or from cho's. Two tags of our own carry
// what the common tags cannot: 기록자 (the side whose pieces were at the
// bottom, "초" or "한") and 접장기 (the cells a handicap emptied).
//
// Writing and reading play the game through the engine (RecordRules): main
// thread, no search running.
#pragma once

#include <string>
#include <string_view>

#include "records/GameRecord.h"
#include "records/TextScan.h"

namespace records {

// The record as .gib text; false with error when the record does not play
// (a bad base or an impossible turn).
bool writeGib(const GameRecord& record, std::string& text, std::string& error);

// Reads a .gib text; out is written only on success (its mode is Imported).
bool readGib(std::string_view text, GameRecord& out, TextError& error);

// One move as the record text writes it ("79졸78", a pass "한수쉼"): engine
// cells of a record with han or cho at the bottom and the moved piece's code.
std::string koreanMoveText(Cell from, Cell to, int pieceCode, bool hanAtBottom);

}  // namespace records
