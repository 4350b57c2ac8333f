/*
 * Builds JSON documents whose members keep their insertion order, renders them as styled text, and
 * reads JSON text coming in. On the way out, set() and add() fill vectors of variants, which one
 * JsonRender walks recursively while appending to a single string. On the way in, parseJsonText
 * bounds the nesting before jsoncpp runs, and the read functions then pick single members from the
 * parsed value.
 */
#include "persistence/JsonText.h"

#include "util/JsonDepth.h"

#include <cmath>
#include <limits>
#include <memory>
#include <variant>

// [SECTION] Ordered document
// [SECTION] Styled rendering
// [SECTION] Parsing
// [SECTION] Member readers

// [SECTION] Ordered document

struct JsonArray::Element {
    std::variant<Json::Value, JsonObject> value;
};

struct JsonObject::Member {
    std::string key;
    std::variant<Json::Value, JsonArray, JsonObject> value;
};

// Defaulted here because copying or destroying the elements needs the full definition of Element
// above; the same holds for JsonObject and Member.
JsonArray::JsonArray() = default;
JsonArray::~JsonArray() = default;
JsonArray::JsonArray(const JsonArray&) = default;
JsonArray::JsonArray(JsonArray&&) noexcept = default;
JsonArray& JsonArray::operator=(const JsonArray&) = default;
JsonArray& JsonArray::operator=(JsonArray&&) noexcept = default;

JsonArray& JsonArray::add(JsonObject object) {
    elements_.push_back(Element{std::move(object)});
    return *this;
}

// The value must not be a JSON array or object: scalarText writes such a value as null, so its
// contents would be lost.
JsonArray& JsonArray::add(Json::Value scalar) {
    elements_.push_back(Element{std::move(scalar)});
    return *this;
}

JsonObject::JsonObject() = default;
JsonObject::~JsonObject() = default;
JsonObject::JsonObject(const JsonObject&) = default;
JsonObject::JsonObject(JsonObject&&) noexcept = default;
JsonObject& JsonObject::operator=(const JsonObject&) = default;
JsonObject& JsonObject::operator=(JsonObject&&) noexcept = default;

// Appends without looking for the key, so members are written in call order and a key set twice
// appears twice.
JsonObject& JsonObject::set(std::string key, Json::Value scalar) {
    members_.push_back(Member{std::move(key), std::move(scalar)});
    return *this;
}

JsonObject& JsonObject::set(std::string key, JsonArray array) {
    members_.push_back(Member{std::move(key), std::move(array)});
    return *this;
}

JsonObject& JsonObject::set(std::string key, JsonObject object) {
    members_.push_back(Member{std::move(key), std::move(object)});
    return *this;
}

// [SECTION] Styled rendering
//
// The layout rules of jsoncpp's styled writer: an empty object or array is
// "{}" / "[]"; an object puts each member on its own line; an array goes on one
// line ("[ 1, 2 ]") when it holds only scalars and fits the 74-column margin,
// else one element per line. Indent three spaces. Scalars are formatted by
// jsoncpp itself.

struct JsonRender {
    static constexpr std::size_t kRightMargin = 74;
    std::string document;
    std::string indentString;

    // Moves to where the next token belongs. After a space, as left by " : " or by indentation, it
    // adds nothing, so a nested "{" stays on its key's line. After other text it starts a new
    // line, and an empty document gets no leading newline.
    void writeIndent() {
        if (!document.empty()) {
            const char last = document.back();
            if (last == ' ') return;  // already at a value position
            if (last != '\n') document += '\n';
        }
        document += indentString;
    }
    void writeWithIndent(std::string_view text) {
        writeIndent();
        document += text;
    }
    void indent() { indentString += "   "; }
    // Needs a matching indent() before it: with an empty indentString the unsigned subtraction
    // would wrap.
    void unindent() { indentString.resize(indentString.size() - 3); }

    static std::string scalarText(const Json::Value& value) {
        switch (value.type()) {
            case Json::nullValue:
                return "null";
            case Json::intValue:
                return Json::valueToString(value.asLargestInt());
            case Json::uintValue:
                return Json::valueToString(value.asLargestUInt());
            case Json::realValue:
                return Json::valueToString(value.asDouble());
            case Json::stringValue: {
                const std::string text = value.asString();
                return Json::valueToQuotedString(text.c_str());
            }
            case Json::booleanValue:
                return Json::valueToString(value.asBool());
            case Json::arrayValue:
            case Json::objectValue:
                break;
        }
        return "null";  // containers are never stored as scalars
    }

    void writeObject(const JsonObject& object) {
        if (object.members_.empty()) {
            document += "{}";
            return;
        }
        writeWithIndent("{");
        indent();
        for (std::size_t i = 0; i < object.members_.size(); ++i) {
            const JsonObject::Member& member = object.members_[i];
            writeWithIndent(Json::valueToQuotedString(member.key.c_str()));
            document += " : ";
            if (const auto* scalar = std::get_if<Json::Value>(&member.value)) {
                document += scalarText(*scalar);
            } else if (const auto* array = std::get_if<JsonArray>(&member.value)) {
                writeArray(*array);
            } else {
                writeObject(std::get<JsonObject>(member.value));
            }
            if (i + 1 < object.members_.size()) document += ',';
        }
        unindent();
        writeWithIndent("}");
    }

