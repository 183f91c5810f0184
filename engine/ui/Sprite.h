#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "engine/core/Math.h"
#include "engine/ui/Rect.h"

namespace engine {

class Texture;

// A region of a texture that the interface draws.
//
// Content names a sprite of an atlas as "UI/Atlas/Common#ButtonGreen" (see SpriteAtlas), and a lone PNG
// by its path ("UI/Icons/Coin"), which makes a sprite of the whole image.
class Sprite {
public:
    std::string name;
    std::shared_ptr<Texture> texture;
    // In texture pixels, measured from the image's upper-left corner (as atlas packers write it).
    Rect rect;
    // Edges kept unscaled when the sprite is drawn sliced, in pixels: left, bottom, right, top.
    Vector4 border{0, 0, 0, 0};
    float pixelsPerUnit = 100;

    const std::string& resourcePath() const { return resourcePath_; }
    void SetResourcePath(std::string path) { resourcePath_ = std::move(path); }

    // Size in interface units at the reference density: the pixel size at 100 pixels per unit.
    Vector2 nativeSize() const;
    // The rectangle as texture coordinates (u0, v0, u1, v1), v growing downwards from the top row, as
    // the rows of Texture::pixels() lie.
    Vector4 uv() const;

    // Null when the atlas, the sprite in it, or the image does not exist; throws ContentError for broken
    // files.
    static std::shared_ptr<Sprite> LoadAsset(std::string_view path);

private:
    std::string resourcePath_;
};

}  // namespace engine
