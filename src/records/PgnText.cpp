/*
 * Converts a GameRecord to PGN text and back, using the engine's one board as working space in
 * both directions. Writing replays the record to check it, lays the start out again for the FEN,
 * then moves the pieces along while it prints the turns. Reading first gathers tags and move
 * tokens without touching the board, then matches the FEN to a pair of arrangements and has
 * buildFromText make the record from them. choView converts between engine cells and the text's
 * view with cho at the bottom, and is used both ways.
 */
#include "records/PgnText.h"

#include <cctype>
#include <cstdio>
#include <map>
#include <vector>

#include "engine/Engine.h"
#include "engine/Fen.h"
#include "records/RecordRules.h"

namespace records {

namespace {

// The start position engines give the variant when a game has no FEN.
constexpr const char* kDefaultStart =
    "rnba1abnr/4k4/1c5c1/p1p1p1p1p/9/9/P1P1P1P1P/1C5C1/4K4/RNBA1ABNR w - - 0 1";

// Links an end reason to its Termination text, for both writing and reading.
struct Termination {
    EndReason reason;
    const char* text;
};
// A reason without a row here is written with no Termination tag. The texts must stay distinct, or
// reading could not tell the reasons apart.
constexpr Termination kTerminations[] = {{EndReason::General, "normal"},
                                         {EndReason::Score, "adjudication"},
                                         {EndReason::Resign, "abandoned"},
                                         {EndReason::Time, "time forfeit"}};

// Row 0 is rank 10 and row 9 is rank 1, counted after the turn to cho's view: column 4, row 8 of
// that view gives "e2".
std::string cellText(Cell c, bool hanAtBottom) {
    const Cell v = choView(c, hanAtBottom);
    std::string text(1, static_cast<char>('a' + v.col));
    text += std::to_string(10 - v.row);
    return text;
}

// Only the value goes through tagSafe; the name is written as given, so it must be a plain tag
// name.
void addTag(std::string& text, const char* name, const std::string& value) {
    text += "[";
    text += name;
    text += " \"" + tagSafe(value, true) + "\"]\n";
}

// Empty fields become "?" as PGN expects; readPgn turns "?" back into an empty string.
std::string orUnknown(const std::string& s) { return s.empty() ? "?" : s; }

std::string dateText(const RecordInfo& info) {
    if (info.year <= 0) return "????.??.??";
    char text[32];
    std::snprintf(text, sizeof text, "%04d.", info.year);
    std::string out = text;
    if (info.month > 0) {
        std::snprintf(text, sizeof text, "%02d.", info.month);
        out += text;
    } else {
        out += "??.";
    }
    if (info.day > 0) {
        std::snprintf(text, sizeof text, "%02d", info.day);
        out += text;
    } else {
        out += "??";
    }
    return out;
}

// The default covers an unknown winner, so the Result tag and the end of the moves always have a
// valid token.
const char* resultText(Winner w) {
    switch (w) {
        case Winner::Cho:
            return "1-0";
        case Winner::Han:
            return "0-1";
        case Winner::Draw:
            return "1/2-1/2";
        default:
            return "*";
    }
}

// The engine's position as a FEN with cho at the bottom.
std::string startFen(bool hanAtBottom) {
    // The board is read from the engine as it stands, so this must run after layOutStart and
    // before the first J_set_move.
    _MSTONE board[kRows][kCols];
    for (int row = 0; row < kRows; ++row) {
        for (int col = 0; col < kCols; ++col) {
            const Cell c = choView(Cell{col, row}, hanAtBottom);
            board[row][col] = {J_get_type(c.row, c.col), J_get_color(c.row, c.col)};
        }
    }
    return janggi::format_fen(board, kCho) + " - - 0 1";
}

// [SECTION] Reading

bool isResult(std::string_view t) { return t == "1-0" || t == "0-1" || t == "1/2-1/2" || t == "*"; }

// These words are compared exactly, so of the spellings of "pass" only the two listed are
// accepted.
bool isPassWord(std::string_view t) {
    return t == "@@@@" || t == "0000" || t == "pass" || t == "Pass" || t == "--";
}

// "e10" or "c4": a file a..i and a rank 1..10 at the start of s.
bool readSquare(std::string_view& s, Cell& cell) {
    // On failure neither s nor cell is changed.
    if (s.size() < 2 || s[0] < 'a' || s[0] > 'i' || s[1] < '1' || s[1] > '9') return false;
    int rank = s[1] - '0';
    std::size_t used = 2;
    // A '1' followed by '0' can only be rank 10, since no file starts with a digit: "e10e9" splits
    // into e10 and e9, while "e1e2" has rank 1.
    if (rank == 1 && s.size() >= 3 && s[2] == '0') {
        rank = 10;
        used = 3;
    }
    cell = {s[0] - 'a', 10 - rank};
    s.remove_prefix(used);
    return true;
}

// Reads one move without its number. "e10xe9!?" loses "!?", gives column 4, row 0, skips the 'x',
// then gives column 4, row 1; anything left over refuses the token. The cells stay in the text's
// view, with cho at the bottom; no choView is applied here.
bool readMove(std::string_view t, TextTurn& turn) {
    while (!t.empty() && (t.back() == '+' || t.back() == '#' || t.back() == '!' || t.back() == '?'))
        t.remove_suffix(1);
    if (isPassWord(t)) {
        turn.pass = true;
        return true;
    }
    if (!readSquare(t, turn.from)) return false;
    if (!t.empty() && (t[0] == '-' || t[0] == 'x')) t.remove_prefix(1);
    if (!readSquare(t, turn.to) || !t.empty()) return false;
    // Any square written twice is a pass, not just the general's.
    turn.pass = turn.from == turn.to;
    return true;
}

// The state of the move section, kept from line to line because comments and variations may span
// several lines. Once ended is set, the rest of the text is ignored.
struct MoveText {
    std::vector<TextTurn> turns;
    // Only ever 0 or 1: a '{' inside a comment is plain text, and the first '}' closes it.
    int commentDepth = 0;    // inside { }
    int variationDepth = 0;  // inside ( )
    bool ended = false;
    std::string result;

