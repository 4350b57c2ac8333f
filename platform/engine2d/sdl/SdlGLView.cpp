/*
 * Runs the game's window on SDL2 with an OpenGL ES 2 context, feeds its input to the engine and
 * drives the frame loop. create() builds window, context and render device in that order, and
 * end() takes them down in reverse; a null window_ marks a view that has ended. On each pass
 * runMainLoop() drains SDL's events through handleEvent(), which turns them into touches, scrolls,
 * keys and callbacks, then lets the director run a frame. Pointer input is converted from window
 * units to frame pixels with the pixel ratios and frame origin that updateFrameFromWindow()
 * refreshes on a size change. windowed_ keeps the last ordinary window rectangle, for leaving full
 * screen and for place().
 */
#include "engine2d/sdl/SdlGLView.h"

#include <GLES2/gl2.h>
#include <SDL.h>

#include <cstdlib>
#include <vector>

#include "base/Log.h"
#include "engine2d/base/FileUtils.h"
#include "engine2d/base/Image.h"
#include "engine2d/gl/GlDevice.h"
#include "engine2d/scene/Director.h"
#include "engine2d/sdl/WindowFit.h"

namespace e2d::sdl {
namespace {

// Escape, Backspace and the dedicated back key all act as Back, so Backspace never reaches the
// game as a key of its own.
bool isBackKey(SDL_Keycode key) {
    return key == SDLK_ESCAPE || key == SDLK_BACKSPACE || key == SDLK_AC_BACK;
}

// Keys without a mapping give KeyCode::None, which handleEvent drops.
KeyCode mapKey(SDL_Keycode key) {
    if (isBackKey(key)) return KeyCode::Back;
    switch (key) {
        case SDLK_RETURN:
        case SDLK_KP_ENTER:
            return KeyCode::Enter;
        case SDLK_SPACE:
            return KeyCode::Space;
        case SDLK_TAB:
            return KeyCode::Tab;
        case SDLK_MENU:
            return KeyCode::Menu;
        case SDLK_LEFT:
            return KeyCode::LeftArrow;
        case SDLK_RIGHT:
            return KeyCode::RightArrow;
        case SDLK_UP:
            return KeyCode::UpArrow;
        case SDLK_DOWN:
            return KeyCode::DownArrow;
        default:
            return KeyCode::None;
    }
}

// Room kept for the title bar when the first window is sized to the display.
constexpr int kTitleBarPoints = 40;
// How much of the title bar must lie on a display for a remembered place.
constexpr int kGripPoints = 48;

// A display whose bounds cannot be read is left out, and a failed count (negative) gives an empty
// list, so callers must cope with no displays.
std::vector<PixelRect> displayBounds() {
    std::vector<PixelRect> displays;
    const int count = SDL_GetNumVideoDisplays();
    for (int i = 0; i < count; ++i) {
        SDL_Rect r;
        if (SDL_GetDisplayBounds(i, &r) == 0) displays.push_back({r.x, r.y, r.w, r.h});
    }
    return displays;
}

// Where the window opens: a remembered place still on a display, else the
// largest design-shaped window the first display's usable area holds, else
// the given size, centred.
PixelRect initialPlace(const WindowOptions& options) {
    // A width or height of zero means no place was remembered. Offscreen runs ignore both the
    // remembered place and the display's size, so their size comes from the options alone.
    if (!options.offscreen && options.place.width > 0 && options.place.height > 0) {
        const PixelRect remembered{options.place.x, options.place.y, options.place.width,
                                   options.place.height};
        if (reachable(remembered, displayBounds(), kGripPoints)) return remembered;
    }
    // The centred values are SDL markers, not coordinates, so x and y here must not be used in
    // arithmetic.
    PixelRect place{SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, options.width, options.height};
    SDL_Rect usable;
    // The bounds are queried before they are tested, so usable is read only after SDL has filled
    // it. The height must exceed the title bar's 40 points, or no room would remain for the
    // window's content.
    if (!options.offscreen && options.fitDisplay && SDL_GetDisplayUsableBounds(0, &usable) == 0 &&
        usable.w > 0 && usable.h > kTitleBarPoints) {
        place =
            firstWindow({usable.x, usable.y, usable.w, usable.h}, kTitleBarPoints,
                        options.designWidth, options.designHeight, options.width, options.height);
    }
    return place;
}

// A missing or undecodable icon is only logged; the window opens without it.
void setIcon(SDL_Window* window, const std::string& path) {
    if (path.empty()) return;
    const std::vector<std::uint8_t> bytes = FileUtils::getInstance().getDataFromFile(path);
    Image icon;
    if (bytes.empty() || !decodePng(bytes.data(), bytes.size(), icon, path.c_str())) {
        JLOG_WARN("engine2d", "no window icon from %s", path.c_str());
        return;
    }
    // The surface borrows icon.rgba instead of copying it, with rows of width * 4 bytes, so icon
    // must outlive the surface.
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(
        icon.rgba.data(), icon.width, icon.height, 32, icon.width * 4, SDL_PIXELFORMAT_RGBA32);
    if (surface == nullptr) return;
    // SDL keeps its own copy of the icon, so both the surface and the pixels can go afterwards.
    SDL_SetWindowIcon(window, surface);
    SDL_FreeSurface(surface);
}

}  // namespace

// Returns an autoreleased view, or null on failure with the steps done so far undone. A caller
// that wants to keep the view must retain it.
SdlGLView* SdlGLView::create(const WindowOptions& options) {
    // SDL chooses its video driver during initialisation, so the variable has to be set before
    // that; the 1 overwrites any value already there.
    if (options.offscreen) setenv("SDL_VIDEODRIVER", "offscreen", 1);
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        JLOG_ERROR("engine2d", "SDL video cannot start: %s", SDL_GetError());
        return nullptr;
    }
    // Record files dropped on the window are imported.
    SDL_EventState(SDL_DROPFILE, SDL_ENABLE);
    // These attributes shape the window's pixel format and the context, so they must be set before
    // the window is created.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 2);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);

