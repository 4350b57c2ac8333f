/*
 * Turns the game's JSON commands into changes of a small in-memory state backed by a file. A
 * command that is a JSON object has its name lower-cased, and the stored state is loaded once
 * before the first branch runs. Sign-in and sign-out also send a report through the poster before
 * the reply is returned, while changes to wins and achievements are written out at once. The cloud
 * copy is not held in memory: it goes straight to its own file and is read back at sign-in.
 */
#include "host/desktop/LocalGameServices.h"

#include <json/json.h>

#include <algorithm>
#include <cctype>
#include <memory>
#include <utility>

#include "base/JsonText.h"
#include "base/Log.h"
#include "host/desktop/LocalFiles.h"

namespace janggi::desktop {
namespace {

constexpr const char* kTag = "services";
constexpr const char* kStateFile = "game_services.json";
constexpr const char* kCloudFile = "cloud_save.json";
// 1 MiB, applied both when reading the files and when accepting a cloud save, so a save that was
// accepted is not too big to read back.
constexpr std::size_t kMaxFile = 1u << 20;
constexpr std::size_t kMaxAchievementId = 64;

std::string lowerCase(std::string text) {
    for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

std::string write(const Json::Value& value) { return styledJson(value); }

// Commands and the stored files are read only as JSON objects.
bool parseObject(const std::string& text, Json::Value& value) {
    return parseJsonText(text, &value) && value.isObject();
}

std::string reply(const char* code) {
    Json::Value value(Json::objectValue);
    value["ret_code"] = code;
    return write(value);
}

// Integers arrive as JSON numbers, sometimes as digit texts; anything else is
// not a count.
bool readCount(const Json::Value& value, int& count) {
    // isInt is false for numbers beyond the int range, so asInt cannot throw here.
    if (value.isInt()) {
        count = value.asInt();
        return true;
    }
    if (!value.isString()) return false;
    const std::string text = value.asString();
    // Nine digits reach at most 999999999, which fits a 32-bit int, so std::stoi cannot overflow.
    // Signs fail the digit test below, so the text "-4" is refused.
    if (text.empty() || text.size() > 9) return false;
    if (!std::all_of(text.begin(), text.end(),
                     [](char c) { return std::isdigit(static_cast<unsigned char>(c)) != 0; })) {
        return false;
    }
    count = std::stoi(text);
    return true;
}

// Applied both to commands and to ids read from the state file, so the two agree on what an id is.
bool isAchievementId(const std::string& id) {
    if (id.empty() || id.size() > kMaxAchievementId) return false;
    return std::all_of(id.begin(), id.end(), [](char c) {
        return std::isalnum(static_cast<unsigned char>(c)) != 0 || c == '_' || c == '-' || c == '.';
    });
}

}  // namespace

LocalGameServices::LocalGameServices(std::string folder, std::string userName, Poster post)
    : m_folder(std::move(folder)), m_userName(std::move(userName)), m_post(std::move(post)) {}

void LocalGameServices::post(const std::string& text) const {
    if (m_post) m_post(text);
}

void LocalGameServices::loadState() {
    if (m_loaded) return;
    // Set before reading, so a missing or damaged file is tried once and the defaults stay in use.
    m_loaded = true;
    std::string text;
    if (m_folder.empty() || !readSmallFile(m_folder + kStateFile, kMaxFile, text)) return;
    Json::Value state;
    if (!parseObject(text, state)) {
        JLOG_WARN(kTag, "%s is not a JSON object; starting afresh", kStateFile);
        return;
    }
    const Json::Value& wins = state["leaderboard_wins"];
    // An absent key reads as null and fails isInt. Wins and achievements are judged apart, so a
    // bad win count does not cost the achievements.
    if (wins.isInt() && wins.asInt() >= 0) m_leaderboardWins = wins.asInt();
    const Json::Value& unlocked = state["achievements"];
    if (!unlocked.isObject()) return;
    for (const std::string& id : unlocked.getMemberNames()) {
        const Json::Value& count = unlocked[id];
        if (isAchievementId(id) && count.isInt()) m_achievements[id] = count.asInt();
    }
}

bool LocalGameServices::saveState() const {
    // Running without a folder counts as success, so commands still answer "0".
    if (m_folder.empty()) return true;
    Json::Value state(Json::objectValue);
    state["leaderboard_wins"] = m_leaderboardWins;
    Json::Value unlocked(Json::objectValue);
    for (const auto& [id, count] : m_achievements) unlocked[id] = count;
    state["achievements"] = unlocked;
    return writeSmallFile(m_folder + kStateFile, write(state));
}

std::string LocalGameServices::handle(const std::string& commandJson) {
    Json::Value command;
    if (!parseObject(commandJson, command)) {
        JLOG_WARN(kTag, "command is not a JSON object");
        return {};
    }
    // A missing or non-string "cmd" becomes empty, matches no branch and ends in "50001".
    const std::string cmd = command["cmd"].isString() ? lowerCase(command["cmd"].asString()) : "";
    // Must come before the branches: saveState rewrites the whole file, and from unloaded defaults
    // it would wipe earlier wins and achievements.
    loadState();

    if (cmd == "googlelogin") {
        m_signedIn = true;
        JLOG_INFO(kTag, "signed in as the local user");
        Json::Value report(Json::objectValue);
        report["cmd"] = "googlelogin";
        report["ret_code"] = "0";
        report["loginname"] = m_userName;
        post(write(report));
        std::string copy;
        if (!m_folder.empty() && readSmallFile(m_folder + kCloudFile, kMaxFile, copy)) {
            Json::Value check(Json::objectValue);
            check["setdatacom"] = "checksavedata";
            check["value"] = copy;
            check["loginname"] = m_userName;
            Json::Value envelope(Json::objectValue);
            envelope["cmd"] = "onsetdata";
            envelope["ret_code"] = "0";
            // The inner report travels as a string, and the save is a string inside that, so the
            // receiver has to parse one level at a time.
            envelope["rmsg"] = write(check);
            post(write(envelope));
        }
        return reply("0");
    }
    if (cmd == "googlelogout") {
        m_signedIn = false;
        Json::Value report(Json::objectValue);
        report["cmd"] = "googlelogout";
        report["ret_code"] = "0";
        post(write(report));
        return reply("0");
    }
    if (cmd == "googleachivement") {
        JLOG_INFO(kTag, "%zu achievements unlocked", m_achievements.size());
        for (const auto& [id, count] : m_achievements) {
            JLOG_INFO(kTag, "achievement %s (%d)", id.c_str(), count);
        }
        return reply("0");
    }
    if (cmd == "googleleaderboard") {
        JLOG_INFO(kTag, "leaderboard: %s has %d wins", m_userName.c_str(), m_leaderboardWins);
        return reply("0");
    }
    if (cmd == "changeleaderboard_4") {
        int wins = 0;
        if (!readCount(command["value"], wins) || wins < 0) return reply("1");
        // With 12 stored, a 3 changes nothing but is still answered "0" once the file is written.
        if (wins > m_leaderboardWins) m_leaderboardWins = wins;  // a leaderboard keeps the best
        return reply(saveState() ? "0" : "50001");
    }
    if (cmd == "unlockachivement") {
        const std::string id = command["value"].isString() ? command["value"].asString() : "";
        int count = 0;
        if (!isAchievementId(id)) return reply("1");
        if (!readCount(command["subvalue"], count)) count = 0;
        auto [entry, added] = m_achievements.emplace(id, count);
        // emplace leaves an existing entry alone, so a repeated unlock keeps the higher count: 9
        // followed by 4 stays 9.
        if (!added) entry->second = std::max(entry->second, count);
        return reply(saveState() ? "0" : "50001");
    }
    if (cmd == "changejavadata") {
        const Json::Value& save = command["value"];
        Json::Value parsed;
        // Parsing is only a test here; the text is stored exactly as received.
        if (!save.isString() || save.asString().size() > kMaxFile ||
            !parseObject(save.asString(), parsed)) {
            JLOG_WARN(kTag, "cloud save refused: the save is not a JSON object");
            return reply("1");
        }
        if (m_folder.empty()) return reply("0");
        return reply(writeSmallFile(m_folder + kCloudFile, save.asString()) ? "0" : "50001");
    }
    JLOG_WARN(kTag, "unknown game-services command '%.64s'", cmd.c_str());
    return reply("50001");
}

}  // namespace janggi::desktop
