// The record index: which of the numbered record slots are used and when each
// was saved. The record store holds the one index of the program; the record
// list screen reads it. Plain object, main thread only.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <map>
#include <vector>

class GiboInfoData {
  public:
    static constexpr int kVersion = 1;
    static constexpr int kCapacity = 250;
    static constexpr std::size_t kFlagCount = 512;
    static constexpr std::size_t kHeaderSize = 32;
    static constexpr std::size_t kTimeEntrySize = 12;
    // Version-0 index files held only this many flags.
    static constexpr std::size_t kOldFlagCount = 256;

    GiboInfoData() { init(); }

    // A new index: version 1, capacity 250, nothing used, no last save.
    void init();

    // The lowest free slot below the capacity; -1 when all are used.
    int getFirstEmptyIndex() const;

    // Marks a free slot used and stores its save time; a used slot is left as
    // it is (its time is not updated). Slots outside the capacity are refused.
    bool saveIndex(int slot, std::int64_t timeMs);

    // Frees a used slot. Its time stays in memory until the next load.
    bool deleteIndex(int slot);

    bool isUsed(int slot) const;
    // The save time of a slot; false when none is held.
    bool getTime(int slot, std::int64_t& timeMs) const;

    int getVersion() const { return m_version; }
    int getCapacity() const { return m_capacity; }
    int getCount() const { return m_count; }
    int getLastSaved() const { return m_lastSaved; }
    void setLastSaved(int slot) { m_lastSaved = slot; }
    std::size_t getTimeCount() const { return m_times.size(); }

    // The index file bytes and their size: the header, the 512 flags, then one
    // entry per used slot with a time, in slot order, the rest of the room held
    // for times in memory left zero.
    std::vector<std::uint8_t> getData() const;
    std::size_t getDataSize() const {
        return kHeaderSize + kFlagCount + kTimeEntrySize * m_times.size();
    }

    // Reads the index file format, current or version 0. A file shorter than
    // its header is refused (false, the index unchanged). Flags and time entries
    // are read only as far as the bytes reach; a capacity beyond the flags is
    // cut to the flags; the count of used slots follows the flags read.
    [[nodiscard]] bool setData(const std::uint8_t* bytes, std::size_t length);

  private:
    std::int32_t m_reserved0 = 0;
    std::int32_t m_version = kVersion;
    std::int32_t m_reserved[3] = {};
    std::int32_t m_capacity = kCapacity;
    std::int32_t m_count = 0;
    std::int32_t m_lastSaved = -1;
    std::array<std::uint8_t, kFlagCount> m_flags{};
    std::map<std::int32_t, std::int64_t> m_times;
};
