/*
 * Writes a game record as .gib text and reads such text back. Writing replays the record first to
 * learn which piece moves each turn, then emits header tags and numbered moves. Reading normalises
 * the text, splits it into lines, collects tags in a map and feeds the remaining words to
 * MoveReader, then has buildFromText() play the collected turns from the tagged arrangements. The
 * text holds cells as cho sees them and the record holds them as the recording player does, so
 * both directions go through choView() and the flag hanAtBottom.
 */
#include "records/GibText.h"

#include <cstdio>
#include <map>
#include <vector>

#include "engine/EngineTypes.h"
#include "records/RecordRules.h"

namespace records {

namespace {

// Horses (H) and elephants (E) on columns 1, 2, 6, 7 of a back rank, as the
// engine lays out each arrangement code.
constexpr const char* kPatterns[4] = {"EHEH", "EHHE", "HEHE", "HEEH"};

// Mirroring a rank swaps codes 0 and 2 ("EHEH" and "HEHE"), while codes 1 and 3 read the same both
// ways.
std::string reversed(std::string s) { return std::string(s.rbegin(), s.rend()); }

int codeOfPattern(const std::string& p) {
    for (int i = 0; i < 4; ++i) {
        if (p == kPatterns[i]) return i;
    }
    return -1;
}

// Korean names by kind (general, chariot, cannon, horse, guard, elephant,
// soldier); the soldier is 졸 for cho and 병 for han.
constexpr const char* kKoreanNames[7] = {"장", "차", "포", "마", "사", "상", "졸"};

// Several spellings lead to one kind, and the colour is not kept: 졸 and 병 both mean a soldier,
// whichever side moves.
struct NamedKind {
    const char* name;
    int kind;
};
constexpr NamedKind kPieceNames[] = {
    {"장", kGeneral},  {"將", kGeneral},  {"帥", kGeneral}, {"楚", kGeneral}, {"漢", kGeneral},
    {"궁", kGeneral},  {"차", kChariot},  {"車", kChariot}, {"俥", kChariot}, {"포", kCannon},
    {"包", kCannon},   {"砲", kCannon},   {"炮", kCannon},  {"마", kHorse},   {"馬", kHorse},
    {"傌", kHorse},    {"사", kGuard},    {"士", kGuard},   {"仕", kGuard},   {"상", kElephant},
    {"象", kElephant}, {"相", kElephant}, {"졸", kSoldier}, {"병", kSoldier}, {"卒", kSoldier},
    {"兵", kSoldier},
};

// Longer words must stand before their own beginnings: with 장 ahead of 장군, onlySuffixes() would
// strip 장, be left with 군 and reject the move.
constexpr const char* kSuffixes[] = {"장군", "멍군", "장", "멍", "+", "#", "!", "?", "x", "X"};

std::string pieceName(int code) {
    if (kind_of_code(code) == kSoldier) return colour_of_code(code) == kCho ? "졸" : "병";
    return kKoreanNames[kind_of_code(code)];
}

// Row digit first, then column digit. Rows count from 1 and the tenth is written 0, so after the
// change of view row 9, column 4 becomes "05", and row 0, column 0 becomes "11".
std::string cellText(Cell c, bool hanAtBottom) {
    const Cell v = choView(c, hanAtBottom);
    const char text[2] = {static_cast<char>('0' + (v.row + 1) % 10),
                          static_cast<char>('1' + v.col)};
    return std::string(text, 2);
}

// The arrangement's name as the side sees it from its own seat.
std::string arrangementName(int engineCode, bool hanAtBottom, bool han) {
    // With cho at the bottom, code 0 is "EHEH": cho's tag reads 상마상마 and han's, reversed once,
    // 마상마상. With han at the bottom, han's name is reversed twice and so comes out as stored.
    std::string p = kPatterns[engineCode];
    if (hanAtBottom) p = reversed(p);  // now from cho's side, left to right
    if (han) p = reversed(p);          // from han's seat
    std::string name;
    for (char c : p) name += c == 'E' ? "상" : "마";
    return name;
}

std::string dateText(const RecordInfo& info) {
    // An unknown date gives an empty string, which makes addTag() leave the tag out. A known year
    // with an unknown month and day is still written, as in "1998.00.00", and readDate() turns
    // those zeros back into unknown.
    if (info.year <= 0) return {};
    char text[32];
    std::snprintf(text, sizeof text, "%04d.%02d.%02d", info.year, info.month, info.day);
    return text;
}

std::string resultText(const RecordInfo& info) {
    if (info.winner == Winner::Draw) return "무승부";
    // Without a known winner there is no result text, even if a reason is set.
    if (info.winner != Winner::Cho && info.winner != Winner::Han) return {};
    std::string text = info.winner == Winner::Cho ? "초 " : "한 ";
    switch (info.reason) {
        case EndReason::General:
            return text + "완승";
        case EndReason::Score:
            return text + "점수승";
        case EndReason::Resign:
            return text + "기권승";
        case EndReason::Time:
            return text + "시간승";
        default:
            return text + "승";
    }
}

void addTag(std::string& text, const char* name, const std::string& value) {
    if (value.empty()) return;
    text += "[";
    text += name;
    text += " \"" + tagSafe(value, false) + "\"]\n";
}

// [SECTION] Reading

bool startsWith(std::string_view s, std::string_view p) { return s.substr(0, p.size()) == p; }

// The length of the UTF-8 character at the start of s (1 for a stray byte).
std::size_t charLength(std::string_view s) {
    // The lead byte tells the length, and s must not be empty. The result is cut to what is left,
    // so a character broken off at the end of the text cannot lead past it.
    const auto b = static_cast<unsigned char>(s[0]);
    std::size_t n = b < 0x80 ? 1 : b >= 0xF0 ? 4 : b >= 0xE0 ? 3 : b >= 0xC0 ? 2 : 1;
    return n <= s.size() ? n : s.size();
}

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// A cell of two digits: row 1..9, 0 for the tenth; column 1..9.
bool readCell(std::string_view s, Cell& cell) {
    // Column 0 does not exist, whereas row digit 0 is the tenth row: "05" gives row 9, column 4.
    // Text after the two digits is ignored here; callers strip the cell and check the rest.
    if (s.size() < 2 || !isDigit(s[0]) || !isDigit(s[1]) || s[1] == '0') return false;
    const int r = s[0] - '0';
    cell = {s[1] - '1', r == 0 ? 9 : r - 1};
    return true;
}

bool onlySuffixes(std::string_view s) {
    // Strips one known mark per round until nothing is left, so "장군!" passes in two rounds. Empty
    // text passes too, which is the usual case of a move without a mark.
    while (!s.empty()) {
        bool found = false;
        for (const char* suffix : kSuffixes) {
            if (startsWith(s, suffix)) {
                s.remove_prefix(std::string_view(suffix).size());
                found = true;
                break;
            }
        }
        if (!found) return false;
    }
    return true;
}

bool isPassWord(std::string_view s) {
    return s == "한수쉼" || s == "한수" || s == "쉼" || s == "休" || s == "pass";
}

// A side's arrangement from its tag: four of 마/馬 and 상/象 (spaces
// allowed), as horse/elephant letters in the order written.
bool readArrangement(std::string_view value, std::string& pattern) {
    pattern.clear();
    while (!value.empty()) {
        if (value[0] == ' ') {
            value.remove_prefix(1);
            continue;
        }
        if (startsWith(value, "마") || startsWith(value, "馬")) {
            pattern += 'H';
        } else if (startsWith(value, "상") || startsWith(value, "象")) {
            pattern += 'E';
        } else {
            return false;
        }
        // Each of the four accepted characters takes three bytes in UTF-8.
        value.remove_prefix(3);
        if (pattern.size() > 4) return false;
    }
    // Four letters are not enough; the pattern must be one of the table's, so "HHEE" is refused.
    return codeOfPattern(pattern) >= 0;
}

void readDate(std::string_view s, RecordInfo& info) {
    int parts[3] = {0, 0, 0};
    int at = 0;
    for (std::size_t i = 0; i < s.size() && at < 3; ++i) {
        if (isDigit(s[i])) {
            // Digits stop being added once a part reaches 100000, which keeps a long run of digits
            // from overflowing the int.
            if (parts[at] < 100000) parts[at] = parts[at] * 10 + (s[i] - '0');
        } else if (s[i] == '.' || s[i] == '-' || s[i] == '/') {
            ++at;
        } else {
            break;
        }
    }
    // Without a four-digit year the whole date stays unset. A month or day out of range becomes 0
    // by itself: "2001-13-5" keeps 2001 and day 5 with month 0.
    if (parts[0] < 1000 || parts[0] > 9999) return;
    info.year = parts[0];
    info.month = parts[1] >= 1 && parts[1] <= 12 ? parts[1] : 0;
    info.day = parts[2] >= 1 && parts[2] <= 31 ? parts[2] : 0;
}

void readResult(std::string_view s, RecordInfo& info) {
    s = trimmed(s);
    // A draw is looked for first and ends the reading, so its reason stays Unknown.
    if (s.find("무승부") != std::string_view::npos || s.find("빅") != std::string_view::npos) {
        info.winner = Winner::Draw;
        return;
    }
    if (startsWith(s, "초") || startsWith(s, "楚")) info.winner = Winner::Cho;
    if (startsWith(s, "한") || startsWith(s, "漢")) info.winner = Winner::Han;
    // These tests are not exclusive: if a text holds several reason words, the last matching line
    // decides. "초 점수승" gives Cho and Score.
    if (s.find("완승") != std::string_view::npos) info.reason = EndReason::General;
    if (s.find("점수") != std::string_view::npos || s.find("판정") != std::string_view::npos)
        info.reason = EndReason::Score;
    if (s.find("기권") != std::string_view::npos) info.reason = EndReason::Resign;
    if (s.find("시간") != std::string_view::npos) info.reason = EndReason::Time;
}

// Turns the words of the move section into turns, one token() call per word and in text order. The
// state between calls is the list of turns, whose size gives the next expected move number, and
// the flag for a pass written as two words.
struct MoveReader {
    std::vector<TextTurn> turns;
    bool afterPassWord = false;

