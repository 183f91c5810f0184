/*
 * Uploads a Texture to GL and keeps the object in its gpuHandle, where later Acquire calls find
 * it. Create does the upload for these and for the shared white texture. Creating and deleting,
 * including in the handle's deleter, need a current GL context.
 */
#include "engine/render/gl/GLTexture.h"

#include <cstring>
#include <memory>
#include <vector>

namespace engine {
namespace {

struct TextureObject {
    GLuint id = 0;
};

GLuint g_white = 0;

GLuint Create(int width, int height, const uint8_t* rgba, bool mipmaps) {
    GLuint id = 0;
    glGenTextures(1, &id);
    glBindTexture(GL_TEXTURE_2D, id);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
    // A mipmap filter on a texture without mip levels would make it incomplete, so the filter
    // follows the flag.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, mipmaps ? GL_LINEAR_MIPMAP_LINEAR : GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
    if (mipmaps) glGenerateMipmap(GL_TEXTURE_2D);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    return id;
}

}  // namespace

GLuint GLTexture::Acquire(Texture& texture) {
    if (auto* object = static_cast<TextureObject*>(texture.gpuHandle.get())) return object->id;
    const std::vector<uint8_t>& pixels = texture.pixels();
    const int w = texture.width(), h = texture.height();
    // A zero result is not stored, so the next call checks the pixels again.
    if (w <= 0 || h <= 0 || pixels.size() < static_cast<size_t>(w) * h * 4) return 0;
    const size_t row = static_cast<size_t>(w) * 4;
    std::vector<uint8_t> flipped(row * h);
    // GL takes the first row as the bottom one: with h = 3, output row 0 comes from input row 2.
    for (int y = 0; y < h; ++y) std::memcpy(flipped.data() + row * y, pixels.data() + row * (h - 1 - y), row);
    auto object =
        std::shared_ptr<TextureObject>(new TextureObject{Create(w, h, flipped.data(), true)}, [](TextureObject* o) {
            glDeleteTextures(1, &o->id);
            delete o;
        });
    const GLuint id = object->id;
    texture.gpuHandle = std::move(object);
    // GL has its own copy by now; a texture with a file can read its pixels again.
    texture.ReleasePixels();
    return id;
}

GLuint GLTexture::White() {
    if (g_white == 0) {
        const uint8_t white[4] = {255, 255, 255, 255};
        g_white = Create(1, 1, white, false);
    }
    return g_white;
}

void GLTexture::Reset() {
    if (g_white) glDeleteTextures(1, &g_white);
    g_white = 0;
}

}  // namespace engine
