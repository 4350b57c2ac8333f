/*
 * Turns the command line into Args in two stages. splitCommandLine groups the words into items by
 * the table of options, then parse_args walks the items in order, checks each value and stores it.
 * Both stages report the first problem as one line in error and stop there. The count of engines
 * can be judged only after the last item, so that check comes at the end.
 */
#include "tools/janggi-match/MatchArgs.h"

#include <cstdlib>

#include "base/CommandLine.h"
#include "engine/MasterBoard.h"

namespace janggi::match {
namespace {

// A name added here also needs a branch in parse_args, or it ends in the "bad option or value"
// error. A new switch must be handled before values.front() is read there.
constexpr vkutils::CommandLineOption kOptions[] = {
    {"quiet"},
    {"moves"},
    {"engine", 1, 1},
    {"option1", 1, 1},
    {"option2", 1, 1},
    {"movetime", 1, 1},
    {"movetime1", 1, 1},
    {"movetime2", 1, 1},
    {"first-game", 1, 1},
    {"games", 1, 1},
    {"concurrency", 1, 1},
    {"max-plies", 1, 1},
};

// Whole numbers as strtoll reads them (a leading sign or blank is taken).
bool parse_number(const std::string& text, int64_t low, int64_t high, int64_t& value) {
    char* end = nullptr;
    // On overflow strtoll returns its largest or smallest value, which the range check refuses.
    const long long v = std::strtoll(text.c_str(), &end, 10);
    // Empty text needs its own test: strtoll would give 0 with end on the terminator, as if all
    // had been read. "5x" leaves end on the x and is refused.
    if (text.empty() || *end != '\0' || v < low || v > high) return false;
    value = v;
    return true;
}

// A word that is no option is read as one with the word after it as its
// value, as every option but the two switches takes one.
std::string refusal(const std::vector<std::string>& words, std::size_t at) {
    // "--bogus" alone is said to need a value; "--bogus 1" is quoted with its next word.
    if (at + 1 >= words.size()) return "option " + words[at] + " needs a value";
    return "bad option or value: " + words[at] + " " + words[at + 1];
}

}  // namespace

// args is filled while the items are read, so after a false return it may hold some of the values.
bool parse_args(const std::vector<std::string>& words, Args& args, std::string& error) {
    std::vector<vkutils::CommandLineItem> items;
    vkutils::CommandLineFault fault;
    if (!vkutils::splitCommandLine(words, kOptions, false, &items, &fault)) {
        // The fault names the option but not its place, so the first word equal to it is looked up
        // for the message.
        std::size_t at = 0;
        while (at < words.size() && words[at] != fault.option) ++at;
        error = fault.kind == vkutils::CommandLineFault::Kind::MissingValue || at == words.size()
                    ? "option " + fault.option + " needs a value"
                    : refusal(words, at);
        return false;
    }
    int32_t engines = 0;
    // Marks engines with a time of their own, so that --movetime leaves them alone whichever comes
    // first: "--movetime2 7 --movetime 300" gives 300 and 7.
    bool movetime_set[2] = {false, false};
    for (const vkutils::CommandLineItem& item : items) {
        const std::string& name = item.option;
        if (name.empty()) {
            error = refusal(words, item.at);
            return false;
        }
        if (name == "--quiet" || name == "--moves") {
            (name == "--quiet" ? args.quiet : args.moves) = true;
            continue;
        }
        const std::string& value = item.values.front();
        int64_t n = 0;
        if (name == "--engine") {
            // Also keeps the index below within the two entries of args.engines.
            if (engines == 2) {
                error = "--engine is given exactly twice";
                return false;
            }
            args.engines[engines++].command = value;
        } else if (name == "--option1" || name == "--option2") {
            if (value.find('=') == std::string::npos) {
                error = name + " takes NAME=VALUE";
                return false;
            }
            args.engines[name == "--option1" ? 0 : 1].options.push_back(value);
        } else if (name == "--movetime" && parse_number(value, 1, 3600000, n)) {
            for (int k = 0; k < 2; ++k) {
                if (!movetime_set[k]) args.engines[k].movetime_ms = n;
            }
        } else if ((name == "--movetime1" || name == "--movetime2") &&
                   parse_number(value, 1, 3600000, n)) {
            const int k = name == "--movetime1" ? 0 : 1;
            args.engines[k].movetime_ms = n;
            movetime_set[k] = true;
        } else if (name == "--first-game" && parse_number(value, 1, 100000, n)) {
            // Numbered from 1 on the command line and from 0 in args.
            args.first_game = static_cast<int32_t>(n - 1);
        } else if (name == "--games" && parse_number(value, 1, 100000, n)) {
            args.games = static_cast<int32_t>(n);
        } else if (name == "--concurrency" && parse_number(value, 1, 64, n)) {
            args.concurrency = static_cast<int32_t>(n);
        } else if (name == "--max-plies" &&
                   parse_number(value, 2, janggi::master::kMaxGameMoves, n)) {
            args.max_plies = static_cast<int32_t>(n);
        } else {
            // An unknown name and a number that parse_number refused both land here, as a failed
            // parse makes its branch's condition false.
            error = "bad option or value: " + name + " " + value;
            return false;
        }
    }
    if (engines != 2) {
        error = "two engines are needed (--engine CMD twice)";
        return false;
    }
    return true;
}

}  // namespace janggi::match
