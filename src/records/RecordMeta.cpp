/*
 * Turns a record's facts into lines of text and back, tied to one record by a hash of its bytes.
 * writeMeta puts a fixed first line, the hash and then the facts; readMeta refuses a text whose
 * first line or hash does not match, but skips single bad values and goes on. The two share the
 * key words, the hash formatting and the first line, so a change in one needs the same change in
 * the other.
 */
#include "records/RecordMeta.h"

#include <charconv>
#include <cstdio>

namespace records {

namespace {

constexpr std::string_view kMagic = "ninefold-record 1";
constexpr std::size_t kMaxReviewPoints = static_cast<std::size_t>(kMaxTextTurns) + 1;

// A line break inside a value would start a new line that readMeta takes for another key, so
// breaks become spaces. What lies beyond 200 bytes is dropped.
std::string oneLine(std::string_view s) {
    std::string out;
    for (char c : s.substr(0, 200)) out += (c == '\n' || c == '\r') ? ' ' : c;
    return out;
}

// Reads up to n integers separated by spaces.
std::size_t readInts(std::string_view s, int* out, std::size_t n) {
    // Stops at the first thing that is not an integer and returns how many were read: "20 x" gives
    // 1. Elements past that count may be unset, so callers check the count first.
    std::size_t got = 0;
    const char* p = s.data();
    const char* end = s.data() + s.size();
    while (got < n && p < end) {
        while (p < end && *p == ' ') ++p;
        if (p >= end) break;
        const auto r = std::from_chars(p, end, out[got]);
        if (r.ec != std::errc()) break;
        p = r.ptr;
        ++got;
    }
    return got;
}

}  // namespace

std::string metaFileName(int slot) { return "vkgibo" + std::to_string(slot) + ".info"; }

// Unsigned overflow wraps, which the hash relies on. Changing either constant would make facts
// files already written stop matching their records.
std::uint64_t recordHash(const std::vector<std::uint8_t>& bytes) {
    std::uint64_t h = 1469598103934665603ull;
    for (std::uint8_t b : bytes) {
        h ^= b;
        h *= 1099511628211ull;
    }
    return h;
}

std::string writeMeta(const RecordInfo& info, const std::vector<std::uint8_t>& recordBytes) {
    char hash[32];
    std::snprintf(hash, sizeof hash, "%016llx",
                  static_cast<unsigned long long>(recordHash(recordBytes)));
    std::string t = std::string(kMagic) + "\nrecord " + hash + "\n";
    t += std::string("mode ") + modeName(info.mode) + "\n";
    if (!info.choName.empty()) t += "cho " + oneLine(info.choName) + "\n";
    if (!info.hanName.empty()) t += "han " + oneLine(info.hanName) + "\n";
    if (!info.event.empty()) t += "event " + oneLine(info.event) + "\n";
    if (!info.site.empty()) t += "site " + oneLine(info.site) + "\n";
    if (info.year > 0) {
        t += "date " + std::to_string(info.year) + " " + std::to_string(info.month) + " " +
             std::to_string(info.day) + "\n";
    }
    t += std::string("winner ") + winnerName(info.winner) + "\n";
    t += std::string("reason ") + reasonName(info.reason) + "\n";
    for (const Cell& c : info.removals) {
        t += "removal " + std::to_string(c.col) + " " + std::to_string(c.row) + "\n";
    }
    // A point without a best move is the score alone, as in "review -40"; with one it is five
    // numbers, as in "review 12 1 7 1 3". readMeta tells the two apart by that count.
    for (const ReviewPoint& p : info.review) {
        t += "review " + std::to_string(p.score);
        if (p.hasBest) {
            t += " " + std::to_string(p.bestFrom.col) + " " + std::to_string(p.bestFrom.row) + " " +
                 std::to_string(p.bestTo.col) + " " + std::to_string(p.bestTo.row);
        }
        t += "\n";
    }
    return t;
}

bool readMeta(std::string_view text, const std::vector<std::uint8_t>& recordBytes,
              RecordInfo& info) {
    if (text.size() > kMaxMetaBytes) return false;
    // Filled aside and copied to info at the very end, so a refusal leaves the caller's facts as
    // they were.
    RecordInfo read;
    bool first = true, belongs = false;
    std::size_t at = 0;
    while (at < text.size()) {
        std::size_t end = text.find('\n', at);
        if (end == std::string_view::npos) end = text.size();
        const std::string_view line = text.substr(at, end - at);
        at = end + 1;
        if (first) {
            if (line != kMagic) return false;
            first = false;
            continue;
        }
        const std::size_t space = line.find(' ');
        const std::string_view key = line.substr(0, space);
        const std::string_view value =
            space == std::string_view::npos ? std::string_view() : line.substr(space + 1);
        if (key == "record") {
            char hash[32];
            std::snprintf(hash, sizeof hash, "%016llx",
                          static_cast<unsigned long long>(recordHash(recordBytes)));
            belongs = value == hash;
        } else if (key == "mode") {
            read.mode = modeFromName(value);
        } else if (key == "cho") {
            read.choName = value;
        } else if (key == "han") {
            read.hanName = value;
        } else if (key == "event") {
            read.event = value;
        } else if (key == "site") {
            read.site = value;
        } else if (key == "date") {
            int v[3] = {0, 0, 0};
            // The year decides whether there is a date at all. A month or day out of range becomes
            // 0 and the rest is kept: "2027 13 4" reads as year 2027, month 0, day 4.
            if (readInts(value, v, 3) == 3 && v[0] > 0 && v[0] < 10000) {
                read.year = v[0];
                read.month = v[1] >= 1 && v[1] <= 12 ? v[1] : 0;
                read.day = v[2] >= 1 && v[2] <= 31 ? v[2] : 0;
            }
        } else if (key == "winner") {
            read.winner = winnerFromName(value);
        } else if (key == "reason") {
            read.reason = reasonFromName(value);
        } else if (key == "removal") {
            int v[2];
            if (readInts(value, v, 2) == 2 && v[0] >= 0 && v[0] < 9 && v[1] >= 0 && v[1] < 10 &&
                read.removals.size() < kMaxRemovals) {
                read.removals.push_back({v[0], v[1]});
            }
        } else if (key == "review") {
            int v[5];
            const std::size_t n = readInts(value, v, 5);
            if (read.review.size() >= kMaxReviewPoints || (n != 1 && n != 5)) continue;
            ReviewPoint p;
            p.score = v[0];
            // Five numbers with a cell off the board still give the score, just without a best
            // move.
            if (n == 5 && v[1] >= 0 && v[1] < 9 && v[2] >= 0 && v[2] < 10 && v[3] >= 0 &&
                v[3] < 9 && v[4] >= 0 && v[4] < 10) {
                p.hasBest = true;
                p.bestFrom = {v[1], v[2]};
                p.bestTo = {v[3], v[4]};
            }
            read.review.push_back(p);
        }
    }
    if (!belongs) return false;
    info = read;
    return true;
}

}  // namespace records