    // Scans one line and passes each main-line token to token(). The line number is stored at
    // once, so whatever fails further down only has to fill in the message.
    bool line(std::string_view s, int lineNo, TextError& error) {
        error.line = lineNo;
        std::size_t i = 0;
        while (i < s.size() && !ended) {
            const char c = s[i];
            // Tested before all else, so brackets and semicolons inside a comment have no effect.
            if (commentDepth > 0) {
                if (c == '}') commentDepth = 0;
                ++i;
                continue;
            }
            if (c == '{') {
                commentDepth = 1;
                ++i;
                continue;
            }
            if (c == '}') return bad("a '}' without its '{'", error);
            // A ';' comments out the rest of the line, and the state carries on unchanged at the
            // next one.
            if (c == ';') return true;
            if (c == '(') {
                // 64 open variations are accepted and the 65th is refused.
                if (++variationDepth > 64) return bad("variations nested too deep", error);
                ++i;
                continue;
            }
            if (c == ')') {
                if (variationDepth == 0) return bad("a ')' without its '('", error);
                --variationDepth;
                ++i;
                continue;
            }
            if (c == ' ' || c == '\t') {
                ++i;
                continue;
            }
            // The current character is none of the delimiters, as each was handled above. The
            // token therefore has at least one character, which token() relies on when it looks at
            // t[0], and the loop always advances. "c4c5{good}" splits before the brace.
            std::size_t end = i;
            while (end < s.size() &&
                   std::string_view(" \t{}();").find(s[end]) == std::string_view::npos)
                ++end;
            // Tokens inside a variation are skipped unread, so a result there does not end the
            // game.
            if (variationDepth == 0 && !token(s.substr(i, end - i), lineNo, error)) return false;
            i = end;
        }
        return true;
    }

