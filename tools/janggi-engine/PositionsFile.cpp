/*
 * Turns a text file into a list of positions, each with its FEN, an optional bottom side and its
 * line number. read_positions loads the file up to a size limit and hands the text to
 * parse_positions, which stops at the first bad line. Errors gain context on the way out: the line
 * number first, then the path. After a failure out may still hold the lines read before the bad
 * one.
 */
#include "tools/janggi-engine/PositionsFile.h"

#include <cstdio>
#include <utility>

namespace janggi::cli {

namespace {

// Carriage returns count as blanks, so files with "\r\n" line ends work.
std::string_view trim(std::string_view text) {
    const std::size_t first = text.find_first_not_of(" \t\r");
    if (first == std::string_view::npos) return {};
    const std::size_t last = text.find_last_not_of(" \t\r");
    return text.substr(first, last - first + 1);
}

std::string line_error(int32_t line, const std::string& what) {
    return "line " + std::to_string(line) + ": " + what;
}

}  // namespace

bool parse_positions(std::string_view text, std::vector<PositionLine>& out, std::string& error) {
    out.clear();
    int32_t number = 0;
    while (!text.empty()) {
        ++number;
        const std::size_t end = text.find('\n');
        std::string_view raw = text.substr(0, end);
        // A last line without a newline is still taken, and the emptied text ends the loop.
        text = end == std::string_view::npos ? std::string_view{} : text.substr(end + 1);
        // Measured before trimming, so blanks and comment lines count towards the limit too.
        if (raw.size() > kMaxPositionLineBytes) {
            error = line_error(
                number, "longer than " + std::to_string(kMaxPositionLineBytes) + " characters");
            return false;
        }
        std::string_view line = trim(raw);
        if (line.empty() || line.front() == '#') continue;
        PositionLine position;
        position.line = number;
        // Everything after the word is the colour, so "han x" is refused.
        if (const std::size_t at = line.find("--bottom"); at != std::string_view::npos) {
            std::string_view colour = trim(line.substr(at + 8));
            // Accepts "--bottom=han" as well.
            if (!colour.empty() && colour.front() == '=') colour = trim(colour.substr(1));
            if (colour == "cho") {
                position.bottom = 0;
            } else if (colour == "han") {
                // 0 and 7 are the colour codes for cho and han.
                position.bottom = 7;
            } else {
                error = line_error(number, "--bottom must be cho or han");
                return false;
            }
            position.has_bottom = true;
            line = trim(line.substr(0, at));
        }
        if (line.empty()) {
            error = line_error(number, "no FEN before --bottom");
            return false;
        }
        if (out.size() >= kMaxPositions) {
            error = "more than " + std::to_string(kMaxPositions) + " positions";
            return false;
        }
        position.fen = std::string(line);
        out.push_back(std::move(position));
    }
    if (out.empty()) {
        error = "no positions";
        return false;
    }
    return true;
}

bool read_positions(const std::string& path, std::vector<PositionLine>& out, std::string& error) {
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (file == nullptr) {
        error = "cannot open " + path;
        return false;
    }
    std::string text;
    char buf[4096];
    std::size_t n;
    bool too_long = false;
    while ((n = std::fread(buf, 1, sizeof buf, file)) > 0) {
        // Checked before appending, so text never outgrows the limit; a file of exactly that size
        // passes.
        if (text.size() + n > kMaxPositionsFileBytes) {
            too_long = true;
            break;
        }
        text.append(buf, n);
    }
    // The error flag has to be read before fclose ends the stream.
    const bool failed = std::ferror(file) != 0;
    std::fclose(file);
    if (too_long) {
        error = path + " is larger than " + std::to_string(kMaxPositionsFileBytes) + " bytes";
        return false;
    }
    if (failed) {
        error = "cannot read " + path;
        return false;
    }
    if (!parse_positions(text, out, error)) {
        error = path + ": " + error;
        return false;
    }
    return true;
}

}  // namespace janggi::cli
