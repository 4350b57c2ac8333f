// What a test's temporary stream holds: rewinds it, reads it whole and closes
// it. The one helper the command-line tests use to read what a command wrote.
// Tests only.
#pragma once

#include <cstdio>
#include <string>

namespace vkutils {

inline std::string readAndClose(std::FILE* file) {
    std::string text;
    std::rewind(file);
    char buf[4096];
    std::size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, file)) > 0) text.append(buf, n);
    std::fclose(file);
    return text;
}

}  // namespace vkutils
