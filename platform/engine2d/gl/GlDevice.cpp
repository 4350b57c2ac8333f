/*
 * Draws a RenderQueue with OpenGL ES 2. render() sets up the frame, uploads all vertices at once
 * and walks the batches in order, while textures and programs are created on first use by
 * ensureTexture() and ensureProgram(). The sets textures_ and programs_ list the GL names that
 * belong to the present context; an object's handle counts only while it is listed there. After
 * contextLost() the next render() runs init() again. All calls need the GL context to be current,
 * and readPixels() returns the area of the last rendered frame.
 */
#include "engine2d/gl/GlDevice.h"

// [SECTION] Checks  [SECTION] Objects  [SECTION] Drawing  [SECTION] Read-back

#include <GLES2/gl2.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "base/Log.h"
#include "engine2d/base/Bc3.h"
#include "engine2d/renderer/GLProgram.h"
#include "engine2d/renderer/RenderQueue.h"
#include "engine2d/renderer/ShaderCache.h"
#include "engine2d/renderer/Texture2D.h"

namespace e2d {
namespace {

// [SECTION] Checks

#ifdef NDEBUG
#define GL_CHECK(call) call
#else
// Loops because GL can hold several error flags, and glGetError clears one at a time.
void checkGl(const char* what) {
    for (GLenum error = glGetError(); error != GL_NO_ERROR; error = glGetError()) {
        JLOG_ERROR("engine2d", "GL error 0x%04x after %s", error, what);
    }
}
// The do-while makes call and check one statement, so the macro also works under an `if` without
// braces. `#call` puts the source text of the call into the log line.
#define GL_CHECK(call)  \
    do {                \
        call;           \
        checkGl(#call); \
    } while (false)
#endif

// Quads per draw call: 16-bit indices address 65536 vertices.
constexpr std::size_t kMaxQuadsPerDraw = 16384;

// GL_COMPRESSED_RGBA_S3TC_DXT5_EXT, the GL name of BC3.
constexpr GLenum kCompressedRgbaDxt5 = 0x83F3;

// Whether the context lists the extension (a whole word of the list).
bool hasExtension(const char* name) {
    // Null when no context is current. The test for a space or the end on both sides is needed
    // because names can be prefixes of others: GL_EXT_texture_compression_s3tc also begins
    // GL_EXT_texture_compression_s3tc_srgb.
    const auto* list = reinterpret_cast<const char*>(glGetString(GL_EXTENSIONS));
    if (list == nullptr) return false;
    const std::size_t length = std::strlen(name);
    for (const char* at = std::strstr(list, name); at != nullptr; at = std::strstr(at + 1, name)) {
        if ((at == list || at[-1] == ' ') && (at[length] == ' ' || at[length] == '\0')) return true;
    }
    return false;
}

GLenum factor(BlendFunc::Factor f) {
    switch (f) {
        case BlendFunc::Factor::One:
            return GL_ONE;
        case BlendFunc::Factor::OneMinusSrcAlpha:
            return GL_ONE_MINUS_SRC_ALPHA;
        case BlendFunc::Factor::SrcAlpha:
            return GL_SRC_ALPHA;
        case BlendFunc::Factor::Zero:
            return GL_ZERO;
    }
    return GL_ONE;
}

// Returns 0 on failure, after logging the driver's message and deleting the shader; otherwise the
// caller owns the shader.
GLuint compileShader(GLenum type, const std::string& source, const std::string& name) {
    GLuint shader = glCreateShader(type);
    const char* text = source.c_str();
    glShaderSource(shader, 1, &text, nullptr);
    glCompileShader(shader);
    GLint ok = GL_FALSE;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (ok != GL_TRUE) {
        char log[1024] = {};
        glGetShaderInfoLog(shader, sizeof log - 1, nullptr, log);
        JLOG_ERROR("engine2d", "shader %s does not compile: %s", name.c_str(), log);
        glDeleteShader(shader);
        return 0;
    }
    return shader;
}

}  // namespace

GlDevice::GlDevice() = default;

// Must run while the context is still current, as it deletes every GL object still listed. It
// first stops being the current device, so nobody reaches it through RenderDevice::current()
// during the teardown.
GlDevice::~GlDevice() {
    if (RenderDevice::current() == this) RenderDevice::setCurrent(nullptr);
    for (unsigned int t : textures_) glDeleteTextures(1, &t);
    for (unsigned int p : programs_) glDeleteProgram(p);
    if (vertexBuffer_ != 0) glDeleteBuffers(1, &vertexBuffer_);
    if (indexBuffer_ != 0) glDeleteBuffers(1, &indexBuffer_);
    if (fallback_ != nullptr) fallback_->release();
}

// Creates the buffers and the fallback program. Runs for the first frame and again after a lost
// context, so it must cope with members that are already set. False without a context or when the
// fallback program can't be built.
bool GlDevice::init() {
    const GLubyte* version = glGetString(GL_VERSION);
    if (version == nullptr) {
        JLOG_ERROR("engine2d", "no GL context is current");
        return false;
    }
    JLOG_INFO("engine2d", "GL: %s, %s", reinterpret_cast<const char*>(version),
              reinterpret_cast<const char*>(glGetString(GL_RENDERER)));
    blockTextures_ = hasExtension("GL_EXT_texture_compression_s3tc") ||
                     hasExtension("GL_ANGLE_texture_compression_dxt5");
    glGenBuffers(1, &vertexBuffer_);
    glGenBuffers(1, &indexBuffer_);
    std::vector<GLushort> indices(kMaxQuadsPerDraw * 6);
    for (std::size_t q = 0; q < kMaxQuadsPerDraw; ++q) {
        // Two triangles a quad, sharing the edge between vertices 1 and 2: quad 1 gets 4, 5, 6 and
        // 7, 6, 5. The last quad starts at 16383 * 4 = 65532, so its highest index, 65535, still
        // fits 16 bits.
        const auto v = static_cast<GLushort>(q * 4);
        const GLushort quad[6] = {v,
                                  static_cast<GLushort>(v + 1),
                                  static_cast<GLushort>(v + 2),
                                  static_cast<GLushort>(v + 3),
                                  static_cast<GLushort>(v + 2),
                                  static_cast<GLushort>(v + 1)};
        std::memcpy(&indices[q * 6], quad, sizeof quad);
    }
    GL_CHECK(glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indexBuffer_));
    GL_CHECK(glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                          static_cast<GLsizeiptr>(indices.size() * sizeof(GLushort)),
                          indices.data(), GL_STATIC_DRAW));
    GLProgram* fallback = ShaderCache::getInstance().getDefaultProgram();
    // Retain before release: on a second init() both pointers may be the same object, which must
    // not drop to zero in between.
    fallback->retain();
    if (fallback_ != nullptr) fallback_->release();
    fallback_ = fallback;
    // The new vertex buffer has no storage yet; 0 makes render() allocate it.
    vertexCapacity_ = 0;
    return ensureProgram(fallback_);
}

