// A shader program as the engine knows it: GLSL ES 2 vertex and fragment
// sources and the fixed attribute locations (position 0, colour 1, texture
// coordinate 2). The render device compiles it when first used and again after
// a lost context. The uniforms every program may use are `u_MVPMatrix` (the
// projection) and `u_texture` (sampler on unit 0).
//
// Reference counted; programs shared between sprites live in the
// ShaderCache. Main thread only.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "engine2d/base/Ref.h"

namespace e2d {

class GLProgram : public Ref {
  public:
    static constexpr int kVertexAttribPosition = 0;
    static constexpr int kVertexAttribColor = 1;
    static constexpr int kVertexAttribTexCoord = 2;
    static constexpr const char* kAttributeNamePosition = "a_position";
    static constexpr const char* kAttributeNameColor = "a_color";
    static constexpr const char* kAttributeNameTexCoord = "a_texCoord";

    // From sources; never null.
    static GLProgram* createWithByteArrays(std::string vertexSource, std::string fragmentSource,
                                           std::string name = {});
    // From two files found through the search paths; null (and a log line)
    // when either is missing.
    static GLProgram* createWithFilenames(const std::string& vertexFile,
                                          const std::string& fragmentFile);

    // Binds an attribute name to a location; the three standard names are
    // bound already.
    void bindAttribLocation(const std::string& name, int location);

    const std::string& vertexSource() const { return vertex_; }
    const std::string& fragmentSource() const { return fragment_; }
    const std::string& name() const { return name_; }
    const std::vector<std::pair<std::string, int>>& attributes() const { return attributes_; }

    // Device side: handle 0 = not compiled yet; failed = compiling was tried
    // and failed (the device then draws with the default program).
    unsigned int deviceHandle() const { return handle_; }
    void setDeviceHandle(unsigned int handle) { handle_ = handle; }
    bool failed() const { return failed_; }
    void setFailed(bool failed) { failed_ = failed; }
    // Device-private slots for uniform locations.
    int mvpLocation = -1;
    int textureLocation = -1;

  private:
    GLProgram() = default;
    ~GLProgram() override;

    std::string vertex_;
    std::string fragment_;
    std::string name_;
    std::vector<std::pair<std::string, int>> attributes_;
    unsigned int handle_ = 0;
    bool failed_ = false;
};

}  // namespace e2d
