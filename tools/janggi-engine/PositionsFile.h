// A file of positions to time: one FEN a line, optionally followed by
// "--bottom cho" or "--bottom han" for that line. Blank lines and lines that
// start with '#' are skipped.
//
// Plain functions; the caller owns the result.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace janggi::cli {

struct PositionLine {
    std::string fen;
    int32_t bottom = 0;
    bool has_bottom = false;
    int32_t line = 0;  // 1-based line number in the file
};

// The longest file and line read_positions accepts, and the most positions.
inline constexpr std::size_t kMaxPositionsFileBytes = 1 << 20;
inline constexpr std::size_t kMaxPositionLineBytes = 512;
inline constexpr std::size_t kMaxPositions = 10000;

// Splits the text into position lines. On failure returns false with error
// naming the line; the FENs themselves are checked by the caller.
[[nodiscard]] bool parse_positions(std::string_view text, std::vector<PositionLine>& out,
                                   std::string& error);

// Reads and parses the file.
[[nodiscard]] bool read_positions(const std::string& path, std::vector<PositionLine>& out,
                                  std::string& error);

}  // namespace janggi::cli
