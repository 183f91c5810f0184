/*
 * Holds the GLSL sources of the 3D renderer and turns them into linked programs on demand. Program
 * looks up the sources by enum value, Build compiles both stages through CompileStage and links
 * them, and the resulting name is cached until Reset. A failure is cached as well, so callers get
 * zero from then on without another build. Building and deleting need a current GL context. The
 * uniform names and attribute locations in the sources are a contract with Renderer3D and
 * GLMeshCache::DescribeVertexLayout.
 */
#include "engine/render/gl/GLShaders.h"

#include <algorithm>
#include <string>

#include "engine/core/Log.h"

namespace engine {
namespace {

// Normals use their own matrix because uModel would tilt them under uneven scale. The world
// position is passed on for the highlight and the fog, which both measure from the camera.
constexpr const char* kSurfaceVertex = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 3) in vec4 aColor;
uniform mat4 uModel;
uniform mat4 uViewProjection;
uniform mat3 uNormalMatrix;
out vec3 vWorld;
out vec3 vNormal;
out vec2 vUv;
out vec4 vColor;
void main() {
    vec4 world = uModel * vec4(aPosition, 1.0);
    vWorld = world.xyz;
    vNormal = uNormalMatrix * aNormal;
    vUv = aUv;
    vColor = aColor;
    gl_Position = uViewProjection * world;
}
)";

// Lambert with a touch of Blinn-Phong, ambient, vertex colours, an optional texture and linear fog.
constexpr const char* kSurfaceFragment = R"(#version 330 core
in vec3 vWorld;
in vec3 vNormal;
in vec2 vUv;
in vec4 vColor;
uniform vec4 uColor;
uniform sampler2D uTexture;
uniform int uLit;
uniform vec3 uLightDirection;
uniform vec3 uLightColor;
uniform vec3 uAmbient;
uniform float uGlossiness;
uniform vec3 uCameraPosition;
uniform int uFog;
uniform vec2 uFogRange;
uniform vec3 uFogColor;
out vec4 fragColor;
void main() {
    vec4 base = uColor * vColor * texture(uTexture, vUv);
    vec3 rgb = base.rgb;
    if (uLit != 0) {
        vec3 n = normalize(vNormal);
        if (!gl_FrontFacing) n = -n;
        vec3 toLight = -uLightDirection;
        float diffuse = max(dot(n, toLight), 0.0);
        vec3 toEye = normalize(uCameraPosition - vWorld);
        vec3 halfway = normalize(toLight + toEye);
        float shininess = mix(4.0, 128.0, clamp(uGlossiness, 0.0, 1.0));
        float specular = diffuse > 0.0 ? pow(max(dot(n, halfway), 0.0), shininess) * uGlossiness * 0.5 : 0.0;
        rgb = rgb * (uAmbient + uLightColor * diffuse) + uLightColor * specular;
    }
    if (uFog != 0) {
        float distance = length(uCameraPosition - vWorld);
        float range = max(uFogRange.y - uFogRange.x, 0.0001);
        float visibility = clamp((uFogRange.y - distance) / range, 0.0, 1.0);
        rgb = mix(uFogColor, rgb, visibility);
    }
    fragColor = vec4(rgb, base.a);
}
)";

// A full-screen triangle; the view ray of each pixel picks a colour of the sky gradient.
constexpr const char* kSkyVertex = R"(#version 330 core
uniform mat4 uInverseViewProjection;
out vec3 vDirection;
void main() {
    vec2 p = vec2(float((gl_VertexID & 1) << 2) - 1.0, float((gl_VertexID & 2) << 1) - 1.0);
    vec4 farPoint = uInverseViewProjection * vec4(p, 1.0, 1.0);
    vec4 nearPoint = uInverseViewProjection * vec4(p, -1.0, 1.0);
    vDirection = farPoint.xyz / farPoint.w - nearPoint.xyz / nearPoint.w;
    gl_Position = vec4(p, 1.0, 1.0);
}
)";

// Blends by the height of the view ray, from -1 straight down to 1 straight up. The square root
// brings the sky colour in quickly above the horizon: at 0.25 it is already half mixed in. Below,
// the factor 4 reaches the full ground colour at -0.25.
constexpr const char* kSkyFragment = R"(#version 330 core
in vec3 vDirection;
uniform vec3 uSkyColor;
uniform vec3 uHorizonColor;
uniform vec3 uGroundColor;
out vec4 fragColor;
void main() {
    float up = normalize(vDirection).y;
    vec3 rgb = up >= 0.0 ? mix(uHorizonColor, uSkyColor, pow(up, 0.5))
                         : mix(uHorizonColor, uGroundColor, min(-up * 4.0, 1.0));
    fragColor = vec4(rgb, 1.0);
}
)";

// Quads already placed in world space: particles (a texture or a soft round dot) and blob shadows (a soft disc).
constexpr const char* kBillboardVertex = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
layout(location = 2) in vec2 aUv;
layout(location = 3) in vec4 aColor;
uniform mat4 uViewProjection;
out vec2 vUv;
out vec4 vColor;
out vec3 vWorld;
void main() {
    vUv = aUv;
    vColor = aColor;
    vWorld = aPosition;
    gl_Position = uViewProjection * vec4(aPosition, 1.0);
}
)";