    bool token(std::string_view tok, int line, TextError& error) {
        // Set on entry, so the helpers that report an error need to fill in only its message.
        error.line = line;
        // A move number "12." (perhaps with the move right after it).
        std::size_t digits = 0;
        while (digits < tok.size() && isDigit(tok[digits])) ++digits;
        // The dot tells a number from a move, which also starts with digits: "12." is a number,
        // while "41졸42" has no dot after its digits and is read as a move further down.
        if (digits > 0 && digits < tok.size() && tok[digits] == '.') {
            // Five digits at most keep the value below 100000, well within an int.
            if (digits > 5) return bad("an impossible move number", error);
            int number = 0;
            for (std::size_t i = 0; i < digits; ++i) number = number * 10 + (tok[i] - '0');
            // Numbers must run without gaps: after 11 stored turns only 12 is accepted, so a lost
            // or doubled move is noticed where it happens.
            if (number != static_cast<int>(turns.size()) + 1) {
                char what[80];
                std::snprintf(what, sizeof what, "move number %d where %d was expected", number,
                              static_cast<int>(turns.size()) + 1);
                return bad(what, error);
            }
            tok.remove_prefix(digits);
            while (!tok.empty() && tok[0] == '.') tok.remove_prefix(1);
            afterPassWord = false;
            if (tok.empty()) return true;
        }
        // "한수 쉼" arrives as two words but is a single pass: the first word has stored it, so the
        // second is swallowed. A move number in between clears the flag, and 쉼 then counts as a
        // pass of its own.
        if (tok == "쉼" && afterPassWord) {
            afterPassWord = false;
            return true;
        }
        afterPassWord = false;
        if (isPassWord(tok)) {
            if (!room(error)) return false;
            TextTurn t;
            t.pass = true;
            t.line = line;
            turns.push_back(t);
            afterPassWord = tok == "한수";
            return true;
        }
        // A mark standing alone adds no turn, so the move numbering is not disturbed.
        if (onlySuffixes(tok)) return true;  // "장군" written apart from its move
        TextTurn t;
        t.line = line;
        if (!readCell(tok, t.from)) return unreadable(tok, error);
        tok.remove_prefix(2);
        if (tok.empty()) return unreadable(tok, error);
        // The name is taken as one whole character, since cutting by bytes would split the Korean
        // and Chinese names.
        const std::size_t n = charLength(tok);
        const std::string_view name = tok.substr(0, n);
        for (const NamedKind& p : kPieceNames) {
            if (name == p.name) t.kind = p.kind;
        }
        if (t.kind < 0) return bad("a piece name that is not one of Janggi's", error);
        tok.remove_prefix(n);
        if (!readCell(tok, t.to)) return bad("a move without a readable destination", error);
        tok.remove_prefix(2);
        if (!onlySuffixes(tok)) return bad("unreadable text after a move", error);
        if (!room(error)) return false;
        turns.push_back(t);
        return true;
    }

