#pragma once

#include <cstdint>
#include <string>

#include "frontend/core/IScreen.h"

namespace engine {
class GameObject;
class Text;
}  // namespace engine

namespace cargame {

class ItemProgressSlider;

// One attribute row of the car card: its name, its value and a bar. A new value sweeps the bar in 0.2 s from
// the value shown before (the previous car's) to the new one.
class ItemCarAttribute : public IScreen {
public:
    struct Data : ScreenData {
        std::string name;
        float value = 0;
        float addon = 0;
        float min = 0;
        float max = 0;
        Data(std::string name, float value, float addon, float min, float max)
            : name(std::move(name)), value(value), addon(addon), min(min), max(max) {}
    };

    static constexpr float kAnimDuration = 0.2f;

    void Init(engine::GameObject* item) override;
    // Requires an ItemCarAttribute::Data.
    void InitValue(const ScreenData* data) override;
    void Show() override {}
    void Hide() override {}

    // The whole percentage of `value` between `min` and `max`, clamped to 0..100; 0 when min equals max.
    static std::int32_t Percentage(float value, float min, float max);
    // The general number format: up to 7 significant digits, no trailing zeros.
    static std::string FormatValue(float value);

    engine::Text* textName = nullptr;
    engine::Text* textValue = nullptr;
    ItemProgressSlider* progress = nullptr;
    std::int32_t progressValue = 0;
    std::int32_t progressMValue = 0;
    std::int32_t progerssAnimValue = 0;
    std::int32_t progressAnimStartValue = 0;
    bool playProgerssAnim = false;
    float progressAnimTime = 0;
    float progressAnimDuration = kAnimDuration;

    void Update() override;

private:
    void ShowProgress(std::int32_t percentage);
};

}  // namespace cargame
