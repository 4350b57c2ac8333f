// The two text forms: round trips of a table of games through .gib and PGN,
// files written by hand in the common conventions, and a table of malformed
// files refused with the problem and its line.
#include <gtest/gtest.h>

#include <iconv.h>
#include <algorithm>
#include <string>
#include <vector>

#include "engine/EngineState.h"
#include "engine/Fen.h"
#include "records/GibText.h"
#include "records/PgnText.h"
#include "records/RecordFiles.h"
#include "records/RecordTestGames.h"

namespace records {
namespace {

using testing::GameSpec;
using testing::normalisedBytes;
using testing::playGame;

// Both colours with 4 x 4 arrangement pairs give 32 games of up to 90 turns, seeds 1 to 32, and
// the two handicap games bring the table to 34. A cell is written {column, row} with row 0 at the
// top, so {1, 2} is the second column of the third row.
std::vector<GameSpec> gameTable() {
    std::vector<GameSpec> specs;
    unsigned seed = 1;
    for (int colour = 0; colour < 2; ++colour) {
        for (int a = 0; a < 4; ++a) {
            for (int b = 0; b < 4; ++b) specs.push_back({colour, a, b, seed++, 90});
        }
    }
    // Handicap games: the computer's side (at the top) gives up pieces.
    specs.push_back({0, 2, 1, 77, 60, {{0, 0}, {1, 2}, {2, 0}}});
    specs.push_back({1, 3, 0, 78, 60, {{8, 0}, {7, 0}}});
    return specs;
}

// Puts cells in row, then column order. Removals are a set, so the tests compare them sorted and
// do not depend on the order in which a text form lists them.
std::vector<Cell> sorted(std::vector<Cell> cells) {
    std::sort(cells.begin(), cells.end(),
              [](Cell a, Cell b) { return a.row != b.row ? a.row < b.row : a.col < b.col; });
    return cells;
}

// Plays the record through the engine and reads the result from the engine's global board m_dpan,
// so a later call overwrites that board; the returned string is a copy and stays valid. A record
// that does not play fails the calling test here.
std::string finalBoard(const GameRecord& r) {
    std::vector<PlayedTurn> played;
    std::string error;
    EXPECT_TRUE(playRecord(r.moves, r.info.removals, played, error)) << error;
    const std::string fen = janggi::format_fen(m_dpan, kCho);
    // Just the piece placement before the first space is kept. The side to move is passed as a
    // constant above and would say nothing about the record.
    return fen.substr(0, fen.find(' '));
}

// Guards the round trip test below against becoming empty: if a change in the rules or the
// generator left the games without captures, passes or taken generals, that test would still pass
// but prove less.
TEST(RecordText, TheTableOfGamesHasWhatItClaims) {
    int captures = 0, passes = 0, generalTaken = 0;
    for (const GameSpec& spec : gameTable()) {
        const GameRecord g = playGame(spec);
        for (int k = 0; k < g.moves.getTurnCount(); ++k) {
            int fc, fr, tc, tr, cap;
            ASSERT_TRUE(g.moves.getTurn(k, fc, fr, tc, tr, cap));
            // Time-outs count here too, since they are stored with from equal to to. A game that
            // lasts all 90 turns has 7 passes (turns 7, 20, ... 85) and 5 time-outs (turns 11, 28,
            // ... 79), so 12 such turns.
            if (fc == tc && fr == tr) ++passes;
            if (cap != kNone) ++captures;
            if (cap != kNone && kind_of_code(cap) == kGeneral) ++generalTaken;
        }
    }
    EXPECT_GT(captures, 100);
    EXPECT_GT(passes, 50);
    EXPECT_GT(generalTaken, 5);
}

TEST(RecordText, EveryGameRoundTripsThroughGibAndPgn) {
    int index = 0;
    for (const GameSpec& spec : gameTable()) {
        GameRecord game = playGame(spec);
        game.info.choName = "초 player " + std::to_string(index);
        // Quotes and a backslash in the name make both writers deal with the characters that
        // delimit and escape a tag value.
        game.info.hanName = "한 \"quoted\" \\ name";
        game.info.event = "Ninefold Board";
        game.info.year = 2026;
        game.info.month = 12;
        game.info.day = 24;
        // The winner goes by index modulo 3 and the reason by index modulo 2, so six games in a
        // row cover each pairing: game 0 is cho by general, game 1 han by time, game 2 a draw,
        // game 3 cho by time.
        game.info.winner = index % 3 == 0   ? Winner::Cho
                           : index % 3 == 1 ? Winner::Han
                                            : Winner::Draw;
        game.info.reason = index % 2 == 0 ? EndReason::General : EndReason::Time;
        // Taken before the forms are tried, because reading and replaying below use the same
        // global board.
        const std::string board = finalBoard(game);
        for (RecordFormat form : {RecordFormat::Gib, RecordFormat::Pgn}) {
            SCOPED_TRACE(::testing::Message()
                         << "game " << index << " form " << static_cast<int>(form));
            std::string text, error;
            ASSERT_TRUE(writeRecord(game, form, text, error)) << error;
            GameRecord back;
            ASSERT_TRUE(readRecord(text, form, back, error)) << error << "\n" << text;
            // Raw bytes would differ for time-outs: the game holds them as 4,1 to 4,1, while a
            // text form gives back the one pass form, 255 throughout. Both sides are normalised
            // before they are compared.
            EXPECT_EQ(normalisedBytes(back.moves), normalisedBytes(game.moves)) << text;
            EXPECT_EQ(sorted(back.info.removals), sorted(game.info.removals));
            EXPECT_EQ(finalBoard(back), board);
            EXPECT_EQ(back.info.winner, game.info.winner);
            EXPECT_EQ(back.info.choName, game.info.choName);
            EXPECT_EQ(back.info.year, 2026);
            EXPECT_EQ(back.info.day, 24);
            // The reason is compared for won games alone; for a draw it may come back different.
            if (game.info.winner != Winner::Draw) {
                EXPECT_EQ(back.info.reason, game.info.reason);
            }
            // And back to the binary record, byte for byte.
            std::string bytes;
            // The expected bytes are those of the moves alone, so names, result and removals must
            // not show up in the binary form. No normalising is needed on the written side, since
            // the text reader has already brought passes to the one form.
            ASSERT_TRUE(writeRecord(back, RecordFormat::Binary, bytes, error)) << error;
            EXPECT_EQ(std::vector<std::uint8_t>(bytes.begin(), bytes.end()),
                      normalisedBytes(game.moves));
        }
        ++index;
    }
}

// A short game written by hand: cho 마상마상, han 상마상마 from its seat;
// soldier aside, han soldier aside, cho horse out, han passes, cho cannon
// jumps its soldier, han horse out, cho cannon takes the centre soldier.
constexpr const char* kHandBoard =
    "r1ba1anbr/4k4/1cn4c1/p1p1C1pp1/9/9/1PP1P1P1P/2N4C1/4K4/R1BA1ANBR";

// Squares are two digits, row first and counted from the top, then column; row 10 is written 0. So
// 02마83 is the horse from row 10, column 2 to row 8, column 3. Turns are numbered singly here, cho
// and han alike, which makes seven numbers for seven turns.
constexpr const char* kHandGib =
    "[대회명 \"동네 장기\"]\n"
    "[대국일자 \"2025.03.01\"]\n"
    "[초대국자 \"김초\"]\n"
    "[한대국자 \"이한\"]\n"
    "[초차림 \"마상마상\"]\n"
    "[한차림 \"상마상마\"]\n"
    "[총수 \"7\"]\n"
    "[대국결과 \"초 기권승\"]\n"
    "\n"
    "1. 71졸72 2. 49병48 3. 02마83 4. 한수쉼\n"
    "5. 82포42 6. 12마33 7. 42포45\n";

// The same game as another program writes it: Chinese piece names, a check
// mark, the pass in two words, CRLF line ends and the older Korean encoding.
constexpr const char* kHandGibHanja =
    "[초차림 \"馬象馬象\"]\r\n"
    "[한차림 \"象馬象馬\"]\r\n"
    "1. 71卒72 2. 49兵48 3. 02馬83 4. 한수 쉼\r\n"
    "5. 82包42 6. 12馬33 7. 42包45장군\r\n";

// Here a number covers a pair of turns, and squares are a column letter and a rank counted from
// the bottom: b1-c3 is the 02마83 of the .gib, as rank 1 is row 10 and rank 3 is row 8. The pass is
// a move onto its own square, e9e9. Comments, the $1 and ! marks, the dash, the x and the
// bracketed variation must leave the seven turns unchanged.
constexpr const char* kHandPgn =
    "[Event \"Club night\"]\n"
    "[Site \"?\"]\n"
    "[Date \"2025.03.01\"]\n"
    "[White \"Kim\"]\n"
    "[Black \"Lee\"]\n"
    "[Result \"1-0\"]\n"
    "[Variant \"Janggi\"]\n"
    "[FEN \"rnba1anbr/4k4/1c5c1/p1p1p1p1p/9/9/P1P1P1P1P/1C5C1/4K4/RNBA1ANBR w - - 0 1\"]\n"
    "\n"
    "{A friendly game} 1. a4b4 i7h7 2. b1-c3 $1 e9e9 {han passes}\n"
    "3. b3b7 (3. b3b6 b10c8) 3... b10c8 4. b7xe7! ; the centre soldier\n"
    "1-0\n";

std::string toCp949(const std::string& utf8) {
    // A character takes at most two bytes in CP949 and at least one in UTF-8, so twice the input
    // size is enough room for the conversion.
    iconv_t cd = iconv_open("CP949", "UTF-8");
    std::string in = utf8, out(utf8.size() * 2, '\0');
    char* src = in.data();
    char* dst = out.data();
    std::size_t left = in.size(), room = out.size();
    iconv(cd, &src, &left, &dst, &room);
    iconv_close(cd);
    // iconv counts room down as it writes, so the size less what is left is the length of the
    // converted text.
    out.resize(out.size() - room);
    return out;
}

TEST(RecordText, HandWrittenFilesImportToTheExpectedBoard) {
    struct Case {
        const char* name;
        RecordFormat form;
        std::string text;
    };
    const Case cases[] = {
        {"gib, Korean names", RecordFormat::Gib, kHandGib},
        {"gib, Chinese names in CP949", RecordFormat::Gib, toCp949(kHandGibHanja)},
        {"pgn with comments and a variation", RecordFormat::Pgn, kHandPgn},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameRecord r;
        std::string error;
        ASSERT_TRUE(readRecord(c.text, c.form, r, error)) << error;
        // The variation in the PGN text would make the count larger if its moves were taken as
        // played.
        EXPECT_EQ(r.moves.getTurnCount(), 7);
        EXPECT_EQ(finalBoard(r), kHandBoard);
        int fc, fr, tc, tr, cap;
        // Turns are counted from 0: turn 6 is the cannon taking the centre soldier and turn 3 is
        // han's pass.
        ASSERT_TRUE(r.moves.getTurn(6, fc, fr, tc, tr, cap));
        EXPECT_EQ(cap, kHan + kSoldier);
        ASSERT_TRUE(r.moves.getTurn(3, fc, fr, tc, tr, cap));
        EXPECT_TRUE(fc == tc && fr == tr);
        EXPECT_EQ(r.info.mode, RecordMode::Imported);
    }
    // Names, result and date are checked on this text alone, because the three texts carry
    // different tags.
    GameRecord gib;
    std::string error;
    ASSERT_TRUE(readRecord(kHandGib, RecordFormat::Gib, gib, error));
    EXPECT_EQ(gib.info.choName, "김초");
    EXPECT_EQ(gib.info.winner, Winner::Cho);
    EXPECT_EQ(gib.info.reason, EndReason::Resign);
    EXPECT_EQ(gib.info.month, 3);
}

// Taken as han's own view, 마상마상 would put an elephant on row 1, column 2, and 12마33 would name the
// wrong piece. Taken as cho's view, that square holds a horse, which can go to row 3, column 3.
// Both turns must therefore be read for the test to pass.
TEST(RecordText, AHanArrangementWrittenAsChoSeesItStillReads) {
    // 상마마상 is the same from both seats; 마상상마 too; but 마상마상 from
    // cho's side is 상마상마 from han's. The file below writes han's as cho
    // sees it; its first han horse move only fits that reading.
    const std::string text = "[초차림 \"마상마상\"]\n[한차림 \"마상마상\"]\n1. 71졸72 2. 12마33\n";
    GameRecord r;
    std::string error;
    ASSERT_TRUE(readRecord(text, RecordFormat::Gib, r, error)) << error;
    EXPECT_EQ(r.moves.getTurnCount(), 2);
}

TEST(RecordText, MalformedFilesAreRefusedWithTheProblemAndItsLine) {
    const std::string tags = "[초차림 \"마상마상\"]\n[한차림 \"상마상마\"]\n";
    const std::string pgnTags = "[Variant \"janggi\"]\n";
    struct Case {
        RecordFormat form;
        std::string text;
        int line;
        // A fragment to be found in the message, so the words around it are free to change.
        const char* says;
    };
    const Case cases[] = {
        {RecordFormat::Gib, tags + "1. 71졸72 3. 49병48\n", 3, "move number 3 where 2"},
        {RecordFormat::Gib, tags + "1. 71졸62\n", 3, "turn 1: the piece cannot move there"},
        {RecordFormat::Gib, tags + "1. 71졸72\n2. 71졸72\n", 4, "turn 2: no piece"},
        {RecordFormat::Gib, tags + "1. 49병48\n", 3, "not cho's"},
        {RecordFormat::Gib, tags + "1. 71마72\n", 3, "names another piece"},
        {RecordFormat::Gib, tags + "1. hello\n", 3, "not two digits"},
        {RecordFormat::Gib, tags + "1. 71졸7\n", 3, "destination"},
        {RecordFormat::Gib, tags + "1. 71졸72\n[총수 \"1\"]\n", 4, "after the moves"},
        {RecordFormat::Gib, "[초차림 \"마마상상\"]\n[한차림 \"상마상마\"]\n", 1, "초차림 is not"},
        {RecordFormat::Gib, "[초차림 \"마상마상\"]\n1. 71졸72\n", 2, "arrangement tags"},
        {RecordFormat::Gib, "[초대국자 \"abc]\n", 1, "not closed"},
        {RecordFormat::Gib, tags + "[초대국자 \"a\"]\n[초대국자 \"b\"]\n", 4, "appears twice"},
        {RecordFormat::Gib, "1. 71졸72\n", 1, "no header tags"},
        {RecordFormat::Gib, tags + std::string("1. 71\0졸72\n", 12), 1, "binary data"},
        {RecordFormat::Gib, tags + "[접장기 \"7\"]\n", 3, "접장기"},
        {RecordFormat::Gib, tags + "[접장기 \"15\"]\n", 3, "handicap cell holds no piece"},
        {RecordFormat::Gib, tags + std::string(9000, '1') + "\n", 3, "too long"},
        {RecordFormat::Pgn, "[Event \"x\"]\n\n1. a4b4 *\n", 1, "Variant"},
        {RecordFormat::Pgn, "[Variant \"xiangqi\"]\n1. a4b4\n", 1, "not janggi"},
        {RecordFormat::Pgn, pgnTags + "[FEN \"rnba1anbr/4k4 w\"]\n1. a4b4\n", 2, "FEN cannot"},
        {RecordFormat::Pgn,
         pgnTags + "[FEN \"rnba1anbr/4k4/1c5c1/p1p1p1p1p/9/9/P1P1P1P1P/1C5C1/4K4/RNBA1ANBR b\"]\n",
         2, "han to move"},
        {RecordFormat::Pgn,
         pgnTags + "[FEN \"rnba1anbr/4k4/1c5c1/p1p1p1p1p/9/4P4/P1P3P1P/1C5C1/4K4/RNBA1ANBR w\"]\n",
         2, "not a start position"},
        {RecordFormat::Pgn, pgnTags + "\n1. a4b4 i7h7\n2. a1a9\n", 4, "turn 3: the piece cannot"},
        {RecordFormat::Pgn, pgnTags + "1. Nf3 Nf6\n", 2, "'Nf3' is not a move"},
        {RecordFormat::Pgn, pgnTags + "1. a4b4 {never closed\n", 2, "never closed"},
        {RecordFormat::Pgn, pgnTags + "1. a4b4 )\n", 2, "without its '('"},
        {RecordFormat::Pgn, pgnTags + "1. a4b4 (1. b1c3 b10c8} i7h7\n", 2, "without its '{'"},
        {RecordFormat::Pgn, pgnTags + "[Variant \"janggi\"]\n", 2, "appears twice"},
        {RecordFormat::Pgn, "[Variant janggi]\n", 1, "no quoted value"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        GameRecord out;
        // The output starts with a name and one turn so that the checks at the end can show a
        // refused read leaves the caller's record as it was.
        out.info.choName = "untouched";
        out.moves.addTurn(1, 2, 3, 4, 14);
        TextError error;
        const bool ok =
            c.form == RecordFormat::Gib ? readGib(c.text, out, error) : readPgn(c.text, out, error);
        EXPECT_FALSE(ok);
        EXPECT_EQ(error.line, c.line) << error.text();
        EXPECT_NE(error.what.find(c.says), std::string::npos) << error.text();
        EXPECT_EQ(out.info.choName, "untouched");
        EXPECT_EQ(out.moves.getTurnCount(), 1);
    }
}

// The last argument tells that han sits at the bottom, which turns the board around: {1, 2}
// becomes column 8 - 1 = 7, row 9 - 2 = 7, the same cannon as {7, 7}. The Korean form then writes
// row 8, column 8 as 88, and the coordinate form writes column h and rank 10 - 7 = 3.
TEST(RecordText, OneMoveInEitherNotation) {
    // Cho's right cannon to the centre, cho at the bottom and then han.
    EXPECT_EQ(koreanMoveText({7, 7}, {4, 7}, kCho + kCannon, false), "88포85");
    EXPECT_EQ(coordinateMoveText({7, 7}, {4, 7}, false), "h3e3");
    EXPECT_EQ(koreanMoveText({1, 2}, {4, 2}, kCho + kCannon, true), "88포85");
    EXPECT_EQ(coordinateMoveText({1, 2}, {4, 2}, true), "h3e3");
    // Equal squares mean a pass whichever square it is, and the piece code does not matter.
    EXPECT_EQ(koreanMoveText({0, 0}, {0, 0}, kNone, false), "한수쉼");
    EXPECT_EQ(coordinateMoveText({3, 3}, {3, 3}, true), "pass");
    EXPECT_EQ(koreanMoveText({0, 3}, {0, 4}, kHan + kSoldier, false), "41병51");
}

// The extension decides without regard to case, and the path need not exist.
TEST(RecordText, FormsAreToldByTheExtension) {
    EXPECT_EQ(formatOfPath("a/b/game.GIB"), RecordFormat::Gib);
    EXPECT_EQ(formatOfPath("x.pgn"), RecordFormat::Pgn);
    EXPECT_EQ(formatOfPath("vkgibo3.sav"), RecordFormat::Binary);
    EXPECT_EQ(formatOfPath("notes.txt"), RecordFormat::Unknown);
    EXPECT_EQ(formatOfPath("noext"), RecordFormat::Unknown);
}

TEST(RecordText, ABinaryRecordThatDoesNotPlayIsRefused) {
    GiboData g;
    g.setBase(0, 0, 1, 0);
    // Column 0, row 6 to column 0, row 2: the turn can be stored in the bytes, so it is the replay
    // by the rules that has to refuse it. The error counts turns from 1.
    g.addTurn(0, 6, 0, 2, 14);  // a soldier cannot run up the board
    const auto bytes = g.getData();
    GameRecord out;
    std::string error;
    EXPECT_FALSE(
        readRecord(std::string(bytes.begin(), bytes.end()), RecordFormat::Binary, out, error));
    EXPECT_NE(error.find("turn 1"), std::string::npos) << error;
    std::string cut(bytes.begin(), bytes.end() - 2);
    EXPECT_FALSE(readRecord(cut, RecordFormat::Binary, out, error));
}

}  // namespace
}  // namespace records
