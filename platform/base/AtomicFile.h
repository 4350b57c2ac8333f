// Whole-file writes that never leave a half-written file behind: the bytes go
// to a temporary file in the same folder, are flushed to disk, and the
// temporary file is renamed over the target. A crash at any point leaves either
// the old file or the new one. Any thread may call these.
#pragma once

#include <cstddef>
#include <string>

namespace vkutils {

// Writes `length` bytes to `path` atomically. False (and one log line) when the
// folder cannot be written or the disk is full; the old file is then untouched.
[[nodiscard]] bool writeFileAtomic(const std::string& path, const void* data, std::size_t length);

// Removes from `folder` the temporary files a killed write leaves beside its
// target ("<name>.tmpXXXXXX", six letters or digits); any other file stays.
// Returns how many were removed. Only while nothing writes into the folder:
// a write in progress would lose its temporary file.
std::size_t removeLeftoverTempFiles(const std::string& folder);

}  // namespace vkutils
