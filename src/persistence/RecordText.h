// Reading the JSON text of a save record (SaveData, SaveInfoData): the
// record's object, through the guarded reader, with whatever follows it left
// unread. A file that holds more after its record (padding, a second copy
// written after it) still gives the record; the readers of these files have
// always taken the first value and stopped there. No state; any thread.
#pragma once

#include <json/json.h>

#include <cstddef>
#include <string_view>

// Parses the object text starts with (after white space) into *out. Sets
// *ignored to the number of bytes after it that are not white space. False
// (and *out untouched) when the text does not start with a whole object or the
// object is not valid JSON.
[[nodiscard]] bool parseRecordText(std::string_view text, Json::Value* out, std::size_t* ignored);
