// Renders a small scene through SDL's offscreen driver with OpenGL ES 2 and
// checks pixels at known places. Skips when no GL context can be made.
#include <gtest/gtest.h>
#include <unistd.h>

#include <array>
#include <cstdlib>
#include <cstring>
#include <filesystem>

#include <GLES2/gl2.h>
#include <SDL.h>

#include "engine2d/base/FileUtils.h"
#include "engine2d/gl/GlDevice.h"
#include "engine2d/renderer/RenderQueue.h"
#include "engine2d/renderer/ShaderCache.h"
#include "engine2d/renderer/TextureCache.h"
#include "engine2d/scene/Actions.h"
#include "engine2d/scene/Director.h"
#include "engine2d/scene/EventDispatcher.h"
#include "engine2d/scene/Scene.h"
#include "engine2d/scene/Sprite.h"
#include "engine2d/scene/SpriteFrameCache.h"
#include "engine2d/sdl/SdlGLView.h"

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
// Mesa and SDL keep allocations of the GL driver they unload again, which
// LeakSanitizer then reports from an unknown module. The GL test leaves leak
// checks to the headless tests, which cover the engine's own objects.
#define E2D_LSAN_DISABLE() __lsan_disable()
#define E2D_LSAN_ENABLE() __lsan_enable()
#else
#define E2D_LSAN_DISABLE()
#define E2D_LSAN_ENABLE()
#endif