// The GL names died with their context, so they are forgotten without glDelete calls, which could
// hit objects of the new context that got the same numbers. A vertexBuffer_ of 0 is what makes
// render() call init() again.
void GlDevice::contextLost() {
    textures_.clear();
    programs_.clear();
    vertexBuffer_ = indexBuffer_ = 0;
    currentProgram_ = 0;
    if (fallback_ != nullptr) fallback_->setDeviceHandle(0);
}

// [SECTION] Objects

void GlDevice::deleteTexture(unsigned int handle) {
    // Handles that aren't listed are ignored, so nothing is deleted twice.
    if (textures_.erase(handle) != 0) glDeleteTextures(1, &handle);
}

void GlDevice::deleteProgram(unsigned int handle) {
    if (programs_.erase(handle) != 0) {
        // GL may give the freed number to a new program, which useProgram() would then take for
        // the one already in use.
        if (currentProgram_ == handle) currentProgram_ = 0;
        glDeleteProgram(handle);
    }
}

// Makes sure the texture exists in this context, uploading its pixels if not. False when there is
// nothing to upload or the blocks can't be decoded; render() then skips the batch.
bool GlDevice::ensureTexture(Texture2D* texture) {
    if (texture->deviceHandle() != 0 && textures_.count(texture->deviceHandle()) != 0) return true;
    if (texture->pixels().empty()) return false;
    // BC3 blocks the context cannot sample go up as decoded pixels.
    const bool decode = texture->pixels().layout == PixelLayout::Bc3 && !blockTextures_;
    // Declared out here because `pixels` may refer to it until the upload is done.
    Image decoded;
    if (decode && !decodeBc3(texture->pixels(), decoded)) return false;
    const Image& pixels = decode ? decoded : texture->pixels();
    GLuint handle = 0;
    glGenTextures(1, &handle);
    GL_CHECK(glBindTexture(GL_TEXTURE_2D, handle));
    // The default minifying filter wants mipmaps, and without them the texture would count as
    // incomplete. ES 2 also requires clamping for sides that aren't powers of two.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    // Rows are tightly packed. At 3 pixels wide an RGBA4444 row has 6 bytes, which the default
    // alignment of 4 would read as 8.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    if (pixels.layout == PixelLayout::Bc3) {
        GL_CHECK(glCompressedTexImage2D(GL_TEXTURE_2D, 0, kCompressedRgbaDxt5, pixels.width,
                                        pixels.height, 0, static_cast<GLsizei>(pixels.rgba.size()),
                                        pixels.rgba.data()));
    } else if (texture->getPixelFormat() == Texture2D::PixelFormat::RGBA4444) {
        std::vector<GLushort> packed(pixels.rgba.size() / 4);
        for (std::size_t i = 0; i < packed.size(); ++i) {
            const std::uint8_t* p = &pixels.rgba[i * 4];
            // Keeps the upper four bits of each channel, red highest: AB CD EF 12 becomes 0xACE1.
            packed[i] = static_cast<GLushort>(((p[0] >> 4) << 12) | ((p[1] >> 4) << 8) |
                                              ((p[2] >> 4) << 4) | (p[3] >> 4));
        }
        GL_CHECK(glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, pixels.width, pixels.height, 0, GL_RGBA,
                              GL_UNSIGNED_SHORT_4_4_4_4, packed.data()));
    } else {
        GL_CHECK(glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, pixels.width, pixels.height, 0, GL_RGBA,
                              GL_UNSIGNED_BYTE, pixels.rgba.data()));
    }
    // Record the handle before the pixels go. `pixels` may refer to the texture's own image, so
    // dropPixels() has to come after the last use.
    textures_.insert(handle);
    texture->setDeviceHandle(handle);
    // A texture loaded from a file can be read again after a lost context.
    if (!texture->getPath().empty()) texture->dropPixels();
    return true;
}

