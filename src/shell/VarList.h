// The device facts the game reads from the host once at start-up: device id,
// country and language, kept under the names the rest of the game asks for
// ("SVR_DEVIDEID", "SVR_COUNTRY", "SVR_LANGUAGE").
//
// Owner: the process (plain statics, cleared by `destroy()` at teardown).
// Thread: main thread.
#pragma once

#include <string>
#include <string_view>

class VarList {
  public:
    // Fetches device id, country and language from the host; an empty
    // language becomes "en".
    static void setInitVar();
    // The value of a name, or empty.
    static std::string get(std::string_view name);
    static void set(std::string_view name, std::string_view value);
    static void destroy();
};
