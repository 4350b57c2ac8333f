// janggi-bmfont: renders the glyphs of a TrueType font into one PNG page and
// writes the matching BMFont text description (.fnt).
//
//   janggi-bmfont FONT.ttf SIZE OUTLINE FILL OUTLINE_COLOUR CHARS OUT_DIR NAME
//
// FILL and OUTLINE_COLOUR are RRGGBB; CHARS is UTF-8 (a malformed sequence
// draws U+FFFD). Every glyph is drawn white-filled or in FILL over an
// OUTLINE-pixel outline, packed left to right in rows on a page 256 pixels
// wide (wider when needed), and described with its
// advance so that labels lay text out exactly as the font does. Writes
// OUT_DIR/NAME.fnt and OUT_DIR/NAME.png; exit status 0 on success, 1 on failure.
#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "base/Utf8.h"

namespace {

// Decodes the characters, renders each into its own surface, finds a place for every surface on a
// page, then saves the page and a text description built from the same places. The Glyph list
// carries everything between these stages: rendering fills in the surface and advance, packing the
// position, and the last two stages read them. Surfaces therefore have to live until the
// description is written.
struct Glyph {
    Uint32 code = 0;
    SDL_Surface* surface = nullptr;
    int x = 0;
    int y = 0;
    int advance = 0;
};

// Gives one entry per code point in the order of the text, without removing repeats, so a
// character given twice is drawn and listed twice.
std::vector<Uint32> decodeUtf8(const std::string& text) {
    const std::u32string codes = vkutils::utf8ToUtf32(text);
    return std::vector<Uint32>(codes.begin(), codes.end());
}

// Splits the number into bytes: FF8000 gives red 255, green 128, blue 0, with alpha fixed at 255.
// Parsing stops at the first character that is not a hex digit, so a leading # yields black.
SDL_Color parseColour(const std::string& hex) {
    const unsigned long v = std::strtoul(hex.c_str(), nullptr, 16);
    return SDL_Color{static_cast<Uint8>((v >> 16) & 0xFF), static_cast<Uint8>((v >> 8) & 0xFF),
                     static_cast<Uint8>(v & 0xFF), 255};
}

// One glyph: the outline pass in the outline colour with the fill pass on top.
SDL_Surface* renderGlyph(TTF_Font* font, Uint32 code, int outline, SDL_Color fill, SDL_Color edge) {
    // The outline is a setting the font keeps between calls. Every path leaves it at 0, because
    // main measures the next glyph's advance and the line height with the same font.
    TTF_SetFontOutline(font, 0);
    SDL_Surface* inner = TTF_RenderGlyph32_Blended(font, code, fill);
    if (inner == nullptr) return nullptr;
    // The caller owns whichever surface comes back, this one or the combined one.
    if (outline <= 0) return inner;
    TTF_SetFontOutline(font, outline);
    SDL_Surface* outer = TTF_RenderGlyph32_Blended(font, code, edge);
    TTF_SetFontOutline(font, 0);
    if (outer == nullptr) {
        SDL_FreeSurface(inner);
        return nullptr;
    }
    SDL_Surface* both =
        SDL_CreateRGBSurfaceWithFormat(0, outer->w, outer->h, 32, SDL_PIXELFORMAT_RGBA32);
    if (both != nullptr) {
        // Copies colour and alpha unchanged onto the empty surface. Blending would multiply the
        // colour by its alpha and darken the soft edges.
        SDL_SetSurfaceBlendMode(outer, SDL_BLENDMODE_NONE);
        SDL_BlitSurface(outer, nullptr, both, nullptr);
        // The outlined picture has grown by the outline on the left and top, so with an outline of
        // 2 the fill starts at (2, 2).
        SDL_Rect at{outline, outline, inner->w, inner->h};
        SDL_SetSurfaceBlendMode(inner, SDL_BLENDMODE_BLEND);
        SDL_BlitSurface(inner, nullptr, both, &at);
    }
    // Both passes are freed even when the combined surface could not be created; the null then
    // goes to the caller.
    SDL_FreeSurface(inner);
    SDL_FreeSurface(outer);
    return both;
}

// Returns the exit status, so main can report and leave in one statement.
int fail(const std::string& what) {
    std::fprintf(stderr, "janggi-bmfont: %s\n", what.c_str());
    return 1;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 9) {
        std::fprintf(stderr,
                     "usage: janggi-bmfont FONT SIZE OUTLINE FILL OUTLINE_COLOUR CHARS OUT_DIR "
                     "NAME\n");
        // A wrong argument count exits with 2, apart from the 1 that fail returns.
        return 2;
    }
    const std::string fontPath = argv[1];
    const int size = std::atoi(argv[2]);
    const int outline = std::atoi(argv[3]);
    const SDL_Color fill = parseColour(argv[4]);
    const SDL_Color edge = parseColour(argv[5]);
    const std::vector<Uint32> codes = decodeUtf8(argv[6]);
    const std::string outDir = argv[7];
    const std::string name = argv[8];
    // atoi turns text that is not a number into 0, which is refused as a size but accepted as no
    // outline.
    if (size < 4 || size > 256 || outline < 0 || outline > 16 || codes.empty()) {
        return fail("bad size, outline or character list");
    }
    if (TTF_Init() != 0) return fail(std::string("TTF_Init: ") + TTF_GetError());
    TTF_Font* font = TTF_OpenFont(fontPath.c_str(), size);
    if (font == nullptr) return fail("cannot open " + fontPath + ": " + TTF_GetError());
    TTF_SetFontHinting(font, TTF_HINTING_LIGHT);

