// The shared shader programs: the default sprite program (built in, so the
// engine draws without any asset) and the grey program from "raw/vertex.vsh"
// and "raw/gray.fsh", loaded on first request. Other programs can be added by
// name.
//
// One process-wide instance; it retains its programs until
// `destroyInstance()`. Main thread only.
#pragma once

#include <map>
#include <string>

#include "engine2d/renderer/GLProgram.h"

namespace e2d {

class ShaderCache {
  public:
    static constexpr const char* kDefaultProgram = "ShaderPositionTextureColor";
    static constexpr const char* kGrayProgram = "ShaderGray";
    static constexpr const char* kGrayVertexFile = "raw/vertex.vsh";
    static constexpr const char* kGrayFragmentFile = "raw/gray.fsh";

    static ShaderCache& getInstance();
    static void destroyInstance();
    ~ShaderCache();

    GLProgram* getDefaultProgram();
    // Null when the shader files cannot be found.
    GLProgram* getGrayProgram();
    GLProgram* getProgram(const std::string& name) const;
    void addProgram(GLProgram* program, const std::string& name);

    static const char* defaultVertexSource();
    static const char* defaultFragmentSource();

  private:
    std::map<std::string, GLProgram*> programs_;
};

}  // namespace e2d
