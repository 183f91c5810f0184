/*
 * Fills one guide page of the loading screen from a loading-guide row. Init looks up the page's
 * widgets once and keeps plain pointers to them; InitValue then turns the guide id it is handed
 * into a row and writes that row's picture, text position and strings into the widgets. InitValue
 * can run again on the same page with another id, but Init has to come first.
 */
#include "frontend/loading/ItemLoading.h"

#include "engine/assets/ComponentRegistry.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "foundation/boot/MyGame.h"
#include "foundation/state/GameData.h"
#include "foundation/strings/StrData.h"
#include "frontend/core/SpriteManager.h"
#include "frontend/core/UIPaths.h"
#include "frontend/core/UIUtils.h"

namespace cargame {

ENGINE_REGISTER_COMPONENT(ItemLoading);

void ItemLoading::Init(engine::GameObject* item) {
    imageBG = UIUtils::getComponent<engine::Image>(item, ui::Item_Loading::Image_BG);
    textInfo = UIUtils::getComponent<engine::Text>(item, ui::Item_Loading::Text_Info);
    textNitro = UIUtils::getComponent<engine::Text>(item, ui::Item_Loading::Text_Nitro);
    textLeft = UIUtils::getComponent<engine::Text>(item, ui::Item_Loading::Text_Left);
    textRight = UIUtils::getComponent<engine::Text>(item, ui::Item_Loading::Text_Right);
}

void ItemLoading::InitValue(const ScreenData* data) {
    const LoadingGuideID id = DataAs<Data>(data).id;
    const DBLoadingGuide* guide = MyGame::data ? MyGame::data->GetLoadingGuide(id) : nullptr;
    if (!guide) return;
    if (imageBG && SpriteManager::Instance()) {
        // A picture that is not found keeps the previous sprite, while the texts below still
        // change.
        if (auto sprite = SpriteManager::Instance()->GetSprite(guide->icon)) imageBG->sprite = sprite;
    }
    if (textInfo) {
        textInfo->SetText(StrData::GetStr(guide->textInfo));
        // The text's position belongs to the row too, so it is set together with the string.
        if (engine::RectTransform* rt = textInfo->rectTransform()) rt->SetAnchoredPosition({guide->posX, guide->posY});
    }
    if (textNitro) textNitro->SetText(StrData::GetStr(STR::NITRO));
    if (textLeft) textLeft->SetText(StrData::GetStr(guide->textLeft));
    if (textRight) textRight->SetText(StrData::GetStr(guide->textRight));
}

}  // namespace cargame
