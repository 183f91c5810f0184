#pragma once

#include <epoxy/gl.h>

namespace engine {

// The interface's one shader program. Every batch uses it; `uMode` picks how the texture is read, so
// switching material costs a uniform, not a program change.
class UIShaders {
public:
    // Values of the uMode uniform.
    enum Mode : int { kTextured = 0, kGrey = 1, kBlur = 2, kAlphaMask = 3 };

    // Vertex attribute locations, fixed in the vertex shader.
    static constexpr GLuint kPositionAttribute = 0;
    static constexpr GLuint kUvAttribute = 1;
    static constexpr GLuint kColorAttribute = 2;

    static const char* vertexSource();
    static const char* fragmentSource();

    // Compiles and links the program; 0 (with the compiler's message in the log) on failure.
    static GLuint CreateProgram();
};

}  // namespace engine
