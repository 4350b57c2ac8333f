// The image tables of the six board skins: the board, the six cursors and the
// fourteen piece faces of each skin, by piece code. Built once, immutable,
// shared by every screen that draws a board.
#pragma once

#include <array>
#include <string>

namespace play {

inline constexpr int kSkinCount = 6;
inline constexpr int kCursorImages = 6;
inline constexpr int kPieceImages = 14;

struct SkinImages {
    std::string board;
    std::array<std::string, kCursorImages> cursors;
    // Entry k is the face of piece code k (the files number the guard 5 and
    // the elephant 4, the codes the other way round).
    std::array<std::string, kPieceImages> pieces;
};

// The skin's images; an unknown skin number falls back to skin 0.
const SkinImages& skinImages(int skin);

// A skin number from the save data, brought into 0..5.
inline int validSkin(int skin) { return skin >= 0 && skin < kSkinCount ? skin : 0; }

}  // namespace play
