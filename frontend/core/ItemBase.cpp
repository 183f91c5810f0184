/*
 * Fills a simple list item with an icon, a title and an info text, each optional in the template.
 */
#include "frontend/core/ItemBase.h"

#include "engine/assets/ComponentRegistry.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "frontend/core/UIPaths.h"
#include "frontend/core/UIUtils.h"

namespace cargame {

ENGINE_REGISTER_COMPONENT(ItemBase);

void ItemBase::Init(engine::GameObject* item) {
    imageIcon = UIUtils::getComponent<engine::Image>(item, ui::ItemBase::Image_Icon);
    textTitle = UIUtils::getComponent<engine::Text>(item, ui::ItemBase::Text_Title);
    textInfo = UIUtils::getComponent<engine::Text>(item, ui::ItemBase::Text_Info);
}

void ItemBase::InitValue(const ScreenData* aData) {
    const Data& data = DataAs<Data>(aData);
    // Without an icon in the data the previous sprite stays, whereas the texts are overwritten
    // even when empty. The sprite goes in first because the native size comes from it.
    if (imageIcon && data.icon) {
        imageIcon->sprite = data.icon;
        if (data.setIconNativeSize) imageIcon->SetNativeSize();
    }
    if (textInfo) textInfo->SetText(data.info);
    if (textTitle) textTitle->SetText(data.title);
}

}  // namespace cargame
