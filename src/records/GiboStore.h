// The saved game records in the writable folder: the record index
// "vkgiboinfo.sav" and one record file "vkgibo<slot>.sav" per used slot, plus
// the one record buffer used for loading and saving. The application manager
// owns one store from launch to teardown and forwards its record operations
// (saveGiboData, saveGiboInfo, loadGiboData, loadGiboInfo, deleteGiboData) to
// it. Main thread only.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "records/GiboData.h"
#include "records/GiboInfoData.h"

class GiboStore {
  public:
    // The save time of a record in milliseconds, as the game's clock gives it
    // (the application manager refreshes its clock inside this call).
    using NowMs = std::function<std::int64_t()>;

    static constexpr const char* kInfoFileName = "vkgiboinfo.sav";

    explicit GiboStore(NowMs nowMs) : m_nowMs(std::move(nowMs)) {}

    // "vkgibo" + slot + ".sav".
    static std::string giboFileName(int slot);

    GiboInfoData& info() { return m_info; }
    const GiboInfoData& info() const { return m_info; }
    GiboData& buffer() { return m_buffer; }
    const GiboData& buffer() const { return m_buffer; }

    // Writes the buffer as the record file of the slot, then marks the slot used
    // with the current time and makes it the last saved one. The index file is
    // written by saveGiboInfo. False (and the index untouched) when the slot is
    // outside the index or the file could not be written.
    bool saveGiboData(int slot);

    // Writes the index file.
    bool saveGiboInfo();

    // Reads the record file of the slot into the buffer; false when the file is
    // missing or unreadable, the buffer then as it was.
    bool loadGiboData(int slot);

    // Reads the index file; false when it is missing or unreadable, the index
    // then as it was (a new index at start-up).
    bool loadGiboInfo();

    // A new index made from the record files found in the writable folder, for
    // when the index file is missing or unreadable: every slot below the
    // capacity whose record file is there is used (a record that cannot be read
    // too, so that no save ever writes over it), its time the file's
    // modification time on the local clock, and the newest is the last saved.
    // Returns the number of slots found; the index file is not written.
    int rebuildGiboInfo();

    // Frees the slot in the index. The record file stays and the index file is
    // not written.
    bool deleteGiboData(int slot);

    // Saves a finished game into the first free slot: the game gets the slot,
    // its bytes go through the buffer into the record file, the index is
    // written, then buffer and game are reset. Returns the slot, or -1 when
    // every slot is used or the files could not be written (the game is then
    // kept so the player may try again).
    int saveFinishedGame(GiboData& game);

  private:
    NowMs m_nowMs;
    GiboInfoData m_info;
    GiboData m_buffer;
};
