/*
 * Converts between plist XML and Value trees, using a tinyxml2 document as the step between.
 * Reading parses the text, checks for a plist root and turns its first child element into a Value
 * by recursion; writing builds the elements by recursion and prints them. A failure at any depth
 * is passed up, so the reader returns either the whole tree or nothing.
 */
#include "engine2d/base/Plist.h"

#include <tinyxml2.h>

#include <cstring>

#include "base/Log.h"

namespace e2d {
namespace {

constexpr int kMaxDepth = 64;

// The plist's top element has depth 0, so elements down to depth 64 are read and one at depth 65
// fails the document. The limit bounds the recursion.
bool readElement(const tinyxml2::XMLElement* e, Value& out, int depth) {
    if (depth > kMaxDepth) return false;
    const char* name = e->Name();
    const char* text = e->GetText();
    const std::string content = text != nullptr ? text : "";
    if (std::strcmp(name, "dict") == 0) {
        ValueMap map;
        // Children are taken in pairs, a key and then its value, and k moves on past both. A key
        // with no value after it, or another element in a key's place, fails the document.
        for (const tinyxml2::XMLElement* k = e->FirstChildElement(); k != nullptr;) {
            if (std::strcmp(k->Name(), "key") != 0) return false;
            const char* keyText = k->GetText();
            const tinyxml2::XMLElement* v = k->NextSiblingElement();
            if (v == nullptr) return false;
            Value child;
            if (!readElement(v, child, depth + 1)) return false;
            // An empty key element gives the key "", and a repeated key keeps its last value.
            map[keyText != nullptr ? keyText : ""] = std::move(child);
            k = v->NextSiblingElement();
        }
        out = Value(std::move(map));
    } else if (std::strcmp(name, "array") == 0) {
        ValueVector vector;
        for (const tinyxml2::XMLElement* v = e->FirstChildElement(); v != nullptr;
             v = v->NextSiblingElement()) {
            Value child;
            if (!readElement(v, child, depth + 1)) return false;
            vector.push_back(std::move(child));
        }
        out = Value(std::move(vector));
    } else if (std::strcmp(name, "string") == 0 || std::strcmp(name, "date") == 0 ||
               std::strcmp(name, "data") == 0) {
        // Dates and data stay as their raw text, so they are written back as strings.
        out = Value(content);
    } else if (std::strcmp(name, "integer") == 0) {
        out = Value(Value(content).asInt(0));
    } else if (std::strcmp(name, "real") == 0) {
        out = Value(Value(content).asDouble(0.0));
    } else if (std::strcmp(name, "true") == 0) {
        out = Value(true);
    } else if (std::strcmp(name, "false") == 0) {
        out = Value(false);
    } else {
        return false;
    }
    return true;
}

void writeValue(tinyxml2::XMLDocument& doc, tinyxml2::XMLNode* parent, const Value& v) {
    using T = Value::Type;
    auto leaf = [&](const char* tag, const std::string& text) {
        tinyxml2::XMLElement* e = doc.NewElement(tag);
        // Empty text adds no text node; readElement turns the missing text back into an empty
        // string.
        if (!text.empty()) e->SetText(text.c_str());
        parent->InsertEndChild(e);
    };
    switch (v.type()) {
        case T::Null:
            // Null has no element of its own here, so it reads back as an empty string.
            leaf("string", "");
            break;
        case T::Bool:
            parent->InsertEndChild(doc.NewElement(v.asBool() ? "true" : "false"));
            break;
        case T::Integer:
            leaf("integer", v.asString());
            break;
        case T::Real:
            leaf("real", v.asString());
            break;
        case T::String:
            leaf("string", v.asString());
            break;
        case T::Vector: {
            tinyxml2::XMLElement* e = doc.NewElement("array");
            // The document owns the new element, so nothing is deleted here; the children are then
            // added beneath it.
            parent->InsertEndChild(e);
            for (const Value& child : v.asVector()) writeValue(doc, e, child);
            break;
        }
        case T::Map: {
            tinyxml2::XMLElement* e = doc.NewElement("dict");
            parent->InsertEndChild(e);
            for (const auto& [key, child] : v.asMap()) {
                tinyxml2::XMLElement* k = doc.NewElement("key");
                k->SetText(key.c_str());
                e->InsertEndChild(k);
                writeValue(doc, e, child);
            }
            break;
        }
    }
}

}  // namespace

std::optional<Value> parsePlist(std::string_view text, const char* what) {
    tinyxml2::XMLDocument doc;
    if (doc.Parse(text.data(), text.size()) != tinyxml2::XML_SUCCESS) {
        JLOG_WARN("engine2d", "plist %s is not well-formed XML", what);
        return std::nullopt;
    }
    const tinyxml2::XMLElement* root = doc.RootElement();
    if (root == nullptr || std::strcmp(root->Name(), "plist") != 0 ||
        root->FirstChildElement() == nullptr) {
        JLOG_WARN("engine2d", "plist %s has no plist root", what);
        return std::nullopt;
    }
    Value value;
    if (!readElement(root->FirstChildElement(), value, 0)) {
        JLOG_WARN("engine2d", "plist %s has an unexpected element", what);
        return std::nullopt;
    }
    return value;
}

ValueMap parsePlistDictionary(std::string_view text, const char* what) {
    std::optional<Value> v = parsePlist(text, what);
    // A well-formed plist with another root type gives an empty map without a log line, as
    // parsePlist succeeded.
    if (!v || v->type() != Value::Type::Map) return {};
    return std::move(v->map());
}

std::string writePlist(const Value& root) {
    tinyxml2::XMLDocument doc;
    doc.InsertEndChild(doc.NewDeclaration("xml version=\"1.0\" encoding=\"UTF-8\""));
    tinyxml2::XMLElement* plist = doc.NewElement("plist");
    plist->SetAttribute("version", "1.0");
    doc.InsertEndChild(plist);
    writeValue(doc, plist, root);
    tinyxml2::XMLPrinter printer;
    doc.Print(&printer);
    // CStrSize counts the terminating zero, which must not become part of the string.
    return std::string(printer.CStr(), static_cast<std::size_t>(printer.CStrSize() - 1));
}

}  // namespace e2d
