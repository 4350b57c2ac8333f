/*
 * Moves the player's save between memory, scrambled files and the cloud. Loading reads and
 * unscrambles a file, then lets the record object parse the text; a file that yields no usable
 * record is renamed aside so the next write cannot destroy it. Saving runs the other way, and both
 * saving and syncing first advance the counter inside the record. The current user index picks
 * which slot file is loaded or written, so it has to be set before either. Slot selection runs
 * after the directory, the current name and the save are in place, because it compares them.
 */
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <system_error>
#include <vector>

#include "base/Files.h"
#include "base/Log.h"
#include "persistence/Scramble.h"
#include "shell/AppManagerCore.h"
#include "util/Strings.h"

// The save data's files and cloud copy: scrambled JSON in the writable folder,
// one file per slot plus the slot directory.

namespace {

constexpr const char* kTag = "save";

// A file's unscrambled text; empty when it cannot be read.
std::string readScrambled(const std::string& name) {
    std::size_t length = 0;
    std::unique_ptr<unsigned char[]> bytes =
        vkutils::loadFile(name, "rb", &length, vkutils::kMaxSaveFileBytes);
    if (bytes == nullptr) return {};
    decBytes(bytes.get(), length);
    return std::string(reinterpret_cast<const char*>(bytes.get()), length);
}

// The counter comes from a file or the cloud and may already be at its largest
// value; it stays there rather than wrapping to a negative count that every
// later load would take as older.
std::int64_t nextSaveIdx(std::int64_t idx) { return idx < INT64_MAX ? idx + 1 : idx; }

// Scrambling works in place, so it is done on a copy and the caller's text stays readable.
bool writeScrambled(const std::string& name, const std::string& text) {
    std::vector<unsigned char> bytes(text.begin(), text.end());
    encBytes(bytes.data(), bytes.size());
    if (!vkutils::saveFile(name, bytes.data(), bytes.size())) {
        JLOG_ERROR(kTag, "could not write %s", name.c_str());
        return false;
    }
    return true;
}

}  // namespace

AppManagerCore::AppManagerCore() = default;
AppManagerCore::~AppManagerCore() = default;

// The leading :: reaches the free function; without it the member would call itself forever.
void AppManagerCore::encBytes(unsigned char* buffer, std::size_t length) {
    ::encBytes(buffer, length);
}

void AppManagerCore::decBytes(unsigned char* buffer, std::size_t length) {
    ::decBytes(buffer, length);
}

// Slot 2 gives "vksave2.sav". Even the longest int needs only 22 bytes with the terminator, so the
// name is never cut.
std::string AppManagerCore::saveFileName(int slot) {
    char name[68];
    std::snprintf(name, sizeof name, "%s%d.sav", "vksave", slot);
    return name;
}

bool AppManagerCore::keepDamagedFile(const std::string& name) {
    return keepFileAside(name, "cannot be read");
}

// Returns true only when the file was really moved. A missing file gives false without a log line,
// so a first launch is not reported as damage.
bool AppManagerCore::keepFileAside(const std::string& name, const char* why) {
    const std::string& folder = vkutils::getWritablePath();
    if (folder.empty()) return false;
    const std::filesystem::path path = folder + name;
    std::error_code error;
    // The link itself is tested, not its target, so a link pointing nowhere still counts as
    // present and is moved.
    if (!std::filesystem::exists(std::filesystem::symlink_status(path, error))) return false;
    // Renamed whole, so every byte is kept however large or odd the file is;
    // an older copy of the same file gives way to this one.
    const std::string aside = name + kDamagedSuffix;
    std::filesystem::rename(path, folder + aside, error);
    if (error) {
        JLOG_ERROR(kTag, "%s %s and could not be kept aside as %s: %s", name.c_str(), why,
                   aside.c_str(), error.message().c_str());
        return false;
    }
    JLOG_WARN(kTag, "%s %s; kept aside as %s", name.c_str(), why, aside.c_str());
    return true;
}

bool AppManagerCore::loadSaveDataInfo() {
    const std::string text = readScrambled(kSaveInfoFileName);
    if (text.empty() || !m_saveInfoData.setfromJsonString(text)) {
        keepDamagedFile(kSaveInfoFileName);
        return false;
    }
    return true;
}

bool AppManagerCore::saveSaveDataInfo() {
    return writeScrambled(kSaveInfoFileName, m_saveInfoData.toJsonStr());
}

// Only Rejected counts as failure: a file that parses but is not newer than the record in memory
// leaves that record alone and still returns true.
bool AppManagerCore::loadSaveData() {
    const std::string name = saveFileName(m_curUserIndex);
    const std::string text = readScrambled(name);
    if (text.empty() || m_saveData.setfromJsonString(text) == SaveData::Load::Rejected) {
        keepDamagedFile(name);
        return false;
    }
    return true;
}

