// The one translation unit that compiles stb_image and stb_image_write; others include the headers only.
#define STB_IMAGE_IMPLEMENTATION
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb_image.h>
#include <stb_image_write.h>

#include "engine/assets/Texture.h"

#include "engine/assets/Reflect.h"
#include "engine/assets/Resources.h"

namespace engine {

namespace {

// The function-local static makes the registration run once, however many callers arrive and from
// whichever thread.
void RegisterLoader() {
    static const bool registered = [] {
        Resources::RegisterLoader<Texture>({".png"}, [](const std::filesystem::path& file, std::string_view path) {
            return Texture::FromFile(file, std::string(path));
        });
        return true;
    }();
    (void)registered;
}

const bool kRegisteredAtStart = (RegisterLoader(), true);

}  // namespace

std::shared_ptr<Texture> Texture::LoadAsset(std::string_view path) {
    RegisterLoader();
    return Resources::Load<Texture>(path);
}

std::shared_ptr<Texture> Texture::FromFile(const std::filesystem::path& file, std::string resourcePath) {
    int w = 0, h = 0, channels = 0;
    if (!stbi_info(file.string().c_str(), &w, &h, &channels) || w <= 0 || h <= 0)
        throw ContentError(file.string() + ": not a readable image");
    auto texture = std::make_shared<Texture>();
    texture->resourcePath_ = std::move(resourcePath);
    texture->file_ = file;
    texture->width_ = w;
    texture->height_ = h;
    return texture;
}

std::shared_ptr<Texture> Texture::FromPixels(int width, int height, std::vector<uint8_t> rgba,
                                             std::string resourcePath) {
    auto texture = std::make_shared<Texture>();
    texture->resourcePath_ = std::move(resourcePath);
    texture->width_ = width;
    texture->height_ = height;
    // Pads with zero bytes or cuts, so the buffer matches the size: 2 x 2 pixels need 16 bytes,
    // and a 12-byte input gains one transparent black pixel.
    rgba.resize(static_cast<size_t>(std::max(0, width)) * static_cast<size_t>(std::max(0, height)) * 4);
    texture->pixels_ = std::move(rgba);
    texture->loaded_ = true;
    return texture;
}

const std::vector<uint8_t>& Texture::pixels() const {
    std::lock_guard lock(mutex_);
    if (!loaded_ && !file_.empty()) {
        // Set before decoding, so a file that fails to decode is not tried again on each call;
        // ReleasePixels clears the flag and allows another attempt.
        loaded_ = true;
        int w = 0, h = 0, channels = 0;
        if (stbi_uc* data = stbi_load(file_.string().c_str(), &w, &h, &channels, 4)) {
            // Asking stb for 4 channels gives RGBA whatever the file stores. If the size differs
            // from the header read in FromFile, the pixels stay empty.
            if (w == width_ && h == height_) pixels_.assign(data, data + static_cast<size_t>(w) * h * 4);
            stbi_image_free(data);
        }
    }
    return pixels_;
}

bool Texture::pixelsLoaded() const {
    std::lock_guard lock(mutex_);
    // loaded_ is also true after a failed decode, hence the second test.
    return loaded_ && !pixels_.empty();
}

void Texture::ReleasePixels() {
    std::lock_guard lock(mutex_);
    if (file_.empty()) return;  // made in code: nothing to read them back from
    pixels_.clear();
    pixels_.shrink_to_fit();
    loaded_ = false;
}

}  // namespace engine
