/*
 * Runs the audio engine through effects, channel shortage, unusable files and music, once on the
 * installed backend and once on the silent one, so both must give callers the same answers. The
 * fixture selects SDL's dummy driver for the suite, then fills a temporary folder with generated
 * WAV files, a copied OGG track and a broken file before each test. Each test makes its own engine
 * and has to set the resolver before loading, since the sounds are named relative to that folder.
 * A last test insists on a real decoder.
 */
#include "engine2d/audio/AudioEngine.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <numbers>
#include <set>
#include <string>
#include <vector>

#include "base/TempFolder.h"

namespace {

namespace fs = std::filesystem;

// Writes a short 16-bit mono PCM WAV file with a sine tone.
void writeWav(const fs::path& path, int milliseconds) {
    const std::uint32_t rate = 22050;
    // The division rounds down: 150 ms gives 22050 * 150 / 1000 = 3307 samples, or 6614 bytes of
    // data at two bytes each.
    const std::uint32_t samples = rate * static_cast<std::uint32_t>(milliseconds) / 1000;
    std::vector<std::int16_t> pcm(samples);
    for (std::uint32_t i = 0; i < samples; ++i) {
        pcm[i] =
            static_cast<std::int16_t>(8000.0 * std::sin(2.0 * std::numbers::pi * 440.0 * i / rate));
    }
    // WAV numbers are little-endian, so the bytes are put out one by one, lowest first, whatever
    // the machine's own order: 22050 (0x5622) becomes 22 56 00 00.
    auto u32 = [](std::ofstream& out, std::uint32_t v) {
        for (int b = 0; b < 4; ++b) out.put(static_cast<char>((v >> (8 * b)) & 0xFF));
    };
    auto u16 = [](std::ofstream& out, std::uint16_t v) {
        out.put(static_cast<char>(v & 0xFF));
        out.put(static_cast<char>(v >> 8));
    };
    std::ofstream out(path, std::ios::binary);
    const std::uint32_t dataBytes = samples * 2;
    out.write("RIFF", 4);
    // The RIFF size counts what follows it: 4 bytes for "WAVE", 24 for the format chunk with its
    // header, 8 for the data chunk's header, then the samples.
    u32(out, 36 + dataBytes);
    out.write("WAVEfmt ", 8);
    u32(out, 16);
    // Format 1 is plain PCM, followed by one channel.
    u16(out, 1);
    u16(out, 1);
    u32(out, rate);
    // Bytes per second, then bytes per sample frame and bits per sample; the three have to agree
    // with 16-bit mono.
    u32(out, rate * 2);
    u16(out, 2);
    u16(out, 16);
    out.write("data", 4);
    u32(out, dataBytes);
    out.write(reinterpret_cast<const char*>(pcm.data()), static_cast<std::streamsize>(dataBytes));
}

class AudioFiles : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        // Tests never make noise: SDL's dummy driver decodes and mixes silently.
        setenv("SDL_AUDIODRIVER", "dummy", 1);
    }
    void SetUp() override {
        ASSERT_FALSE(dir_.empty());
        fs::create_directories(dir_ / "mfx");
        writeWav(dir_ / "mfx" / "click.wav", 150);
        writeWav(dir_ / "mfx" / "snd1.wav", 400);
        fs::copy_file(fs::path(AUDIO_TESTDATA) / "tone.ogg", dir_ / "mfx" / "tone.ogg",
                      fs::copy_options::overwrite_existing);
        // The file opens and begins like a WAV, so only a backend that parses it can refuse it.
        std::ofstream(dir_ / "mfx" / "broken.wav") << "RIFF this is not a wave file";
    }

    e2d::AudioEngine::PathResolver resolver() const {
        // The folder's path is copied into the lambda, so the resolver does not depend on the
        // fixture's lifetime.
        return [dir = dir_](const std::string& path) { return (dir / path).string(); };
    }
    // Declared before dir_, whose initializer reads its path; members are initialized in this
    // order.
    vkutils::TempFolder folder_;
    fs::path dir_ = fs::path(folder_.path()).parent_path();
};

class AudioEngineTest : public AudioFiles,
                        public ::testing::WithParamInterface<e2d::AudioEngine::Device> {};

TEST_P(AudioEngineTest, EffectsPlayWithIdsAndUnload) {
    e2d::AudioEngine audio(GetParam());
    // On Device::Any this fails if the engine fell back to the silent backend, so the mixer run
    // cannot pass without a mixer.
    EXPECT_EQ(audio.isNullDevice(), GetParam() == e2d::AudioEngine::Device::Null);
    audio.setPathResolver(resolver());

    ASSERT_TRUE(audio.preloadEffect("mfx/click.wav"));
    EXPECT_TRUE(audio.isEffectLoaded("mfx/click.wav"));
    const unsigned int first = audio.playEffect("mfx/click.wav");
    const unsigned int second = audio.playEffect("mfx/click.wav", true, 1.0f, -0.5f, 0.5f);
    EXPECT_NE(first, 0u);
    EXPECT_NE(second, 0u);
    EXPECT_NE(first, second);

    audio.pauseAllEffects();
    EXPECT_TRUE(audio.areEffectsPaused());
    audio.resumeAllEffects();
    EXPECT_FALSE(audio.areEffectsPaused());

    audio.stopEffect(second);
    audio.stopEffect(12345);  // an id never given stops nothing and does not fail
    audio.unloadEffect("mfx/click.wav");
    EXPECT_FALSE(audio.isEffectLoaded("mfx/click.wav"));
    // Playing after unloading loads the file again.
    EXPECT_NE(audio.playEffect("mfx/click.wav"), 0u);
}

