#pragma once

#include <cstdint>

#include "frontend/core/IScreen.h"

namespace engine {
class Image;
}

namespace cargame {

// A bar drawn by resizing its fill "FG" (and a second fill "FGMax", the maximum marker) by a percentage of
// the sizes they had when Init ran. Percentages are not clamped.
class ItemProgressSlider : public IScreen {
public:
    void Init(engine::GameObject* item) override;
    void InitValue(const ScreenData*) override {}
    void Show() override {}
    void Hide() override {}

    void setProgress(float p);
    void setMProgress(float mp);

    engine::Image* fg = nullptr;
    engine::Image* fgMax = nullptr;
    std::int32_t defaultWidth = 0;
    std::int32_t defaultHeight = 0;
    std::int32_t fgWeight = 0;
    std::int32_t fgHeight = 0;
};

}  // namespace cargame