// Compiles and links on first use. A program that fails is marked, so later frames fall back at
// once and don't compile and log the same error again.
bool GlDevice::ensureProgram(GLProgram* program) {
    if (program->failed()) return false;
    if (program->deviceHandle() != 0 && programs_.count(program->deviceHandle()) != 0) return true;
    const GLuint vs = compileShader(GL_VERTEX_SHADER, program->vertexSource(), program->name());
    const GLuint fs = compileShader(GL_FRAGMENT_SHADER, program->fragmentSource(), program->name());
    if (vs == 0 || fs == 0) {
        if (vs != 0) glDeleteShader(vs);
        if (fs != 0) glDeleteShader(fs);
        program->setFailed(true);
        return false;
    }
    const GLuint handle = glCreateProgram();
    glAttachShader(handle, vs);
    glAttachShader(handle, fs);
    // Attribute locations only take effect at link time, so they must be bound before
    // glLinkProgram.
    for (const auto& [name, location] : program->attributes()) {
        glBindAttribLocation(handle, static_cast<GLuint>(location), name.c_str());
    }
    glLinkProgram(handle);
    // The shaders stay attached, so GL only marks them here and frees them along with the program.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = GL_FALSE;
    glGetProgramiv(handle, GL_LINK_STATUS, &ok);
    if (ok != GL_TRUE) {
        char log[1024] = {};
        glGetProgramInfoLog(handle, sizeof log - 1, nullptr, log);
        JLOG_ERROR("engine2d", "shader program %s does not link: %s", program->name().c_str(), log);
        glDeleteProgram(handle);
        program->setFailed(true);
        return false;
    }
    // A location is -1 when the shader doesn't use the uniform; useProgram() checks for that.
    program->mvpLocation = glGetUniformLocation(handle, "u_MVPMatrix");
    program->textureLocation = glGetUniformLocation(handle, "u_texture");
    program->setDeviceHandle(handle);
    programs_.insert(handle);
    return true;
}

// [SECTION] Drawing

