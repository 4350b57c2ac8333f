/*
 * Builds, prints and reads JSON text on top of jsoncpp. JsonObject and JsonArray keep what is
 * added in the order of the calls, and JsonRender walks them recursively, appending to one string.
 * styledJson copies a Json::Value into those types first, so both routes end in the same renderer,
 * while compactJson goes straight to a jsoncpp writer. On the way in, parseJsonText measures the
 * nesting before it lets jsoncpp parse, and the member readers then fetch values with a type
 * check. They count an absent member as success, so a caller can set its default first.
 */
#include "base/JsonText.h"

#include <cmath>
#include <limits>
#include <memory>
#include <sstream>
#include <variant>

// [SECTION] Ordered document
// [SECTION] Styled rendering
// [SECTION] Styled values
// [SECTION] One-line values
// [SECTION] Parsing
// [SECTION] Member readers

// [SECTION] Ordered document

struct JsonArray::Element {
    // The Json::Value alternative is for scalars only. A container stored in it would be printed
    // as "null", so it has to be added as a JsonObject or JsonArray.
    std::variant<Json::Value, JsonObject, JsonArray> value;
};

struct JsonObject::Member {
    std::string key;
    std::variant<Json::Value, JsonArray, JsonObject> value;
};

// Defaulted here rather than in the class, because copying or destroying the elements needs the
// complete Element type defined above. The same holds for JsonObject and Member.
JsonArray::JsonArray() = default;
JsonArray::~JsonArray() = default;
JsonArray::JsonArray(const JsonArray&) = default;
JsonArray::JsonArray(JsonArray&&) noexcept = default;
JsonArray& JsonArray::operator=(const JsonArray&) = default;
JsonArray& JsonArray::operator=(JsonArray&&) noexcept = default;

// The object is taken by value and moved in, so a caller's later changes to its own copy do not
// show here. Returning *this lets calls be chained.
JsonArray& JsonArray::add(JsonObject object) {
    elements_.push_back(Element{std::move(object)});
    return *this;
}

JsonArray& JsonArray::add(JsonArray array) {
    elements_.push_back(Element{std::move(array)});
    return *this;
}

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

// Appends without looking for the key, so setting a key twice writes it twice.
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

namespace {

// A string as a JSON literal, escaped as jsoncpp's writers escape it. jsoncpp
// only offers that for NUL-terminated strings, so the writer of a lone string
// value does it here and no NUL byte can cut a string short.
std::string quoted(std::string_view text) {
    // One writer for each thread: it is set up once, and no two threads share it. The empty
    // indentation keeps the output free of line breaks.
    thread_local const std::unique_ptr<Json::StreamWriter> writer = [] {
        Json::StreamWriterBuilder builder;
        builder["indentation"] = "";
        return std::unique_ptr<Json::StreamWriter>(builder.newStreamWriter());
    }();
    std::ostringstream out;
    // Built from a begin and an end pointer, so the length counts and a NUL inside the text is
    // kept.
    writer->write(Json::Value(text.data(), text.data() + text.size()), &out);
    return std::move(out).str();
}

}  // namespace

// Holds the text so far and the current indent. The write functions look at the last character of
// the document to decide whether a line break is due, so everything they print has to go through
// it in order.
struct JsonRender {
    static constexpr std::size_t kRightMargin = 74;
    std::string document;
    std::string indentString;

