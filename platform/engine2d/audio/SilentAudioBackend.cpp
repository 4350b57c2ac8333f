/*
 * Answers load requests by opening the file for reading and closing it again, without looking at
 * its contents.
 */
#include "engine2d/audio/SilentAudioBackend.h"

#include <cstdio>

namespace e2d {
namespace {

bool isReadable(const std::string& fullPath) {
    if (fullPath.empty()) return false;
    std::FILE* file = std::fopen(fullPath.c_str(), "rb");
    if (file == nullptr) return false;
    std::fclose(file);
    return true;
}

}  // namespace

AudioBackend::Sound SilentAudioBackend::loadEffect(const std::string& fullPath) {
    if (!isReadable(fullPath)) return 0;
    const Sound sound = nextSound_++;
    // On wraparound 0 is skipped, because 0 is the answer for a failed load.
    if (nextSound_ == 0) nextSound_ = 1;
    return sound;
}

bool SilentAudioBackend::loadMusic(const std::string& fullPath) { return isReadable(fullPath); }

}  // namespace e2d