    bool token(std::string_view t, int lineNo, TextError& error) {
        if (t[0] == '$') return true;  // a NAG
        // Results are tested before moves, because "1-0" would otherwise reach readMove and be
        // refused.
        if (isResult(t)) {
            ended = true;
            result = t;
            return true;
        }
        std::size_t digits = 0;
        while (digits < t.size() && std::isdigit(static_cast<unsigned char>(t[digits]))) ++digits;
        // Digits count as a move number only when a dot follows: "12.c4c5" becomes "c4c5" and
        // "3..." leaves nothing, while the pass "0000" stays whole.
        if (digits > 0 && digits < t.size() && t[digits] == '.') {
            while (digits < t.size() && t[digits] == '.') ++digits;
            t.remove_prefix(digits);
            if (t.empty()) return true;
        }
        TextTurn turn;
        turn.line = lineNo;
        if (!readMove(t, turn)) {
            // At most 24 characters are quoted, so a very long token cannot swell the message.
            const std::string shown(t.substr(0, 24));
            error.what = "'" + shown + "' is not a move in coordinate notation";
            return false;
        }
        if (turns.size() >= static_cast<std::size_t>(kMaxTextTurns))
            return bad("more moves than any game", error);
        turns.push_back(turn);
        return true;
    }

    static bool bad(const char* what, TextError& error) {
        error.what = what;
        return false;
    }
};

// Finds the arrangements (and the handicap's missing pieces) that give the
// FEN's board with the side at the bottom; false when no start does.
bool startOfFen(const janggi::Position& pos, bool hanAtBottom, GiboData& base,
                std::vector<Cell>& removals) {
    // Tries all 16 pairs of the four arrangements. Each try lays its start on the engine's board,
    // so whatever stood there before the call is lost.
    bool found = false;
    std::size_t best = 0;
    for (int bottom = 0; bottom < 4; ++bottom) {
        for (int top = 0; top < 4; ++top) {
            GiboData candidate;
            candidate.setBase(hanAtBottom ? 1 : 0, bottom, hanAtBottom ? 0 : 1, top);
            std::string error;
            // Laid out without removals, so that the comparison below sees every piece the full
            // start has.
            if (!layOutStart(candidate, {}, error)) continue;
            std::vector<Cell> missing;
            bool fits = true;
            for (int row = 0; row < kRows && fits; ++row) {
                for (int col = 0; col < kCols && fits; ++col) {
                    // c is the engine's cell for this FEN cell; removals are therefore collected
                    // in engine cells.
                    const Cell c = choView(Cell{col, row}, hanAtBottom);
                    const int there = pos.board[row][col].nType;
                    const int start = J_get_type(c.row, c.col);
                    if (there == start) continue;
                    // Only an empty FEN cell where the start has a piece can be a handicap. A
                    // different or extra piece, or a missing general, rules this pair out.
                    if (there != kNone || kind_of_code(start) == kGeneral) {
                        fits = false;
                    } else {
                        missing.push_back(c);
                    }
                }
            }
            if (!fits || missing.size() > kMaxRemovals) continue;
            // The strict comparison keeps the first of equal fits. When the pieces that tell two
            // arrangements apart are all missing, both fit and the one tried first is used.
            if (!found || missing.size() < best) {
                found = true;
                best = missing.size();
                base = candidate;
                removals = missing;
            }
        }
    }
    return found;
}

}  // namespace

// Column 2 from row 6 to row 5 with cho at the bottom gives "c4c5". No board is needed, which is
// why a pass is a word here and not the general's cell.
std::string coordinateMoveText(Cell from, Cell to, bool hanAtBottom) {
    if (from == to) return "pass";
    return cellText(from, hanAtBottom) + cellText(to, hanAtBottom);
}

bool writePgn(const GameRecord& record, std::string& text, std::string& error) {
    std::vector<PlayedTurn> played;
    // Refuses a record that cannot be played before text is touched, and gives the list of turns
    // printed below.
    if (!playRecord(record.moves, record.info.removals, played, error)) return false;
    const bool hanAtBottom = record.moves.getMyColor() != 0;
    const RecordInfo& info = record.info;
    // playRecord has used the board, so the start is laid out again for startFen and for the move
    // loop.
    if (!layOutStart(record.moves, info.removals, error)) return false;
    text.clear();
    addTag(text, "Event", orUnknown(info.event));
    addTag(text, "Site", orUnknown(info.site));
    addTag(text, "Date", dateText(info));
    addTag(text, "Round", "-");
    addTag(text, "White", orUnknown(info.choName));
    addTag(text, "Black", orUnknown(info.hanName));
    addTag(text, "Result", resultText(info.winner));
    addTag(text, "Variant", "janggi");
    addTag(text, "SetUp", "1");
    addTag(text, "FEN", startFen(hanAtBottom));
    addTag(text, "Orientation", hanAtBottom ? "black" : "white");
    for (const Termination& t : kTerminations) {
        if (t.reason == info.reason) addTag(text, "Termination", t.text);
    }
    text += "\n";
    std::string line;
    for (std::size_t i = 0; i < played.size(); ++i) {
        const PlayedTurn& p = played[i];
        std::string word;
        // Two turns share a number: turns 0 and 1 are move 1, turn 2 opens move 2. Number and move
        // form one word, so a line break never parts them.
        if (i % 2 == 0) word = std::to_string(i / 2 + 1) + ". ";
        if (p.pass) {
            // The general's cell comes from the board as it is at this turn, which is right only
            // because each earlier move was carried out below. With no general found, "@@@@" is
            // written.
            Cell general;
            const std::string at =
                findGeneral(p.mover, general) ? cellText(general, hanAtBottom) : "";
            word += at.empty() ? "@@@@" : at + at;
        } else {
            word += cellText(p.from, hanAtBottom) + cellText(p.to, hanAtBottom);
            J_set_move(p.from.row, p.from.col, p.to.row, p.to.col);
        }
        // Lines hold at most 79 characters: 70 plus a space and a word of 8 still fits, a word of
        // 9 starts a new line.
        if (!line.empty() && line.size() + word.size() + 1 > 79) {
            text += line + "\n";
            line.clear();
        }
        if (!line.empty()) line += ' ';
        line += word;
    }
    const std::string result = resultText(info.winner);
    if (!line.empty() && line.size() + result.size() + 1 > 79) {
        text += line + "\n";
        line.clear();
    }
    // A game without turns has an empty line here, and the result then stands without a leading
    // space.
    text += line + (line.empty() ? "" : " ") + result + "\n";
    return true;
}

bool readPgn(std::string_view raw, GameRecord& out, TextError& error) {
    std::string text;
    if (!normaliseText(raw, text, error)) return false;
    // These views point into text, which must stay unchanged while they are in use.
    std::vector<std::string_view> lines;
    if (!splitLines(text, lines, error)) return false;

    std::map<std::string, Tag> tags;
    MoveText moves;
    bool inMoves = false;
    int lastLine = 1;
    for (std::size_t i = 0; i < lines.size() && !moves.ended; ++i) {
        const int lineNo = static_cast<int>(i) + 1;
        const std::string_view line = trimmed(lines[i]);
        // A line starting with '%' is skipped as PGN's escape line, but inside an open comment it
        // is comment text and may hold the closing '}'.
        if (line.empty() || (line.front() == '%' && moves.commentDepth == 0)) continue;
        lastLine = lineNo;
        // Inside an open comment a leading '[' is also just text.
        if (line.front() == '[' && moves.commentDepth == 0) {
            if (inMoves) break;  // the next game's tags: read only the first game
            Tag tag;
            if (!readTagLine(line, lineNo, tag, error)) return false;
            error.line = lineNo;
            if (tags.size() >= kMaxTags) {
                error.what = "more tags than a game has";
                return false;
            }
            if (tags.count(tag.name) != 0) {
                error.what = "the tag " + tag.name + " appears twice";
                return false;
            }
            tags.emplace(tag.name, tag);
            continue;
        }
        inMoves = true;
        if (!moves.line(line, lineNo, error)) return false;
    }
    // Returns a pointer into the map, or null when the tag is absent; it stays valid because no
    // tags are added from here on.
    const auto find = [&](const char* name) -> const Tag* {
        auto it = tags.find(name);
        return it == tags.end() ? nullptr : &it->second;
    };
    // Used for errors about the end of the text; checks on a single tag set their own line.
    error.line = lastLine;
    if (moves.commentDepth > 0) {
        error.what = "a comment '{' that is never closed";
        return false;
    }
    // The tag is required because chess games share this format and would otherwise fail later
    // with a misleading message.
    const Tag* variant = find("Variant");
    if (variant == nullptr) {
        error.line = 1;
        error.what = "no [Variant \"janggi\"] tag: not a Janggi game";
        return false;
    }
    std::string name;
    for (char c : variant->value)
        name += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (name != "janggi") {
        error.line = variant->line;
        error.what = "the game's variant is not janggi";
        return false;
    }
    bool hanAtBottom = false;
    // Only the exact value "black" puts han at the bottom; without the tag cho is there.
    if (const Tag* o = find("Orientation")) hanAtBottom = o->value == "black";

    const Tag* fenTag = find("FEN");
    janggi::Position pos;
    std::string fenError;
    if (!janggi::parse_fen(fenTag != nullptr ? fenTag->value : kDefaultStart, pos, fenError)) {
        error.line = fenTag != nullptr ? fenTag->line : 1;
        error.what = "the FEN cannot be read: " + fenError;
        return false;
    }
    if (pos.side_to_move != kCho) {
        error.line = fenTag != nullptr ? fenTag->line : 1;
        error.what = "the FEN has han to move: a game starts with cho";
        return false;
    }
    GiboData base;
    std::vector<Cell> removals;
    // Records store arrangements instead of a board, so the FEN must be traced back to a pair of
    // them plus the missing pieces.
    if (!startOfFen(pos, hanAtBottom, base, removals)) {
        error.line = fenTag != nullptr ? fenTag->line : 1;
        error.what = "the FEN is not a start position of two arrangements (with a handicap)";
        return false;
    }
    GiboData built;
    if (!buildFromText(hanAtBottom ? 1 : 0, base.getMyArrangement(), base.getOppArrangement(),
                       removals, moves.turns, fenTag != nullptr ? fenTag->line : 1, lastLine, built,
                       error))
        return false;

    GameRecord record;
    record.moves = built;
    RecordInfo& info = record.info;
    info.mode = RecordMode::Imported;
    info.removals = removals;
    const auto known = [](const Tag* t) { return t != nullptr && t->value != "?" ? t->value : ""; };
    info.event = known(find("Event"));
    info.site = known(find("Site"));
    info.choName = known(find("White"));
    info.hanName = known(find("Black"));
    if (const Tag* d = find("Date")) {
        int y = 0, m = 0, dd = 0;
        if (std::sscanf(d->value.c_str(), "%4d.%2d.%2d", &y, &m, &dd) >= 1 && y >= 1000) {
            info.year = y;
            info.month = m >= 1 && m <= 12 ? m : 0;
            info.day = dd >= 1 && dd <= 31 ? dd : 0;
        }
    }
    std::string result = moves.result;
    // The Result tag takes precedence over the token that ended the moves; any other text, "*"
    // included, gives an unknown winner.
    if (const Tag* r = find("Result")) result = r->value;
    info.winner = result == "1-0"       ? Winner::Cho
                  : result == "0-1"     ? Winner::Han
                  : result == "1/2-1/2" ? Winner::Draw
                                        : Winner::Unknown;
    if (const Tag* t = find("Termination")) {
        for (const Termination& term : kTerminations) {
            // A text that is not in the table leaves the reason at its default.
            if (t->value == term.text) info.reason = term.reason;
        }
    }
    out = record;
    return true;
}

}  // namespace records
