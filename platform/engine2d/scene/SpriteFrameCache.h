// The named sprite frames of every loaded sheet. A sheet is registered from
// its plist frame file (FORMATS.md) with its texture: the texture named in
// the file, one given by name, or one already loaded (the loading screen
// passes the texture its asynchronous load produced). A later sheet replaces
// frames of the same name.
//
// One process-wide instance; it retains its frames. Main thread only.
#pragma once

#include <map>
#include <set>
#include <string>
#include <string_view>

#include "engine2d/scene/SpriteFrame.h"

namespace e2d {

class Texture2D;

class SpriteFrameCache {
  public:
    static SpriteFrameCache& getInstance();
    static void destroyInstance();
    ~SpriteFrameCache();

    // False (and a log line) when the file or its texture cannot be loaded.
    bool addSpriteFramesWithFile(const std::string& plist);
    bool addSpriteFramesWithFile(const std::string& plist, const std::string& textureFile);
    bool addSpriteFramesWithFile(const std::string& plist, Texture2D* texture);
    // The same from the file's text (plistName names it in the cache).
    bool addSpriteFramesWithFileContent(std::string_view text, const std::string& plistName,
                                        Texture2D* texture);
    bool isSpriteFramesWithFileLoaded(const std::string& plist) const;

    void addSpriteFrame(SpriteFrame* frame, const std::string& name);
    SpriteFrame* getSpriteFrameByName(const std::string& name) const;
    void removeSpriteFrameByName(const std::string& name);
    void removeSpriteFramesFromFile(const std::string& plist);
    void removeSpriteFrames();
    std::size_t frameCount() const { return frames_.size(); }

  private:
    // The texture a frame file names, resolved next to the file first.
    std::string textureFileFor(const std::string& plist, const std::string& fullPlistPath,
                               std::string_view text) const;

    std::map<std::string, SpriteFrame*> frames_;
    std::map<std::string, std::set<std::string>> framesByFile_;
};

}  // namespace e2d