TEST_P(AudioEngineTest, AnEffectPlayedWhileEveryChannelIsBusyStopsTheOldest) {
    e2d::AudioEngine audio(GetParam());
    audio.setPathResolver(resolver());
    std::vector<unsigned int> ids;
    // Looping effects never free their channels by themselves.
    for (int i = 0; i < e2d::AudioBackend::kChannels + 3; ++i) {
        // With 32 channels, 35 looping effects leave three without a free one; each of those must
        // push out an older effect and still get an id. The silent run takes no channels and
        // checks the ids alone.
        ids.push_back(audio.playEffect("mfx/click.wav", true));
        EXPECT_NE(ids.back(), 0u) << "effect " << i;
    }
    EXPECT_EQ(std::set<unsigned int>(ids.begin(), ids.end()).size(), ids.size());
    // The ids of the three effects pushed out are stale by now, and stopping them must not disturb
    // the rest.
    for (unsigned int id : ids) audio.stopEffect(id);
    EXPECT_NE(audio.playEffect("mfx/click.wav"), 0u);
}

TEST_P(AudioEngineTest, MissingOrBrokenFilesPlayNothing) {
    e2d::AudioEngine audio(GetParam());
    audio.setPathResolver(resolver());
    EXPECT_FALSE(audio.preloadEffect("mfx/none.wav"));
    EXPECT_EQ(audio.playEffect("mfx/none.wav"), 0u);
    EXPECT_FALSE(audio.preloadBackgroundMusic("mfx/none.ogg"));
    // A failed load leaves no track behind, so playing must return without starting anything.
    audio.playBackgroundMusic("mfx/none.ogg", true);
    EXPECT_FALSE(audio.isBackgroundMusicPlaying());
    if (!audio.isNullDevice()) {
        // Only a real decoder can tell a broken file from a good one.
        EXPECT_EQ(audio.playEffect("mfx/broken.wav"), 0u);
    }
}

TEST_P(AudioEngineTest, MusicPlaysPausesResumesAndStops) {
    e2d::AudioEngine audio(GetParam());
    audio.setPathResolver(resolver());
    audio.setBackgroundMusicVolume(0.5f);
    EXPECT_FLOAT_EQ(audio.getBackgroundMusicVolume(), 0.5f);

    // Looping keeps the 400 ms track from ending by itself between the checks.
    audio.playBackgroundMusic("mfx/snd1.wav", true);
    EXPECT_TRUE(audio.isBackgroundMusicPlaying());
    audio.pauseBackgroundMusic();
    EXPECT_FALSE(audio.isBackgroundMusicPlaying());
    audio.resumeBackgroundMusic();
    EXPECT_TRUE(audio.isBackgroundMusicPlaying());
    audio.stopBackgroundMusic();
    EXPECT_FALSE(audio.isBackgroundMusicPlaying());
    // Stopping keeps the data, so resuming a stopped track does not restart it.
    audio.resumeBackgroundMusic();
    EXPECT_FALSE(audio.isBackgroundMusicPlaying());
    // The track is still loaded after the plain stop, so this starts it without reading the file
    // again.
    audio.playBackgroundMusic("mfx/snd1.wav", true);
    EXPECT_TRUE(audio.isBackgroundMusicPlaying());
    audio.stopBackgroundMusic(true);
    EXPECT_FALSE(audio.isBackgroundMusicPlaying());
}

INSTANTIATE_TEST_SUITE_P(Devices, AudioEngineTest,
                         ::testing::Values(e2d::AudioEngine::Device::Any,
                                           e2d::AudioEngine::Device::Null),
                         [](const auto& info) {
                             return info.param == e2d::AudioEngine::Device::Any ? "Mixer" : "Null";
                         });

// A real decode through the mixer: a WAV effect and an OGG track, heard by the
// dummy driver's mixing thread.
TEST_F(AudioFiles, DecodesWavAndOggForReal) {
    e2d::AudioEngine audio;
    ASSERT_FALSE(audio.isNullDevice()) << "SDL's dummy audio driver should always open";
    audio.setPathResolver(resolver());
    EXPECT_TRUE(audio.preloadEffect("mfx/click.wav"));
    EXPECT_TRUE(audio.preloadEffect("mfx/tone.ogg"));
    EXPECT_TRUE(audio.preloadBackgroundMusic("mfx/tone.ogg"));
    // Played without looping, so the check follows at once, before the track can run out.
    audio.playBackgroundMusic("mfx/tone.ogg", false);
    EXPECT_TRUE(audio.isBackgroundMusicPlaying());
}

}  // namespace
