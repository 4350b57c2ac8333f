#include "shell/AppResources.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "base/Files.h"
#include "engine2d/audio/AudioEngine.h"
#include "engine2d/base/FileUtils.h"
#include "engine2d/base/Image.h"
#include "engine2d/renderer/TextureCache.h"
#include "engine2d/scene/EngineTestSupport.h"
#include "engine2d/scene/SpriteFrameCache.h"
#include "engine2d/settings/SettingsStore.h"
#include "janggi/ProductKeys.h"
#include "shell/AppManagerCore.h"

namespace {

namespace fs = std::filesystem;

// Keys and values go in unescaped, so a test text must not hold "&" or "<". The sound table and
// the string tables share this flat form, which is why one builder serves both.
std::string plistDict(const std::vector<std::pair<std::string, std::string>>& entries) {
    std::string text =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\">\n<dict>\n";
    for (const auto& [key, value] : entries) {
        text += "  <key>" + key + "</key><string>" + value + "</string>\n";
    }
    return text + "</dict>\n</plist>\n";
}

// A frame file with one 8 x 8 frame named "<base>/f.webp".
std::string sheetPlist(const std::string& base) {
    // The texture name has to match the "<base>.etex" file that SetUp writes beside the sheet, and
    // the 8 x 8 frame covers that whole image.
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\">\n<dict>\n"
           "<key>frames</key><dict><key>" +
           base +
           "/f.webp</key><dict><key>frame</key><string>{{0,0},{8,8}}</string></dict></dict>\n"
           "<key>metadata</key><dict><key>textureFileName</key><string>" +
           base + ".etex</string></dict>\n</dict>\n</plist>\n";
}

// An asset root with a sound table, both string tables and every sheet of the
// three sets (textures as plain PNGs), and a writable folder for the settings
// and the download list.
class AppResourcesTest : public e2d::testing::EngineTest {
  protected:
    void SetUp() override {
        // The process id and the test name together keep test processes that run at the same time
        // out of each other's folders.
        root_ = fs::temp_directory_path() /
                ("resources-" + std::to_string(::getpid()) + "-" +
                 ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // A run that was killed leaves its folder behind, and a later process may get the same id.
        fs::remove_all(root_);
        fs::create_directories(root_ / "raw");
        fs::create_directories(root_ / "mfx");
        fs::create_directories(root_ / "w");
        // SND_LOST names a file that is not copied below, so the table has one entry whose sound
        // cannot be loaded.
        write("raw/SoundEffects.plist", plistDict({{"BTN_CLICK", "btn_click.wav"},
                                                   {"POP_WARN", "pop_warn.wav"},
                                                   {"SND_LOST", "not_there.wav"}}));
        // All three names hold the same tone; the tests ask whether something plays, not what is
        // heard.
        for (const char* file : {"btn_click.wav", "pop_warn.wav", "snd1.wav"}) {
            fs::copy_file(fs::path(AUDIO_TESTDATA) / "tone.ogg", root_ / "mfx" / file);
        }
        // "error" stands in both tables with different texts, so a test can tell which table won.
        // "playerme" and "oppout" stand in one table each and show that the two are merged.
        write("raw/gm_string_k.xml",
              plistDict({{"error", "Game error"}, {"playerme", "Me|again"}}));
        write("raw/string_k.xml", plistDict({{"error", "Plain error"}, {"oppout", "Gone"}}));
        e2d::Image image;
        image.width = 8;
        image.height = 8;
        // Four bytes for each pixel: 8 * 8 * 4 = 256.
        image.rgba.assign(8 * 8 * 4, 200);
        for (const char* base :
             {"common", "nopolygon", "lang", "bg", "menu", "menuui", "game", "gameui"}) {
            write(std::string(base) + ".plist", sheetPlist(base));
            ASSERT_TRUE(e2d::savePng(image, (root_ / (std::string(base) + ".etex")).string()));
        }

        // The settings store and the download list go to "w", a folder below the asset root, so a
        // path with ".." can lead out of it to a file that really exists. The folder is set before
        // the old store is dropped, so no store is made in between with the previous folder.
        vkutils::setWritablePath((root_ / "w").string());
        e2d::SettingsStore::destroyInstance();
        auto& files = e2d::FileUtils::getInstance();
        files.setDefaultResourceRootPath(root_.string() + "/");
        files.setWritablePath((root_ / "w").string());
        runScene();
    }
    void TearDown() override {
        // A test may end with a texture still being decoded. Waiting first keeps the loader from
        // reading files, or using the engine, while both are being taken down.
        e2d::TextureCache::getInstance().waitForLoader();
        EngineTest::TearDown();
        e2d::SettingsStore::destroyInstance();
        // The path is process-wide and would otherwise go on naming a folder that no longer
        // exists.
        vkutils::setWritablePath("");
        fs::remove_all(root_);
    }
    void write(const std::string& name, const std::string& text) const {
        std::ofstream(root_ / name, std::ios::binary) << text;
    }
    std::string readWritable(const std::string& name) const {
        // Binary mode keeps the scrambled bytes as they are. A missing file reads as an empty
        // string.
        std::ifstream in(root_ / "w" / name, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), {}};
    }
    // Lets the texture loader finish one texture and hands it over.
    static bool completeOneTexture() {
        // Waiting first makes the result independent of the loader's speed. The hand-over runs the
        // completion callback, which may queue the next texture; the limit of 1 stops there, so
        // the caller sees the state after exactly one. False means that nothing was there to hand
        // over.
        auto& cache = e2d::TextureCache::getInstance();
        cache.waitForLoader();
        return cache.processAsyncCompletions(1) == 1;
    }

