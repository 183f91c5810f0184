/*
 * Sizes two fill images from percentages. Init must come first, because it records each fill's
 * width and height as the 100 percent size that the two setters scale from. Running Init again
 * after a setter would take the resized fill as the new full size.
 */
#include "frontend/core/ItemProgressSlider.h"

#include "engine/assets/ComponentRegistry.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "frontend/core/UIPaths.h"
#include "frontend/core/UIUtils.h"

namespace cargame {

ENGINE_REGISTER_COMPONENT(ItemProgressSlider);

namespace {

// Axis 0 is the width and axis 1 the height; an image missing from the template is skipped.
void Resize(engine::Image* image, float width, float height) {
    if (!image) return;
    engine::RectTransform* rt = image->rectTransform();
    if (!rt) return;
    rt->SetSizeWithCurrentAnchors(0, width);
    rt->SetSizeWithCurrentAnchors(1, height);
}

}  // namespace

void ItemProgressSlider::Init(engine::GameObject* item) {
    fg = UIUtils::getComponent<engine::Image>(item, ui::ItemProgressSlider::FG);
    fgMax = UIUtils::getComponent<engine::Image>(item, ui::ItemProgressSlider::FGMax);
    if (fg && fg->rectTransform()) {
        const engine::Rect r = fg->rectTransform()->rect();
        defaultWidth = static_cast<std::int32_t>(r.width);
        defaultHeight = static_cast<std::int32_t>(r.height);
    }
    if (fgMax && fgMax->rectTransform()) {
        const engine::Rect r = fgMax->rectTransform()->rect();
        fgWeight = static_cast<std::int32_t>(r.width);
        fgHeight = static_cast<std::int32_t>(r.height);
    }
}

void ItemProgressSlider::setProgress(float p) {
    // With a recorded width of 240, 25 gives 60 and 150 gives 360; the height stays as recorded.
    Resize(fg, p / 100.0f * static_cast<float>(defaultWidth), static_cast<float>(defaultHeight));
}

void ItemProgressSlider::setMProgress(float mp) {
    Resize(fgMax, mp / 100.0f * static_cast<float>(fgWeight), static_cast<float>(fgHeight));
}

}  // namespace cargame
