#pragma once

#include <vector>

#include "engine/core/Object.h"
#include "frontend/main/ItemChest.h"

namespace cargame {

class ItemRacerStar;

// The daily racer chest of the main menu ("Item_RacerChest"): one star per race counted today; with all of
// them it can be opened, once a day.
class ItemRacerChest : public ItemChest {
public:
    struct Data : ScreenData {
        ChestID id;
        explicit Data(ChestID id) : id(id) {}
    };

    void Init(engine::GameObject* item) override;
    // Requires an ItemRacerChest::Data; shows today's count and whether the chest can be or was opened.
    void InitValue(const ScreenData* data) override;

    engine::GameObject* count = nullptr;
    engine::GameObject* tomorrow = nullptr;
    engine::Text* textTitleTomorrow = nullptr;
    engine::Text* textGot = nullptr;
    // The star slots of the template, up to the first missing one.
    std::vector<engine::GameObject*> starRoots;
    std::vector<engine::Ref<ItemRacerStar>> itemStars;
};

}  // namespace cargame