    bool room(TextError& error) const {
        // The 2000th turn still fits and the 2001st is refused, which bounds the list whatever the
        // length of the input.
        if (turns.size() < static_cast<std::size_t>(kMaxTextTurns)) return true;
        return bad("more moves than any game", error);
    }
    static bool bad(const char* what, TextError& error) {
        error.what = what;
        return false;
    }
    static bool unreadable(std::string_view, TextError& error) {
        return bad("a move that is not two digits, a piece and two digits", error);
    }
};

}  // namespace

std::string koreanMoveText(Cell from, Cell to, int pieceCode, bool hanAtBottom) {
    if (from == to || pieceCode < 0 || pieceCode >= 14) return "한수쉼";
    return cellText(from, hanAtBottom) + pieceName(pieceCode) + cellText(to, hanAtBottom);
}

bool writeGib(const GameRecord& record, std::string& text, std::string& error) {
    std::vector<PlayedTurn> played;
    // The replay comes before text is touched, so a record that does not play leaves the caller's
    // text as it was. It also supplies the piece code needed to name each move.
    if (!playRecord(record.moves, record.info.removals, played, error)) return false;
    const GiboData& g = record.moves;
    const bool hanAtBottom = g.getMyColor() != 0;
    // The record stores arrangements as mine and the opponent's, the text as cho's and han's;
    // which is which depends on the recorder's colour.
    const int choCode = hanAtBottom ? g.getOppArrangement() : g.getMyArrangement();
    const int hanCode = hanAtBottom ? g.getMyArrangement() : g.getOppArrangement();
    const RecordInfo& info = record.info;
    text.clear();
    addTag(text, "대회명", info.event);
    addTag(text, "대국일자", dateText(info));
    addTag(text, "대국장소", info.site);
    addTag(text, "초대국자", info.choName);
    addTag(text, "한대국자", info.hanName);
    addTag(text, "초차림", arrangementName(choCode, hanAtBottom, false));
    addTag(text, "한차림", arrangementName(hanCode, hanAtBottom, true));
    addTag(text, "총수", std::to_string(played.size()));
    const std::string result = resultText(info);
    if (!result.empty()) addTag(text, "대국결과", result);
    // readGib() needs this tag to restore the recorder's view; when it is absent, cho is taken to
    // be at the bottom.
    addTag(text, "기록자", hanAtBottom ? "한" : "초");
    if (!info.removals.empty()) {
        std::string cells;
        for (const Cell& c : info.removals) {
            if (!cells.empty()) cells += ' ';
            cells += cellText(c, hanAtBottom);
        }
        addTag(text, "접장기", cells);
    }
    text += "\n";
    for (std::size_t i = 0; i < played.size(); ++i) {
        const PlayedTurn& p = played[i];
        text += std::to_string(i + 1) + ". ";
        if (p.pass) {
            text += "한수쉼";
        } else {
            text +=
                cellText(p.from, hanAtBottom) + pieceName(p.piece) + cellText(p.to, hanAtBottom);
        }
        // Six turns to a line, and a line end after the last: 14 turns fill lines of 6, 6 and 2.
        text += (i + 1) % 6 == 0 || i + 1 == played.size() ? "\n" : " ";
    }
    return true;
}

// Goes from text to tags and raw turns, then to a played-out game. Every failure returns false
// before out is assigned, so the caller's record changes only on success.
bool readGib(std::string_view raw, GameRecord& out, TextError& error) {
    std::string text;
    if (!normaliseText(raw, text, error)) return false;
    // The lines are views, so text has to stay alive and unchanged while they are in use.
    std::vector<std::string_view> lines;
    if (!splitLines(text, lines, error)) return false;

    std::map<std::string, Tag> tags;
    MoveReader moves;
    bool inMoves = false;
    int lastLine = 1;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const int lineNo = static_cast<int>(i) + 1;
        const std::string_view line = trimmed(lines[i]);
        if (line.empty()) continue;
        lastLine = lineNo;
        if (line.front() == '[') {
            error.line = lineNo;
            // The first line that is not a tag starts the moves for good; tags are accepted only
            // ahead of it.
            if (inMoves) {
                error.what = "a header tag after the moves";
                return false;
            }
            Tag tag;
            if (!readTagLine(line, lineNo, tag, error)) return false;
            if (tags.count(tag.name) != 0) {
                error.what = "the tag " + tag.name + " appears twice";
                return false;
            }
            if (tags.size() >= kMaxTags) {
                error.what = "more header tags than a record has";
                return false;
            }
            tags.emplace(tag.name, tag);
            continue;
        }
        inMoves = true;
        std::size_t at = 0;
        while (at < line.size()) {
            while (at < line.size() && (line[at] == ' ' || line[at] == '\t')) ++at;
            std::size_t end = at;
            while (end < line.size() && line[end] != ' ' && line[end] != '\t') ++end;
            if (end > at && !moves.token(line.substr(at, end - at), lineNo, error)) return false;
            at = end;
        }
    }

