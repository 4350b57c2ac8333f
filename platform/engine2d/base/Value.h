// A property-list value: null, bool, integer, real, string, array or
// dictionary. Plain value type used by plist dictionary files and sprite-sheet
// frame files; any thread.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace e2d {

class Value;
using ValueVector = std::vector<Value>;
using ValueMap = std::map<std::string, Value>;

class Value {
  public:
    enum class Type { Null, Bool, Integer, Real, String, Vector, Map };

    Value() = default;
    explicit Value(bool b) : type_(Type::Bool), int_(b ? 1 : 0) {}
    explicit Value(std::int64_t i) : type_(Type::Integer), int_(i) {}
    explicit Value(int i) : type_(Type::Integer), int_(i) {}
    explicit Value(double d) : type_(Type::Real), real_(d) {}
    explicit Value(std::string s) : type_(Type::String), string_(std::move(s)) {}
    explicit Value(const char* s) : type_(Type::String), string_(s) {}
    explicit Value(ValueVector v) : type_(Type::Vector), vector_(std::move(v)) {}
    explicit Value(ValueMap m) : type_(Type::Map), map_(std::move(m)) {}

    Type type() const { return type_; }
    bool isNull() const { return type_ == Type::Null; }

    // Conversions are lenient the way dictionary files are used: a number
    // reads as a string and a numeric string as a number; anything else gives
    // the fallback.
    bool asBool(bool fallback = false) const;
    std::int64_t asInt(std::int64_t fallback = 0) const;
    double asDouble(double fallback = 0.0) const;
    std::string asString() const;

    // Empty containers when the value is of another type.
    const ValueVector& asVector() const;
    const ValueMap& asMap() const;
    ValueVector& vector() { return vector_; }
    ValueMap& map() { return map_; }

  private:
    Type type_ = Type::Null;
    std::int64_t int_ = 0;
    double real_ = 0.0;
    std::string string_;
    ValueVector vector_;
    ValueMap map_;
};

}  // namespace e2d
