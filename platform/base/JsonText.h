// JSON text in and out: the one writer and the one guarded reader of every
// JSON text the program keeps or exchanges (save records, settings, online
// messages, skeleton files, the desktop's game-services files).
//
// Writing: texts are laid out as jsoncpp's styled writer lays them out
// (three-space indent, `"key" : value`, one array element per line), or on
// one line (`compactJson`).
// `JsonObject` is an ordered document, for texts whose members must keep the
// order they are listed in, which a `Json::Value` (a sorted map) cannot keep;
// `styledJson` renders a `Json::Value` in the same layout. Strings are written
// whole, NUL bytes included.
//
// Reading: `parseJsonText` takes one JSON value and nothing else. It refuses
// comments (one holding a quote would hide brackets from the nesting count)
// and nesting deeper than asked, counted before jsoncpp sees the text, since
// jsoncpp throws past its own stack limit. The `read*` helpers take one member
// of an object with its type checked, so no malformed text can make jsoncpp
// throw.
//
// Plain values and functions; any thread.
#pragma once

#include <json/json.h>

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

class JsonObject;

// An array of objects or of scalars, in order.
class JsonArray {
  public:
    JsonArray();
    ~JsonArray();
    JsonArray(const JsonArray&);
    JsonArray(JsonArray&&) noexcept;
    JsonArray& operator=(const JsonArray&);
    JsonArray& operator=(JsonArray&&) noexcept;

    JsonArray& add(JsonObject object);
    JsonArray& add(JsonArray array);
    JsonArray& add(Json::Value scalar);

  private:
    friend class JsonObject;
    friend struct JsonRender;
    struct Element;
    std::vector<Element> elements_;
};

// An object whose members keep the order in which they were set.
class JsonObject {
  public:
    JsonObject();
    ~JsonObject();
    JsonObject(const JsonObject&);
    JsonObject(JsonObject&&) noexcept;
    JsonObject& operator=(const JsonObject&);
    JsonObject& operator=(JsonObject&&) noexcept;

    JsonObject& set(std::string key, Json::Value scalar);
    JsonObject& set(std::string key, JsonArray array);
    JsonObject& set(std::string key, JsonObject object);

    // The styled text, ending in a line break.
    std::string toStyledString() const;

  private:
    friend struct JsonRender;
    struct Member;
    std::vector<Member> members_;
};

// The styled text of a value (members in jsoncpp's sorted order), ending in a
// line break.
std::string styledJson(const Json::Value& value);

// A value as one line without a line break (members in sorted order), the
// form of the trace's lines: no spaces, UTF-8 written as it is (not as \u
// escapes), numbers with a fraction rounded to at most three decimals.
std::string compactJson(const Json::Value& value);

// The deepest nesting of arrays and objects in text, counted without parsing
// it (strings skipped), or -1 when a string is left open.
int jsonNestingDepth(std::string_view text);
// The length of the object or array that opens at `start`, counted over its
// brackets (strings skipped); 0 when it never closes.
std::size_t jsonValueLength(std::string_view text, std::size_t start);

// Default deepest nesting accepted by parseJsonText; the records need 3.
inline constexpr int kMaxJsonDepth = 32;

// Parses text into *out; false (and *out untouched) on any syntax error, on a
// comment, on nesting deeper than maxDepth, or when the text holds anything
// after the value.
[[nodiscard]] bool parseJsonText(std::string_view text, Json::Value* out,
                                 int maxDepth = kMaxJsonDepth);

// Member readers. Each returns false only when the member is present with the
// wrong type or out of range; an absent member (or a non-object) leaves *out as
// it is and returns true. Integers must be whole numbers in range; booleans take
// true/false or a whole number (non-zero is true).
[[nodiscard]] bool readInt32(const Json::Value& object, const char* key, int* out);
[[nodiscard]] bool readInt64(const Json::Value& object, const char* key, std::int64_t* out);
[[nodiscard]] bool readBool(const Json::Value& object, const char* key, bool* out);
[[nodiscard]] bool readString(const Json::Value& object, const char* key, std::string* out);
[[nodiscard]] bool readNumber(const Json::Value& object, const char* key, double* out);
// The member as an array whose elements are all objects; absent gives an empty list.
[[nodiscard]] bool readObjectArray(const Json::Value& object, const char* key,
                                   std::vector<const Json::Value*>* out);
