// The desktop game `janggi`: a window (or an offscreen surface) showing the
// game, optionally driven by an input script, with screenshots and a trace.
// Exit status: 0 done, 2 bad arguments, script line or no display, 3 an
// `until` or `until-trace` that timed out.
//
// main() runs the steps below in order: read the command line, prepare the
// data folder, make the desktop host and the room service, register the
// scenes, install the backends and make the window, build the application,
// run its frames, shut down.

#include <json/json.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <utility>
#include <vector>

#include "app/FrameStats.h"
#include "app/GameScenes.h"
#include "app/GameTarget.h"
#include "app/InputScript.h"
#include "app/ProgramOptions.h"
#include "app/RecordCommands.h"
#include "app/StartShortcut.h"
#include "app/WindowSettings.h"
#include "base/Files.h"
#include "base/JsonText.h"
#include "base/Log.h"
#include "engine2d/audio/AudioEngine.h"
#include "engine2d/base/FileUtils.h"
#include "engine2d/gl/GlDevice.h"
#include "engine2d/label/TtfFont.h"
#include "engine2d/network/HttpClient.h"
#include "engine2d/renderer/TextureCache.h"
#include "engine2d/scene/Director.h"
#include "engine2d/sdl/SdlAudioBackend.h"
#include "engine2d/sdl/SdlGLView.h"
#include "engine2d/sdl/TtfFace.h"
#include "engine2d/settings/SettingsStore.h"
#include "host/Host.h"
#include "host/desktop/DesktopHost.h"
#include "host/desktop/LocalFiles.h"
#include "match/AiThread.h"
#include "online/EmbeddedServer.h"
#include "online/OnlineConfig.h"
#include "online/PhotonManager.h"
#include "play/PlayScene.h"
#include "replay/GameReview.h"
#include "shell/AppDelegate.h"
#include "shell/AppManager.h"
#include "shell/Logo.h"
#include "shell/Trace.h"
#include "util/ClockScale.h"

namespace {

using janggi::desktop::InputScript;
using janggi::desktop::ProgramOptions;
using janggi::desktop::ScriptRunner;

constexpr std::size_t kMaxScriptBytes = 1u << 20;
constexpr double kFrameSeconds = 1.0 / 60.0;
// How long fixed-step frames wait in all for requests that stay pending
// before they go on without them (a server that never answers would otherwise
// hold every frame until the request times out).
constexpr auto kNetworkWait = std::chrono::seconds(5);
// Longer than the computer's own think limit, so only a stuck search is cut.
constexpr auto kSearchWait = std::chrono::seconds(60);

int fail(const std::string& message, int status = 2) {
    std::fprintf(stderr, "janggi: %s\n", message.c_str());
    return status;
}

std::string programFolder() {
    std::error_code ec;
    const auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    return ec ? std::string() : exe.parent_path().string();
}

// The version document the embedded room service answers: this build's
// number under the application's id.
std::string versionDocument() {
    Json::Value apps(Json::objectValue);
    apps[Logo::kAppId] = Logo::kBuildNumber;
    Json::Value document(Json::objectValue);
    document["APPS"] = apps;
    return compactJson(document) + "\n";
}

std::string assetRoot(const ProgramOptions& options) {
    if (!options.assets.empty()) return options.assets;
    // Beside the program in a build tree, or where the package installs it
    // (/usr/games/janggi and /usr/share/games/ninefold-board).
    for (const char* relative : {"/../assets/data", "/../share/games/ninefold-board"}) {
        const std::string beside = programFolder() + relative;
        if (std::filesystem::is_directory(beside + "/gfx")) {
            return std::filesystem::weakly_canonical(beside).string();
        }
    }
    return JANGGI_DEFAULT_ASSET_ROOT;
}

bool hasDisplay() {
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY"}) {
        const char* value = std::getenv(name);
        if (value != nullptr && value[0] != '\0') return true;
    }
    return false;
}

