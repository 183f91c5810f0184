/*
 * Shows one attribute as a name, a number and a bar that slides to its new length. InitValue turns
 * the value into a whole percentage, remembers the previous one as the start and sets the
 * animation going; Update then moves the bar a little each frame until the duration has passed.
 * Both draw through ShowProgress, and the percentage is kept between calls so that the next car's
 * sweep has a place to start.
 */
#include "frontend/garage/ItemCarAttribute.h"

#include <algorithm>
#include <cstdio>

#include "engine/assets/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/ui/Text.h"
#include "frontend/core/ItemProgressSlider.h"
#include "frontend/core/UIPaths.h"
#include "frontend/core/UIUtils.h"
#include "frontend/main/MenuUI.h"

namespace cargame {

ENGINE_REGISTER_COMPONENT(ItemCarAttribute);

void ItemCarAttribute::Init(engine::GameObject* item) {
    textName = UIUtils::getComponent<engine::Text>(item, ui::ItemCarAttribute::Text_Name);
    textValue = UIUtils::getComponent<engine::Text>(item, ui::ItemCarAttribute::Text_Value);
    progress = UIUtils::addComponent<ItemProgressSlider>(item, ui::ItemCarAttribute::ProgressSlider);
}

std::int32_t ItemCarAttribute::Percentage(float value, float min, float max) {
    // An empty range would otherwise divide by zero.
    if (min == max) return 0;
    const float t = std::clamp((value - min) / (max - min), 0.0f, 1.0f);
    // The cast cuts the fraction off: 2 of 3 gives 66, not 67. A value above max was clamped and
    // gives 100.
    return static_cast<std::int32_t>(100.0f * t);
}

std::string ItemCarAttribute::FormatValue(float value) {
    char buffer[32];
    // 12.50 prints as 12.5. Numbers too long for seven digits change to exponent form, as 12345678
    // does to 1.234568e+07.
    std::snprintf(buffer, sizeof buffer, "%.7g", static_cast<double>(value));
    return buffer;
}

void ItemCarAttribute::InitValue(const ScreenData* aData) {
    const Data& data = DataAs<Data>(aData);
    playProgerssAnim = false;
    MenuUI::SetText(textName, data.name);
    MenuUI::SetText(textValue, FormatValue(data.value));
    // The old target has to be saved before the next line overwrites it.
    progressAnimStartValue = progressValue;
    progressValue = Percentage(data.value, data.min, data.max);
    progressMValue = Percentage(data.value + data.addon, data.min, data.max);
    if (progress) progress->setMProgress(static_cast<float>(progressMValue));
    // The sweep starts where the bar stood, so the bar never flashes empty between two cars.
    progerssAnimValue = progressAnimStartValue;
    ShowProgress(progerssAnimValue);
    progressAnimTime = 0;
    progressAnimDuration = kAnimDuration;
    playProgerssAnim = true;
}

void ItemCarAttribute::ShowProgress(std::int32_t percentage) {
    if (progress) progress->setProgress(static_cast<float>(percentage));
}

void ItemCarAttribute::Update() {
    if (!playProgerssAnim) return;
    // Tested before the time is advanced, so the frame that passes the end still draws the final
    // value at t = 1, and the one after it only stops.
    if (progressAnimTime >= progressAnimDuration) {
        playProgerssAnim = false;
        return;
    }
    progressAnimTime += engine::Time::deltaTime();
    const float t = std::clamp(progressAnimTime / progressAnimDuration, 0.0f, 1.0f);
    // From 40 to 80 at t = 0.25 this gives 50; a shorter target gives a negative difference and
    // the bar shrinks.
    const float blended =
        static_cast<float>(progressAnimStartValue) + static_cast<float>(progressValue - progressAnimStartValue) * t;
    progerssAnimValue = static_cast<std::int32_t>(blended);
    ShowProgress(progerssAnimValue);
}

}  // namespace cargame
