// Small-file reading for the desktop host's own files in the writable folder.
// Any thread.
#pragma once

#include <cstddef>
#include <string>

namespace janggi::desktop {

// Reads the whole file into `text`. False when it is missing, not a regular
// file (a FIFO, a folder), unreadable or larger than `maxBytes` (then `text` is
// left empty); all but a missing file are logged.
[[nodiscard]] bool readSmallFile(const std::string& path, std::size_t maxBytes, std::string& text);

// Writes `text` atomically; false (logged by the writer) on failure.
[[nodiscard]] bool writeSmallFile(const std::string& path, const std::string& text);

}  // namespace janggi::desktop
