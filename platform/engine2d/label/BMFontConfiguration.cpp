/*
 * Turns the text of a .fnt file into lookup tables and keeps the result by file name.
 * BMFontCache::load finds and reads the file, hands the text to BMFontConfiguration::parse, and
 * stores the configuration with its page paths joined to the font's folder. parse splits the text
 * into lines, LineFields splits a line into a tag and fields, and the tag picks the table that is
 * filled. The common line has to come first, because the checks on pages and characters use its
 * sizes and page count. After parsing, nothing here changes a configuration, so lookups only read.
 */
#include "engine2d/label/BMFontConfiguration.h"

// [SECTION] Parsing  [SECTION] Cache

#include <charconv>

#include "base/Log.h"
#include "engine2d/base/FileUtils.h"

namespace e2d {
namespace {

// key=value pairs of one line; values may be quoted.
class LineFields {
  public:
    // Splits the line in one pass without copying: tag and fields are views into the caller's
    // text, so this object must not outlive it. Each round moves past a word, an equals sign or
    // blanks, so even a stray "=" (stored with an empty key) cannot stall the loop.
    explicit LineFields(std::string_view line) {
        std::size_t i = 0;
        while (i < line.size()) {
            while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) ++i;
            const std::size_t keyStart = i;
            while (i < line.size() && line[i] != '=' && line[i] != ' ' && line[i] != '\t') ++i;
            std::string_view key = line.substr(keyStart, i - keyStart);
            if (i >= line.size() || line[i] != '=') {
                // A bare word counts as the tag only before the first field. In "page id=0 bold"
                // the tag stays "page" and "bold" is dropped.
                if (fields_.empty() && !key.empty()) tag_ = key;
                continue;
            }
            ++i;
            std::string_view value;
            if (i < line.size() && line[i] == '"') {
                const std::size_t close = line.find('"', i + 1);
                // Without a closing quote the value runs to the end of the line, so file="p.png
                // still gives p.png. A quote as the last character gives an empty value.
                const std::size_t end = close == std::string_view::npos ? line.size() : close;
                value = line.substr(i + 1, end - i - 1);
                i = end == line.size() ? end : end + 1;
            } else {
                const std::size_t valueStart = i;
                while (i < line.size() && line[i] != ' ' && line[i] != '\t') ++i;
                value = line.substr(valueStart, i - valueStart);
            }
            fields_.emplace_back(key, value);
        }
    }
    std::string_view tag() const { return tag_; }
    // When a key is repeated, the first one on the line wins. The out value is untouched when the
    // key is missing.
    bool text(std::string_view key, std::string_view& out) const {
        for (const auto& [k, v] : fields_) {
            if (k == key) {
                out = v;
                return true;
            }
        }
        return false;
    }
    // The integer under key, within [lo, hi]; false when missing or out of range.
    bool integer(std::string_view key, long lo, long hi, long& out) const {
        std::string_view v;
        if (!text(key, v)) return false;
        long value = 0;
        const auto [end, ec] = std::from_chars(v.data(), v.data() + v.size(), value);
        // The number must fill the whole value: "6x5" parses as 6 but stops at the x, so it is
        // refused. An empty value or one too big for long fails through ec.
        if (ec != std::errc{} || end != v.data() + v.size() || value < lo || value > hi) {
            return false;
        }
        out = value;
        return true;
    }

  private:
    std::string_view tag_;
    std::vector<std::pair<std::string_view, std::string_view>> fields_;
};

// Upper bound for sizes, offsets, advances and kerning amounts. Whole numbers this small are exact
// in a float, so they can be stored as float and cast back without loss.
constexpr long kMaxCoord = 16384;

// The first character takes the high 32 bits, so the pair is ordered: (48, 49) and (49, 48) are
// different keys.
std::uint64_t pairKey(char32_t a, char32_t b) {
    return (static_cast<std::uint64_t>(a) << 32) | static_cast<std::uint64_t>(b);
}

// load() joins the name to the font's folder, so an absolute name or one containing ".." is
// refused. The test is on the text alone: "a..b.png" is refused too.
bool safePageName(std::string_view name) {
    return !name.empty() && name.find("..") == std::string_view::npos && name.front() != '/';
}

}  // namespace

