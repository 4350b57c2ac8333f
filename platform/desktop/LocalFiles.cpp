/*
 * Reads a file in 4096-byte blocks up to a limit and leaves writing to the atomic writer.
 */
#include "LocalFiles.h"

#include <cstdio>

#include "util/AtomicFile.h"

namespace janggi::desktop {

bool readSmallFile(const std::string& path, std::size_t maxBytes, std::string& text) {
    text.clear();
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (file == nullptr) return false;
    char buffer[4096];
    bool ok = true;
    for (;;) {
        const std::size_t got = std::fread(buffer, 1, sizeof buffer, file);
        if (got == 0) break;
        // Checked before appending, so the text never grows past the limit; a file of exactly
        // maxBytes is accepted.
        if (text.size() + got > maxBytes) {
            ok = false;
            break;
        }
        text.append(buffer, got);
    }
    // fread returns 0 both at the end and on an error; only ferror tells them apart.
    if (std::ferror(file) != 0) ok = false;
    std::fclose(file);
    if (!ok) text.clear();
    return ok;
}

bool writeSmallFile(const std::string& path, const std::string& text) {
    return vkutils::writeFileAtomic(path, text.data(), text.size());
}

}  // namespace janggi::desktop