    fs::path root_;
    // As a fixture member it outlives the AppResources that each test makes on its stack and that
    // keeps a pointer to it.
    e2d::AudioEngine audio_{e2d::AudioEngine::Device::Null};
};

TEST_F(AppResourcesTest, EffectsPlayByNameOnlyWhenLoadedAndSwitchedOn) {
    AppResources resources(&audio_);
    std::vector<std::string> played;
    // The hooks are filled by position: effect, music, set. An empty pair of braces leaves that
    // hook unset.
    resources.setHooks({[&](const std::string& name, int) { played.push_back(name); }, {}, {}});
    EXPECT_EQ(resources.playSoundEffect("BTN_CLICK"), 0) << "nothing before soundLoad";
    ASSERT_TRUE(resources.soundLoad());
    EXPECT_TRUE(resources.soundLoad()) << "a second call returns at once";

    const struct {
        const char* name;
        bool soundOn;
        bool plays;
    } cases[] = {
        {"BTN_CLICK", true, true}, {"POP_WARN", true, true}, {"BTN_CLICK", false, false},
        {"SND_LOST", true, false},  // in the table, its file is missing
        {"SND_NONE", true, false}, {"NO_SUCH", true, false},
    };
    // The switch is set again for every case because it keeps its value from the case before.
    for (const auto& c : cases) {
        AppManagerCore::setSoundOn(c.soundOn);
        EXPECT_EQ(resources.playSoundEffect(c.name) != 0, c.plays) << c.name << " " << c.soundOn;
    }
    // Just the two calls that returned an id reach the hook; the four silent cases leave no entry.
    EXPECT_EQ(played, (std::vector<std::string>{"BTN_CLICK", "POP_WARN"}));

    // With the switch on, silence after the unload can only come from the unload itself.
    AppManagerCore::setSoundOn(true);
    resources.soundUnLoad();
    EXPECT_EQ(resources.playSoundEffect("BTN_CLICK"), 0) << "unloaded effects stay silent";
    EXPECT_FALSE(audio_.isEffectLoaded("mfx/btn_click.wav"));
}

TEST_F(AppResourcesTest, MissingSoundTableLoadsNothing) {
    // SetUp has already written the table, so it is taken away before the load asks for it.
    fs::remove(root_ / "raw/SoundEffects.plist");
    AppResources resources(&audio_);
    EXPECT_FALSE(resources.soundLoad());
    EXPECT_EQ(resources.playSoundEffect("BTN_CLICK"), 0);
}

TEST_F(AppResourcesTest, BackgroundTrackFollowsTheMusicSwitch) {
    AppResources resources(&audio_);
    std::vector<std::string> started;
    resources.setHooks({{}, [&](const std::string& name) { started.push_back(name); }, {}});
    // The constructor has set this volume already, before any track is started.
    EXPECT_FLOAT_EQ(audio_.getBackgroundMusicVolume(), 0.5f);

    // No test code has touched the music switch yet, so this also shows that it is on in a fresh
    // settings store.
    resources.playBackgroundTrack("snd1.wav");
    EXPECT_TRUE(audio_.isBackgroundMusicPlaying());
    AppManagerCore::setMusicOn(false);
    // The playing track is stopped before the switch is looked at. With music off the call
    // therefore ends in silence and adds no second entry to the started list.
    resources.playBackgroundTrack("snd1.wav");
    EXPECT_FALSE(audio_.isBackgroundMusicPlaying()) << "music off stops what played";
    EXPECT_EQ(started, std::vector<std::string>{"snd1.wav"});

    AppManagerCore::setMusicOn(true);
    // Music has to be playing again here, or the stop that follows would prove nothing.
    resources.playBackgroundTrack("snd1.wav");
    resources.stopBackgroundTrack();
    EXPECT_FALSE(audio_.isBackgroundMusicPlaying());
}

TEST_F(AppResourcesTest, StringTablesMergeWithTheGameTableWinning) {
    AppResources resources(&audio_);
    EXPECT_EQ(resources.getstringDataStr("error"), "") << "no table yet";
    ASSERT_TRUE(resources.stringLoad());
    const struct {
        const char* key;
        const char* text;
    } cases[] = {
        {"error", "Game error"}, {"playerme", "Me|again"}, {"oppout", "Gone"}, {"nope", ""}};
    // Both getters are compared for every key. A missing key must give an empty string and not
    // null, since a null pointer would fail the second check.
    for (const auto& c : cases) {
        EXPECT_EQ(resources.getstringDataStr(c.key), c.text) << c.key;
        EXPECT_STREQ(resources.getstringData(c.key), c.text) << c.key;
    }
    // The static form reads one file alone, so it gives the plain text that the merged table hides
    // behind "Game error".
    EXPECT_EQ(AppResources::getstringData("raw/string_k.xml", "error"), "Plain error");
    EXPECT_EQ(AppResources::getstringData("raw/string_k.xml", "nope"), "");
    EXPECT_EQ(AppResources::getstringData("raw/none.xml", "error"), "");
}

TEST_F(AppResourcesTest, ReloadTakesTheLanguageFolderOnceItIsSearched) {
    AppResources resources(&audio_);
    ASSERT_TRUE(resources.stringLoad());
    fs::create_directories(root_ / "kor/raw");
    write("kor/raw/gm_string_k.xml", plistDict({{"error", "오류"}}));
    // From here a file below "kor/" is found before the one of the same name in the root. The
    // table already built does not change by itself.
    e2d::FileUtils::getInstance().setSearchPaths({"kor/"});
    EXPECT_TRUE(resources.stringLoad());
    EXPECT_EQ(resources.getstringDataStr("error"), "Game error") << "loaded once";
    EXPECT_TRUE(resources.stringReload());
    EXPECT_EQ(resources.getstringDataStr("error"), "오류");
    // The language folder has no "raw/string_k.xml", so that file is still found in the root and
    // its texts stay.
    EXPECT_EQ(resources.getstringDataStr("oppout"), "Gone");
}

TEST_F(AppResourcesTest, SetOneLoadsOneTextureAtATimeInOrder) {
    AppResources resources(&audio_);
    int finished = -1;
    resources.setHooks({{}, {}, [&](int set) { finished = set; }});
    auto& frames = e2d::SpriteFrameCache::getInstance();
    resources.loadResource(1);
    EXPECT_EQ(resources.getLoadingSet(), 1);
    EXPECT_FALSE(resources.checkLoadResourceEnd());

    std::vector<std::string> order;
    const std::vector<std::string> files = AppResources::frameFilesOf(1);
    // Ten rounds are more than the five textures of the set, so the loop ends through the break
    // when loading works and still ends when it does not.
    for (int i = 0; i < 10; ++i) {
        // Counted before the hand-over, because the completion queues the next texture. It is
        // checked only after the break, since the last round has nothing in flight.
        const std::size_t inFlight = e2d::TextureCache::getInstance().pendingAsyncCount();
        if (!completeOneTexture()) break;
        EXPECT_EQ(inFlight, 1u) << "one texture at a time";
        // Looking after every single texture and noting only files not seen before turns the
        // cache's state into an order of arrival.
        for (const std::string& file : files) {
            if (frames.isSpriteFramesWithFileLoaded(file) &&
                std::find(order.begin(), order.end(), file) == order.end()) {
                order.push_back(file);
            }
        }
        // With five files the answer is false after textures one to four and true after the fifth.
        EXPECT_EQ(resources.checkLoadResourceEnd(), order.size() == files.size());
    }
    EXPECT_EQ(order, files);
    EXPECT_EQ(resources.getLoadedCount(), 5);
    EXPECT_EQ(finished, 1);
    EXPECT_NE(frames.getSpriteFrameByName("gameui/f.webp"), nullptr);
}

TEST_F(AppResourcesTest, SetZeroAtOnceAndUnknownSetsCountAsDone) {
    AppResources resources(&audio_);
    EXPECT_TRUE(resources.checkLoadResourceEnd()) << "no set asked for yet";
    resources.loadResource(0);
    EXPECT_TRUE(resources.checkLoadResourceEnd());
    // No texture was handed over by completeOneTexture, so the frame can only come from the
    // immediate load.
    EXPECT_NE(e2d::SpriteFrameCache::getInstance().getSpriteFrameByName("lang/f.webp"), nullptr);

    resources.loadResourceOnce(2);
    EXPECT_NE(e2d::SpriteFrameCache::getInstance().getSpriteFrameByName("gameui/f.webp"), nullptr);
    resources.loadResource(7);
    EXPECT_TRUE(resources.checkLoadResourceEnd());
}

TEST_F(AppResourcesTest, AMissingTextureLeavesTheSetUnfinished) {
    fs::remove(root_ / "menu.etex");
    AppResources resources(&audio_);
    resources.loadResource(1);
    // The loop body is empty on purpose: the condition itself hands over textures until none is
    // left.
    for (int i = 0; i < 10 && completeOneTexture(); ++i) {
    }
    // The sheet without its texture is not registered, so the set stays one file short.
    EXPECT_FALSE(resources.checkLoadResourceEnd());
    EXPECT_NE(e2d::SpriteFrameCache::getInstance().getSpriteFrameByName("gameui/f.webp"), nullptr)
        << "the other sheets still load";
}

TEST_F(AppResourcesTest, ALoadInFlightWhenTheManagerGoesIsIgnored) {
    {
        // The inner scope destroys the object while the first texture of set 2 is still in flight.
        AppResources resources(&audio_);
        resources.loadResource(2);
    }
    // The texture cache still delivers the texture and runs the callback, which must notice that
    // its owner is gone and register nothing.
    EXPECT_TRUE(completeOneTexture());
    EXPECT_FALSE(e2d::SpriteFrameCache::getInstance().isSpriteFramesWithFileLoaded("game.plist"));
}

TEST_F(AppResourcesTest, GetAnimationFormatsEachIndex) {
    auto& frames = e2d::SpriteFrameCache::getInstance();
    // "fx_4.webp" is left out to make a gap, and "ring03.webp" needs a zero-padded index.
    for (const char* name : {"fx_1.webp", "fx_2.webp", "fx_3.webp", "fx_5.webp", "ring03.webp"}) {
        frames.addSpriteFrame(e2d::SpriteFrame::createWithTexture(e2d::testing::solidTexture(4, 4),
                                                                  e2d::Rect(0, 0, 4, 4)),
                              name);
    }
    // For "ring%02d.webp" with count 2 and first 2 the names are ring02, which is skipped, and
    // ring03. "%s" would make the formatter read an integer as a pointer, and a second "%d" would
    // read an argument that was not passed, so such formats must give nothing at all. A format
    // without "%d" gives nothing either, rather than the same frame three times.
    const struct {
        const char* format;
        int count;
        int first;
        std::vector<std::string> names;
    } cases[] = {
        {"fx_%d.webp", 3, 1, {"fx_1.webp", "fx_2.webp", "fx_3.webp"}},
        {"fx_%d.webp", 5, 1, {"fx_1.webp", "fx_2.webp", "fx_3.webp", "fx_5.webp"}},  // 4 skipped
        {"ring%02d.webp", 2, 2, {"ring03.webp"}},
        {"fx_%s.webp", 3, 1, {}},
        {"fx_%d_%d.webp", 3, 1, {}},
        {"fx_1.webp", 3, 1, {}},
        {"fx_%d.webp", 0, 1, {}},
    };
    for (const auto& c : cases) {
        std::vector<e2d::SpriteFrame*> expected;
        for (const std::string& name : c.names)
            expected.push_back(frames.getSpriteFrameByName(name));
        // The comparison is by pointer, so the result must hold the cached frames themselves, in
        // index order.
        EXPECT_EQ(AppResources::getAnimation(c.format, c.count, c.first), expected) << c.format;
    }
}

TEST_F(AppResourcesTest, DownloadListIsScrambledAndCleansUp) {
    AppResources resources(&audio_);
    ASSERT_TRUE(resources.addDownImgFiles("A.webp"));
    ASSERT_TRUE(resources.addDownImgFiles("B.webp"));
    std::string plain = readWritable("kdownlist.lst");
    // Applying the same mask twice gives back the original byte, so this loop unscrambles here and
    // scrambles the list further down.
    for (char& c : plain) c = static_cast<char>(c ^ janggi::keys::kDownloadListMask);
    // Each name ends with a comma, the last one too, so a name that held a comma would read back
    // as two.
    EXPECT_EQ(plain, "A.webp,B.webp,");
    EXPECT_NE(readWritable("kdownlist.lst"), plain) << "stored scrambled";

    for (const char* name : {"../escape", "dir/x.webp", "a,b", ""}) {
        EXPECT_FALSE(resources.addDownImgFiles(name)) << name;
    }

    std::ofstream(root_ / "w" / "A.webp") << "a";
    std::ofstream(root_ / "w" / "B.webp") << "b";
    std::ofstream(root_ / "w" / "keep.webp") << "k";
    std::ofstream(root_ / "outside.webp") << "o";
    // A tampered list naming a file outside the writable folder.
    std::string hostile = "A.webp,../outside.webp,B.webp,";
    // The outside name stands between two ordinary ones, so the test also shows that skipping it
    // does not end the clean-up. It is written straight to the file because addDownImgFiles
    // refuses such a name.
    for (char& c : hostile) c = static_cast<char>(c ^ janggi::keys::kDownloadListMask);
    std::ofstream(root_ / "w" / "kdownlist.lst", std::ios::binary) << hostile;

    resources.checkDownImgFiles();
    EXPECT_FALSE(fs::exists(root_ / "w" / "A.webp"));
    EXPECT_FALSE(fs::exists(root_ / "w" / "B.webp"));
    EXPECT_TRUE(fs::exists(root_ / "w" / "keep.webp"));
    // Joined to the writable folder, "../outside.webp" would lead to exactly this file, so its
    // survival shows that the entry was refused.
    EXPECT_TRUE(fs::exists(root_ / "outside.webp"));
    EXPECT_FALSE(fs::exists(root_ / "w" / "kdownlist.lst"));
    resources.checkDownImgFiles();  // no list: nothing happens
}

}  // namespace
