/*
 * Keeps named strings in one process-wide map, filled from the host and emptied by `destroy()`.
 */
#include "shell/VarList.h"

#include <map>

#include "host/Host.h"

namespace {

// `std::less<>` lets `find` take a `string_view` directly, so a lookup builds no temporary string.
std::map<std::string, std::string, std::less<>>& values() {
    static std::map<std::string, std::string, std::less<>> s_values;
    return s_values;
}

}  // namespace

void VarList::setInitVar() {
    auto& host = janggi::host::Host::getInstance();
    set("SVR_DEVIDEID", host.getDeviceUuid());
    set("SVR_COUNTRY", host.getCountry());
    const std::string language = host.getLanguage();
    set("SVR_LANGUAGE", language.empty() ? "en" : language);
}

std::string VarList::get(std::string_view name) {
    const auto it = values().find(name);
    return it == values().end() ? std::string() : it->second;
}

void VarList::set(std::string_view name, std::string_view value) {
    values()[std::string(name)] = std::string(value);
}

void VarList::destroy() { values().clear(); }