namespace e2d {
namespace {

// Three 32 x 32 frames side by side, one for each colour column of sheetTexture. It needs no
// metadata because it is registered together with its texture.
constexpr const char* kSheet = R"(<plist version="1.0"><dict><key>frames</key><dict>
  <key>green.png</key><dict><key>frame</key><string>{{0,0},{32,32}}</string></dict>
  <key>white.png</key><dict><key>frame</key><string>{{32,0},{32,32}}</string></dict>
  <key>red.png</key><dict><key>frame</key><string>{{64,0},{32,32}}</string></dict>
</dict></dict></plist>)";

// Builds the 96 x 32 image that kSheet describes: x / 32 picks the colour, so x = 40 falls in the
// white column. The pixels are opaque, so premultiplied and plain values are equal.
Texture2D* sheetTexture() {
    Image image;
    image.width = 96;
    image.height = 32;
    image.premultiplied = true;
    for (int y = 0; y < 32; ++y) {
        for (int x = 0; x < 96; ++x) {
            const std::uint8_t px[3][4] = {
                {0, 255, 0, 255}, {255, 255, 255, 255}, {255, 0, 0, 255}};
            image.rgba.insert(image.rgba.end(), px[x / 32], px[x / 32] + 4);
        }
    }
    return Texture2D::createWithImage(std::move(image));
}

// Gives each test a real GL context in an offscreen window of 180 x 320 pixels showing a 720 x
// 1280 design, so one pixel covers 4 x 4 design units. The Director draws with the view's device,
// so the view has to outlive it.
class OffscreenRenderTest : public ::testing::Test {
  protected:
    // Members rather than constants, because GoogleTest calls SetUp after construction, which lets
    // a derived fixture's constructor choose another window size.
    int width_ = 180;
    int height_ = 320;
    void SetUp() override {
        // Paired with the enable call in TearDown, which GoogleTest runs even after a skip in
        // SetUp, so the two stay balanced.
        E2D_LSAN_DISABLE();
        sdl::WindowOptions options;
        options.offscreen = true;
        options.width = width_;
        options.height = height_;
        view_ = sdl::SdlGLView::create(options);
        if (view_ == nullptr) GTEST_SKIP() << "no OpenGL ES 2 context on this machine";
        view_->retain();
        view_->setDesignResolutionSize(720, 1280, ResolutionPolicy::ExactFit);
        Director& director = Director::getInstance();
        director.setOpenGLView(view_);
        director.setRenderDevice(&view_->device());
        FileUtils::getInstance().setDefaultResourceRootPath(E2D_ASSETS_DIR);
    }
    void TearDown() override {
        // Order matters: the Director goes first because it points at the view and its device,
        // then the pool lets go of waiting objects while the view still exists, and the view comes
        // last.
        Director::destroyInstance();
        FileUtils::destroyInstance();
        AutoreleasePool::drain();
        if (view_ != nullptr) view_->release();
        E2D_LSAN_ENABLE();
    }
    // The pixel at a design-space point of the captured frame.
    const std::uint8_t* at(const Image& image, float x, float y) {
        // The capture is a quarter of the design's size and its rows run downwards: (540, 1100)
        // reads column 135, row (1280 - 1100) / 4 = 45. Points need 0 <= x < 720 and 0 < y <=
        // 1280, as y = 0 would be row 320, one past the end. The result points into the image's
        // buffer, so the image must stay alive.
        const int px = static_cast<int>(x * 0.25f);
        const int py = static_cast<int>((1280.0f - y) * 0.25f);
        return &image.rgba[(static_cast<std::size_t>(py) * static_cast<std::size_t>(image.width) +
                            static_cast<std::size_t>(px)) *
                           4];
    }
    sdl::SdlGLView* view_ = nullptr;
};

TEST_F(OffscreenRenderTest, SmallSceneHasTheRightPixels) {
    ASSERT_NE(ShaderCache::getInstance().getGrayProgram(), nullptr) << "raw/gray.fsh missing";
    Scene* scene = Scene::create();
    scene->addChild(LayerColor::create(Color4B{0, 0, 255, 255}));
    // Covers the lower-left quarter of the design. Alpha 128 leaves 255 * (1 - 128 / 255) = 127 of
    // the blue below and adds 128 of red, which the probe at (100, 100) expects.
    scene->addChild(LayerColor::create(Color4B{255, 0, 0, 128}, 360, 640));
    ASSERT_TRUE(SpriteFrameCache::getInstance().addSpriteFramesWithFileContent(kSheet, "test.plist",
                                                                               sheetTexture()));

    Sprite* green = Sprite::createWithSpriteFrameName("green.png");
    green->setPosition(540, 1100);
    // 32 x 4 gives a 128 unit square from (476, 1036) to (604, 1164), so the probe at (600, 1160)
    // is just inside its corner and (620, 1180) just outside.
    green->setScale(4.0f);
    scene->addChild(green);

    Sprite* turned = Sprite::createWithSpriteFrameName("white.png");
    turned->setPosition(180, 1100);
    turned->setScale(3.0f);
    // The 96 unit square, turned by 45 degrees, reaches 48 * 1.414 = 67.9 units along each axis.
    // The tip probe 60 units to the right is therefore white, while the one 45 right and 45 up,
    // which an unturned square would cover, shows the background.
    turned->setRotation(45.0f);
    scene->addChild(turned);

    Sprite* grey = Sprite::createWithSpriteFrameName("red.png");
    grey->setPosition(540, 300);
    grey->setScale(4.0f);
    grey->setGLProgram(ShaderCache::getInstance().getGrayProgram());
    scene->addChild(grey);

    // Uses the grey sprite's frame with the default program, so it shows that the grey program
    // stays with its one sprite. The four draw calls are the layers, green with white, grey, and
    // this one.
    Sprite* red = Sprite::createWithSpriteFrameName("red.png");
    red->setPosition(540, 600);
    red->setScale(2.0f);
    scene->addChild(red);

    Director& director = Director::getInstance();
    director.runWithScene(scene);
    director.step(1.0f / 60.0f);

    Image image;
    ASSERT_TRUE(director.captureScreen(image));
    ASSERT_EQ(image.width, 180);
    ASSERT_EQ(image.height, 320);
    // The process id keeps test processes that run at the same time from writing the same file.
    const std::string png = (std::filesystem::temp_directory_path() /
                             ("e2d_offscreen_scene_" + std::to_string(::getpid()) + ".png"))
                                .string();
    EXPECT_TRUE(sdl::saveScreenshot(png));
    std::filesystem::remove(png);

    struct Probe {
        const char* what;
        float x, y;
        int r, g, b;
    };
    const Probe probes[] = {
        {"background", 700, 1270, 0, 0, 255},
        {"half-opaque red over blue", 100, 100, 128, 0, 127},
        {"scaled green sprite", 540, 1100, 0, 255, 0},
        {"green sprite edge inside", 600, 1160, 0, 255, 0},
        {"outside green sprite", 620, 1180, 0, 0, 255},
        {"rotated sprite centre", 180, 1100, 255, 255, 255},
        {"rotated sprite tip", 240, 1100, 255, 255, 255},
        {"cut corner of rotated sprite", 225, 1145, 0, 0, 255},
        {"grey sprite", 540, 300, 76, 76, 76},
        {"red sprite", 540, 600, 255, 0, 0},
    };
    for (const Probe& p : probes) {
        const std::uint8_t* px = at(image, p.x, p.y);
        EXPECT_NEAR(px[0], p.r, 3) << p.what;
        EXPECT_NEAR(px[1], p.g, 3) << p.what;
        EXPECT_NEAR(px[2], p.b, 3) << p.what;
    }
    // Colour layers share the white texture; sheet sprites share the sheet,
    // except where the grey program interrupts the run.
    EXPECT_EQ(director.lastFrameQueue().drawCallCount(), 4u);
}

TEST_F(OffscreenRenderTest, StencilClipsContentToTheMask) {
    // Draw a mask quad and clipped content straight through the device.
    Texture2D* white = TextureCache::getInstance().getWhiteTexture();
    GLProgram* program = ShaderCache::getInstance().getDefaultProgram();
    // Vertex order is lower-left, lower-right, upper-left, upper-right. The texture coordinates
    // all sit at the middle of the white texture, so the result shows the vertex colour alone.
    auto quad = [](float x0, float y0, float x1, float y1, std::uint8_t r, std::uint8_t g,
                   std::uint8_t b) {
        std::array<Vertex, 4> v{
            Vertex{x0, y0, r, g, b, 255, 0.5f, 0.5f}, Vertex{x1, y0, r, g, b, 255, 0.5f, 0.5f},
            Vertex{x0, y1, r, g, b, 255, 0.5f, 0.5f}, Vertex{x1, y1, r, g, b, 255, 0.5f, 0.5f}};
        return v;
    };
    RenderQueue queue;
    auto add = [&](std::array<Vertex, 4> v) {
        const Vertex q[4] = {v[0], v[1], v[2], v[3]};
        queue.addQuad(white, program, BlendFunc::alphaPremultiplied(), q);
    };
    // The order of calls decides each quad's role: those added after beginStencilMask form the
    // mask, those after beginStencilContent are clipped to it, and those after endStencil are
    // drawn freely.
    queue.beginStencilMask();
    add(quad(0, 0, 360, 1280, 0, 0, 0));  // the left half
    queue.beginStencilContent();
    add(quad(0, 0, 720, 1280, 0, 255, 0));  // green, clipped to the left half
    queue.endStencil();
    add(quad(0, 0, 720, 200, 255, 0, 0));  // red along the bottom, not clipped

    // Nothing goes through the Director here, so the test describes the frame itself: the whole
    // 180 x 320 surface for a 720 x 1280 design.
    FrameSetup frame;
    frame.frameWidth = 180;
    frame.frameHeight = 320;
    frame.viewport = Rect(0, 0, 180, 320);
    frame.designSize = Size(720, 1280);
    view_->device().render(queue, frame);
    Image image;
    ASSERT_TRUE(view_->device().readPixels(image));
    // The mask quad is black, so green here can only come from the clipped content. The third
    // probe lies in the right half, outside the mask, so red there shows that clipping has ended.
    EXPECT_EQ(at(image, 100, 800)[1], 255) << "inside the mask";
    EXPECT_EQ(at(image, 600, 800)[1], 0) << "outside the mask";
    EXPECT_EQ(at(image, 600, 100)[0], 255) << "after the clip ends";
}

TEST_F(OffscreenRenderTest, MouseDrivesTouchAndEscOrBackspaceSendTheBackKey) {
    Scene* scene = Scene::create();
    Director& director = Director::getInstance();
    director.runWithScene(scene);
    director.step(0.0f);
    std::vector<std::string> log;
    auto* touch = EventListenerTouchOneByOne::create();
    touch->onTouchBegan = [&](Touch* t, Event*) {
        log.push_back("began " + std::to_string(static_cast<int>(t->getLocation().x)) + "," +
                      std::to_string(static_cast<int>(t->getLocation().y)));
        return true;
    };
    touch->onTouchMoved = [&](Touch*, Event*) { log.push_back("moved"); };
    touch->onTouchEnded = [&](Touch*, Event*) { log.push_back("ended"); };
    auto* keys = EventListenerKeyboard::create();
    keys->onKeyPressed = [&](KeyCode code, Event*) {
        log.push_back("key " + std::to_string(static_cast<int>(code)));
    };
    director.getEventDispatcher().addEventListenerWithSceneGraphPriority(touch, scene);
    director.getEventDispatcher().addEventListenerWithSceneGraphPriority(keys, scene);

    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;  // no button held: nothing
    e.motion.x = 10;
    e.motion.y = 10;
    view_->handleEvent(e);
    // SDL_Event is a union, so it is cleared before each new type to keep bytes of the previous
    // event out of fields not set here.
    e = SDL_Event{};
    e.type = SDL_MOUSEBUTTONDOWN;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.x = 90;  // the frame's centre
    // (90, 160) in window pixels becomes 90 * 4 = 360 across and (320 - 160) * 4 = 640 up, as the
    // log expects.
    e.button.y = 160;
    view_->handleEvent(e);
    e = SDL_Event{};
    e.type = SDL_MOUSEMOTION;
    e.motion.x = 100;
    e.motion.y = 100;
    view_->handleEvent(e);
    e = SDL_Event{};
    e.type = SDL_MOUSEBUTTONUP;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.x = 100;
    e.button.y = 100;
    view_->handleEvent(e);
    // Escape and Backspace arrive as the same key code, which gives the two equal log entries; the
    // letter a must add none.
    for (SDL_Keycode key : {SDLK_ESCAPE, SDLK_BACKSPACE, SDLK_a}) {
        e = SDL_Event{};
        e.type = SDL_KEYDOWN;
        e.key.keysym.sym = key;
        view_->handleEvent(e);
    }
    EXPECT_EQ(log, (std::vector<std::string>{"began 360,640", "moved", "ended", "key 6", "key 6"}));
}

TEST_F(OffscreenRenderTest, AFileDroppedOnTheWindowIsHandedOnWithItsPath) {
    std::vector<std::string> dropped;
    view_->setDropCallback([&](const std::string& path) { dropped.push_back(path); });
    SDL_Event e{};
    e.type = SDL_DROPFILE;
    const char path[] = "/home/player/game one.gib";
    // SDL 2 passes drop.file as memory that the receiver releases with SDL_free, so it has to come
    // from SDL_malloc and not from a literal or the stack.
    e.drop.file = static_cast<char*>(SDL_malloc(sizeof path));
    std::memcpy(e.drop.file, path, sizeof path);
    view_->handleEvent(e);
    e = SDL_Event{};
    e.type = SDL_DROPFILE;  // no file: nothing
    view_->handleEvent(e);
    EXPECT_EQ(dropped, (std::vector<std::string>{path}));
}

TEST_F(OffscreenRenderTest, DesktopKeysReachTheGameAndF11StaysWithTheWindow) {
    Scene* scene = Scene::create();
    Director& director = Director::getInstance();
    director.runWithScene(scene);
    director.step(0.0f);
    std::vector<int> keys;
    auto* listener = EventListenerKeyboard::create();
    listener->onKeyReleased = [&](KeyCode code, Event*) { keys.push_back(static_cast<int>(code)); };
    director.getEventDispatcher().addEventListenerWithSceneGraphPriority(listener, scene);
    // The result is compared in this order. Return and the keypad's Enter share one code, so Enter
    // is expected twice, and F11 is absent because the window keeps it.
    for (SDL_Keycode key :
         {SDLK_RETURN, SDLK_KP_ENTER, SDLK_SPACE, SDLK_TAB, SDLK_LEFT, SDLK_F11}) {
        SDL_Event e{};
        e.type = SDL_KEYUP;
        e.key.keysym.sym = key;
        view_->handleEvent(e);
    }
    EXPECT_EQ(keys,
              (std::vector<int>{static_cast<int>(KeyCode::Enter), static_cast<int>(KeyCode::Enter),
                                static_cast<int>(KeyCode::Space), static_cast<int>(KeyCode::Tab),
                                static_cast<int>(KeyCode::LeftArrow)}));
    EXPECT_FALSE(view_->isFullscreen()) << "offscreen there is no full screen to go to";
}

// A landscape window: the portrait frame in the middle, bars on both sides.
class LandscapeRenderTest : public OffscreenRenderTest {
  protected:
    LandscapeRenderTest() {
        width_ = 640;
        height_ = 360;
    }
};

TEST_F(LandscapeRenderTest, FrameKeepsTheDesignShapeBetweenBarsAndTheMouseMapsThroughThem) {
    // 360 high gives a 202 x 360 frame, 219 pixels of bar on the left.
    EXPECT_EQ(view_->getFrameSize().width, 202.0f);
    // The design is 9 : 16, so a height of 360 allows 360 * 720 / 1280 = 202.5 across, kept as
    // 202. Half of the remaining 438 pixels gives the origin at 219.
    EXPECT_EQ(view_->getFrameSize().height, 360.0f);
    EXPECT_EQ(view_->getFrameOrigin().x, 219.0f);
    EXPECT_EQ(view_->getSurfaceSize().width, 640.0f);

    Scene* scene = Scene::create();
    Sprite* red = Sprite::createWithTexture(sheetTexture());
    // Takes the red column of the sheet; the scales below stretch it over the whole design, so a
    // pixel without red must be bar.
    red->setTextureRect(Rect(64, 0, 32, 32));
    red->setPosition(360, 640);
    red->setScaleX(720.0f / 32.0f);
    red->setScaleY(1280.0f / 32.0f);
    scene->addChild(red);
    Director& director = Director::getInstance();
    director.runWithScene(scene);
    director.step(0.0f);
    Image frame;
    ASSERT_TRUE(director.captureScreen(frame));
    EXPECT_EQ(frame.width, 202);
    EXPECT_EQ(at(frame, 5, 5)[0], 255) << "the frame's own corner is the game's";
    std::array<std::uint8_t, 4> bar{};
    // Reads the surface itself, since the capture leaves the bars out. The frame spans columns 219
    // to 420, so 100 is in the left bar and 540 in the right one.
    glReadPixels(100, 180, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, bar.data());
    EXPECT_EQ(bar[0], 0) << "left of the frame is bar";
    glReadPixels(540, 180, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, bar.data());
    EXPECT_EQ(bar[0], 0) << "right of the frame is bar";

    std::vector<Vec2> pressed;
    auto* touch = EventListenerTouchOneByOne::create();
    touch->onTouchBegan = [&](Touch* t, Event*) {
        pressed.push_back(t->getLocation());
        return false;
    };
    director.getEventDispatcher().addEventListenerWithSceneGraphPriority(touch, scene);
    // The window's centre, the frame's top-left corner and a design point
    // sent back through the window point that shows it.
    for (const auto& [x, y] : {std::pair{320.0f, 180.0f}, std::pair{219.0f, 0.0f}}) {
        // Window y runs down and design y runs up, so the corner (219, 0) must arrive as (0,
        // 1280), and the centre as (320 - 219) / 202 * 720 = 360 across.
        view_->mouseAt(sdl::SdlGLView::MousePhase::Down, x, y);
        view_->mouseAt(sdl::SdlGLView::MousePhase::Up, x, y);
    }
    const Vec2 point = view_->windowPointOf(Vec2(117.0f, 1010.0f));
    view_->mouseAt(sdl::SdlGLView::MousePhase::Down, point.x, point.y);
    view_->mouseAt(sdl::SdlGLView::MousePhase::Up, point.x, point.y);
    ASSERT_EQ(pressed.size(), 3u);
    EXPECT_NEAR(pressed[0].x, 360.0f, 2.0f);
    EXPECT_NEAR(pressed[0].y, 640.0f, 2.0f);
    EXPECT_NEAR(pressed[1].x, 0.0f, 0.01f);
    EXPECT_NEAR(pressed[1].y, 1280.0f, 0.01f);
    EXPECT_NEAR(pressed[2].x, 117.0f, 0.01f);
    EXPECT_NEAR(pressed[2].y, 1010.0f, 0.01f);

    // The wheel reaches the game where the pointer is, in design space.
    std::vector<std::pair<Vec2, float>> wheeled;
    auto* wheel = EventListenerMouseScroll::create();
    wheel->onScroll = [&](EventMouseScroll* e) {
        wheeled.emplace_back(e->getLocation(), e->getLines());
    };
    director.getEventDispatcher().addEventListenerWithSceneGraphPriority(wheel, scene);
    SDL_Event e{};
    e.type = SDL_MOUSEWHEEL;
    e.wheel.y = -1;
    e.wheel.preciseY = -1.0f;
    e.wheel.mouseX = 320;
    e.wheel.mouseY = 180;
    view_->handleEvent(e);
    // The rest of the event is kept from the first one, so the change from -1 to 1 comes from the
    // flipped direction alone.
    e.wheel.direction = SDL_MOUSEWHEEL_FLIPPED;  // "natural" scrolling
    view_->handleEvent(e);
    ASSERT_EQ(wheeled.size(), 2u);
    EXPECT_NEAR(wheeled[0].first.x, 360.0f, 2.0f);
    EXPECT_NEAR(wheeled[0].first.y, 640.0f, 2.0f);
    EXPECT_EQ(wheeled[0].second, -1.0f);
    EXPECT_EQ(wheeled[1].second, 1.0f);
}

TEST_F(OffscreenRenderTest, SixteenBitTexturesKeepFourBitsAChannel) {
    auto makeTexture = [] {
        Image image;
        image.width = image.height = 4;
        image.premultiplied = true;
        for (int i = 0; i < 16; ++i) image.rgba.insert(image.rgba.end(), {0, 127, 0, 255});
        return Texture2D::createWithImage(std::move(image));
    };
    // The default format is global and applies to textures created from then on, so it is set just
    // before the first texture and changed just before the second.
    Texture2D::setDefaultAlphaPixelFormat(Texture2D::PixelFormat::RGBA4444);
    Texture2D* reduced = makeTexture();
    Texture2D::setDefaultAlphaPixelFormat(Texture2D::PixelFormat::RGBA8888);
    Texture2D* full = makeTexture();
    Scene* scene = Scene::create();
    for (auto [texture, y] : {std::pair{reduced, 900.0f}, std::pair{full, 300.0f}}) {
        Sprite* sprite = Sprite::createWithTexture(texture);
        sprite->setPosition(360, y);
        sprite->setScale(40.0f);
        scene->addChild(sprite);
    }
    Director& director = Director::getInstance();
    director.runWithScene(scene);
    director.step(0.0f);
    Image image;
    ASSERT_TRUE(director.captureScreen(image));
    EXPECT_NEAR(at(image, 360, 900)[1], 119, 1) << "127 keeps its top four bits: 7 * 17";
    EXPECT_NEAR(at(image, 360, 300)[1], 127, 1);
}

TEST_F(OffscreenRenderTest, BlockTexturesDrawTheSameOnTheGpuAndDecoded) {
    // One BC3 block: a grey top half and a blue bottom half, opaque.
    auto makeTexture = [] {
        Image image;
        image.width = image.height = 4;
        image.premultiplied = true;
        // With this layout rgba carries the 16 bytes of one compressed block, not 4 x 4 pixels of
        // four bytes.
        image.layout = PixelLayout::Bc3;
        image.rgba = {255,  255,  0,    0,    0, 0, 0, 0,  // alpha 255 everywhere
                      0x10, 0x84, 0x1F, 0x00,              // ends: grey 0x8410, blue 0x001F
                      0x00, 0x00, 0x55, 0x55};             // rows 0-1 end 0, rows 2-3 end 1
        return Texture2D::createWithImage(std::move(image));
    };
    // The left sprite goes up as blocks (where the GPU takes them), the right
    // one, added after decoding is forced, as decoded pixels.
    Scene* scene = Scene::create();
    Director& director = Director::getInstance();
    director.runWithScene(scene);
    // Each pass builds its own texture, and the first is drawn once before block textures are
    // switched off; that order makes the two sprites take different routes.
    for (float x : {200.0f, 520.0f}) {
        Sprite* sprite = Sprite::createWithTexture(makeTexture());
        sprite->setPosition(x, 640);
        sprite->setScale(60.0f);
        scene->addChild(sprite);
        director.step(0.0f);
        view_->device().disableBlockTextures();
    }
    Image image;
    ASSERT_TRUE(director.captureScreen(image));
    for (float x : {200.0f, 520.0f}) {
        // Each sprite spans 520 to 760 in height, with texel centres at 670 and 610 either side of
        // the middle. The probes at 690 and 590 lie beyond those centres, so filtering cannot mix
        // grey and blue.
        const std::uint8_t* top = at(image, x, 690);
        const std::uint8_t* bottom = at(image, x, 590);
        EXPECT_NEAR(top[0], 132, 2) << x;
        EXPECT_NEAR(top[1], 130, 2) << x;
        EXPECT_NEAR(bottom[0], 0, 2) << x;
        EXPECT_NEAR(bottom[2], 255, 2) << x;
    }
}

TEST_F(OffscreenRenderTest, DrawsTheSameAfterALostContext) {
    Scene* scene = Scene::create();
    scene->addChild(LayerColor::create(Color4B{10, 200, 30, 255}));
    Director& director = Director::getInstance();
    director.runWithScene(scene);
    director.step(0.0f);
    Image before;
    ASSERT_TRUE(director.captureScreen(before));
    // Order matters: the device is told of the loss first, then the cached textures are reloaded,
    // and only then is the next frame drawn.
    view_->device().contextLost();
    TextureCache::getInstance().reloadAllTextures();
    director.step(0.0f);
    Image after;
    ASSERT_TRUE(director.captureScreen(after));
    // Checked on its own because two equally blank captures would also compare as identical.
    EXPECT_EQ(at(after, 360, 640)[1], 200);
    EXPECT_EQ(before.rgba, after.rgba);
}

}  // namespace
}  // namespace e2d