// Bad common and page lines end the parse with null, since the rest depends on them; a bad char or
// kerning line costs only itself. Lines with other tags are ignored. The name in what is used only
// for log lines.
std::unique_ptr<BMFontConfiguration> BMFontConfiguration::parse(std::string_view text,
                                                                const std::string& what) {
    auto config = std::make_unique<BMFontConfiguration>();
    bool haveCommon = false;
    long pageCount = 0;
    int lineNo = 0;
    std::size_t pos = 0;
    while (pos < text.size()) {
        std::size_t end = text.find('\n', pos);
        if (end == std::string_view::npos) end = text.size();
        std::string_view line = text.substr(pos, end - pos);
        // With CRLF endings the last value would otherwise keep the '\r', and "pages=1\r" would
        // fail the whole-number test.
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        pos = end + 1;
        ++lineNo;
        const LineFields f(line);
        if (f.tag() == "common") {
            long lineHeight = 0, base = 0, w = 0, h = 0;
            if (!f.integer("lineHeight", 1, kMaxCoord, lineHeight) ||
                !f.integer("base", 0, kMaxCoord, base) || !f.integer("scaleW", 1, kMaxCoord, w) ||
                !f.integer("scaleH", 1, kMaxCoord, h) ||
                !f.integer("pages", 1, kMaxPages, pageCount)) {
                JLOG_WARN("label", "font %s: bad common line %d", what.c_str(), lineNo);
                return nullptr;
            }
            config->lineHeight_ = static_cast<float>(lineHeight);
            config->base_ = static_cast<float>(base);
            config->scaleW_ = static_cast<float>(w);
            config->scaleH_ = static_cast<float>(h);
            // One empty slot per declared page. A slot still empty at the end shows a page that
            // was never named.
            config->pages_.assign(static_cast<std::size_t>(pageCount), std::string{});
            haveCommon = true;
        } else if (f.tag() == "page") {
            long id = 0;
            std::string_view file;
            if (!haveCommon || !f.integer("id", 0, pageCount - 1, id) || !f.text("file", file) ||
                !safePageName(file)) {
                JLOG_WARN("label", "font %s: bad page line %d", what.c_str(), lineNo);
                return nullptr;
            }
            config->pages_[static_cast<std::size_t>(id)] = std::string(file);
        } else if (f.tag() == "char") {
            long id = 0, x = 0, y = 0, w = 0, h = 0, xo = 0, yo = 0, adv = 0, page = 0;
            const long sw = static_cast<long>(config->scaleW_);
            const long sh = static_cast<long>(config->scaleH_);
            // The order of these tests matters: x and y must be read before they bound width and
            // height. On a page 64 wide, x=60 leaves a width of at most 4. haveCommon comes first
            // because the page size is 0 until then.
            const bool ok = haveCommon && f.integer("id", 0, 0x10FFFF, id) &&
                            f.integer("x", 0, sw, x) && f.integer("y", 0, sh, y) &&
                            f.integer("width", 0, sw - x, w) && f.integer("height", 0, sh - y, h) &&
                            f.integer("xoffset", -kMaxCoord, kMaxCoord, xo) &&
                            f.integer("yoffset", -kMaxCoord, kMaxCoord, yo) &&
                            f.integer("xadvance", -kMaxCoord, kMaxCoord, adv);
            if (!ok || config->chars_.size() >= kMaxChars) {
                JLOG_WARN("label", "font %s: skipping bad char line %d", what.c_str(), lineNo);
                continue;
            }
            std::string_view pageText;
            // The page field is optional and defaults to 0; only a value that is present but not a
            // declared page drops the character.
            if (f.text("page", pageText) && !f.integer("page", 0, pageCount - 1, page)) {
                JLOG_WARN("label", "font %s: char line %d names a missing page", what.c_str(),
                          lineNo);
                continue;
            }
            BMFontChar c;
            c.rect = Rect(static_cast<float>(x), static_cast<float>(y), static_cast<float>(w),
                          static_cast<float>(h));
            c.xOffset = static_cast<float>(xo);
            c.yOffset = static_cast<float>(yo);
            c.xAdvance = static_cast<float>(adv);
            c.page = static_cast<int>(page);
            // A later line for the same character replaces the earlier one.
            config->chars_[static_cast<char32_t>(id)] = c;
        } else if (f.tag() == "kerning") {
            long first = 0, second = 0, amount = 0;
            if (!f.integer("first", 0, 0x10FFFF, first) ||
                !f.integer("second", 0, 0x10FFFF, second) ||
                !f.integer("amount", -kMaxCoord, kMaxCoord, amount) ||
                config->kernings_.size() >= kMaxChars) {
                JLOG_WARN("label", "font %s: skipping bad kerning line %d", what.c_str(), lineNo);
                continue;
            }
            config
                ->kernings_[pairKey(static_cast<char32_t>(first), static_cast<char32_t>(second))] =
                static_cast<float>(amount);
        }
    }
    if (!haveCommon) {
        JLOG_WARN("label", "font %s has no common line", what.c_str());
        return nullptr;
    }
    // With pages=2 and only id=0 named, slot 1 is still empty and the font is refused.
    for (const std::string& page : config->pages_) {
        if (page.empty()) {
            JLOG_WARN("label", "font %s does not name all its pages", what.c_str());
            return nullptr;
        }
    }
    return config;
}

