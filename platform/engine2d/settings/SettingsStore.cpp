#include "engine2d/settings/SettingsStore.h"

#include <filesystem>
#include <memory>
#include <system_error>

#include "base/AtomicFile.h"
#include "base/Files.h"
#include "base/JsonText.h"
#include "base/Log.h"

namespace e2d {
namespace {

constexpr const char* kTag = "settings";
constexpr const char* kFileName = "settings.json";
// Settings are a flat object of scalars.
constexpr int kSettingsDepth = 1;

// A settings file that is there but cannot be read is renamed beside itself
// ("settings.json.damaged", replacing an older copy) before the next flush
// writes the defaults over it, so what it held can still be recovered.
void keepDamagedFile(const std::string& path) {
    std::error_code error;
    if (!std::filesystem::exists(std::filesystem::symlink_status(path, error))) return;
    const std::string aside = path + ".damaged";
    std::filesystem::rename(path, aside, error);
    if (error) {
        JLOG_ERROR(kTag, "%s could not be kept aside: %s", path.c_str(), error.message().c_str());
        return;
    }
    JLOG_WARN(kTag, "kept the unreadable settings aside as %s", aside.c_str());
}

std::unique_ptr<SettingsStore>& instance() {
    static std::unique_ptr<SettingsStore> store;
    return store;
}

}  // namespace

SettingsStore& SettingsStore::getInstance() {
    std::unique_ptr<SettingsStore>& store = instance();
    if (store == nullptr) {
        const std::string& folder = vkutils::getWritablePath();
        if (folder.empty()) JLOG_WARN(kTag, "no writable folder: settings will not persist");
        store =
            std::make_unique<SettingsStore>(folder.empty() ? std::string() : folder + kFileName);
    }
    return *store;
}

void SettingsStore::destroyInstance() { instance().reset(); }

SettingsStore::SettingsStore(std::string path) : path_(std::move(path)) {
    if (path_.empty()) return;
    std::string text;
    // A missing file is a first launch; any other refusal is logged by the reader.
    if (!vkutils::readWholeFile(path_, vkutils::kMaxSettingsFileBytes, kTag, &text)) {
        keepDamagedFile(path_);
        return;
    }
    // The same reader as every other outside text: no comments, nothing after
    // the object, so what loads is exactly what the next flush writes back.
    Json::Value parsed;
    if (!parseJsonText(text, &parsed, kSettingsDepth) || !parsed.isObject()) {
        JLOG_WARN(kTag, "%s is damaged; starting from the defaults", path_.c_str());
        keepDamagedFile(path_);
        return;
    }
    values_ = std::move(parsed);
}

const Json::Value* SettingsStore::find(std::string_view key) const {
    return values_.find(key.data(), key.data() + key.size());
}

bool SettingsStore::getBool(std::string_view key, bool fallback) const {
    const Json::Value* value = find(key);
    return value != nullptr && value->isBool() ? value->asBool() : fallback;
}

int SettingsStore::getInt(std::string_view key, int fallback) const {
    const Json::Value* value = find(key);
    return value != nullptr && value->isInt() && value->type() != Json::realValue ? value->asInt()
                                                                                  : fallback;
}

std::string SettingsStore::getString(std::string_view key, std::string_view fallback) const {
    const Json::Value* value = find(key);
    return value != nullptr && value->isString() ? value->asString() : std::string(fallback);
}

void SettingsStore::setBool(std::string_view key, bool value) { values_[std::string(key)] = value; }

void SettingsStore::setInt(std::string_view key, int value) { values_[std::string(key)] = value; }

void SettingsStore::setString(std::string_view key, std::string_view value) {
    values_[std::string(key)] = std::string(value);
}

void SettingsStore::erase(std::string_view key) { values_.removeMember(std::string(key)); }

bool SettingsStore::flush() {
    if (path_.empty()) return false;
    const std::string text = styledJson(values_);
    if (!vkutils::writeFileAtomic(path_, text.data(), text.size())) {
        JLOG_ERROR(kTag, "cannot write %s", path_.c_str());
        return false;
    }
    return true;
}

}  // namespace e2d