// The counter moves before the text is built, so the file carries the new value; it stays advanced
// even when the write fails.
bool AppManagerCore::saveSaveData() {
    m_saveData.setSaveIdx(nextSaveIdx(m_saveData.getSaveIdx()));
    return writeScrambled(saveFileName(m_curUserIndex), m_saveData.toJsonStr());
}

// Parses into a throwaway record, so m_saveData is untouched and the returned text is known to
// load. Although const, it can rename a damaged slot file on disk.
std::string AppManagerCore::loadSaveDataIndex(int slot) const {
    const std::string name = saveFileName(slot);
    std::string text = readScrambled(name);
    SaveData probe;
    if (text.empty() || probe.setfromJsonString(text) == SaveData::Load::Rejected) {
        keepDamagedFile(name);
        return {};
    }
    return text;
}

// Keeps the loaded save if it was not made under a server login or its name matches the current
// user, ignoring case. Otherwise the first slot with a matching name is taken, and failing that a
// fresh save is started.
void AppManagerCore::selectSaveSlot() {
    if (!m_saveData.getSaveSvrNameOn() ||
        vkutils::iequals(m_saveData.getSaveName(), getCurUserName())) {
        return;
    }
    // The clamped count: a damaged directory may name millions of slots.
    const int slots = m_saveInfoData.slotCount();
    for (int slot = 0; slot < slots; ++slot) {
        const std::string text = loadSaveDataIndex(slot);
        if (text.empty()) continue;
        SaveData candidate;
        if (candidate.setfromJsonString(text) != SaveData::Load::Applied) continue;
        if (!vkutils::iequals(candidate.getSaveName(), getCurUserName())) continue;
        // Without the reset, the counter of the save already loaded could make the matching slot
        // look older and be refused.
        m_saveData.reset();
        if (m_saveData.setfromJsonString(text) == SaveData::Load::Applied) return;
    }
    // Must come before the save below, which writes to this same file name.
    keepFileAside(saveFileName(m_curUserIndex), "holds the save of another login");
    initSaveData();
    saveSaveData();
}

// Changes memory only; the caller writes the file. The name comes from the slot directory, so that
// has to be loaded or filled first.
void AppManagerCore::initSaveData() {
    m_saveData.reset();
    m_saveData.setSaveName(m_saveInfoData.getUserName(m_curUserIndex));
    m_saveData.setSaveSvrNameOn(false);
    for (int main = 0; main < SaveData::kAppGroupCount; ++main) {
        for (int sub = 0; sub < SaveData::kAppGroupSizes[main]; ++sub) {
            m_saveData.setAppDataInt(main, sub, 0);
        }
    }
    // Has to follow the loop above, which would set it back to 0.
    m_saveData.setAppDataInt(0, 3, 3);
    m_saveData.setGold(10000);
    m_saveData.setRuby(100);
    setMusicOn(false);
    // With three stages the flags end as 1, 0, 0: the loop clears them all, then the first is set.
    for (int mode = 0; mode < SaveData::kModeCount; ++mode) {
        for (int stage = 0; stage < m_saveData.stageCount(mode, 0); ++stage) {
            m_saveData.setSingleStageLocked(mode, 0, stage, 0);
        }
        m_saveData.setSingleStageLocked(mode, 0, 0, 1);
    }
    copySaveDataToMyData();
}

// The counter advances even when the sync fails, and the local file is not rewritten, so it keeps
// the lower counter until the next save.
bool AppManagerCore::syncSavedGameData() {
    m_saveData.setSaveIdx(nextSaveIdx(m_saveData.getSaveIdx()));
    if (m_gameServices == nullptr) {
        JLOG_WARN(kTag, "no game services: the save was not copied to the cloud");
        return false;
    }
    Json::Value command(Json::objectValue);
    command["cmd"] = "changejavadata";
    command["value"] = m_saveData.toJsonStr();
    const Json::Value reply = m_gameServices->vkPlayGameMessage(command);
    if (!janggi::online::isSuccessReply(reply)) {
        JLOG_WARN(kTag, "the cloud copy of the save was not taken");
        return false;
    }
    return true;
}

// If the given text is not taken, for instance because it is older, the current record is saved
// and synced instead. A text with counter 20 that is taken is written to file as 21 and sent as
// 22.
void AppManagerCore::checkSaveFileIdName(std::string_view userName, std::string_view json) {
    setCurUserName(userName);
    m_saveInfoData.setUserIndexName(m_curUserIndex, userName);
    saveSaveDataInfo();
    m_saveData.setfromJsonString(json);
    saveSaveData();
    syncSavedGameData();
}
