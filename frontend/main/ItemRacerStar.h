#pragma once

#include "frontend/core/IScreen.h"

namespace engine {
class Image;
}

namespace cargame {

// One star of the racer chest ("Item_RacerChestStar"): lit for a race counted today.
class ItemRacerStar : public IScreen {
public:
    struct Data : ScreenData {
        bool show;
        explicit Data(bool show) : show(show) {}
    };

    void Init(engine::GameObject* item) override;
    // Requires an ItemRacerStar::Data.
    void InitValue(const ScreenData* data) override;
    void Show() override {}
    void Hide() override {}

    engine::Image* imageIcon = nullptr;
    bool show = false;
};

}  // namespace cargame
