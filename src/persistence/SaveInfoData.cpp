/*
 * Keeps numbers and slot names in one named-variable store and converts them to and from JSON
 * text. Getters and setters build their variable names with the same two formatters, so reads and
 * writes agree on the key. The slot count is not a field of its own but comes from app value (0,
 * 0), and it decides how many names toJsonStr writes. setfromJsonString collects entries in
 * temporary lists before applying them through the setters.
 */
#include "persistence/SaveInfoData.h"

#include <climits>
#include <cmath>
#include <cstdio>
#include <vector>

#include "base/JsonText.h"
#include "base/Log.h"
#include "persistence/RecordText.h"

namespace {

// The longest app name needs 42 bytes: 19 fixed characters, two ints of up to 11 characters each
// and the terminating zero.
constexpr std::size_t kNameBuffer = 68;
// trunc(f * 100) must fit in an int.
constexpr double kMaxValue = static_cast<double>(INT_MAX) / 100.0;

// Owns the characters its string_view points to: a temporary can be passed straight into a call,
// but the view must not outlive the VarName.
struct VarName {
    char text[kNameBuffer];
    operator std::string_view() const { return text; }
};

VarName appName(int main, int sub) {
    VarName name;
    std::snprintf(name.text, sizeof name.text, "SVIFODT_MAINCD%dSUBCD%d", main, sub);
    return name;
}

VarName slotName(int slot) {
    VarName name;
    std::snprintf(name.text, sizeof name.text, "SVIFODT_UIDX_%d", slot);
    return name;
}

int scaled(float f) {
    const double v = std::trunc(static_cast<double>(f) * 100.0);
    // NaN has to be caught first: it fails both range comparisons below, and casting it to int is
    // undefined.
    if (std::isnan(v)) return 0;
    if (v >= static_cast<double>(INT_MAX)) return INT_MAX;
    if (v <= static_cast<double>(INT_MIN)) return INT_MIN;
    return static_cast<int>(v);
}

}  // namespace

float SaveInfoData::getAppDataInt(int main, int sub) const {
    return static_cast<float>(vars_.GetVarInt32(appName(main, sub), 0)) / 100.0f;
}

void SaveInfoData::setAppDataInt(int main, int sub, float f) {
    vars_.SetVarInt32(appName(main, sub), scaled(f));
}

std::string SaveInfoData::getUserName(int slot) const {
    return vars_.GetVarString(slotName(slot), "local");
}

void SaveInfoData::setUserIndexName(int slot, std::string_view name) {
    vars_.SetVarString(slotName(slot), name);
}

int SaveInfoData::slotCount() const {
    const float count = getAppDataInt(0, 0);
    // Both limits are tested before the cast, which drops any fraction: a stored 250 reads as 2.5
    // and gives 2 slots.
    if (!(count > 0.0f)) return 0;
    if (count >= static_cast<float>(kMaxSlots)) return kMaxSlots;
    return static_cast<int>(count);
}

std::string SaveInfoData::toJsonStr() const {
    JsonObject root;
    JsonArray apps;
    int appEntries = 0;
    for (int main = 0; main < kAppGroupCount; ++main) {
        for (int sub = 0; sub < kAppGroupSizes[main]; ++sub) {
            apps.add(JsonObject()
                         .set("maincode", main)
                         .set("subcode", sub)
                         .set("value", static_cast<double>(getAppDataInt(main, sub))));
            ++appEntries;
        }
    }
    root.set("appdatacnt", appEntries).set("appdatalist", std::move(apps));

    JsonArray slots;
    const int count = slotCount();
    for (int slot = 0; slot < count; ++slot) {
        slots.add(JsonObject().set("uid", slot).set("uname", getUserName(slot)));
    }
    root.set("saveidcnt", count).set("saveidnamelist", std::move(slots));
    return root.toStyledString();
}

// Existing variables are not cleared, so a value the text does not mention keeps what it had. The
// two count keys are not read back; the slot count arrives as app value (0, 0).
bool SaveInfoData::setfromJsonString(std::string_view text) {
    Json::Value root;
    std::size_t ignored = 0;
    if (!parseRecordText(text, &root, &ignored)) {
        JLOG_WARN("save", "slot directory text is not a JSON object; kept the current one");
        return false;
    }
    struct App {
        int main, sub, value;
    };
    struct Slot {
        int uid;
        std::string name;
    };
    std::vector<App> apps;
    std::vector<Slot> slots;

    // As in the save data, every key is optional: a damaged value reads as its
    // default, and an entry whose slot or app value cannot be read is left out.
    int unread = 0;
    // The returned pointers lead into root, which must stay alive and unchanged while they are
    // used. A missing key gives an empty list and is not counted as unread.
    const auto entriesOf = [&](const char* key) {
        std::vector<const Json::Value*> entries;
        const Json::Value* list = root.find(key, key + std::char_traits<char>::length(key));
        if (list == nullptr) return entries;
        if (!list->isArray()) {
            ++unread;
            return entries;
        }
        for (Json::ArrayIndex i = 0; i < list->size(); ++i) {
            if ((*list)[i].isObject()) {
                entries.push_back(&(*list)[i]);
            } else {
                ++unread;
            }
        }
        return entries;
    };
    for (const Json::Value* e : entriesOf("appdatalist")) {
        App a{0, 0, 0};
        if (!readInt32(*e, "maincode", &a.main) || !readInt32(*e, "subcode", &a.sub)) {
            ++unread;
            continue;
        }
        double value = 0;
        // The bound keeps both the cast to int and the later scaling by 100 in range, and NaN
        // fails it too. After a failure the value stays 0 and the entry still overwrites the
        // stored one.
        if (readNumber(*e, "value", &value) && std::fabs(value) <= kMaxValue) {
            // Taken as a whole number, as the directory has always read it.
            a.value = static_cast<int>(value);
        } else {
            ++unread;
        }
        apps.push_back(a);
    }
    for (const Json::Value* e : entriesOf("saveidnamelist")) {
        Slot s{-1, "local"};
        if (!readInt32(*e, "uid", &s.uid)) {
            ++unread;
            continue;
        }
        if (!readString(*e, "uname", &s.name)) ++unread;
        slots.push_back(std::move(s));
    }
    if (ignored > 0) {
        JLOG_WARN("save", "slot directory text: %zu bytes after the record were ignored", ignored);
    }
    if (unread > 0) {
        JLOG_WARN("save", "slot directory text: %d member(s) of the wrong type took their defaults",
                  unread);
    }

    for (const App& a : apps) {
        // a.main is checked before it indexes kAppGroupSizes. Entries apply in text order, so the
        // last of two with the same codes wins.
        if (a.main >= 0 && a.main < kAppGroupCount && a.sub >= 0 &&
            a.sub < kAppGroupSizes[a.main]) {
            setAppDataInt(a.main, a.sub, static_cast<float>(a.value));
        }
    }
    for (const Slot& s : slots) {
        if (s.uid >= 0 && s.uid < kMaxSlots) setUserIndexName(s.uid, s.name);
    }
    return true;
}
