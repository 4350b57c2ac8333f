/*
 * Tracks record slots with one flag byte per slot and a separate map of save times. Saving sets a
 * flag and a time, while deleting clears the flag alone, so the map can hold times of free slots.
 * Writing therefore filters the times by flag, and loading counts the used slots from the flags
 * instead of relying on the stored count.
 */
#include "records/GiboInfoData.h"

#include "base/Log.h"
#include "records/RecordBytes.h"

void GiboInfoData::init() {
    m_reserved0 = 0;
    m_version = kVersion;
    for (auto& r : m_reserved) r = 0;
    m_capacity = kCapacity;
    m_count = 0;
    m_lastSaved = -1;
    m_flags.fill(0);
    m_times.clear();
}

int GiboInfoData::getFirstEmptyIndex() const {
    for (int slot = 0; slot < m_capacity; ++slot) {
        // Only 0 means free and only 1 means used. A loaded flag with another value is neither, so
        // its slot is not handed out and cannot be deleted.
        if (m_flags[static_cast<std::size_t>(slot)] == 0) return slot;
    }
    return -1;
}

bool GiboInfoData::isUsed(int slot) const {
    if (slot < 0 || slot >= m_capacity) return false;
    return m_flags[static_cast<std::size_t>(slot)] == 1;
}

bool GiboInfoData::saveIndex(int slot, std::int64_t timeMs) {
    if (slot < 0 || slot >= m_capacity) return false;
    auto& flag = m_flags[static_cast<std::size_t>(slot)];
    if (flag != 0) return false;
    flag = 1;
    // Assignment replaces a time left behind by an earlier delete of this slot.
    m_times[slot] = timeMs;
    ++m_count;
    return true;
}

bool GiboInfoData::deleteIndex(int slot) {
    if (slot < 0 || slot >= m_capacity) return false;
    auto& flag = m_flags[static_cast<std::size_t>(slot)];
    if (flag != 1) return false;
    flag = 0;
    // The count moves only when a flag really changes, so a second delete of the same slot cannot
    // lower it twice.
    --m_count;
    return true;
}

bool GiboInfoData::getTime(int slot, std::int64_t& timeMs) const {
    // The flag is not looked at, so a deleted slot can still give its old time; ask isUsed first.
    const auto it = m_times.find(slot);
    if (it == m_times.end()) return false;
    timeMs = it->second;
    return true;
}

std::vector<std::uint8_t> GiboInfoData::getData() const {
    records::RecordWriter w(getDataSize());
    w.writeNative32(m_reserved0);
    w.writeI32(m_version);
    for (const auto r : m_reserved) w.writeI32(r);
    w.writeI32(m_capacity);
    w.writeI32(m_count);
    w.writeI32(m_lastSaved);
    w.writeBytes(m_flags.data(), m_flags.size());
    for (const auto& [slot, time] : m_times) {
        if (slot < 0 || static_cast<std::size_t>(slot) >= kFlagCount) continue;
        // Times of freed slots are left out here, though getDataSize still counts them.
        if (m_flags[static_cast<std::size_t>(slot)] != 1) continue;
        w.writeI32(slot);
        w.writeI64(time);
    }
    // Fills the room of the skipped times so the length matches getDataSize. With 30 times and one
    // slot deleted, the size is 32 + 512 + 360 = 904 bytes: 29 entries, then 12 bytes of padding.
    w.pad(getDataSize());
    return w.take();
}

bool GiboInfoData::setData(const std::uint8_t* bytes, std::size_t length) {
    records::RecordReader r(bytes, length);
    std::int32_t reserved0 = 0;
    std::int32_t version = 0;
    std::int32_t reserved[3] = {};
    std::int32_t capacity = 0;
    std::int32_t count = 0;
    std::int32_t lastSaved = -1;
    const bool ok = r.readNative32(reserved0) && r.readI32(version) && r.readI32(reserved[0]) &&
                    r.readI32(reserved[1]) && r.readI32(reserved[2]) && r.readI32(capacity) &&
                    r.readI32(count) && r.readI32(lastSaved);
    if (!ok) {
        JLOG_WARN("gibo", "record index of %zu bytes is shorter than its header", length);
        return false;
    }

    const bool old = version == 0;
    // The flag length decides where the times begin: at byte 288 in a version 0 file, at byte 544
    // otherwise.
    const std::size_t flagBytes = old ? kOldFlagCount : kFlagCount;
    // Starts all zero, so flags missing from a cut or version 0 file read as free slots.
    std::array<std::uint8_t, kFlagCount> flags{};
    const std::size_t gotFlags = r.readBytes(flags.data(), flagBytes);
    if (gotFlags < flagBytes) {
        JLOG_WARN("gibo", "record index is truncated in its slot flags (%zu of %zu)", gotFlags,
                  flagBytes);
    }

    if (old) {
        capacity = kCapacity;
        version = kVersion;
    }
    // The capacity bounds every slot check and scan, so it must stay within 0..512 or those would
    // index past the flags.
    if (capacity < 0) capacity = 0;
    if (capacity > static_cast<std::int32_t>(kFlagCount)) {
        capacity = static_cast<std::int32_t>(kFlagCount);
    }

    // The count says how many time entries follow; the bytes decide how many are read.
    std::map<std::int32_t, std::int64_t> times;
    for (std::int32_t j = 0; j < count; ++j) {
        std::int32_t slot = 0;
        std::int64_t time = 0;
        if (!r.readI32(slot) || !r.readI64(time)) {
            JLOG_WARN("gibo", "record index says %d save times but holds %d", count, j);
            break;
        }
        // An entry for an impossible slot is skipped, and reading goes on with the next one.
        if (slot < 0 || static_cast<std::size_t>(slot) >= kFlagCount) continue;
        // A repeated slot keeps its first time: zero padding never overwrites one.
        times.emplace(slot, time);
    }

    std::int32_t used = 0;
    for (std::int32_t slot = 0; slot < capacity; ++slot) {
        if (flags[static_cast<std::size_t>(slot)] == 1) ++used;
    }
    if (used != count) {
        JLOG_WARN("gibo", "record index counts %d used slots but flags %d", count, used);
    }

    m_reserved0 = reserved0;
    m_version = version;
    for (int i = 0; i < 3; ++i) m_reserved[i] = reserved[i];
    m_capacity = capacity;
    // The number found in the flags replaces the stored count, which keeps it between 0 and the
    // capacity.
    m_count = used;
    m_lastSaved = lastSaved;
    m_flags = flags;
    m_times = std::move(times);
    return true;
}
