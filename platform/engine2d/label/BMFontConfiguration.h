// A bitmap font read from a BMFont text description (.fnt): line height and
// base, the page images, each character's rectangle on its page with offsets
// and advance, and kerning pairs. The parser checks every number it reads
// (page ids, rectangles inside the declared page size, counts) and skips bad
// lines with one log line; a file without common line or pages gives null.
//
// Configurations are shared through a process-wide cache keyed by file name
// (`getInstance()`, emptied by `purgeCachedData()`); a configuration is plain
// data owned by the cache. Main thread only.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine2d/base/Geometry.h"
#include "engine2d/label/TextLayout.h"

namespace e2d {

struct BMFontChar {
    Rect rect;  // on its page, pixels, origin top-left
    float xOffset = 0.0f;
    float yOffset = 0.0f;  // from the line top down to the glyph's top
    float xAdvance = 0.0f;
    int page = 0;
};

class BMFontConfiguration : public FontMetrics {
  public:
    static constexpr int kMaxPages = 16;
    static constexpr std::size_t kMaxChars = 65536;
    static constexpr std::size_t kMaxFileBytes = 4u << 20;

    // Parses the text of a .fnt file; page file names stay as written.
    static std::unique_ptr<BMFontConfiguration> parse(std::string_view text,
                                                      const std::string& what);

    float advance(char32_t code) const override;
    float kerning(char32_t first, char32_t second) const override;

    const BMFontChar* findChar(char32_t code) const;
    float lineHeight() const { return lineHeight_; }
    float base() const { return base_; }
    float scaleW() const { return scaleW_; }
    float scaleH() const { return scaleH_; }
    const std::vector<std::string>& pages() const { return pages_; }
    std::size_t charCount() const { return chars_.size(); }
    std::size_t kerningCount() const { return kernings_.size(); }

  private:
    float lineHeight_ = 0.0f;
    float base_ = 0.0f;
    float scaleW_ = 0.0f;
    float scaleH_ = 0.0f;
    std::vector<std::string> pages_;
    std::unordered_map<char32_t, BMFontChar> chars_;
    std::unordered_map<std::uint64_t, float> kernings_;
};

// The cache of loaded fonts. Files are found through FileUtils; page file
// names are made relative to the folder of the .fnt file.
class BMFontCache {
  public:
    static BMFontCache& getInstance();
    static void purgeCachedData();

    // Null (and a log line) when the file is missing or malformed.
    const BMFontConfiguration* load(const std::string& fntFile);
    // The page image paths of a loaded font, as the texture cache takes them.
    std::vector<std::string> pagePaths(const std::string& fntFile) const;

  private:
    struct Entry {
        std::unique_ptr<BMFontConfiguration> config;
        std::vector<std::string> pagePaths;
    };
    std::map<std::string, Entry> fonts_;
};

}  // namespace e2d
