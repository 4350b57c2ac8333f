// Whole-file helpers over the writable folder, the one folder the program may
// write (saves, records, settings). The folder is a process setting: the
// desktop host points it at the data folder, tests at a temporary folder.
#pragma once

#include <string>

namespace vkutils {

// Sets the writable folder; a trailing '/' is added when missing. Set it once at
// start-up, before any other thread runs.
void setWritablePath(const std::string& folder);

// The writable folder, ending in '/'; empty until set.
const std::string& getWritablePath();

}  // namespace vkutils