    const auto find = [&](const char* name) -> const Tag* {
        auto it = tags.find(name);
        return it == tags.end() ? nullptr : &it->second;
    };
    // Faults that belong to no single line, such as a missing tag, are reported at the last line
    // that held text.
    error.line = lastLine;
    if (tags.empty()) {
        error.what = "no header tags: this is not a .gib record";
        return false;
    }
    const Tag* choTag = find("초차림");
    const Tag* hanTag = find("한차림");
    std::string choPattern, hanPattern;
    if (choTag == nullptr || hanTag == nullptr) {
        error.what = "the arrangement tags 초차림 and 한차림 are missing";
        return false;
    }
    if (!readArrangement(choTag->value, choPattern)) {
        error.line = choTag->line;
        error.what = "초차림 is not one of 마상마상, 마상상마, 상마상마, 상마마상";
        return false;
    }
    if (!readArrangement(hanTag->value, hanPattern)) {
        error.line = hanTag->line;
        error.what = "한차림 is not one of 마상마상, 마상상마, 상마상마, 상마마상";
        return false;
    }
    bool hanAtBottom = false;
    if (const Tag* side = find("기록자")) {
        const std::string_view v = trimmed(side->value);
        if (v == "한" || v == "漢") {
            hanAtBottom = true;
        } else if (v != "초" && v != "楚") {
            error.line = side->line;
            error.what = "기록자 is neither 초 nor 한";
            return false;
        }
    }
    std::vector<Cell> removals;
    // Without a handicap tag there is no line to blame for the removals, so the cho arrangement's
    // line stands in.
    int removalLine = choTag->line;
    if (const Tag* cut = find("접장기")) {
        removalLine = cut->line;
        std::string_view v = trimmed(cut->value);
        while (!v.empty()) {
            Cell c;
            if (!readCell(v, c) || removals.size() >= kMaxRemovals) {
                error.line = cut->line;
                error.what = "접장기 holds a cell that is not two digits";
                return false;
            }
            // Cells are written as cho sees them; choView() brings them to the record's own view,
            // and their order is kept as the order of removal.
            removals.push_back(choView(c, hanAtBottom));
            // Trimming after each pair makes the spaces optional: "01 02" and "0102" hold the same
            // two cells.
            v = trimmed(v.substr(2));
        }
    }

