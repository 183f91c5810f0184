/*
 * Builds a lookup from sprite name to sprite when the component wakes and serves it through a
 * static instance. The map shares ownership of the sprites with the lists it was filled from. The
 * image helpers are independent of the map and only switch an image's material.
 */
#include "frontend/core/SpriteManager.h"

#include "engine/assets/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/SpriteAtlas.h"

namespace cargame {

using engine::Log;

ENGINE_REGISTER_COMPONENT(SpriteManager);

SpriteManager* SpriteManager::instance = nullptr;

void SpriteManager::Reflect(engine::Fields<SpriteManager>& f) {
    f("materialGray", &SpriteManager::materialGray)("materialBlur", &SpriteManager::materialBlur)(
        "commonSprites", &SpriteManager::commonSprites)("commonAtlases", &SpriteManager::commonAtlases);
}

// The latest instance to wake takes over the static pointer.
void SpriteManager::Awake() {
    instance = this;
    gameObject()->DontDestroyOnLoad();
    BuildMap();
}

void SpriteManager::OnDestroy() {
    // An instance that has already been replaced must not clear the pointer of its successor.
    if (instance == this) instance = nullptr;
}

void SpriteManager::BuildMap() {
    // Clearing first lets the map be rebuilt after the lists change, without its own old entries
    // being refused as duplicates.
    commonSpriteMap.clear();
    // Single sprites go in before the atlases, so on a name clash the one listed singly wins.
    for (const auto& sprite : commonSprites) AddSprite(sprite);
    for (const auto& atlas : commonAtlases) {
        if (!atlas) continue;
        for (const auto& [name, sprite] : atlas->sprites()) AddSprite(sprite);
    }
}

void SpriteManager::AddSprite(const std::shared_ptr<engine::Sprite>& sprite) {
    if (!sprite) return;
    // emplace leaves an existing entry untouched. The key is the sprite's own name, not the name
    // the atlas holds it under.
    if (!commonSpriteMap.emplace(sprite->name, sprite).second) {
        Log::Error("SpriteManager: a second sprite named '" + sprite->name + "' is refused");
    }
}

std::shared_ptr<engine::Sprite> SpriteManager::GetSprite(std::string_view name) const {
    auto it = commonSpriteMap.find(name);
    if (it == commonSpriteMap.end()) {
        Log::Error("No Sprite - " + std::string(name));
        return nullptr;
    }
    return it->second;
}

void SpriteManager::ImageToGray(engine::Image* img) const {
    if (img) img->material = materialGray;
}

void SpriteManager::ImageToBlur(engine::Image* img) const {
    if (img) img->material = materialBlur;
}

// Sets no material at all; a material the image had before it was greyed or blurred is not
// restored.
void SpriteManager::ImageToNormal(engine::Image* img) const {
    if (img) img->material = engine::Image::MaterialKind::None;
}

}  // namespace cargame
