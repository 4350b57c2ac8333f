/*
 * Keeps shader programs by name and builds the two standard ones when they are first asked for,
 * one from the sources embedded here and one from files. Each map entry owns one reference, taken
 * in addProgram and given back when the entry is replaced or the cache is destroyed. Callers get
 * plain pointers and must retain a program they want to keep longer than that.
 */
#include "engine2d/renderer/ShaderCache.h"

#include <memory>

namespace e2d {
namespace {

// Holding a pointer instead of the object lets destroyInstance() drop the cache and a later
// getInstance() build a new one.
std::unique_ptr<ShaderCache>& instance() {
    static std::unique_ptr<ShaderCache> cache;
    return cache;
}

constexpr const char* kVertex = R"(attribute vec4 a_position;
attribute vec4 a_color;
attribute vec2 a_texCoord;
uniform mat4 u_MVPMatrix;
varying vec4 v_color;
varying vec2 v_texCoord;
void main() {
    gl_Position = u_MVPMatrix * a_position;
    v_color = a_color;
    v_texCoord = a_texCoord;
}
)";

// GLSL ES has no default float precision in fragment shaders, so it is set there; desktop GL skips
// the line.
constexpr const char* kFragment = R"(#ifdef GL_ES
precision mediump float;
#endif
varying vec4 v_color;
varying vec2 v_texCoord;
uniform sampler2D u_texture;
void main() {
    gl_FragColor = v_color * texture2D(u_texture, v_texCoord);
}
)";

}  // namespace

ShaderCache& ShaderCache::getInstance() {
    if (!instance()) instance() = std::make_unique<ShaderCache>();
    return *instance();
}

void ShaderCache::destroyInstance() { instance().reset(); }

ShaderCache::~ShaderCache() {
    for (auto& [name, program] : programs_) program->release();
}

const char* ShaderCache::defaultVertexSource() { return kVertex; }
const char* ShaderCache::defaultFragmentSource() { return kFragment; }

GLProgram* ShaderCache::getDefaultProgram() {
    if (GLProgram* program = getProgram(kDefaultProgram)) return program;
    GLProgram* program = GLProgram::createWithByteArrays(kVertex, kFragment, kDefaultProgram);
    addProgram(program, kDefaultProgram);
    return program;
}

GLProgram* ShaderCache::getGrayProgram() {
    if (GLProgram* program = getProgram(kGrayProgram)) return program;
    GLProgram* program = GLProgram::createWithFilenames(kGrayVertexFile, kGrayFragmentFile);
    // A failed load is not stored, so the next request tries the files again.
    if (program != nullptr) addProgram(program, kGrayProgram);
    return program;
}

GLProgram* ShaderCache::getProgram(const std::string& name) const {
    auto it = programs_.find(name);
    return it == programs_.end() ? nullptr : it->second;
}

void ShaderCache::addProgram(GLProgram* program, const std::string& name) {
    if (program == nullptr) return;
    // Retained before the old entry is released, so adding the same program under its own name
    // cannot free it.
    program->retain();
    auto [it, inserted] = programs_.emplace(name, program);
    if (!inserted) {
        it->second->release();
        it->second = program;
    }
}

}  // namespace e2d
