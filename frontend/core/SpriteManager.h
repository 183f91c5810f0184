#pragma once

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/ui/Image.h"

namespace engine {
class Sprite;
class SpriteAtlas;
}  // namespace engine

namespace cargame {

// The registry of the interface sprites that data rows name (car, chest, currency, rank, shop and mission
// icons, loading guides), on a persistent object of the first scene.
class SpriteManager : public engine::Behaviour {
public:
    static void Reflect(engine::Fields<SpriteManager>& f);

    static SpriteManager* instance;
    static SpriteManager* Instance() { return instance; }

    // How a greyed-out and a blurred image draw.
    engine::Image::MaterialKind materialGray = engine::Image::MaterialKind::Grey;
    engine::Image::MaterialKind materialBlur = engine::Image::MaterialKind::Blur;
    // Sprites named one by one, and atlases whose every sprite is registered.
    std::vector<std::shared_ptr<engine::Sprite>> commonSprites;
    std::vector<std::shared_ptr<engine::SpriteAtlas>> commonAtlases;
    std::map<std::string, std::shared_ptr<engine::Sprite>, std::less<>> commonSpriteMap;

    // The sprite of that name; null with "No Sprite - <name>" in the log when there is none.
    std::shared_ptr<engine::Sprite> GetSprite(std::string_view name) const;
    void ImageToGray(engine::Image* img) const;
    void ImageToBlur(engine::Image* img) const;
    void ImageToNormal(engine::Image* img) const;

    // Fills commonSpriteMap from the lists; a second sprite of one name is refused with an error.
    void BuildMap();

    void Awake() override;
    void OnDestroy() override;

private:
    void AddSprite(const std::shared_ptr<engine::Sprite>& sprite);
};

}  // namespace cargame