// The pointer leads into this configuration and is valid as long as the configuration is.
const BMFontChar* BMFontConfiguration::findChar(char32_t code) const {
    const auto it = chars_.find(code);
    return it == chars_.end() ? nullptr : &it->second;
}

// A character without a glyph takes no width, apart from the two spaces: with a line height of 40
// they get 10.
float BMFontConfiguration::advance(char32_t code) const {
    if (const BMFontChar* c = findChar(code)) return c->xAdvance;
    // A space the font leaves out still separates words.
    if (code == U' ' || code == 0x3000) return lineHeight_ * 0.25f;
    return 0.0f;
}

float BMFontConfiguration::kerning(char32_t first, char32_t second) const {
    if (kernings_.empty()) return 0.0f;
    const auto it = kernings_.find(pairKey(first, second));
    return it == kernings_.end() ? 0.0f : it->second;
}

// [SECTION] Cache

BMFontCache& BMFontCache::getInstance() {
    static BMFontCache cache;
    return cache;
}

// Destroys the configurations, so pointers handed out by load() must no longer be in use; a Label
// keeps one for its whole life.
void BMFontCache::purgeCachedData() { getInstance().fonts_.clear(); }

// The key is the name as the caller wrote it, not the resolved path. Failures are not stored, so
// the next call tries the file again.
const BMFontConfiguration* BMFontCache::load(const std::string& fntFile) {
    const auto it = fonts_.find(fntFile);
    if (it != fonts_.end()) return it->second.config.get();
    FileUtils& files = FileUtils::getInstance();
    const std::string full = files.fullPathForFilename(fntFile);
    std::vector<std::uint8_t> bytes;
    if (full.empty() || !FileUtils::readFile(full, bytes, BMFontConfiguration::kMaxFileBytes)) {
        JLOG_WARN("label", "font %s cannot be read", fntFile.c_str());
        return nullptr;
    }
    // The view borrows bytes, which is enough because parse copies the page names into strings of
    // its own.
    std::string_view text(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    std::unique_ptr<BMFontConfiguration> config = BMFontConfiguration::parse(text, fntFile);
    if (!config) return nullptr;
    Entry entry;
    // The slash is kept: "fonts/num.fnt" naming "num1.png" gives "fonts/num1.png".
    const std::size_t slash = full.find_last_of('/');
    const std::string folder =
        slash == std::string::npos ? std::string{} : full.substr(0, slash + 1);
    for (const std::string& page : config->pages()) entry.pagePaths.push_back(folder + page);
    entry.config = std::move(config);
    // Moving the entry into the map moves only the owning pointer; the configuration stays where
    // it is, so this address remains good.
    const BMFontConfiguration* result = entry.config.get();
    fonts_.emplace(fntFile, std::move(entry));
    return result;
}

// The index in the list is the page id. Empty when load() has not succeeded for this name.
std::vector<std::string> BMFontCache::pagePaths(const std::string& fntFile) const {
    const auto it = fonts_.find(fntFile);
    return it == fonts_.end() ? std::vector<std::string>{} : it->second.pagePaths;
}

}  // namespace e2d
