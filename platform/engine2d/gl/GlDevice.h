// The OpenGL ES 2 render device: uploads textures and compiles shader
// programs on first use, then draws the frame's draw list with one draw call
// per batch (quads sharing texture, program and blend function), and runs the
// stencil commands that clip subtrees. Every GL call is checked in debug
// builds.
//
// Created by a backend once its GL context is current, and used only while
// that context is current, on the main thread. After a lost context call
// `contextLost()`: every handle is forgotten and rebuilt on next use.
#pragma once

#include <cstddef>
#include <set>

#include "engine2d/renderer/RenderDevice.h"

namespace e2d {

class GLProgram;
class Texture2D;

class GlDevice : public RenderDevice {
  public:
    GlDevice();
    ~GlDevice() override;
    GlDevice(const GlDevice&) = delete;
    GlDevice& operator=(const GlDevice&) = delete;

    // Creates the buffers; false when the context cannot do GLES2 drawing.
    [[nodiscard]] bool init();

    bool hasGL() const override { return true; }
    void render(const RenderQueue& queue, const FrameSetup& frame) override;
    // Reads the frame drawn last (call before the buffers are swapped).
    bool readPixels(Image& out) override;
    bool uploadTexture(Texture2D* texture) override { return ensureTexture(texture); }

    void contextLost();

    // Whether BC3 textures go to the GPU as blocks (the context has S3TC);
    // otherwise they are decoded to RGBA8888 on upload. Known after init().
    bool blockTextures() const { return blockTextures_; }
    // Decodes BC3 textures on upload even where the GPU could sample them.
    void disableBlockTextures() { blockTextures_ = false; }

  protected:
    void deleteTexture(unsigned int handle) override;
    void deleteProgram(unsigned int handle) override;

  private:
    bool ensureTexture(Texture2D* texture);
    bool ensureProgram(GLProgram* program);
    void useProgram(GLProgram* program, const float* mvp);
    void drawQuads(std::size_t firstQuad, std::size_t count);

    unsigned int vertexBuffer_ = 0;
    unsigned int indexBuffer_ = 0;
    std::size_t vertexCapacity_ = 0;
    GLProgram* fallback_ = nullptr;  // the default program, for programs that fail
    unsigned int currentProgram_ = 0;
    int frameWidth_ = 0;
    int frameHeight_ = 0;
    int frameX_ = 0;
    int frameY_ = 0;
    bool blockTextures_ = false;
    std::set<unsigned int> textures_;
    std::set<unsigned int> programs_;
};

}  // namespace e2d
