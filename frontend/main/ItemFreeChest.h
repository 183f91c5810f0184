#pragma once

#include "frontend/main/ItemChest.h"

namespace cargame {

// The free chest of the main menu ("Item_FreeChest"): a countdown while it waits, an open button once ready.
class ItemFreeChest : public ItemChest {
public:
    struct Data : ScreenData {
        ChestID id;
        explicit Data(ChestID id) : id(id) {}
    };

    void Init(engine::GameObject* item) override;
    // Requires an ItemFreeChest::Data; shows the chest's state at this moment.
    void InitValue(const ScreenData* data) override;

    engine::GameObject* countdown = nullptr;
    engine::Text* textHint = nullptr;
    engine::Text* textCountDown = nullptr;
};

}  // namespace cargame
