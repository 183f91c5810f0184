#pragma once

#include <epoxy/gl.h>

#include "engine/assets/Texture.h"

namespace engine {

// A texture's GL object, kept in Texture::gpuHandle so it lives and dies with the texture.
class GLTexture {
public:
    // Uploads the pixels on first use (rows flipped so that uv (0, 0) is the lower left) and frees the CPU copy.
    // Zero when the texture has no pixels.
    static GLuint Acquire(Texture& texture);
    // A 1x1 white texture for surfaces without one.
    static GLuint White();
    // Deletes the white texture (the context must be current).
    static void Reset();
};

}  // namespace engine