    void writeIndent() {
        if (!document.empty()) {
            const char last = document.back();
            // The space comes from " : " or from an indent already written, so the value belongs
            // on this line. It cannot come from a string value, because those end in a quote.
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
    // Takes back the three spaces of one indent() call, so the two must be paired; without a
    // matching call the size would wrap below zero.
    void unindent() { indentString.resize(indentString.size() - 3); }

    static std::string scalarText(const Json::Value& value) {
        switch (value.type()) {
            case Json::nullValue:
                return "null";
            case Json::intValue:
                // The widest signed and unsigned types are read separately, so a value above the
                // signed 64-bit range still prints as it is.
                return Json::valueToString(value.asLargestInt());
            case Json::uintValue:
                return Json::valueToString(value.asLargestUInt());
            case Json::realValue:
                return Json::valueToString(value.asDouble());
            case Json::stringValue: {
                const char* begin = nullptr;
                const char* end = nullptr;
                // Gives both ends of the string instead of a C string, so a NUL inside does not
                // shorten it.
                value.getString(&begin, &end);
                return quoted(std::string_view(begin, static_cast<std::size_t>(end - begin)));
            }
            case Json::booleanValue:
                return Json::valueToString(value.asBool());
            case Json::arrayValue:
            case Json::objectValue:
                break;
        }
        return "null";  // containers are never stored as scalars
    }

    // With the members a = 1 and b = [1, 2] this writes "{", then on indented lines "a" : 1 with a
    // comma and "b" : [ 1, 2 ], then "}" at the outer indent. An empty object adds no line break;
    // placing it is up to the caller.
    void writeObject(const JsonObject& object) {
        if (object.members_.empty()) {
            document += "{}";
            return;
        }
        writeWithIndent("{");
        indent();
        for (std::size_t i = 0; i < object.members_.size(); ++i) {
            const JsonObject::Member& member = object.members_[i];
            // The key is escaped like a string value. The " : " after it ends in a space, which
            // makes a nested "{" or "[" stay on the key's line.
            writeWithIndent(quoted(member.key));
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

    // Fills texts with the printed elements as it measures them, so writeArray need not format
    // them twice. On false texts may hold only some of them and is not used. The array must not be
    // empty, or size - 1 would wrap.
    bool fitsOnOneLine(const JsonArray& array, std::vector<std::string>* texts) const {
        const std::size_t size = array.elements_.size();
        // A quick refusal: an element needs at least one character and two for its separator, so
        // 25 elements give 75 and cannot fit. 24 give 72 and are measured properly.
        if (size * 3 >= kRightMargin) return false;
        // Four for "[ " and " ]" and two for each ", " between elements. For [1, 2] that is 4 + 2,
        // plus 1 + 1 for the digits: 8, the length of "[ 1, 2 ]".
        std::size_t lineLength = 4 + (size - 1) * 2;
        for (const JsonArray::Element& element : array.elements_) {
            if (const auto* scalar = std::get_if<Json::Value>(&element.value)) {
                texts->push_back(scalarText(*scalar));
            } else if (const auto* object = std::get_if<JsonObject>(&element.value)) {
                // An empty container prints as two characters and counts like a scalar; one with
                // content forces one element per line.
                if (!object->members_.empty()) return false;
                texts->push_back("{}");
            } else {
                if (!std::get<JsonArray>(element.value).elements_.empty()) return false;
                texts->push_back("[]");
            }
            lineLength += texts->back().size();
        }
        // Neither the indent nor a key before the array is counted. 23 one-digit elements make 4 +
        // 44 + 23 = 71 and fit; 24 make 74 and do not.
        return lineLength < kRightMargin;
    }

    void writeArray(const JsonArray& array) {
        if (array.elements_.empty()) {
            document += "[]";
            return;
        }
        std::vector<std::string> texts;
        // Taken for scalars and empty containers that are short enough. The line continues where
        // the document stands, without an indent of its own.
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
            } else if (const auto* object = std::get_if<JsonObject>(&element.value)) {
                // Needed for an empty object, which writeObject appends without a line break. For
                // one with members, the indent written here ends in a space, so writeObject's own
                // writeIndent adds nothing. Arrays below work the same way.
                writeIndent();
                writeObject(*object);
            } else {
                writeIndent();
                writeArray(std::get<JsonArray>(element.value));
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
    // The document is a member of a local, which a return would copy without the explicit move.
    return std::move(render.document);
}

// [SECTION] Styled values
//
// A Json::Value is rendered by copying it into the ordered document (members
// come out in its own sorted order), so both share one layout.

namespace {

// Declared ahead because objects and arrays convert each other's contents in turn.
JsonObject orderedObject(const Json::Value& object);

// Each nested container has to be converted in its own right: handing one to add() as a
// Json::Value would store it as a scalar.
JsonArray orderedArray(const Json::Value& array) {
    JsonArray ordered;
    for (const Json::Value& element : array) {
        if (element.isObject()) {
            ordered.add(orderedObject(element));
        } else if (element.isArray()) {
            ordered.add(orderedArray(element));
        } else {
            ordered.add(element);
        }
    }
    return ordered;
}

JsonObject orderedObject(const Json::Value& object) {
    JsonObject ordered;
    // jsoncpp iterates an object by sorted key, so the order in which members were assigned is not
    // kept.
    for (auto it = object.begin(); it != object.end(); ++it) {
        const Json::Value& value = *it;
        if (value.isObject()) {
            ordered.set(it.name(), orderedObject(value));
        } else if (value.isArray()) {
            ordered.set(it.name(), orderedArray(value));
        } else {
            ordered.set(it.name(), value);
        }
    }
    return ordered;
}

}  // namespace

std::string styledJson(const Json::Value& value) {
    JsonRender render;
    if (value.isObject()) {
        render.writeObject(orderedObject(value));
    } else if (value.isArray()) {
        render.writeArray(orderedArray(value));
    } else {
        // A lone scalar has no layout, so 3 gives just "3" and the line break added below.
        render.document = JsonRender::scalarText(value);
    }
    render.document += '\n';
    return std::move(render.document);
}

// [SECTION] One-line values

std::string compactJson(const Json::Value& value) {
    thread_local const std::unique_ptr<Json::StreamWriter> writer = [] {
        Json::StreamWriterBuilder builder;
        builder["indentation"] = "";
        builder["emitUTF8"] = true;
        builder["precision"] = 3;
        builder["precisionType"] = "decimal";
        return std::unique_ptr<Json::StreamWriter>(builder.newStreamWriter());
    }();
    std::ostringstream out;
    writer->write(value, &out);
    return std::move(out).str();
}

// [SECTION] Parsing

namespace {

// Walks the brackets of text from `start`, skipping strings, and calls
// step(depth after the bracket, at) for each; a true answer stops the walk.
// Returns false when the walk ended inside a string.
template <typename Step>
bool walkBrackets(std::string_view text, std::size_t start, Step step) {
    // Both kinds of bracket share this one count and are not matched against each other, so "[}"
    // looks balanced. Telling such text apart is the parser's work.
    int depth = 0;
    bool inString = false;
    for (std::size_t i = start; i < text.size(); ++i) {
        const char c = text[i];
        if (inString) {
            if (c == '\\') {
                // Skips the escaped character, so \" does not end the string. A backslash at the
                // very end runs past the text with the string still open, which gives false.
                ++i;
            } else if (c == '"') {
                inString = false;
            }
            continue;
        }
        if (c == '"') {
            inString = true;
        } else if (c == '{' || c == '[') {
            if (step(++depth, i)) return true;
        } else if (c == '}' || c == ']') {
            if (step(--depth, i)) return true;
        }
    }
    // Being stopped by step gives true, as brackets are only seen outside strings.
    return !inString;
}

}  // namespace

// "3" gives 0 and [[1],{}] gives 2, while brackets inside a string do not count. Text that ends
// inside a string gives -1, since its count would mean nothing.
int jsonNestingDepth(std::string_view text) {
    int deepest = 0;
    const bool closed = walkBrackets(text, 0, [&deepest](int depth, std::size_t) {
        if (depth > deepest) deepest = depth;
        return false;
    });
    return closed ? deepest : -1;
}

// With start on an opening bracket, the depth first returns to 0 at the bracket that closes it. In
// x{"a":[1]} from start 1 that is index 9, so the length is 9 + 1 - 1 = 9. A value that is never
// closed gives 0.
std::size_t jsonValueLength(std::string_view text, std::size_t start) {
    std::size_t length = 0;
    walkBrackets(text, start, [&](int depth, std::size_t at) {
        if (depth != 0) return false;
        length = at + 1 - start;
        return true;
    });
    return length;
}

bool parseJsonText(std::string_view text, Json::Value* out, int maxDepth) {
    if (out == nullptr || text.empty()) return false;
    // Measured before parsing because jsoncpp's reader recurses into nested values; text that is
    // too deep must not reach it. A depth equal to maxDepth is accepted.
    const int depth = jsonNestingDepth(text);
    if (depth < 0 || depth > maxDepth) return false;

    Json::CharReaderBuilder builder;
    // Comments are not JSON, and one holding a quote would hide brackets from
    // the depth count above.
    builder["allowComments"] = false;
    builder["collectComments"] = false;
    // Without this, the parser would take the first value and ignore whatever follows it.
    builder["failIfExtra"] = true;
    // A repeated key is accepted and the last one wins: {"a":1,"a":2} reads as 2.
    builder["rejectDupKeys"] = false;
    const std::unique_ptr<Json::CharReader> reader(builder.newCharReader());
    // Parsed into a local first, so *out keeps its old value when the text is refused.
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
    // jsoncpp's find() does not accept arrays or scalars, so they are turned away first. Unlike
    // operator[] on a changeable value, find() adds no member. The pointer leads into object and
    // lasts only while object is unchanged.
    if (!object.isObject()) return nullptr;
    return object.find(key, key + std::char_traits<char>::length(key));
}

}  // namespace

// An absent member gives true and leaves *out alone; a member of the wrong type gives false, also
// without touching it. An explicit null is present, so it is refused.
bool readInt32(const Json::Value& object, const char* key, int* out) {
    const Json::Value* value = member(object, key);
    if (value == nullptr) return true;
    // isInt() goes by value, not by spelling: 3.0 is accepted, while 3.5 and 2147483648 are
    // refused.
    if (!value->isInt()) return false;
    *out = value->asInt();
    return true;
}

bool readInt64(const Json::Value& object, const char* key, std::int64_t* out) {
    const Json::Value* value = member(object, key);
    if (value == nullptr) return true;
    // Here 2147483648 passes, and the first integer refused is 9223372036854775808, one above the
    // signed range.
    if (!value->isInt64()) return false;
    *out = value->asInt64();
    return true;
}

bool readBool(const Json::Value& object, const char* key, bool* out) {
    const Json::Value* value = member(object, key);
    if (value == nullptr) return true;
    if (value->isBool()) {
        *out = value->asBool();
        return true;
    }
    // Whole numbers stand in for a bool, with 0 as false and others, such as 2 or -1, as true. 0.5
    // and the string "true" are refused.
    if (!value->isInt64()) return false;
    *out = value->asInt64() != 0;
    return true;
}

bool readString(const Json::Value& object, const char* key, std::string* out) {
    const Json::Value* value = member(object, key);
    if (value == nullptr) return true;
    // Needed because asString() would also turn numbers and bools into text; 3 is not accepted for
    // "3".
    if (!value->isString()) return false;
    *out = value->asString();
    return true;
}

bool readNumber(const Json::Value& object, const char* key, double* out) {
    const Json::Value* value = member(object, key);
    if (value == nullptr) return true;
    if (!value->isNumeric()) return false;
    const double number = value->asDouble();
    // Infinity and NaN are refused, so callers can calculate with the result without testing it
    // themselves.
    if (!std::isfinite(number)) return false;
    *out = number;
    return true;
}

// Collects pointers to the array's elements without copying them, so the list is good only while
// object lives unchanged. An absent member gives true and an empty list, the same as an empty
// array.
bool readObjectArray(const Json::Value& object, const char* key,
                     std::vector<const Json::Value*>* out) {
    out->clear();
    const Json::Value* value = member(object, key);
    if (value == nullptr) return true;
    if (!value->isArray()) return false;
    for (Json::ArrayIndex i = 0; i < value->size(); ++i) {
        const Json::Value& element = (*value)[i];
        // One element of another type refuses the whole array. The list then still holds the
        // elements before it: [{}, 3] gives false with one pointer, so it is of use only on true.
        if (!element.isObject()) return false;
        out->push_back(&element);
    }
    return true;
}
