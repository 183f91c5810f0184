/*
 * Reads an atlas description from JSON and builds its named sprites, which share one texture.
 * ReadAtlasFile, registered as the loader for .json, parses the file and fetches the image, and
 * FromJson checks the fields and fills the map that Find searches. Broken content raises a
 * ContentError naming the file and, where it applies, the sprite, so a half-built atlas is not
 * returned.
 */
#include "engine/ui/SpriteAtlas.h"

#include <fstream>

#include "engine/assets/Resources.h"
#include "engine/assets/Texture.h"
#include "engine/ui/Sprite.h"

namespace engine {

namespace {

std::shared_ptr<SpriteAtlas> ReadAtlasFile(const std::filesystem::path& file, std::string_view path) {
    std::ifstream in(file);
    // With exceptions switched off, a parse failure gives a discarded value, so the error below
    // can name the file. A file that could not be opened ends there too.
    Json description = Json::parse(in, nullptr, false);
    if (description.is_discarded()) throw ContentError(file.string() + ": not valid JSON");
    // The image is loaded under the same path as the description, so the two must lie side by side
    // under one name.
    auto texture = Texture::LoadAsset(path);
    if (!texture) throw ContentError(file.string() + ": the atlas image " + std::string(path) + ".png is missing");
    return SpriteAtlas::FromJson(description, std::move(texture), std::string(path));
}

void RegisterLoader() {
    static const bool registered = [] {
        Resources::RegisterLoader<SpriteAtlas>({".json"}, ReadAtlasFile);
        return true;
    }();
    (void)registered;
}

const bool kRegisteredAtStart = (RegisterLoader(), true);

float Number(const Json& j, const std::string& where) {
    if (!j.is_number()) throw ContentError(where + ": expected a number");
    return j.get<float>();
}

Vector4 Four(const Json& j, const std::string& where) {
    if (!j.is_array() || j.size() != 4) throw ContentError(where + ": expected a list of 4 numbers");
    return {Number(j[0], where), Number(j[1], where), Number(j[2], where), Number(j[3], where)};
}

}  // namespace

std::shared_ptr<SpriteAtlas> SpriteAtlas::LoadAsset(std::string_view path) {
    RegisterLoader();
    return Resources::Load<SpriteAtlas>(path);
}

std::shared_ptr<SpriteAtlas> SpriteAtlas::FromJson(const Json& description, std::shared_ptr<Texture> texture,
                                                   std::string resourcePath) {
    // Built before resourcePath is moved into the atlas below; the error messages need it to the
    // end.
    const std::string file = resourcePath + ".json";
    if (!description.is_object()) throw ContentError(file + ": expected an object");
    for (auto it = description.begin(); it != description.end(); ++it) {
        // Refusing unknown fields makes a misspelt name an error instead of a setting silently
        // ignored.
        if (it.key() != "sprites" && it.key() != "pixelsPerUnit")
            throw ContentError(file + ": unknown field '" + it.key() + "'");
    }
    const float atlasDensity =
        description.contains("pixelsPerUnit") ? Number(description["pixelsPerUnit"], file + ": pixelsPerUnit") : 100;
    // The conditional yields a temporary, which the reference keeps alive until the function
    // returns. An atlas without sprites is allowed and stays empty.
    const Json& sprites = description.contains("sprites") ? description["sprites"] : Json::object();
    if (!sprites.is_object()) throw ContentError(file + ": 'sprites' must be an object of named sprites");

    auto atlas = std::make_shared<SpriteAtlas>();
    atlas->resourcePath_ = std::move(resourcePath);
    atlas->texture_ = std::move(texture);
    for (auto it = sprites.begin(); it != sprites.end(); ++it) {
        const std::string where = file + ": sprite '" + it.key() + "'";
        const Json& s = it.value();
        if (!s.is_object() || !s.contains("rect")) throw ContentError(where + ": needs a rect");
        for (auto f = s.begin(); f != s.end(); ++f) {
            if (f.key() != "rect" && f.key() != "border" && f.key() != "pixelsPerUnit")
                throw ContentError(where + ": unknown field '" + f.key() + "'");
        }
        auto sprite = std::make_shared<Sprite>();
        sprite->name = it.key();
        // Sprites hold the texture themselves, so one can outlive its atlas.
        sprite->texture = atlas->texture_;
        const Vector4 r = Four(s["rect"], where + ": rect");
        // The four numbers are x, y, width and height.
        sprite->rect = Rect(r.x, r.y, r.z, r.w);
        const int w = atlas->texture_ ? atlas->texture_->width() : 0;
        const int h = atlas->texture_ ? atlas->texture_->height() : 0;
        // In a 256-pixel-wide image, x 200 with width 64 ends at 264 and is refused, while ending
        // exactly at 256 passes. Without a texture the size counts as 0x0, so no rect passes.
        if (r.z <= 0 || r.w <= 0 || r.x < 0 || r.y < 0 || r.x + r.z > static_cast<float>(w) ||
            r.y + r.w > static_cast<float>(h))
            throw ContentError(where + ": rect lies outside the " + std::to_string(w) + "x" + std::to_string(h) +
                               " image");
        if (s.contains("border")) sprite->border = Four(s["border"], where + ": border");
        // A sprite's own density wins over the atlas's, which itself defaults to 100.
        sprite->pixelsPerUnit =
            s.contains("pixelsPerUnit") ? Number(s["pixelsPerUnit"], where + ": pixelsPerUnit") : atlasDensity;
        // The same atlas#sprite form that Sprite::LoadAsset splits, so the stored path can be used
        // to load the sprite again.
        sprite->SetResourcePath(atlas->resourcePath_ + "#" + it.key());
        atlas->sprites_.emplace(it.key(), std::move(sprite));
    }
    return atlas;
}

std::shared_ptr<Sprite> SpriteAtlas::Find(std::string_view name) const {
    auto it = sprites_.find(name);
    return it == sprites_.end() ? nullptr : it->second;
}

}  // namespace engine
