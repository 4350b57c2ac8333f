// Installs the SDL backends at start-up in a program that takes the engine's
// defaults instead of choosing its own (the unit tests and the benchmarks):
// the TrueType labels' glyphs on SDL2_ttf and the audio engine on SDL2_mixer.
// The desktop game installs the same backends itself (app/).
#include <memory>

#include "engine2d/audio/AudioEngine.h"
#include "engine2d/label/TtfFont.h"
#include "engine2d/sdl/SdlAudioBackend.h"
#include "engine2d/sdl/TtfFace.h"

namespace {

const bool installed = [] {
    e2d::AudioEngine::setBackendFactory(
        []() -> std::unique_ptr<e2d::AudioBackend> { return e2d::SdlAudioBackend::open(); });
    e2d::TtfFontCache::getInstance().setRasteriser(std::make_unique<e2d::TtfRasteriser>());
    return true;
}();

}  // namespace
