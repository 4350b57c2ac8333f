// The save-slot directory: how many slots there are, which one is current,
// each slot's user name, and a block of small counters (some cleared every
// month by the clock). Values are floats kept as int texts of trunc(f * 100).
// Travels as JSON text in the scrambled file "vksi.sav".
//
// Owner: `AppManager`. Thread: main thread.
#pragma once

#include <string>
#include <string_view>

#include "persistence/UVarEncrypt.h"

class SaveInfoData {
  public:
    static constexpr int kAppGroupCount = 4;
    static constexpr int kAppGroupSizes[kAppGroupCount] = {2, 1, 28, 28};
    // Slots beyond this are never listed or taken from a file.
    static constexpr int kMaxSlots = 256;

    SaveInfoData() = default;
    SaveInfoData(const SaveInfoData&) = delete;
    SaveInfoData& operator=(const SaveInfoData&) = delete;

    // App value (0, 0) is the number of slots, (0, 1) the current slot.
    float getAppDataInt(int main, int sub) const;
    void setAppDataInt(int main, int sub, float f);
    float getAppDataFloat(int main, int sub) const { return getAppDataInt(main, sub); }
    void setAppDataFloat(int main, int sub, float f) { setAppDataInt(main, sub, f); }

    // The user name of a slot, "local" when none is set.
    std::string getUserName(int slot) const;
    void setUserIndexName(int slot, std::string_view name);

    // The number of slots, clamped to 0..kMaxSlots.
    int slotCount() const;

    std::string toJsonStr() const;
    // Takes the values of a JSON text (no counter check). Every key is
    // optional: a value of the wrong type or out of range reads as its default,
    // an entry whose app value or slot cannot be read is left out. False, with
    // nothing changed, when the text is not a JSON object.
    bool setfromJsonString(std::string_view text);

    void reset() { vars_.clear(); }
    const UVarEncrypt& vars() const { return vars_; }

  private:
    UVarEncrypt vars_;
};
