#include "util/Files.h"

namespace vkutils {
namespace {

std::string& writablePath() {
    static std::string path;
    return path;
}

}  // namespace

void setWritablePath(const std::string& folder) {
    std::string& path = writablePath();
    path = folder;
    if (!path.empty() && path.back() != '/') path.push_back('/');
}

const std::string& getWritablePath() { return writablePath(); }

}  // namespace vkutils
