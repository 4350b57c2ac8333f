#include "SettingsStore.h"

#include <cstdio>
#include <memory>
#include <new>

#include "util/AtomicFile.h"
#include "util/Files.h"
#include "util/Log.h"

namespace e2d {
namespace {

constexpr const char* kTag = "settings";
constexpr const char* kFileName = "settings.json";
// The store holds a few dozen short entries; a file far larger is not ours.
constexpr long kMaxFileBytes = 1 << 20;

std::unique_ptr<SettingsStore>& instance() {
    static std::unique_ptr<SettingsStore> store;
    return store;
}

struct FileCloser {
    void operator()(std::FILE* file) const { std::fclose(file); }
};

// The file's text; empty when it is missing, unreadable or too large.
std::string readText(const std::string& path) {
    std::unique_ptr<std::FILE, FileCloser> file(std::fopen(path.c_str(), "rb"));
    if (file == nullptr) return {};
    if (std::fseek(file.get(), 0, SEEK_END) != 0) return {};
    const long size = std::ftell(file.get());
    if (size <= 0 || size > kMaxFileBytes || std::fseek(file.get(), 0, SEEK_SET) != 0) return {};
    std::string text(static_cast<std::size_t>(size), '\0');
    if (std::fread(text.data(), 1, text.size(), file.get()) != text.size()) return {};
    return text;
}

// Only flat objects of scalars are settings; nesting is refused before the
// reader sees it, so no file can drive it deep.
bool isFlat(const std::string& text) {
    int depth = 0;
    bool inString = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (inString) {
            if (c == '\\') {
                ++i;
            } else if (c == '"') {
                inString = false;
            }
        } else if (c == '"') {
            inString = true;
        } else if (c == '{' || c == '[') {
            if (++depth > 1) return false;
        } else if (c == '}' || c == ']') {
            --depth;
        }
    }
    return !inString;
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
    const std::string text = readText(path_);
    if (text.empty()) return;
    Json::Value parsed;
    Json::CharReaderBuilder builder;
    builder["failIfExtra"] = true;
    const std::unique_ptr<Json::CharReader> reader(builder.newCharReader());
    std::string errors;
    if (!isFlat(text) || !reader->parse(text.data(), text.data() + text.size(), &parsed, &errors) ||
        !parsed.isObject()) {
        JLOG_WARN(kTag, "%s is damaged; starting from the defaults", path_.c_str());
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
    Json::StreamWriterBuilder builder;
    builder["indentation"] = "  ";
    const std::string text = Json::writeString(builder, values_) + "\n";
    if (!vkutils::writeFileAtomic(path_, text.data(), text.size())) {
        JLOG_ERROR(kTag, "cannot write %s", path_.c_str());
        return false;
    }
    return true;
}

}  // namespace e2d
