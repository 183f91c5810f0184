#include "engine/render/gl/UIShaders.h"

#include "engine/render/gl/GLShaders.h"

namespace engine {

namespace {

constexpr const char* kVertex = R"(#version 330 core
layout(location = 0) in vec2 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform vec2 uScreen;
out vec2 vUv;
out vec4 vColor;
void main() {
    vUv = aUv;
    vColor = aColor;
    gl_Position = vec4(aPosition / uScreen * 2.0 - 1.0, 0.0, 1.0);
}
)";

// Grey is the luminance of the tinted colour, so a locked item looks grey whatever its tint. Blur spreads
// five taps over a few texels: enough to soften what lies behind a pop-up without a second pass.
constexpr const char* kFragment = R"(#version 330 core
in vec2 vUv;
in vec4 vColor;
uniform sampler2D uTexture;
uniform int uMode;
uniform vec2 uTexel;
out vec4 fragColor;
void main() {
    vec4 c;
    if (uMode == 3) {
        c = vec4(1.0, 1.0, 1.0, texture(uTexture, vUv).r);
    } else if (uMode == 2) {
        vec2 d = uTexel * 2.0;
        c = texture(uTexture, vUv) * 0.2
            + (texture(uTexture, vUv + vec2(d.x, d.y)) + texture(uTexture, vUv + vec2(-d.x, d.y))
               + texture(uTexture, vUv + vec2(d.x, -d.y)) + texture(uTexture, vUv + vec2(-d.x, -d.y))) * 0.2;
    } else {
        c = texture(uTexture, vUv);
    }
    c *= vColor;
    if (uMode == 1) {
        c.rgb = vec3(dot(c.rgb, vec3(0.299, 0.587, 0.114)));
    }
    fragColor = c;
}
)";

}  // namespace

const char* UIShaders::vertexSource() {
    return kVertex;
}

const char* UIShaders::fragmentSource() {
    return kFragment;
}

GLuint UIShaders::CreateProgram() { return GLShaders::Build("UI", kVertex, kFragment); }

}  // namespace engine
