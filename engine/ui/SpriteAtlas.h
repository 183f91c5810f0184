#pragma once

#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "engine/assets/Reflect.h"

namespace engine {

class Sprite;
class Texture;

// Named sprites packed into one image: "UI/Atlas/Common" is UI/Atlas/Common.png with UI/Atlas/Common.json
// beside it:
//
//     { "pixelsPerUnit": 100,
//       "sprites": { "ButtonGreen": { "rect": [x, y, w, h], "border": [l, b, r, t] }, ... } }
//
// rect is in pixels from the image's upper-left corner; border (optional) gives the slicing edges;
// pixelsPerUnit (optional, also per sprite) defaults to 100.
class SpriteAtlas {
public:
    static std::shared_ptr<SpriteAtlas> LoadAsset(std::string_view path);
    // Reads an atlas description; `resourcePath` names it in errors and prefixes its sprites' paths.
    static std::shared_ptr<SpriteAtlas> FromJson(const Json& description, std::shared_ptr<Texture> texture,
                                                 std::string resourcePath);

    const std::string& resourcePath() const { return resourcePath_; }
    const std::shared_ptr<Texture>& texture() const { return texture_; }
    std::shared_ptr<Sprite> Find(std::string_view name) const;
    const std::map<std::string, std::shared_ptr<Sprite>, std::less<>>& sprites() const { return sprites_; }

private:
    std::string resourcePath_;
    std::shared_ptr<Texture> texture_;
    std::map<std::string, std::shared_ptr<Sprite>, std::less<>> sprites_;
};

}  // namespace engine
