// What the engine draws through: a GLES2 device in the SDL backends, or the
// headless device (no GL at all) in unit tests. The device owns every GPU
// object; textures and programs carry only its handles.
//
// One current device per process (`setCurrent`), not owned by the engine.
// Main thread only (the GL context lives there).
#pragma once

#include <cstddef>

#include "engine2d/base/Geometry.h"
#include "engine2d/base/Image.h"

namespace e2d {

class RenderQueue;
class Texture2D;

struct FrameSetup {
    int frameWidth = 0;  // the game's frame in pixels
    int frameHeight = 0;
    // The drawable the frame sits on (0: the frame itself) and the frame's
    // lower-left corner on it; the rest of the drawable is cleared as bars.
    int surfaceWidth = 0;
    int surfaceHeight = 0;
    int frameX = 0;
    int frameY = 0;
    Rect viewport;    // where design space lands, in pixels (origin lower-left)
    Size designSize;  // the design space mapped onto the viewport
    Color4F clearColor{0.0f, 0.0f, 0.0f, 1.0f};
};

class RenderDevice {
  public:
    virtual ~RenderDevice();

    // True when the device draws with GL.
    virtual bool hasGL() const = 0;
    // Clears the frame and draws the queue.
    virtual void render(const RenderQueue& queue, const FrameSetup& frame) = 0;
    // Reads back the last frame drawn, rows top to bottom. False without GL.
    virtual bool readPixels(Image& out) = 0;
    // Puts a texture on the device ahead of its first draw, so a file texture
    // does not keep its decoded pixels in memory beside the device's copy.
    // False when the device keeps no pixels (headless) or cannot take it.
    virtual bool uploadTexture(Texture2D*) { return false; }

    // Draw calls of the last frame drawn.
    std::size_t lastDrawCalls() const { return lastDrawCalls_; }

    static RenderDevice* current();
    static void setCurrent(RenderDevice* device);
    // Called when textures and programs die; forwarded to the current device.
    static void releaseTextureHandle(unsigned int handle);
    static void releaseProgramHandle(unsigned int handle);

  protected:
    virtual void deleteTexture(unsigned int handle) = 0;
    virtual void deleteProgram(unsigned int handle) = 0;
    std::size_t lastDrawCalls_ = 0;
};

// The device of headless runs: counts what a GL device would draw, keeps no
// pixels on any GPU.
class HeadlessDevice : public RenderDevice {
  public:
    bool hasGL() const override { return false; }
    void render(const RenderQueue& queue, const FrameSetup& frame) override;
    bool readPixels(Image&) override { return false; }
    std::size_t framesRendered() const { return frames_; }

  protected:
    void deleteTexture(unsigned int) override {}
    void deleteProgram(unsigned int) override {}

  private:
    std::size_t frames_ = 0;
};

}  // namespace e2d
