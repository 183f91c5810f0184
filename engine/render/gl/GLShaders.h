#pragma once

#include <epoxy/gl.h>

namespace engine {

// The 3D renderer's GLSL programs, compiled on first use in the current GL context.
enum class GLProgram { Surface, Sky, Billboard, Count };

class GLShaders {
public:
    static GLShaders& Get();

    // Zero when the program failed to compile or link (the error went to the log).
    GLuint Program(GLProgram program);
    // Deletes the programs (the context must be current); they are built again when next asked for.
    void Reset();

    // Compiles and links a vertex and fragment source pair; logs errors under `name` and returns 0 on failure.
    static GLuint Build(const char* name, const char* vertexSource, const char* fragmentSource);

private:
    GLuint programs_[static_cast<int>(GLProgram::Count)] = {};
    bool failed_[static_cast<int>(GLProgram::Count)] = {};
};

}  // namespace engine
