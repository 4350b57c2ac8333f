// A named-variable store: text values under text names, sorted by name. Names
// and values are held in memory Base64-encoded so that a casual memory scan
// finds no plain save values; the encoding never reaches a file. `SaveData`,
// `SaveInfoData` and `VarList` each own one. Main thread.
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <string_view>

class UVarEncrypt {
  public:
    // Stores the value under the name, replacing any old value.
    void SetVar(std::string_view name, const void* bytes, std::size_t length);
    void SetVarString(std::string_view name, std::string_view text);
    // The value, or an empty text when the name is absent.
    std::string GetVar(std::string_view name) const;
    std::string GetVarString(std::string_view name) const;
    // The default when the value is absent or empty.
    std::string GetVarString(std::string_view name, std::string_view fallback) const;

    // Integers are kept as their decimal text. A text that is not a whole number
    // in range reads as 0 (or as the default where one is given).
    void SetVarInt32(std::string_view name, int v);
    int GetVarInt32(std::string_view name) const;
    int GetVarInt32(std::string_view name, int fallback) const;
    void SetVarInt64(std::string_view name, std::int64_t v);
    std::int64_t GetVarInt64(std::string_view name) const;
    std::int64_t GetVarInt64(std::string_view name, std::int64_t fallback) const;

    bool empty() const { return vars_.empty(); }
    std::size_t size() const { return vars_.size(); }
    void clear() { vars_.clear(); }

    bool operator==(const UVarEncrypt& other) const { return vars_ == other.vars_; }

  private:
    std::map<std::string, std::string> vars_;  // encoded name -> encoded value
};
