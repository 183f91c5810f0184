#pragma once

#include <array>

#include "foundation/db/Enums.h"
#include "frontend/core/IScreen.h"

namespace engine {
class GameObject;
class Image;
class Text;
}  // namespace engine

namespace cargame {

// A rank badge (attached to any "Item_RankIcon" child): the rank's icon, its name where the template has one,
// and one lit pip of five for the rank's level.
class ItemRankIcon : public IScreen {
public:
    struct Data : ScreenData {
        RankID id;
        explicit Data(RankID id) : id(id) {}
    };
    static constexpr int kLevelPips = 5;

    void Init(engine::GameObject* item) override;
    // Requires an ItemRankIcon::Data.
    void InitValue(const ScreenData* data) override;
    void Show() override {}
    void Hide() override {}

    engine::Text* textName = nullptr;
    engine::Image* imageIcon = nullptr;
    std::array<engine::GameObject*, kLevelPips> levels{};
};

}  // namespace cargame
