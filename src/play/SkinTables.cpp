/*
 * Builds the image paths of all skins in one table and hands out references to its entries.
 * skinImages builds the table on its first call and passes the skin number through validSkin, so
 * the index stays in range.
 */
#include "play/SkinTables.h"

namespace play {
namespace {

constexpr const char* kSkinFolders[kSkinCount] = {"gameui",  "gameui2", "gameui3",
                                                  "gameui4", "gameui5", "gameui6"};
// File index of each piece code's face: general 0, chariot 1, cannon 2,
// horse 3, guard 5, elephant 4, soldier 6.
constexpr int kFileOfKind[7] = {0, 1, 2, 3, 5, 4, 6};

std::array<SkinImages, kSkinCount> buildTables() {
    std::array<SkinImages, kSkinCount> tables;
    for (int s = 0; s < kSkinCount; ++s) {
        const std::string folder = kSkinFolders[s];
        SkinImages& t = tables[static_cast<std::size_t>(s)];
        // All skins share one board image; only cursors and pieces come from the skin's folder.
        t.board = "gameui/board.webp";
        for (int n = 0; n < kCursorImages; ++n) {
            t.cursors[static_cast<std::size_t>(n)] =
                folder + "/ingame_cursor" + std::to_string(n) + ".webp";
        }
        for (int code = 0; code < kPieceImages; ++code) {
            // Codes 0..6 are cho and 7..13 han. In skin 0, code 11 is han with kind 11 % 7 = 4,
            // hence file 5: "gameui/ingame_han_5.webp".
            const char* side = code < 7 ? "cho" : "han";
            t.pieces[static_cast<std::size_t>(code)] =
                folder + "/ingame_" + side + "_" + std::to_string(kFileOfKind[code % 7]) + ".webp";
        }
    }
    return tables;
}

}  // namespace

const SkinImages& skinImages(int skin) {
    static const std::array<SkinImages, kSkinCount> tables = buildTables();
    return tables[static_cast<std::size_t>(validSkin(skin))];
}

}  // namespace play
