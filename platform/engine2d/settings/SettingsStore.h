// The engine's key-value settings store: a small persistent map from text keys
// to booleans, integers and texts, kept in one JSON file in the writable folder
// ("settings.json"). Setters change the map; `flush()` writes the whole file
// atomically, so a crash leaves either the old or the new settings, never a
// torn file. A damaged or missing file starts an empty map (every getter then
// answers its default).
//
// `getInstance()` makes the process's store on first use from the writable
// folder set at that moment; `destroyInstance()` forgets it (tests, teardown).
// Separate instances on any path serve tests. Thread: main thread.
#pragma once

#include <json/json.h>

#include <string>
#include <string_view>

namespace e2d {

class SettingsStore {
  public:
    static SettingsStore& getInstance();
    static void destroyInstance();

    // Loads the store kept at `path` (a full path).
    explicit SettingsStore(std::string path);
    SettingsStore(const SettingsStore&) = delete;
    SettingsStore& operator=(const SettingsStore&) = delete;

    // A key that is absent, or holds a value of another type, gives the fallback.
    bool getBool(std::string_view key, bool fallback) const;
    int getInt(std::string_view key, int fallback) const;
    std::string getString(std::string_view key, std::string_view fallback) const;

    void setBool(std::string_view key, bool value);
    void setInt(std::string_view key, int value);
    void setString(std::string_view key, std::string_view value);
    void erase(std::string_view key);

    // Writes the map to its file; false (logged) when it cannot be written.
    bool flush();

    const std::string& path() const { return path_; }

  private:
    const Json::Value* find(std::string_view key) const;

    std::string path_;
    Json::Value values_{Json::objectValue};
};

}  // namespace e2d
