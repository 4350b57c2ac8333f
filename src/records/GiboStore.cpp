/*
 * Moves records and their index between memory and disk, one file per slot plus one index file.
 * Record bytes pass through a single buffer, so each load or finished game replaces what it held.
 * A finished game is saved in a fixed order: pick a free slot, write the record file, mark the
 * slot in memory, then write the index. When the index cannot be loaded, it can be rebuilt from
 * the record files present.
 */
#include "records/GiboStore.h"

#include <sys/stat.h>

#include <cstdio>
#include <ctime>

#include "base/Files.h"
#include "base/Log.h"
#include "util/Calendar.h"

namespace {

// A file time as the game's clock counts: the local wall-clock time taken as
// milliseconds since 1970 (as the index's save times are).
std::int64_t localClockMs(std::time_t seconds, long nanoseconds) {
    std::tm local{};
    if (::localtime_r(&seconds, &local) == nullptr) return 0;
    vkutils::_timeData t;
    t.msec = static_cast<int>(nanoseconds / 1000000);
    t.sec = local.tm_sec;
    t.min = local.tm_min;
    t.hour = local.tm_hour;
    t.mday = local.tm_mday;
    t.mon = local.tm_mon;
    // tm_year counts from 1900 and is made a full year; the month is passed on as localtime_r
    // gives it, 0 for January.
    t.year = local.tm_year + 1900;
    const std::int64_t ms = vkutils::_gettimems(&t);
    return ms < 0 ? 0 : ms;
}

}  // namespace

std::string GiboStore::giboFileName(int slot) {
    char name[32];
    std::snprintf(name, sizeof name, "%s%d.sav", "vkgibo", slot);
    return name;
}

bool GiboStore::saveGiboData(int slot) {
    if (slot < 0 || slot >= m_info.getCapacity()) {
        JLOG_WARN("gibo", "no record slot %d", slot);
        return false;
    }
    const auto bytes = m_buffer.getData();
    // The file is written before the index is touched, so a failed write leaves the slot's state
    // as it was.
    if (!vkutils::saveFile(giboFileName(slot), bytes.data(), bytes.size())) {
        JLOG_ERROR("gibo", "record %d could not be written", slot);
        return false;
    }
    // Without a clock callback the save time is 0.
    const std::int64_t now = m_nowMs ? m_nowMs() : 0;
    // Changes memory only; saveGiboInfo must follow for the disk to know the slot.
    m_info.saveIndex(slot, now);
    m_info.setLastSaved(slot);
    return true;
}

bool GiboStore::saveGiboInfo() {
    const auto bytes = m_info.getData();
    if (!vkutils::saveFile(kInfoFileName, bytes.data(), bytes.size())) {
        JLOG_ERROR("gibo", "record index could not be written");
        return false;
    }
    return true;
}

bool GiboStore::loadGiboData(int slot) {
    if (slot < 0) return false;
    std::size_t length = 0;
    const auto bytes =
        vkutils::loadFile(giboFileName(slot), "rb", &length, vkutils::kMaxRecordFileBytes);
    if (bytes == nullptr) return false;
    // Bytes shorter than a record header are refused, and the buffer then keeps its earlier
    // contents.
    return m_buffer.setData(bytes.get(), length);
}

bool GiboStore::loadGiboInfo() {
    std::size_t length = 0;
    const auto bytes =
        vkutils::loadFile(kInfoFileName, "rb", &length, vkutils::kMaxRecordIndexBytes);
    if (bytes == nullptr) return false;
    return m_info.setData(bytes.get(), length);
}

int GiboStore::rebuildGiboInfo() {
    // Cleared before the folder check, so with no writable folder the result is an empty index.
    m_info.init();
    const std::string& folder = vkutils::getWritablePath();
    if (folder.empty()) return 0;
    int found = 0;
    std::int64_t newest = 0;
    for (int slot = 0; slot < m_info.getCapacity(); ++slot) {
        struct stat file {};
        const std::string path = folder + giboFileName(slot);
        if (::stat(path.c_str(), &file) != 0) continue;
        // A folder or a FIFO by that name holds no record, but it keeps its slot.
        const std::int64_t timeMs = localClockMs(file.st_mtim.tv_sec, file.st_mtim.tv_nsec);
        m_info.saveIndex(slot, timeMs);
        // On equal times the higher slot wins: if slots 3 and 7 share the newest time, 7 becomes
        // the last saved.
        if (found == 0 || timeMs >= newest) {
            newest = timeMs;
            m_info.setLastSaved(slot);
        }
        ++found;
    }
    if (found > 0) {
        JLOG_WARN("gibo", "record index rebuilt from the %d record file(s) found", found);
    }
    return found;
}

// Frees the slot in memory only; the record file stays, and the index on disk changes when
// saveGiboInfo next runs.
bool GiboStore::deleteGiboData(int slot) { return m_info.deleteIndex(slot); }

int GiboStore::saveFinishedGame(GiboData& game) {
    const int slot = m_info.getFirstEmptyIndex();
    if (slot < 0) {
        JLOG_INFO("gibo", "every record slot is used");
        return -1;
    }
    // Set before the bytes are taken, so the slot number is part of the saved record.
    game.setIndex(slot);
    m_buffer.init();
    const auto bytes = game.getData();
    if (!m_buffer.setData(bytes.data(), bytes.size()) || !saveGiboData(slot)) {
        m_buffer.init();
        return -1;
    }
    const bool indexWritten = saveGiboInfo();
    m_buffer.init();
    if (!indexWritten) {
        // The record file exists but the index on disk does not know it; forget
        // the slot in memory too, so memory and disk agree.
        m_info.deleteIndex(slot);
        return -1;
    }
    // The caller's game is emptied only once both files are written; on a failure its turns are
    // still there for another try.
    game.init();
    return slot;
}
