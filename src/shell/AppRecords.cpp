#include "shell/AppManagerCore.h"
#include "util/Calendar.h"

// The two players' data and the saved game records. The record operations go
// to the record store; its save times come from the game's clock, so a record
// saved after a day change carries the new day.

void AppManagerCore::copySaveDataToMyData() {
    m_myData.level = m_saveData.getLevel();
    m_myData.wins = m_saveData.getWin();
    m_myData.draws = m_saveData.getDraw();
    m_myData.losses = m_saveData.getLose();
}

std::int64_t AppManagerCore::clockNowMs() {
    refreshTime();
    return vkutils::_gettimems(&m_curTime);
}

bool AppManagerCore::saveGiboData(int slot) { return m_giboStore.saveGiboData(slot); }
bool AppManagerCore::saveGiboInfo() { return m_giboStore.saveGiboInfo(); }
bool AppManagerCore::loadGiboData(int slot) { return m_giboStore.loadGiboData(slot); }
bool AppManagerCore::loadGiboInfo() {
    if (m_giboStore.loadGiboInfo()) return true;
    // One that is there but unreadable is kept aside; either way the record
    // files found make the new index, so no saved game takes the slot of one
    // already on disk.
    keepDamagedFile(GiboStore::kInfoFileName);
    if (m_giboStore.rebuildGiboInfo() == 0) return false;
    m_giboStore.saveGiboInfo();
    return true;
}
bool AppManagerCore::deleteGiboData(int slot) { return m_giboStore.deleteGiboData(slot); }
int AppManagerCore::saveFinishedGame(GiboData& game) { return m_giboStore.saveFinishedGame(game); }
