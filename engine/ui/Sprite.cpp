/*
 * Makes sprites from lone PNG files and looks up those of an atlas, and converts a sprite's pixel
 * rectangle into interface size and texture coordinates.
 */
#include "engine/ui/Sprite.h"

#include "engine/assets/Resources.h"
#include "engine/assets/Texture.h"
#include "engine/ui/SpriteAtlas.h"

namespace engine {

namespace {

void RegisterLoader() {
    // The static runs the registration once, though both program start and LoadAsset call this;
    // the second call covers a load made before this file's own statics are set up.
    static const bool registered = [] {
        Resources::RegisterLoader<Sprite>({".png"}, [](const std::filesystem::path& file, std::string_view path) {
            // Shared with anyone loading the same image as a texture.
            auto texture = Texture::LoadAsset(path);
            if (!texture) texture = Texture::FromFile(file, std::string(path));
            auto sprite = std::make_shared<Sprite>();
            // Only the last part becomes the name: "UI/Icons/Coin" gives "Coin".
            const size_t slash = path.rfind('/');
            sprite->name = std::string(slash == std::string_view::npos ? path : path.substr(slash + 1));
            sprite->rect = Rect(0, 0, static_cast<float>(texture->width()), static_cast<float>(texture->height()));
            sprite->texture = std::move(texture);
            sprite->SetResourcePath(std::string(path));
            return sprite;
        });
        return true;
    }();
    (void)registered;
}

const bool kRegisteredAtStart = (RegisterLoader(), true);

}  // namespace

Vector2 Sprite::nativeSize() const {
    // A 100x40 region at 50 pixels per unit measures 200x80; a density of zero or less keeps the
    // pixel size.
    const float scale = pixelsPerUnit > 0 ? 100.0f / pixelsPerUnit : 1.0f;
    return rect.size() * scale;
}

Vector4 Sprite::uv() const {
    // Falling back to 1 avoids dividing by zero when there is no texture.
    const float w = texture && texture->width() > 0 ? static_cast<float>(texture->width()) : 1.0f;
    const float h = texture && texture->height() > 0 ? static_cast<float>(texture->height()) : 1.0f;
    return {rect.xMin() / w, rect.yMin() / h, rect.xMax() / w, rect.yMax() / h};
}

std::shared_ptr<Sprite> Sprite::LoadAsset(std::string_view path) {
    RegisterLoader();
    // The part before '#' names the atlas, the part after it the sprite.
    const size_t hash = path.find('#');
    if (hash == std::string_view::npos) return Resources::Load<Sprite>(path);
    auto atlas = SpriteAtlas::LoadAsset(path.substr(0, hash));
    return atlas ? atlas->Find(path.substr(hash + 1)) : nullptr;
}

}  // namespace engine