    // The han arrangement is read from han's seat; files that write it as
    // cho sees it are read that way when the first reading does not play.
    const std::string choCanonical = choPattern;
    const std::string hanSeat = reversed(hanPattern);
    const auto engineCode = [&](const std::string& canonical) {
        // Takes a pattern as seen from cho's side and mirrors it when han is at the bottom,
        // undoing the first reversal in arrangementName().
        return codeOfPattern(hanAtBottom ? reversed(canonical) : canonical);
    };
    GiboData built;
    TextError first;
    const int choCode = engineCode(choCanonical);
    bool ok = false;
    // For a han tag 마상마상 ("HEHE") with cho at the bottom, the first try uses "EHEH", code 0, and
    // the second "HEHE", code 2. The second is made only if the moves do not play with the first.
    for (const std::string& hanCanonical : {hanSeat, hanPattern}) {
        const int hanCode = engineCode(hanCanonical);
        const int bottom = hanAtBottom ? hanCode : choCode;
        const int top = hanAtBottom ? choCode : hanCode;
        TextError attempt;
        if (buildFromText(hanAtBottom ? 1 : 0, bottom, top, removals, moves.turns, removalLine,
                          lastLine, built, attempt)) {
            ok = true;
            break;
        }
        // If both readings fail, the error of the first is reported, as that is the regular way to
        // write the tag.
        if (first.what.empty()) first = attempt;
        // A pattern that reads the same both ways would only repeat the failed attempt.
        if (hanSeat == hanPattern) break;
    }
    if (!ok) {
        error = first;
        return false;
    }

    GameRecord record;
    record.moves = built;
    RecordInfo& info = record.info;
    // The text has no tag for the mode, so a record read from it is marked as imported.
    info.mode = RecordMode::Imported;
    info.removals = removals;
    if (const Tag* t = find("대회명")) info.event = t->value;
    if (const Tag* t = find("대국장소")) info.site = t->value;
    if (const Tag* t = find("초대국자")) info.choName = t->value;
    if (const Tag* t = find("한대국자")) info.hanName = t->value;
    if (const Tag* t = find("대국일자")) readDate(t->value, info);
    if (const Tag* t = find("대국결과")) readResult(t->value, info);
    out = record;
    return true;
}

}  // namespace records
