/*
 * Builds shader programs from source strings or files and keeps their table of attribute
 * locations. Nothing is compiled here: a new program has handle 0, and the destructor returns a
 * handle only if one was set later.
 */
#include "engine2d/renderer/GLProgram.h"

#include "base/Log.h"
#include "engine2d/base/FileUtils.h"
#include "engine2d/renderer/RenderDevice.h"

namespace e2d {

GLProgram* GLProgram::createWithByteArrays(std::string vertexSource, std::string fragmentSource,
                                           std::string name) {
    auto* program = new GLProgram();
    program->vertex_ = std::move(vertexSource);
    program->fragment_ = std::move(fragmentSource);
    program->name_ = std::move(name);
    program->attributes_ = {{kAttributeNamePosition, kVertexAttribPosition},
                            {kAttributeNameColor, kVertexAttribColor},
                            {kAttributeNameTexCoord, kVertexAttribTexCoord}};
    // Autoreleased before it is returned, so a caller that wants to keep the program must retain
    // it.
    program->autorelease();
    return program;
}

GLProgram* GLProgram::createWithFilenames(const std::string& vertexFile,
                                          const std::string& fragmentFile) {
    const FileUtils& files = FileUtils::getInstance();
    std::string vertex = files.getStringFromFile(vertexFile);
    std::string fragment = files.getStringFromFile(fragmentFile);
    // An empty file counts as missing too, since only the text is checked.
    if (vertex.empty() || fragment.empty()) {
        JLOG_WARN("engine2d", "shader files %s / %s are missing", vertexFile.c_str(),
                  fragmentFile.c_str());
        return nullptr;
    }
    // The name joins both paths, so "a.vert" and "a.frag" give "a.vert+a.frag".
    return createWithByteArrays(std::move(vertex), std::move(fragment),
                                vertexFile + "+" + fragmentFile);
}

// A known name gets its location replaced, so the table holds no duplicates. Only the table
// changes; an existing handle stays as it is.
void GLProgram::bindAttribLocation(const std::string& name, int location) {
    for (auto& [attribute, where] : attributes_) {
        if (attribute == name) {
            where = location;
            return;
        }
    }
    attributes_.emplace_back(name, location);
}

GLProgram::~GLProgram() {
    if (handle_ != 0) RenderDevice::releaseProgramHandle(handle_);
}

}  // namespace e2d