// The window's size, the game's frame in it and the drawable's pixels.
void traceWindow(const e2d::sdl::SdlGLView& view) {
    Json::Value fields(Json::objectValue);
    const e2d::Size surface = view.getSurfaceSize();
    fields["surface"].append(surface.width);
    fields["surface"].append(surface.height);
    fields["frame"].append(view.getFrameOrigin().x);
    fields["frame"].append(view.getFrameOrigin().y);
    fields["frame"].append(view.getFrameSize().width);
    fields["frame"].append(view.getFrameSize().height);
    janggi::shell::trace("window", fields);
}

// The window's icon: in the data folder when installed, else the build's.
std::string iconPath(const std::string& assetRoot) {
    const std::string beside = assetRoot + "/icon.png";
    if (std::filesystem::exists(beside)) return beside;
    return JANGGI_DEFAULT_ICON;
}

// Lets the background work (texture loads, the computer's search, web
// requests) finish before a fixed-step frame goes on, so that a script sees
// the same game however fast the machine draws.
void waitForBackgroundWork() {
    e2d::TextureCache& textures = e2d::TextureCache::getInstance();
    if (textures.pendingAsyncCount() > 0) textures.waitForLoader();
    const auto searchDeadline = std::chrono::steady_clock::now() + kSearchWait;
    while (AiThread::searchesInFlight() > 0 && std::chrono::steady_clock::now() < searchDeadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    e2d::network::HttpClient* http = e2d::network::HttpClient::peekInstance();
    if (http == nullptr) return;
    // The wall time frames have waited since nothing was last pending.
    static std::chrono::steady_clock::duration s_waited{};
    if (http->pendingCount() == 0) {
        s_waited = {};
        return;
    }
    const auto start = std::chrono::steady_clock::now();
    const auto deadline = start + (kNetworkWait - s_waited);
    while (http->pendingCount() > 0 && std::chrono::steady_clock::now() < deadline) {
        // Finished requests are dispatched by the frame itself.
        if (http->dispatchResponses() > 0) break;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    s_waited += std::chrono::steady_clock::now() - start;
}

// [SECTION] The steps of a run

// What the steps that can end the program give back: the exit status when the
// program ends there, nothing when it goes on.
using Outcome = std::optional<int>;

bool isRecordRun(const ProgramOptions& options) {
    return !options.imports.empty() || !options.exports.empty();
}

// Reads the command line and the input script it names.
Outcome readCommandLine(int argc, char** argv, ProgramOptions* options, InputScript* script) {
    std::string error;
    if (!janggi::desktop::parseProgramOptions(std::vector<std::string>(argv + 1, argv + argc),
                                              options, &error)) {
        return fail(error);
    }
    if (options->help) {
        std::fputs(janggi::desktop::programUsage().c_str(), stdout);
        return 0;
    }
    if (!options->script.empty()) {
        std::string text;
        if (!janggi::desktop::readSmallFile(options->script, kMaxScriptBytes, text)) {
            return fail("cannot read the script " + options->script);
        }
        if (!janggi::desktop::parseInputScript(text, options->script, script, &error)) {
            std::fprintf(stderr, "%s\n", error.c_str());
            return 2;
        }
        for (const auto& command : script->commands) {
            if (command.kind == janggi::desktop::ScriptCommand::Kind::Shot &&
                options->shots.empty()) {
                std::fprintf(stderr, "%s:%d: shot needs --shots DIR\n", options->script.c_str(),
                             command.line);
                return 2;
            }
        }
    }
    janggi::util::setClockScale(options->timeScale);
    if (!isRecordRun(*options) && !options->offscreen && !hasDisplay()) {
        return fail("no display to open a window on; use --offscreen to run without one");
    }
    return std::nullopt;
}

// Makes the data folder and reads its config file into the options, makes the
// shots folder, opens the trace, and makes the data folder the writable
// folder of the game and of the engine.
Outcome prepareDataFolder(ProgramOptions* options, std::string* dataFolder) {
    std::error_code ec;
    std::string error;
    const std::string dataDir =
        options->dataDir.empty() ? janggi::desktop::defaultDataFolder() : options->dataDir;
    if (dataDir.empty()) return fail("no data folder: set HOME or use --data-dir");
    std::filesystem::create_directories(dataDir, ec);
    if (ec || !std::filesystem::is_directory(dataDir)) {
        return fail("cannot make the data folder " + dataDir);
    }
    const std::string configPath = dataDir + "/" + janggi::desktop::kConfigFileName;
    const auto configStatus = std::filesystem::status(configPath, ec);
    if (std::filesystem::exists(configStatus) && !std::filesystem::is_regular_file(configStatus)) {
        // A FIFO or a folder by that name holds no settings (and a FIFO would block the read).
        JLOG_WARN("desktop", "%s is not a regular file; it is ignored", configPath.c_str());
    } else if (std::filesystem::exists(configStatus)) {
        std::string text;
        if (!janggi::desktop::readSmallFile(configPath, kMaxScriptBytes, text) ||
            !janggi::desktop::applyConfigText(text, options, &error)) {
            return fail(error.empty() ? "cannot read " + configPath : configPath + ": " + error);
        }
    }
    if (!options->shots.empty()) {
        std::filesystem::create_directories(options->shots, ec);
        if (ec) return fail("cannot make the shots folder " + options->shots);
    }
    if (!options->trace.empty() && !janggi::shell::openTrace(options->trace)) {
        return fail("cannot write the trace " + options->trace);
    }
    vkutils::setWritablePath(dataDir);
    e2d::FileUtils::getInstance().setWritablePath(dataDir);
    *dataFolder = dataDir;
    return std::nullopt;
}

// --import and --export: record files in and out of the data folder, with no window.
int runRecordFiles(const ProgramOptions& options, const std::string& dataDir) {
    GiboStore store([] { return AppManagerCore::localClockMs(); });
    if (!store.loadGiboInfo() &&
        std::filesystem::exists(dataDir + "/" + GiboStore::kInfoFileName)) {
        return fail("the record index in " + dataDir + " cannot be read; start the game once");
    }
    return janggi::desktop::runRecordCommands(store, options.exports, options.imports, stdout,
                                              stderr);
}

// What the desktop host is made with.
janggi::desktop::DesktopHostOptions hostOptionsFor(const ProgramOptions& options) {
    janggi::desktop::DesktopHostOptions hostOptions;
    hostOptions.language = options.lang;
    // A player at a window gets web pages in the browser; runs without a
    // window or under a script only trace them.
    hostOptions.openLinks = !options.offscreen && options.script.empty();
    hostOptions.onLink = [](const std::string& url, bool opened) {
        Json::Value fields(Json::objectValue);
        fields["url"] = url;
        fields["opened"] = opened;
        janggi::shell::trace("link", fields);
    };
    return hostOptions;
}

// The room service: the one embedded in the game unless an address is given;
// it also answers the version document. Returns where the version document
// is asked for.
std::string startRoomService(const ProgramOptions& options) {
    std::uint16_t embeddedPort = 0;
    std::string versionServer = options.versionServer;
    if (janggi::desktop::parseEmbeddedServer(options.server, &embeddedPort)) {
        janggi::online::EmbeddedServer::setVersionDocument(versionDocument());
        std::string address = janggi::online::EmbeddedServer::start(embeddedPort);
        // Every port of the walk held by other programs: the launch goes on
        // (the version check fails as it would), the search says why.
        if (address.empty()) address = "ws://127.0.0.1:" + std::to_string(embeddedPort);
        // Each search asks again, so a window that outlives the one serving
        // the port takes it over.
        janggi::online::PhotonManager::getInstance()->setServerAddress(
            std::string(janggi::online::kEmbeddedServer) + ":" + std::to_string(embeddedPort));
        if (versionServer.empty())
            versionServer = "http://" + address.substr(address.find("//") + 2);
    } else {
        janggi::online::PhotonManager::getInstance()->setServerAddress(options.server);
        if (versionServer.empty()) {
            // Every node serves the document: they are asked in order until
            // one answers.
            std::string_view rest = options.server;
            while (!rest.empty()) {
                const std::string_view node = rest.substr(0, rest.find(','));
                rest.remove_prefix(node.size() < rest.size() ? node.size() + 1 : node.size());
                const std::size_t scheme = node.find("//");
                if (scheme == std::string_view::npos) continue;
                const bool tls = node.rfind("wss://", 0) == 0;
                if (!versionServer.empty()) versionServer += ',';
                versionServer += tls ? "https://" : "http://";
                versionServer += node.substr(scheme + 2);
            }
        }
    }
    return versionServer;
}

// The scenes by name, the --start shortcut and the play screen's options.
Outcome registerScenes(const ProgramOptions& options) {
    std::string error;
    janggi::desktop::registerGameScenes();
    if (!options.start.empty()) {
        janggi::desktop::StartShortcut shortcut;
        if (!janggi::desktop::parseStartShortcut(options.start, &shortcut, &error)) {
            return fail(error);
        }
        janggi::desktop::armStartShortcut(shortcut);
    }
    play::PlaySceneOptions playOptions;
    playOptions.seed = options.seed;
    if (!options.autoplay.empty()) {
        play::AutoPlayOptions autoPlay;
        if (!janggi::desktop::parseAutoPlay(options.autoplay, &autoPlay, &error)) {
            return fail(error);
        }
        autoPlay.seed = options.seed.value_or(1);
        playOptions.autoPlay = autoPlay;
    }
    janggi::desktop::setPlaySceneOptions(playOptions);
    return std::nullopt;
}

// Installs the backends the engine plays sound and draws text through
// (SDL2_mixer, SDL2_ttf), and gives the launch the window to make: an SDL
// window or offscreen surface with its GLES2 device, set in *window once made.
LaunchOptions prepareBackends(const ProgramOptions& options, std::string versionServer,
                              e2d::sdl::SdlGLView** window) {
    e2d::AudioEngine::setBackendFactory(
        []() -> std::unique_ptr<e2d::AudioBackend> { return e2d::SdlAudioBackend::open(); });
    e2d::TtfFontCache::getInstance().setRasteriser(std::make_unique<e2d::TtfRasteriser>());

    LaunchOptions launch;
    const std::string assetRootPath = assetRoot(options);
    launch.assetRoot = assetRootPath;
    launch.versionServer = std::move(versionServer);
    launch.seed = options.seed;
    launch.makeView = [&options, assetRootPath, window]() -> e2d::GLView* {
        e2d::sdl::WindowOptions place;
        place.width = options.width;
        place.height = options.height;
        place.offscreen = options.offscreen;
        place.vsync = !options.fixedStep;
        if (!options.offscreen) {
            place.iconPath = iconPath(assetRootPath);
            // Without --size: where the player left it, else the largest the
            // screen holds.
            if (!options.sizeGiven) {
                place.fitDisplay = true;
                place.place = janggi::desktop::loadWindowPlace(e2d::SettingsStore::getInstance());
            }
            if (options.fullscreen) place.place.fullscreen = true;
        }
        *window = e2d::sdl::SdlGLView::create(place);
        if (*window != nullptr) {
            e2d::Director::getInstance().setRenderDevice(&(*window)->device());
        }
        return *window;
    };
    return launch;
}

// Runs the game's frames until it ends, its window closes or its script
// ends; the exit status.
int runFrames(const ProgramOptions& options, const InputScript& script, AppDelegate& app,
              janggi::desktop::DesktopHost& host, e2d::sdl::SdlGLView& window,
              std::chrono::steady_clock::time_point start) {
    window.setBackgroundCallback([&app, &host](bool background) {
        if (background) {
            app.applicationDidEnterBackground();
        } else {
            app.applicationWillEnterForeground();
            // The phone's host resumes the sound through its callback.
            host.appWillEnterForeground();
        }
    });
    janggi::desktop::DroppedRecords drops;
    window.setDropCallback([&drops](const std::string& path) { drops.add(path); });
    janggi::desktop::GameTarget target(options.shots, window, !options.script.empty());
    traceWindow(window);
    std::unique_ptr<ScriptRunner> runner;
    if (!options.script.empty()) runner = std::make_unique<ScriptRunner>(script, target);

    int status = 0;
    e2d::Director& director = e2d::Director::getInstance();
    // Nobody sees an offscreen run: only the frames written as shots are
    // drawn, so test runs leave the machine's cores to the game itself.
    director.setRasteriseFrames(!options.offscreen);
    double gameTime = 0.0;
    long long reviewSeen = 0;
    janggi::desktop::FrameStats stats(start);
    auto last = std::chrono::steady_clock::now();
    auto next = last;
    e2d::Size frame = window.getFrameSize();
    while (!director.isEnded() && !window.windowShouldClose()) {
        window.pollEvents();
        drops.process(janggi::desktop::recordImportReady,
                      AppManager::sharedAppManager()->getGiboStore(),
                      janggi::desktop::recordImported);
        // A resized window keeps a frame of the design's shape (with bars
        // beside it); layers that keep their aspect ratio need the new
        // full-screen factors for the pixel or two of rounding.
        if (window.getFrameSize().width != frame.width ||
            window.getFrameSize().height != frame.height) {
            frame = window.getFrameSize();
            AppManager::sharedAppManager()->computeFullScreenFactors();
            traceWindow(window);
        }
        if (runner) {
            const ScriptRunner::Status step = runner->beforeFrame(gameTime);
            if (step == ScriptRunner::Status::Quit) break;
            if (step != ScriptRunner::Status::Running) {
                std::fprintf(stderr, "%s\n", runner->message().c_str());
                status = step == ScriptRunner::Status::TimedOut ? 3 : 2;
                break;
            }
        }
        double dt = kFrameSeconds;
        if (options.fixedStep) {
            waitForBackgroundWork();
            // The computer's search is background work too (its own limit is 43 s).
            PlayScene::waitForComputer(45000);
            // A review looks at one more position each frame.
            replay::GameReview::waitForStep(reviewSeen, 20000);
        } else {
            const auto now = std::chrono::steady_clock::now();
            dt = std::chrono::duration<double>(now - last).count();
            if (dt > 0.25) dt = 0.25;
            if (dt <= 0.0) dt = kFrameSeconds;
            dt *= options.timeScale;
            last = now;
        }
        stats.beforeFrame();
        director.step(static_cast<float>(dt));
        stats.afterFrame();
        gameTime += dt;
        if (!options.fixedStep) {
            // A faster clock draws more frames, so each still moves the
            // game by about 1/60 s.
            next += std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                std::chrono::duration<double>(kFrameSeconds / options.timeScale));
            const auto now = std::chrono::steady_clock::now();
            if (next > now) {
                std::this_thread::sleep_until(next);
            } else {
                next = now;
            }
        }
    }
    stats.report();
    // The records dropped from now on have nobody to take them.
    window.setDropCallback({});
    return status;
}

// Keeps the window's place for the next launch and ends the trace's run.
void shutDown(const ProgramOptions& options, const e2d::sdl::SdlGLView& window) {
    if (!options.offscreen && !options.sizeGiven &&
        !janggi::desktop::saveWindowPlace(e2d::SettingsStore::getInstance(), window.place())) {
        JLOG_WARN("desktop", "the window's place was not kept");
    }
    janggi::shell::trace("quit");
}

}  // namespace

int main(int argc, char** argv) {
    const auto start = std::chrono::steady_clock::now();
    ProgramOptions options;
    InputScript script;
    if (const Outcome ended = readCommandLine(argc, argv, &options, &script)) return *ended;
    std::string dataDir;
    if (const Outcome ended = prepareDataFolder(&options, &dataDir)) return *ended;
    if (isRecordRun(options)) return runRecordFiles(options, dataDir);

    janggi::desktop::DesktopHost host(hostOptionsFor(options));
    janggi::host::ScopedHost installed(host);
    const std::string versionServer = startRoomService(options);
    if (const Outcome ended = registerScenes(options)) return *ended;

    e2d::sdl::SdlGLView* window = nullptr;
    LaunchOptions launch = prepareBackends(options, versionServer, &window);
    int status = 0;
    {
        AppDelegate app(std::move(launch));
        if (!app.applicationDidFinishLaunching()) {
            return fail(options.offscreen ? "no offscreen GLES2 surface (is Mesa's EGL installed?)"
                                          : "cannot open the game window");
        }
        status = runFrames(options, script, app, host, *window, start);
        shutDown(options, *window);
    }
    janggi::shell::closeTrace();
    return status;
}