// Without a texture the uv is mapped to -1..1 around the centre; alpha holds up to radius 0.35 and
// fades to zero at 1, so the quad's corners at about 1.41 vanish. Fog with a range of 10 to 30
// leaves half the colour at distance 20. Additive quads fade towards black instead of the fog
// colour, because adding the fog colour would brighten what is behind them.
constexpr const char* kBillboardFragment = R"(#version 330 core
in vec2 vUv;
in vec4 vColor;
in vec3 vWorld;
uniform sampler2D uTexture;
uniform int uTextured;
uniform int uFog;
uniform vec2 uFogRange;
uniform vec3 uFogColor;
uniform vec3 uCameraPosition;
uniform int uAdditive;
out vec4 fragColor;
void main() {
    vec4 c = vColor;
    if (uTextured != 0) {
        c *= texture(uTexture, vUv);
    } else {
        float r = length(vUv * 2.0 - 1.0);
        c.a *= 1.0 - smoothstep(0.35, 1.0, r);
    }
    if (uFog != 0) {
        float distance = length(uCameraPosition - vWorld);
        float visibility = clamp((uFogRange.y - distance) / max(uFogRange.y - uFogRange.x, 0.0001), 0.0, 1.0);
        c.rgb = uAdditive != 0 ? c.rgb * visibility : mix(uFogColor, c.rgb, visibility);
    }
    fragColor = c;
}
)";

// One program's pair of sources; the name serves the log messages.
struct Sources {
    const char* name;
    const char* vertex;
    const char* fragment;
};

// Program indexes this table with the enum value, so the rows must follow the order of GLProgram.
constexpr Sources kSources[] = {
    {"Surface", kSurfaceVertex, kSurfaceFragment},
    {"Sky", kSkyVertex, kSkyFragment},
    {"Billboard", kBillboardVertex, kBillboardFragment},
};
// Catches a missing or surplus row, though not two rows in the wrong order.
static_assert(sizeof(kSources) / sizeof(kSources[0]) == static_cast<size_t>(GLProgram::Count));

GLuint CompileStage(const char* name, GLenum stage, const char* source) {
    GLuint shader = glCreateShader(stage);
    glShaderSource(shader, 1, &source, nullptr);
    glCompileShader(shader);
    GLint ok = GL_FALSE;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (ok == GL_TRUE) return shader;
    GLint length = 0;
    glGetShaderiv(shader, GL_INFO_LOG_LENGTH, &length);
    // The reported length includes the terminating zero. At least one byte is kept, so a length of
    // 0 still leaves a valid string.
    std::string info(static_cast<size_t>(std::max(length, 1)), '\0');
    glGetShaderInfoLog(shader, length, nullptr, info.data());
    Log::Error(std::string("Shader ") + name + (stage == GL_VERTEX_SHADER ? " (vertex)" : " (fragment)") +
               " failed to compile: " + info.c_str());
    glDeleteShader(shader);
    return 0;
}

}  // namespace

GLShaders& GLShaders::Get() {
    static GLShaders instance;
    return instance;
}

GLuint GLShaders::Program(GLProgram program) {
    const int index = static_cast<int>(program);
    // failed_ stops a broken program from being compiled and logged again on each frame.
    if (programs_[index] == 0 && !failed_[index]) {
        const Sources& s = kSources[index];
        programs_[index] = Build(s.name, s.vertex, s.fragment);
        failed_[index] = programs_[index] == 0;
    }
    return programs_[index];
}

void GLShaders::Reset() {
    for (int i = 0; i < static_cast<int>(GLProgram::Count); ++i) {
        if (programs_[i]) glDeleteProgram(programs_[i]);
        programs_[i] = 0;
        // Clearing the failure as well gives a broken program a new try.
        failed_[i] = false;
    }
}

GLuint GLShaders::Build(const char* name, const char* vertexSource, const char* fragmentSource) {
    // Both stages are compiled before either result is tested, so one run logs the errors of both.
    GLuint vertex = CompileStage(name, GL_VERTEX_SHADER, vertexSource);
    GLuint fragment = CompileStage(name, GL_FRAGMENT_SHADER, fragmentSource);
    if (vertex == 0 || fragment == 0) {
        if (vertex) glDeleteShader(vertex);
        if (fragment) glDeleteShader(fragment);
        return 0;
    }
    GLuint program = glCreateProgram();
    glAttachShader(program, vertex);
    glAttachShader(program, fragment);
    glLinkProgram(program);
    // Attached shaders are only marked for deletion here; GL frees them together with the program.
    glDeleteShader(vertex);
    glDeleteShader(fragment);
    GLint ok = GL_FALSE;
    // Stages that compile can still fail to link, for example when an input has no matching
    // output.
    glGetProgramiv(program, GL_LINK_STATUS, &ok);
    if (ok == GL_TRUE) return program;
    GLint length = 0;
    glGetProgramiv(program, GL_INFO_LOG_LENGTH, &length);
    std::string info(static_cast<size_t>(std::max(length, 1)), '\0');
    glGetProgramInfoLog(program, length, nullptr, info.data());
    Log::Error(std::string("Shader ") + name + " failed to link: " + info.c_str());
    glDeleteProgram(program);
    return 0;
}

}  // namespace engine