void GlDevice::useProgram(GLProgram* program, const float* mvp) {
    if (program == nullptr || !ensureProgram(program)) program = fallback_;
    if (program->deviceHandle() == currentProgram_) return;
    currentProgram_ = program->deviceHandle();
    GL_CHECK(glUseProgram(currentProgram_));
    if (program->mvpLocation >= 0) glUniformMatrix4fv(program->mvpLocation, 1, GL_FALSE, mvp);
    if (program->textureLocation >= 0) glUniform1i(program->textureLocation, 0);
}

// Splits long runs: 20000 quads take two draws, of 16384 and 3616. The vertex and index buffers
// must already be bound, because the pointers passed here are byte offsets into them.
void GlDevice::drawQuads(std::size_t firstQuad, std::size_t count) {
    while (count > 0) {
        const std::size_t n = std::min(count, kMaxQuadsPerDraw);
        // Point the attributes at the run, so the shared indices start at 0.
        const std::size_t base = firstQuad * 4 * sizeof(Vertex);
        auto at = [base](std::size_t offset) {
            return reinterpret_cast<const void*>(base + offset);
        };
        glVertexAttribPointer(GLProgram::kVertexAttribPosition, 2, GL_FLOAT, GL_FALSE,
                              sizeof(Vertex), at(offsetof(Vertex, x)));
        // Four bytes a colour, which GL_TRUE scales from 0..255 to 0..1 for the shader.
        glVertexAttribPointer(GLProgram::kVertexAttribColor, 4, GL_UNSIGNED_BYTE, GL_TRUE,
                              sizeof(Vertex), at(offsetof(Vertex, r)));
        glVertexAttribPointer(GLProgram::kVertexAttribTexCoord, 2, GL_FLOAT, GL_FALSE,
                              sizeof(Vertex), at(offsetof(Vertex, u)));
        GL_CHECK(
            glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(n * 6), GL_UNSIGNED_SHORT, nullptr));
        ++lastDrawCalls_;
        firstQuad += n;
        count -= n;
    }
}

