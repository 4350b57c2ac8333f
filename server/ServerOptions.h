// The janggi-server command line: "--name value" pairs that fill a
// ServerConfig. Pure functions; refusals name the option at fault.
#pragma once

#include <string>
#include <vector>

#include "server/ServerConfig.h"

namespace janggi::server {

// Fills `config` from the arguments after the program name. False with a
// one-line reason on an unknown option, a missing or malformed value;
// `*wantsHelp` is set for --help.
[[nodiscard]] bool parseServerOptions(const std::vector<std::string>& args, ServerConfig* config,
                                      bool* wantsHelp, std::string* error);

std::string serverUsage();

}  // namespace janggi::server