    // High-DPI windows can have more drawable pixels than window points, which is why the view
    // keeps a pixel ratio for each axis.
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI;
    if (options.resizable) flags |= SDL_WINDOW_RESIZABLE;
    if (options.place.fullscreen && !options.offscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    const PixelRect place = initialPlace(options);
    SDL_Window* window =
        SDL_CreateWindow(options.title.c_str(), place.x, place.y, place.w, place.h, flags);
    if (window == nullptr) {
        JLOG_ERROR("engine2d", "SDL window cannot be made: %s", SDL_GetError());
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return nullptr;
    }
    SDL_GLContext context = SDL_GL_CreateContext(window);
    if (context == nullptr) {
        JLOG_ERROR("engine2d", "no OpenGL ES 2 context: %s", SDL_GetError());
        // The view does not exist yet, so each failure up to here undoes the earlier steps by
        // hand, newest first.
        SDL_DestroyWindow(window);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return nullptr;
    }
    SDL_GL_MakeCurrent(window, context);
    if (options.vsync && !options.offscreen) SDL_GL_SetSwapInterval(1);

    if (!options.offscreen) setIcon(window, options.iconPath);

    auto* view = new SdlGLView();
    view->window_ = window;
    view->offscreen_ = options.offscreen;
    view->designWidth_ = options.designWidth;
    view->designHeight_ = options.designHeight;
    // Starts from the requested rectangle, so a window that opens in full screen still has a size
    // to return to. Otherwise noteWindowedPlace() replaces it with what SDL really gave, including
    // real coordinates in place of the centring markers.
    view->windowed_ = {place.x, place.y, place.w, place.h, false};
    if (!options.place.fullscreen) view->noteWindowedPlace();
    view->context_ = context;
    view->device_ = std::make_unique<GlDevice>();
    // The view already holds the window and context, so letting go of it cleans up through the
    // destructor and end().
    if (!view->device_->init()) {
        view->release();
        return nullptr;
    }
    view->updateFrameFromWindow();
    view->autorelease();
    return view;
}

SdlGLView::~SdlGLView() { end(); }

// Can be called more than once: the first call clears window_, and later ones, including the
// destructor's, return at once.
void SdlGLView::end() {
    if (window_ == nullptr) return;
    Director* director = Director::peekInstance();
    // The director is detached only if it uses this view's device; otherwise it would keep a
    // reference to an object about to be deleted.
    if (director != nullptr && &director->getRenderDevice() == device_.get()) {
        director->setRenderDevice(nullptr);
    }
    device_.reset();  // deletes GL objects while the context is still current
    SDL_GL_DeleteContext(static_cast<SDL_GLContext>(context_));
    SDL_DestroyWindow(window_);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    context_ = nullptr;
    window_ = nullptr;
}

// Recomputes everything that depends on the window's size. A window of 800 by 600 points with a
// drawable of 1600 by 1200 pixels gives a ratio of 2 on both axes.
void SdlGLView::updateFrameFromWindow() {
    int w = 0, h = 0, pw = 0, ph = 0;
    SDL_GetWindowSize(window_, &w, &h);
    SDL_GL_GetDrawableSize(window_, &pw, &ph);
    // A zero size would mean dividing by zero, so the last good ratios and frame stay in force.
    if (w <= 0 || h <= 0 || pw <= 0 || ph <= 0) return;
    pixelRatioX_ = static_cast<float>(pw) / static_cast<float>(w);
    pixelRatioY_ = static_cast<float>(ph) / static_cast<float>(h);
    const Size design = getDesignResolutionSize();
    const ResolutionPolicy policy = getResolutionPolicy();
    // The game's frame keeps the design's shape; the rest of the window is bars.
    const PixelRect frame = fitFrame(pw, ph, designWidth_, designHeight_);
    if (frame.w <= 0) return;
    setFramePlacement(static_cast<float>(pw), static_cast<float>(ph), static_cast<float>(frame.x),
                      static_cast<float>(frame.y));
    setFrameSize(static_cast<float>(frame.w), static_cast<float>(frame.h));
    // The same design size and policy are applied again so that they are worked out against the
    // new frame. Before the game has set them there is nothing to reapply.
    if (design.width > 0.0f && policy != ResolutionPolicy::Unknown) {
        setDesignResolutionSize(design.width, design.height, policy);
    }
}

// Records the client rectangle only while the window is in its ordinary state. Storing a
// full-screen, maximised or minimised size would lose the rectangle that setFullscreen(false) and
// place() rely on.
void SdlGLView::noteWindowedPlace() {
    if (window_ == nullptr || offscreen_) return;
    const Uint32 flags = SDL_GetWindowFlags(window_);
    if ((flags & (SDL_WINDOW_FULLSCREEN | SDL_WINDOW_FULLSCREEN_DESKTOP | SDL_WINDOW_MAXIMIZED |
                  SDL_WINDOW_MINIMIZED)) != 0) {
        return;
    }
    SDL_GetWindowPosition(window_, &windowed_.x, &windowed_.y);
    SDL_GetWindowSize(window_, &windowed_.width, &windowed_.height);
}

// Takes the rectangle from windowed_ but the full-screen flag from the live window, so closing in
// full screen still remembers the window underneath.
WindowPlace SdlGLView::place() const {
    WindowPlace place = windowed_;
    place.fullscreen = isFullscreen();
    // SDL reports where the client area is; a new window is placed by its
    // frame, so the title bar comes off, or the window would creep down a
    // title bar every launch.
    int top = 0, left = 0;
    if (window_ != nullptr && !offscreen_ &&
        SDL_GetWindowBordersSize(window_, &top, &left, nullptr, nullptr) == 0) {
        // With a client area at (108, 130), a left border of 8 and a title bar of 30, the place
        // becomes (100, 100). If SDL cannot report borders, the client position is kept.
        place.x -= left;
        place.y -= top;
    }
    return place;
}

bool SdlGLView::isFullscreen() const {
    return window_ != nullptr && (SDL_GetWindowFlags(window_) &
                                  (SDL_WINDOW_FULLSCREEN | SDL_WINDOW_FULLSCREEN_DESKTOP)) != 0;
}

// Does nothing when the window is already in the requested state, so callers need not check first.
void SdlGLView::setFullscreen(bool fullscreen) {
    if (window_ == nullptr || offscreen_ || fullscreen == isFullscreen()) return;
    // Must come before the switch, since afterwards the window's size is the display's.
    if (fullscreen) noteWindowedPlace();
    if (SDL_SetWindowFullscreen(window_, fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0) {
        JLOG_WARN("engine2d", "full screen not switched: %s", SDL_GetError());
        return;
    }
    if (!fullscreen) {
        // Back to the window the player had before.
        SDL_SetWindowSize(window_, windowed_.width, windowed_.height);
        SDL_SetWindowPosition(window_, windowed_.x, windowed_.y);
    }
    // Refreshes the frame at once instead of waiting for SDL's size event.
    updateFrameFromWindow();
}

// Presents the mouse as a single touch with id 0. Moves and releases count only while mouseDown_
// is set, so hovering is not a drag and a release whose press was cancelled is dropped. At ratio 2
// with a 100-pixel bar on the left, window x 500 becomes frame x 900.
void SdlGLView::mouseAt(MousePhase phase, float x, float y) {
    const std::intptr_t mouseId = 0;
    // Window points to frame pixels: the drawable's scale, less the bars.
    const Vec2 origin = getFrameOrigin();
    const float fx = x * pixelRatioX_ - origin.x;
    const float fy = y * pixelRatioY_ - origin.y;
    if (phase == MousePhase::Down) {
        mouseDown_ = true;
        handleTouchesBegin(1, &mouseId, &fx, &fy);
    } else if (phase == MousePhase::Up && mouseDown_) {
        mouseDown_ = false;
        handleTouchesEnd(1, &mouseId, &fx, &fy);
    } else if (phase == MousePhase::Move && mouseDown_) {
        handleTouchesMove(1, &mouseId, &fx, &fy);
    }
}

// Runs the conversion the other way, from design units to window points: viewport and scale first,
// then the bars, then the pixel ratio.
Vec2 SdlGLView::windowPointOf(const Vec2& design) const {
    const Rect viewport = getViewPortRect();
    const Vec2 origin = getFrameOrigin();
    const float frameX = viewport.origin.x + design.x * getScaleX();
    const float frameUp = viewport.origin.y + design.y * getScaleY();
    // Design y grows upwards and window y downwards. With a frame 720 high, scale 2 and no
    // viewport offset, design y 100 is 200 up, so 520 down; a 40-pixel bar and ratio 2 then give
    // window y 280.
    const float frameY = getFrameSize().height - frameUp;
    return {(frameX + origin.x) / pixelRatioX_, (frameY + origin.y) / pixelRatioY_};
}

void SdlGLView::swapBuffers() {
    if (window_ == nullptr) return;
    SDL_GL_SwapWindow(window_);
    // The offscreen driver draws into a pbuffer, whose swap does nothing: the
    // software rasteriser would keep queueing every frame's commands and grow
    // without bound. Waiting for the frame keeps it at one frame's worth.
    if (offscreen_) glFlush();
}

// Empties the whole queue, so input that arrived since the last frame is handled before the next
// one.
void SdlGLView::pollEvents() {
    SDL_Event event;
    while (SDL_PollEvent(&event) != 0) handleEvent(event);
}

void SdlGLView::handleEvent(const SDL_Event& event) {
    switch (event.type) {
        case SDL_QUIT:
            // Only raises a flag; the window and context stay usable until end().
            closeRequested_ = true;
            break;
        case SDL_DROPFILE:
            if (event.drop.file != nullptr) {
                // SDL hands over ownership of the name, so it is copied and then freed whether or
                // not a callback is set. The callback gets the copy.
                const std::string path = event.drop.file;
                SDL_free(event.drop.file);
                if (dropCallback_) dropCallback_(path);
            }
            break;
        case SDL_WINDOWEVENT:
            if (event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) updateFrameFromWindow();
            if (event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED ||
                event.window.event == SDL_WINDOWEVENT_MOVED) {
                noteWindowedPlace();
            }
            // Maximising a game of one fixed shape means playing full screen.
            if (event.window.event == SDL_WINDOWEVENT_MAXIMIZED && !offscreen_) {
                // Restoring first gives setFullscreen a window that is no longer maximised, whose
                // rectangle can be recorded; while the maximised flag is still up, the earlier
                // record stays.
                SDL_RestoreWindow(window_);
                setFullscreen(true);
            }
            if (event.window.event == SDL_WINDOWEVENT_MINIMIZED ||
                event.window.event == SDL_WINDOWEVENT_RESTORED) {
                const bool background = event.window.event == SDL_WINDOWEVENT_MINIMIZED;
                // Only real changes are reported. A restore that follows un-maximising arrives
                // with background_ already false and so makes no callback.
                if (background != background_) {
                    background_ = background;
                    // A finger or button may be lifted while the window is hidden, so open touches
                    // are closed before the game hears it is in the background.
                    if (background) cancelAllTouches();
                    if (backgroundCallback_) backgroundCallback_(background);
                }
            }
            if (event.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
                // The release may go to another window. Clearing the flag also makes a late
                // release do nothing, as its touch is already cancelled.
                mouseDown_ = false;
                cancelAllTouches();
            }
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
        case SDL_MOUSEMOTION: {
            // Motion and button events use different members of SDL's event union, so the type
            // decides which one may be read, here and for the coordinates below.
            if (event.type == SDL_MOUSEMOTION ? event.motion.which == SDL_TOUCH_MOUSEID
                                              : event.button.which == SDL_TOUCH_MOUSEID) {
                break;  // synthesised from a finger, which arrives on its own
            }
            const float x =
                static_cast<float>(event.type == SDL_MOUSEMOTION ? event.motion.x : event.button.x);
            const float y =
                static_cast<float>(event.type == SDL_MOUSEMOTION ? event.motion.y : event.button.y);
            // Only the left button touches; presses and releases of the others are ignored.
            if (event.type == SDL_MOUSEBUTTONDOWN && event.button.button == SDL_BUTTON_LEFT) {
                mouseAt(MousePhase::Down, x, y);
            } else if (event.type == SDL_MOUSEBUTTONUP && event.button.button == SDL_BUTTON_LEFT) {
                mouseAt(MousePhase::Up, x, y);
            } else if (event.type == SDL_MOUSEMOTION) {
                mouseAt(MousePhase::Move, x, y);
            }
            break;
        }
        case SDL_MOUSEWHEEL: {
            if (event.wheel.which == SDL_TOUCH_MOUSEID) break;
            // The precise value keeps the fractions of a line that trackpads and smooth wheels
            // send.
            float lines = event.wheel.preciseY;
            // A flipped wheel reports the opposite sign, so negating it gives the game one
            // direction whatever the system's scroll setting.
            if (event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED) lines = -lines;
            // Purely sideways scrolling has no vertical part and is dropped.
            if (lines == 0.0f) break;
            const Vec2 origin = getFrameOrigin();
            // The pointer position needs the same conversion as in mouseAt: times the pixel ratio,
            // less the bars.
            handleScroll(static_cast<float>(event.wheel.mouseX) * pixelRatioX_ - origin.x,
                         static_cast<float>(event.wheel.mouseY) * pixelRatioY_ - origin.y, lines);
            break;
        }
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            // Finger ids start after the mouse's.
            const std::intptr_t id = static_cast<std::intptr_t>(event.tfinger.fingerId) + 1;
            // Fingers come in window fractions: to frame pixels, less the bars.
            const float x = event.tfinger.x * getSurfaceSize().width - getFrameOrigin().x;
            // Halfway down a surface 1200 pixels high with a 60-pixel bar above the frame, this
            // gives 0.5 * 1200 - 60 = 540.
            const float y = event.tfinger.y * getSurfaceSize().height - getFrameOrigin().y;
            if (event.type == SDL_FINGERDOWN) handleTouchesBegin(1, &id, &x, &y);
            if (event.type == SDL_FINGERMOTION) handleTouchesMove(1, &id, &x, &y);
            if (event.type == SDL_FINGERUP) handleTouchesEnd(1, &id, &x, &y);
            break;
        }
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            // F11 belongs to the view and never reaches the game, neither press nor release.
            // Auto-repeat is ignored, or holding the key would flip the window back and forth.
            if (event.key.keysym.sym == SDLK_F11) {
                if (event.type == SDL_KEYDOWN && event.key.repeat == 0) {
                    setFullscreen(!isFullscreen());
                }
                break;
            }
            const KeyCode code = mapKey(event.key.keysym.sym);
            // Dropping auto-repeat means a held key gives one press and one release.
            if (code == KeyCode::None || event.key.repeat != 0) break;
            handleKey(code, event.type == SDL_KEYDOWN);
            break;
        }
        default:
            break;
    }
}