    // Also fills texts with the rendered elements, so writeArray need not format them again. On
    // false the list may be partial and must be discarded.
    bool fitsOnOneLine(const JsonArray& array, std::vector<std::string>* texts) const {
        const std::size_t size = array.elements_.size();
        // Each element takes at least one character plus a two-character separator, so 25 elements
        // (75) are refused unrendered, while 24 (72) go on to the exact count.
        if (size * 3 >= kRightMargin) return false;
        // Four characters for "[ " and " ]", two for each ", ". For 1 and 2 the sum is 4 + 2 + 1 +
        // 1 = 8, the length of "[ 1, 2 ]". The array must not be empty, or size - 1 wraps.
        std::size_t lineLength = 4 + (size - 1) * 2;
        for (const JsonArray::Element& element : array.elements_) {
            const auto* scalar = std::get_if<Json::Value>(&element.value);
            if (scalar == nullptr) {
                if (!std::get<JsonObject>(element.value).members_.empty()) return false;
                texts->push_back("{}");
            } else {
                texts->push_back(scalarText(*scalar));
            }
            lineLength += texts->back().size();
        }
        return lineLength < kRightMargin;
    }

    void writeArray(const JsonArray& array) {
        if (array.elements_.empty()) {
            document += "[]";
            return;
        }
        std::vector<std::string> texts;
        if (fitsOnOneLine(array, &texts)) {
            document += "[ ";
            for (std::size_t i = 0; i < texts.size(); ++i) {
                if (i > 0) document += ", ";
                document += texts[i];
            }
            document += " ]";
            return;
        }
        writeWithIndent("[");
        indent();
        for (std::size_t i = 0; i < array.elements_.size(); ++i) {
            const JsonArray::Element& element = array.elements_[i];
            if (const auto* scalar = std::get_if<Json::Value>(&element.value)) {
                writeWithIndent(scalarText(*scalar));
            } else {
                // writeObject appends "{}" without indenting, so the line is begun here. For an
                // object with members, the later writeIndent finds the trailing space and adds
                // nothing.
                writeIndent();
                writeObject(std::get<JsonObject>(element.value));
            }
            if (i + 1 < array.elements_.size()) document += ',';
        }
        unindent();
        writeWithIndent("]");
    }
};

std::string JsonObject::toStyledString() const {
    JsonRender render;
    render.writeObject(*this);
    render.document += '\n';
    return std::move(render.document);
}

// [SECTION] Parsing

bool parseJsonText(std::string_view text, Json::Value* out) {
    if (out == nullptr || text.empty()) return false;
    // jsoncpp's reader recurses for each nested container, so the depth is bounded on the raw text
    // before it starts.
    const int depth = vkutils::jsonNestingDepth(text);
    if (depth < 0 || depth > kMaxJsonDepth) return false;

    Json::CharReaderBuilder builder;
    // Comments are not JSON, and one holding a quote would hide brackets from
    // the depth count above.
    builder["allowComments"] = false;
    builder["collectComments"] = false;
    builder["failIfExtra"] = true;
    // A repeated key is accepted, and its last value wins.
    builder["rejectDupKeys"] = false;
    const std::unique_ptr<Json::CharReader> reader(builder.newCharReader());
    // Parsed into a local, so a failure leaves *out as the caller had it.
    Json::Value value;
    std::string errors;
    if (!reader->parse(text.data(), text.data() + text.size(), &value, &errors)) return false;
    *out = std::move(value);
    return true;
}

// [SECTION] Member readers

namespace {

// The member, or null when it is absent or the holder is not an object.
const Json::Value* member(const Json::Value& object, const char* key) {
    // find() raises an error on a value that is neither an object nor null, such as a number, so
    // the type is tested first.
    if (!object.isObject()) return nullptr;
    return object.find(key, key + std::char_traits<char>::length(key));
}

}  // namespace

// Like the other scalar readers, returns true with *out unchanged when the key is absent, so the
// caller can preset a default. False means present but unusable, again with *out unchanged.
// isInt() tests the value, not the spelling: 3.0 passes, 3.5 and 3000000000 do not.
bool readInt32(const Json::Value& object, const char* key, int* out) {
    const Json::Value* value = member(object, key);
    if (value == nullptr) return true;
    if (!value->isInt()) return false;
    *out = value->asInt();
    return true;
}

bool readInt64(const Json::Value& object, const char* key, std::int64_t* out) {
    const Json::Value* value = member(object, key);
    if (value == nullptr) return true;
    if (!value->isInt64()) return false;
    *out = value->asInt64();
    return true;
}

// Takes a whole number in place of true or false: 0 reads as false, 2 or -1 as true, and 0.5 is
// refused.
bool readBool(const Json::Value& object, const char* key, bool* out) {
    const Json::Value* value = member(object, key);
    if (value == nullptr) return true;
    if (value->isBool()) {
        *out = value->asBool();
        return true;
    }
    if (!value->isInt64()) return false;
    *out = value->asInt64() != 0;
    return true;
}

bool readString(const Json::Value& object, const char* key, std::string* out) {
    const Json::Value* value = member(object, key);
    if (value == nullptr) return true;
    if (!value->isString()) return false;
    *out = value->asString();
    return true;
}

bool readNumber(const Json::Value& object, const char* key, double* out) {
    const Json::Value* value = member(object, key);
    if (value == nullptr) return true;
    if (!value->isNumeric()) return false;
    const double number = value->asDouble();
    if (!std::isfinite(number)) return false;
    *out = number;
    return true;
}

// The pointers refer into the parsed value, so they are good only while it lives unchanged. An
// absent key gives true and an empty list. An element that is not an object gives false, with the
// elements before it still in the list.
bool readObjectArray(const Json::Value& object, const char* key,
                     std::vector<const Json::Value*>* out) {
    out->clear();
    const Json::Value* value = member(object, key);
    if (value == nullptr) return true;
    if (!value->isArray()) return false;
    for (Json::ArrayIndex i = 0; i < value->size(); ++i) {
        const Json::Value& element = (*value)[i];
        if (!element.isObject()) return false;
        out->push_back(&element);
    }
    return true;
}