    std::vector<Glyph> glyphs;
    for (Uint32 code : codes) {
        Glyph g;
        g.code = code;
        int minx = 0, maxx = 0, miny = 0, maxy = 0;
        // Just the advance is used later; the four box values are dropped.
        if (TTF_GlyphMetrics32(font, code, &minx, &maxx, &miny, &maxy, &g.advance) != 0) {
            return fail("glyph metrics failed");
        }
        g.surface = renderGlyph(font, code, outline, fill, edge);
        if (g.surface == nullptr) return fail("cannot render a glyph");
        glyphs.push_back(g);
    }

    // Rows of glyphs, two pixels apart, on the narrowest power-of-two page.
    int pageW = 256;
    int pageH = 0;
    // Each pass lays out all glyphs from the top left again, overwriting the places of a narrower
    // attempt.
    for (;;) {
        int x = 2, y = 2, rowH = 0;
        bool fits = true;
        for (Glyph& g : glyphs) {
            // Two pixels are needed on both sides, so a 256 page takes a glyph up to 252 wide; 253
            // forces a wider page.
            if (g.surface->w + 4 > pageW) {
                fits = false;
                break;
            }
            // Glyphs 40 wide start at 2, 44, 86, 128, 170 and 212 on a 256 page; the seventh would
            // start at 254 and opens a new row.
            if (x + g.surface->w + 2 > pageW) {
                x = 2;
                y += rowH + 2;
                rowH = 0;
            }
            g.x = x;
            g.y = y;
            x += g.surface->w + 2;
            if (g.surface->h > rowH) rowH = g.surface->h;
        }
        const int used = y + rowH + 2;
        // The page may be at most twice as high as wide. At width 256, 300 used rows give a height
        // of 512, while 600 rows send the loop on to width 512.
        if (fits && used <= pageW * 2) {
            pageH = 8;
            while (pageH < used) pageH *= 2;
            break;
        }
        pageW *= 2;
        if (pageW > 4096) return fail("glyphs do not fit on one page");
    }

    SDL_Surface* page = SDL_CreateRGBSurfaceWithFormat(0, pageW, pageH, 32, SDL_PIXELFORMAT_RGBA32);
    if (page == nullptr) return fail("cannot create the page");
    SDL_FillRect(page, nullptr, 0);
    for (Glyph& g : glyphs) {
        SDL_Rect at{g.x, g.y, g.surface->w, g.surface->h};
        // Glyph places do not overlap, so pixels are copied with their alpha instead of being
        // blended with the transparent page.
        SDL_SetSurfaceBlendMode(g.surface, SDL_BLENDMODE_NONE);
        SDL_BlitSurface(g.surface, nullptr, page, &at);
    }
    const std::string pngName = name + ".png";
    const std::string pngPath = outDir + "/" + pngName;
    // Saved under a temporary name and then renamed, so a failed write leaves an earlier page
    // untouched.
    const std::string pngTmp = pngPath + ".tmp";
    if (IMG_SavePNG(page, pngTmp.c_str()) != 0) return fail("cannot write " + pngPath);
    if (std::rename(pngTmp.c_str(), pngPath.c_str()) != 0) return fail("cannot rename " + pngPath);

    // The outline adds rows above and below: a line skip of 30 with outline 2 gives 34. The
    // baseline moves down by the upper part alone.
    const int lineHeight = TTF_FontLineSkip(font) + 2 * outline;
    const int base = TTF_FontAscent(font) + outline;
    std::ostringstream fnt;
    // A font without a family name is described by NAME instead.
    fnt << "info face=\"" << (TTF_FontFaceFamilyName(font) ? TTF_FontFaceFamilyName(font) : name)
        << "\" size=" << size << " bold=0 italic=0 charset=\"\" unicode=1 stretchH=100 smooth=1 "
        << "aa=1 padding=0,0,0,0 spacing=2,2 outline=" << outline << "\n";
    fnt << "common lineHeight=" << lineHeight << " base=" << base << " scaleW=" << pageW
        << " scaleH=" << pageH << " pages=1 packed=0\n";
    fnt << "page id=0 file=\"" << pngName << "\"\n";
    fnt << "chars count=" << glyphs.size() << "\n";
    // The negative xoffset puts the outline left of the pen so that the glyph body stays in place:
    // with outline 2 the picture starts 2 pixels earlier. The advance leaves the outline out.
    for (const Glyph& g : glyphs) {
        fnt << "char id=" << g.code << " x=" << g.x << " y=" << g.y << " width=" << g.surface->w
            << " height=" << g.surface->h << " xoffset=" << -outline << " yoffset=0"
            << " xadvance=" << g.advance << " page=0 chnl=15\n";
    }
    const std::string fntPath = outDir + "/" + name + ".fnt";
    const std::string fntTmp = fntPath + ".tmp";
    {
        // The inner block closes the file before it is renamed. A failed open also shows up at the
        // flush, because the stream stays in its failed state.
        std::ofstream out(fntTmp, std::ios::binary | std::ios::trunc);
        out << fnt.str();
        if (!out.flush()) return fail("cannot write " + fntPath);
    }
    if (std::rename(fntTmp.c_str(), fntPath.c_str()) != 0) return fail("cannot rename " + fntPath);

    for (Glyph& g : glyphs) SDL_FreeSurface(g.surface);
    SDL_FreeSurface(page);
    TTF_CloseFont(font);
    TTF_Quit();
    return 0;
}