void GlDevice::render(const RenderQueue& queue, const FrameSetup& frame) {
    lastDrawCalls_ = 0;
    // Kept for readPixels(), which is called without a FrameSetup.
    frameWidth_ = frame.frameWidth;
    frameHeight_ = frame.frameHeight;
    frameX_ = frame.frameX;
    frameY_ = frame.frameY;
    if (vertexBuffer_ == 0 && !init()) return;

    const bool placed = frame.surfaceWidth > 0 && frame.surfaceHeight > 0;
    glViewport(0, 0, placed ? frame.surfaceWidth : frame.frameWidth,
               placed ? frame.surfaceHeight : frame.frameHeight);
    // glClear obeys the colour and stencil masks, so both are opened first in case earlier drawing
    // left them closed.
    glDisable(GL_STENCIL_TEST);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glStencilMask(0xff);
    glClearColor(frame.clearColor.r, frame.clearColor.g, frame.clearColor.b, frame.clearColor.a);
    glClearStencil(0);
    GL_CHECK(glClear(GL_COLOR_BUFFER_BIT | GL_STENCIL_BUFFER_BIT));
    const Rect& vp = frame.viewport;
    glViewport(frameX_ + static_cast<GLint>(vp.origin.x), frameY_ + static_cast<GLint>(vp.origin.y),
               static_cast<GLsizei>(vp.size.width), static_cast<GLsizei>(vp.size.height));
    // Even an empty queue has cleared the frame by now.
    if (queue.quadCount() == 0) return;

    // Design space (0..w, 0..h) onto the viewport; column-major.
    const float w = frame.designSize.width > 0.0f ? frame.designSize.width : 1.0f;
    const float h = frame.designSize.height > 0.0f ? frame.designSize.height : 1.0f;
    // Maps x to 2x / w - 1 and y likewise: with w = 960, 0 goes to -1, 480 to 0 and 960 to 1. A
    // design side of 0 was replaced by 1 above to avoid a division by zero.
    const float mvp[16] = {2.0f / w, 0, 0, 0, 0, 2.0f / h, 0, 0, 0, 0, 1, 0, -1, -1, 0, 1};

    GL_CHECK(glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer_));
    const std::size_t bytes = queue.vertices().size() * sizeof(Vertex);
    // Grows to at least double, so a slowly growing scene doesn't reallocate every frame: from
    // 1000 bytes, a need of 1200 gives 2000. It never shrinks.
    if (bytes > vertexCapacity_) {
        vertexCapacity_ = std::max(bytes, vertexCapacity_ * 2);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertexCapacity_), nullptr,
                     GL_STREAM_DRAW);
    }
    GL_CHECK(glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes),
                             queue.vertices().data()));
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indexBuffer_);
    glEnableVertexAttribArray(GLProgram::kVertexAttribPosition);
    glEnableVertexAttribArray(GLProgram::kVertexAttribColor);
    glEnableVertexAttribArray(GLProgram::kVertexAttribTexCoord);
    glEnable(GL_BLEND);
    glActiveTexture(GL_TEXTURE0);
    // Makes the first batch call glUseProgram and upload this frame's matrix, even if the program
    // is the one the last frame ended with.
    currentProgram_ = 0;

    using Kind = RenderBatch::Kind;
    for (const RenderBatch& batch : queue.batches()) {
        switch (batch.kind) {
            case Kind::Quads: {
                if (batch.texture == nullptr || !ensureTexture(batch.texture)) break;
                useProgram(batch.program, mvp);
                glBindTexture(GL_TEXTURE_2D, batch.texture->deviceHandle());
                glBlendFunc(factor(batch.blend.src), factor(batch.blend.dst));
                drawQuads(batch.firstQuad, batch.quadCount);
                break;
            }
            // Masks nest by counting. For level 2 the mask quads pass where the stencil is 1 and
            // raise it to 2, content then passes only at 2, and the end lowers 2 back to 1. An
            // inner mask can therefore never show anything outside its outer one. Colour writes
            // are off while the mask itself is drawn.
            case Kind::StencilMaskBegin: {
                // Mask quads raise the stencil from the enclosing level to this one.
                glEnable(GL_STENCIL_TEST);
                glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
                glStencilFunc(GL_EQUAL, batch.stencilLevel - 1, 0xff);
                glStencilOp(GL_KEEP, GL_KEEP, GL_INCR);
                break;
            }
            case Kind::StencilContentBegin: {
                glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
                glStencilFunc(GL_EQUAL, batch.stencilLevel, 0xff);
                glStencilOp(GL_KEEP, GL_KEEP, GL_KEEP);
                break;
            }
            case Kind::StencilEnd: {
                // Draw the mask once more, lowering the stencil back.
                glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
                glStencilFunc(GL_EQUAL, batch.stencilLevel, 0xff);
                glStencilOp(GL_KEEP, GL_KEEP, GL_DECR);
                if (batch.quadCount > 0) {
                    useProgram(fallback_, mvp);
                    drawQuads(batch.firstQuad, batch.quadCount);
                }
                glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
                // The outermost mask has ended, so testing stops. Otherwise drawing goes on as
                // content of the enclosing level.
                if (batch.stencilLevel <= 1) {
                    glDisable(GL_STENCIL_TEST);
                } else {
                    glStencilFunc(GL_EQUAL, batch.stencilLevel - 1, 0xff);
                    glStencilOp(GL_KEEP, GL_KEEP, GL_KEEP);
                }
                break;
            }
        }
    }
    glDisable(GL_STENCIL_TEST);
}

// [SECTION] Read-back

bool GlDevice::readPixels(Image& out) {
    // No frame has been rendered yet, or it had no area.
    if (frameWidth_ <= 0 || frameHeight_ <= 0) return false;
    Image image;
    image.width = frameWidth_;
    image.height = frameHeight_;
    image.premultiplied = true;
    const std::size_t row = static_cast<std::size_t>(frameWidth_) * 4;
    std::vector<std::uint8_t> bottomUp(row * static_cast<std::size_t>(frameHeight_));
    // Matches the tightly packed rows of bottomUp.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    GL_CHECK(glReadPixels(frameX_, frameY_, frameWidth_, frameHeight_, GL_RGBA, GL_UNSIGNED_BYTE,
                          bottomUp.data()));
    image.rgba.resize(bottomUp.size());
    for (int y = 0; y < frameHeight_; ++y) {
        // GL returns the bottom row first, while Image wants the top row first: at height 3, row 0
        // is taken from row 2.
        std::memcpy(&image.rgba[static_cast<std::size_t>(y) * row],
                    &bottomUp[static_cast<std::size_t>(frameHeight_ - 1 - y) * row], row);
    }
    out = std::move(image);
    return true;
}

}  // namespace e2d