// Runs frames until the window is closed, the director ends or maxFrames is reached, and returns
// how many ran. A negative maxFrames sets no limit; 0 runs none. The conditions are tested between
// passes, so a close request seen in pollEvents still gets that pass's frame.
long runMainLoop(SdlGLView& view, long maxFrames) {
    Director& director = Director::getInstance();
    long frames = 0;
    Uint64 next = SDL_GetPerformanceCounter();
    const double frequency = static_cast<double>(SDL_GetPerformanceFrequency());
    while (!view.windowShouldClose() && !director.isEnded() &&
           (maxFrames < 0 || frames < maxFrames)) {
        view.pollEvents();
        director.mainLoop();
        ++frames;
        // The deadline advances from the previous deadline, not from now, so small sleeping errors
        // do not add up. At 10,000,000 ticks a second and an interval of 1/60 s it moves 166,666
        // ticks. The interval is read each frame, so a change applies at once.
        next += static_cast<Uint64>(director.getAnimationInterval() * frequency);
        const Uint64 now = SDL_GetPerformanceCounter();
        if (next > now) {
            // The delay is cut to whole milliseconds: 155,000 ticks at that rate are 15.5 ms and
            // sleep 15. The next frame's wait absorbs the rest.
            SDL_Delay(static_cast<Uint32>(static_cast<double>(next - now) * 1000.0 / frequency));
        } else {
            next = now;  // running late: do not try to catch up
        }
    }
    return frames;
}

// Writes the director's captured frame as a PNG, setting the fourth byte of each RGBA pixel to 255
// first. False means there was no frame to capture or the file could not be saved.
bool saveScreenshot(const std::string& path) {
    Image image;
    if (!Director::getInstance().captureScreen(image)) {
        JLOG_WARN("engine2d", "no frame to capture for %s", path.c_str());
        return false;
    }
    // The frame is opaque; a straight-alpha file shows what the window shows.
    for (std::size_t i = 3; i < image.rgba.size(); i += 4) image.rgba[i] = 255;
    return savePng(image, path);
}

}  // namespace e2d::sdl
