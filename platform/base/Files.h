// Whole-file helpers over the writable folder, the one folder the program may
// write (saves, records, settings). The folder is a process setting: the
// desktop host points it at the data folder, tests at a temporary folder.
// Files are read and written whole; writes are atomic (see AtomicFile.h).
// Main thread, except getWritablePath once the folder is set.
#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <string>

namespace vkutils {

// Sets the writable folder; a trailing '/' is added when missing. Set it once at
// start-up, before any other thread runs: it also removes the temporary files
// that writes killed in an earlier run left there.
void setWritablePath(const std::string& folder);

// The writable folder, ending in '/'; empty until set.
const std::string& getWritablePath();

// True when the file at path (a full path) can be opened for reading.
bool bExistFile(const std::string& path);

// Replaces the file `name` in the writable folder with `length` bytes of data,
// atomically. False when the folder is not set, the name is not a plain file
// name, or the write fails (the old file then stays as it was).
bool saveFile(const std::string& name, const void* data, std::size_t length);
// Called on the main thread with the file name after each successful
// saveFile (the application's trace records saves); empty: nothing is called.
void setSaveObserver(std::function<void(const std::string& name)> observer);

// The largest file each of the game's file kinds can be: each is far above
// what its real content can reach, so a bigger file is damage, not data, and
// is refused before it is read.
inline constexpr std::size_t kMaxSaveFileBytes = 1u << 20;      // save data and its slot list
inline constexpr std::size_t kMaxRecordIndexBytes = 1u << 20;   // the game-record index
inline constexpr std::size_t kMaxRecordFileBytes = 1u << 20;    // one game record
inline constexpr std::size_t kMaxSettingsFileBytes = 1u << 20;  // the settings store

// Reads the whole file at `path` (a full path) into *bytes when it is a
// regular file of at most maxBytes. A missing file gives false quietly (a
// first run has none); anything else that stops the read gives false with one
// log line under `tag` saying what is wrong: a directory or other non-file, a
// file too large for its kind, a read error. *bytes is empty on false.
[[nodiscard]] bool readWholeFile(const std::string& path, std::size_t maxBytes, const char* tag,
                                 std::string* bytes);

// Reads the whole file `name` from the writable folder, refusing (as
// readWholeFile) anything but a regular file of at most maxBytes. Sets *length
// to its byte count and returns the bytes followed by one extra zero byte (so
// texts can be used in place). A missing, empty, unreadable or oversized file
// gives null and *length 0. `mode` is the stdio mode ("rb"); only reading modes
// are accepted.
std::unique_ptr<unsigned char[]> loadFile(const std::string& name, const char* mode,
                                          std::size_t* length, std::size_t maxBytes);

}  // namespace vkutils
