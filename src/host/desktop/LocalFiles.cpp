#include "host/desktop/LocalFiles.h"

#include "base/AtomicFile.h"
#include "base/Files.h"

namespace janggi::desktop {

bool readSmallFile(const std::string& path, std::size_t maxBytes, std::string& text) {
    // Only a regular file is read: opening a FIFO or a device would block.
    return vkutils::readWholeFile(path, maxBytes, "desktop", &text);
}

bool writeSmallFile(const std::string& path, const std::string& text) {
    return vkutils::writeFileAtomic(path, text.data(), text.size());
}

}  // namespace janggi::desktop
