// The application's services (AppServices.h) as the running program gives
// them to its screens: each call goes to the host app (host/Host.h), the
// store pages with this app's id, the game services' commands as JSON text.
//
// Owner: the process (one instance, made on first use). Main thread only.
#pragma once

#include "shell/AppServices.h"

namespace janggi::shell {

AppServices& hostAppServices();

}  // namespace janggi::shell
