/*
 * Keeps the player's flags, counters and texts in the one SettingsStore instance. The accessors
 * for bools and ints go through the small read and write helpers, which pair a key with its
 * default or follow a write with a flush. Only the tutorial end is held twice, in the settings and
 * in m_saveData: getTutorEnd merges the two copies and setTutorEnd writes both, optionally saving
 * and syncing afterwards.
 */
#include <cstdio>

#include "engine2d/settings/SettingsStore.h"
#include "shell/AppManagerCore.h"

// The settings accessors: one pair per key of the settings store, so no other
// code spells a key. Setters flush at once.

namespace {

e2d::SettingsStore& store() { return e2d::SettingsStore::getInstance(); }

// The fallback comes back while the store holds no value for the key, so the second argument in
// each getter below is the value on a fresh install.
bool readBool(const char* key, bool fallback) { return store().getBool(key, fallback); }
int readInt(const char* key, int fallback) { return store().getInt(key, fallback); }

void writeBool(const char* key, bool value) {
    store().setBool(key, value);
    // Flushing before the return is what lets a value survive the process being killed right after
    // the setter. Changing several settings costs one flush for each.
    store().flush();
}

void writeInt(const char* key, int value) {
    store().setInt(key, value);
    store().flush();
}

// Numbered keys are formatted into buffers of this size.
struct NumberedKey {
    // The longest prefix used here has 9 characters and an int prints in at most 11, so with the
    // terminator 21 bytes are needed.
    char text[68];
    // Prefix "TTRLCND" with n = 3 gives "TTRLCND3"; snprintf cuts a longer text to the buffer and
    // still terminates it.
    NumberedKey(const char* prefix, int n) { std::snprintf(text, sizeof text, "%s%d", prefix, n); }
};

}  // namespace

// Music and sound start on; the other flags in these accessors start off.
bool AppManagerCore::getMusicOn() { return readBool("music_on", true); }
void AppManagerCore::setMusicOn(bool on) { writeBool("music_on", on); }
bool AppManagerCore::getSoundOn() { return readBool("snd_on", true); }
void AppManagerCore::setSoundOn(bool on) { writeBool("snd_on", on); }
bool AppManagerCore::getAgree() { return readBool("agree", false); }
void AppManagerCore::setAgree(bool agree) { writeBool("agree", agree); }
bool AppManagerCore::getReviewOk() { return readBool("rvwk", false); }
void AppManagerCore::setReviewOk(bool ok) { writeBool("rvwk", ok); }
bool AppManagerCore::getReviewFirstOk() { return readBool("rvwfsk", false); }
void AppManagerCore::setReviewFirstOk(bool ok) { writeBool("rvwfsk", ok); }
int AppManagerCore::getReviewPlayCnt() { return readInt("reviewplay", 0); }
void AppManagerCore::setReviewPlayCnt(int count) { writeInt("reviewplay", count); }
bool AppManagerCore::getCloudRest() { return readBool("clorest", false); }
void AppManagerCore::setCloudRest(bool reset) { writeBool("clorest", reset); }
bool AppManagerCore::getYoutubeShowOn() { return readBool("ytbshwn", false); }
void AppManagerCore::setYoutubeShowOn(bool on) { writeBool("ytbshwn", on); }
bool AppManagerCore::getVerIng() { return readBool("vrfyxprded", false); }
void AppManagerCore::setVerIng(bool checking) { writeBool("vrfyxprded", checking); }
int AppManagerCore::getPlayCnt() { return readInt("plcnt", 0); }
void AppManagerCore::setPlayCnt(int count) { writeInt("plcnt", count); }
int AppManagerCore::getGamePlayCnt() { return readInt("gmplcnt", 0); }
void AppManagerCore::setGamePlayCnt(int count) { writeInt("gmplcnt", count); }
int AppManagerCore::getGameSpeed() { return readInt("GMSPDIDX", 0); }
// The index is stored as given, without a range check.
void AppManagerCore::setGameSpeed(int index) { writeInt("GMSPDIDX", index); }

std::string AppManagerCore::getLanguageChoice() { return store().getString("lang_choice", ""); }
void AppManagerCore::setLanguageChoice(std::string_view code) {
    store().setString("lang_choice", code);
    store().flush();
}

std::string AppManagerCore::getUUID() { return store().getString("UUID", "0123456789012345"); }
void AppManagerCore::setUUID(std::string_view uuid) {
    store().setString("UUID", uuid);
    store().flush();
}

bool AppManagerCore::getStageOpenOn() { return readBool("STAGE_OPEN_ON", false); }
void AppManagerCore::setStageOpenOn(bool on) { writeBool("STAGE_OPEN_ON", on); }
bool AppManagerCore::getSavedPopEnd() { return readBool("SVD_POP_END", false); }
void AppManagerCore::setSavedPopEnd(bool done) { writeBool("SVD_POP_END", done); }
int AppManagerCore::getFullAdPoint() { return readInt("FULLADPNT", 0); }
void AppManagerCore::setFullAdPoint(int points) { writeInt("FULLADPNT", points); }

bool AppManagerCore::getTutorLocalEnd(int n) {
    // The temporary NumberedKey lives until the end of the full expression, so its text is valid
    // during the call. Keeping the pointer for a later statement would leave it dangling.
    return readBool(NumberedKey("TTRLCND", n).text, false);
}
void AppManagerCore::setTutorLocalEnd(int n, bool done) {
    writeBool(NumberedKey("TTRLCND", n).text, done);
}
int AppManagerCore::getTutorPlayCnt(int n) { return readInt(NumberedKey("TTRPLYCNT", n).text, 0); }
void AppManagerCore::setTutorPlayCnt(int n, int count) {
    writeInt(NumberedKey("TTRPLYCNT", n).text, count);
}
// Not a sum: with counts 4 for tutorial 1 and 9 for tutorial 2 the result is 4.
int AppManagerCore::getTutorTotalPlayCnt() { return getTutorPlayCnt(1); }
bool AppManagerCore::getAchivRegistered(int n) {
    return readBool(NumberedKey("USERACHIV", n).text, false);
}
void AppManagerCore::setAchivRegistered(int n, bool registered) {
    writeBool(NumberedKey("USERACHIV", n).text, registered);
}

// Done in either copy counts as done. When only one says so, for example local false and saved 1,
// the other is brought up to date, so this getter can write the settings.
bool AppManagerCore::getTutorEnd(int n) {
    const bool local = getTutorLocalEnd(n);
    // Only the value 1 means done; another number reads as not done.
    const bool saved = m_saveData.getAppDataInt(1, n) == 1;
    if (!local && !saved) return false;
    // Skipped when both copies agree, which spares a flush on each query. Passing save as false
    // keeps a mere question from writing the save file or starting a sync.
    if (!(local && saved)) setTutorEnd(n, true, false);
    return true;
}

// Clearing must reach both copies, as it does here: a copy left at done would make getTutorEnd
// report true and set the other again.
void AppManagerCore::setTutorEnd(int n, bool done, bool save) {
    setTutorLocalEnd(n, done);
    m_saveData.setAppDataInt(1, n, done ? 1 : 0);
    // Without save, the settings copy is flushed but the save data is only changed in memory. With
    // it, both copies already hold the new value when the save is written and then synced.
    if (save) {
        saveSaveData();
        syncSavedGameData();
    }
}
