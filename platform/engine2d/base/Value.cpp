/*
 * Converts a property-list value to the type the caller asks for. Each method switches on the
 * stored type and reads the one member that belongs to it, with Bool and Integer sharing int_;
 * whatever can't be converted gives the fallback or something empty, never an error.
 */
#include "engine2d/base/Value.h"

#include <charconv>
#include <cstdlib>

namespace e2d {

bool Value::asBool(bool fallback) const {
    switch (type_) {
        case Type::Bool:
        case Type::Integer:
            return int_ != 0;
        case Type::Real:
            return real_ != 0.0;
        case Type::String:
            // Just these four spellings count, in lower case; "yes" or "2" gives the fallback.
            if (string_ == "true" || string_ == "1") return true;
            if (string_ == "false" || string_ == "0") return false;
            return fallback;
        default:
            return fallback;
    }
}

std::int64_t Value::asInt(std::int64_t fallback) const {
    switch (type_) {
        case Type::Bool:
        case Type::Integer:
            return int_;
        case Type::Real:
            // The bounds lie just inside the 64-bit range (about 9.22e18), beyond which the cast
            // is undefined. NaN fails both comparisons and gives the fallback. The fraction is cut
            // off: 2.9 gives 2.
            if (real_ > -9.2e18 && real_ < 9.2e18) return static_cast<std::int64_t>(real_);
            return fallback;
        case Type::String: {
            std::int64_t v = 0;
            const char* first = string_.data();
            const char* last = first + string_.size();
            auto [ptr, ec] = std::from_chars(first, last, v);
            // The whole string must be a number: "12" gives 12, "12px" the fallback.
            return ec == std::errc() && ptr == last ? v : fallback;
        }
        default:
            return fallback;
    }
}

double Value::asDouble(double fallback) const {
    switch (type_) {
        case Type::Bool:
        case Type::Integer:
            return static_cast<double>(int_);
        case Type::Real:
            return real_;
        case Type::String: {
            // strtod on an empty string stops at the terminator, which the test below would take
            // for a valid 0.
            if (string_.empty()) return fallback;
            char* end = nullptr;
            const double v = std::strtod(string_.c_str(), &end);
            return end != nullptr && *end == '\0' ? v : fallback;
        }
        default:
            return fallback;
    }
}

std::string Value::asString() const {
    switch (type_) {
        case Type::Bool:
            return int_ != 0 ? "true" : "false";
        case Type::Integer:
            return std::to_string(int_);
        case Type::Real: {
            char buffer[64];
            // Shortest text that reads back as the same double: 0.1 gives "0.1".
            auto [ptr, ec] = std::to_chars(buffer, buffer + sizeof buffer, real_);
            return ec == std::errc() ? std::string(buffer, ptr) : std::string();
        }
        case Type::String:
            return string_;
        default:
            return {};
    }
}

const ValueVector& Value::asVector() const {
    // Static, so the returned reference stays valid after the call.
    static const ValueVector empty;
    return type_ == Type::Vector ? vector_ : empty;
}

const ValueMap& Value::asMap() const {
    static const ValueMap empty;
    return type_ == Type::Map ? map_ : empty;
}

}  // namespace e2d
