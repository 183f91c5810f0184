/*
 * Stores the flag handed to it and shows or hides the star's image to match, which the racer chest
 * repeats for its stars on every refresh.
 */
#include "frontend/main/ItemRacerStar.h"

#include "engine/assets/ComponentRegistry.h"
#include "engine/ui/Image.h"
#include "frontend/core/UIPaths.h"
#include "frontend/core/UIUtils.h"
#include "frontend/main/MenuUI.h"

namespace cargame {

ENGINE_REGISTER_COMPONENT(ItemRacerStar);

void ItemRacerStar::Init(engine::GameObject* item) {
    imageIcon = UIUtils::getComponent<engine::Image>(item, ui::Item_RacerChestStar::Image_Icon);
}

void ItemRacerStar::InitValue(const ScreenData* data) {
    show = DataAs<Data>(data).show;
    if (imageIcon) MenuUI::SetShown(imageIcon->gameObject(), show);
}

}  // namespace cargame
