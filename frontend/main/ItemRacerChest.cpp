/*
 * Shows the racer chest with its row of stars, its open button and its already-taken notice. Init
 * builds the star items once from the slots found in the template, and each InitValue reads the
 * player's state and hands the stars their lit flags. The template, not the race count, therefore
 * decides how many stars there are.
 */
#include "frontend/main/ItemRacerChest.h"

#include <string>

#include "engine/assets/ComponentRegistry.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "foundation/boot/MyGame.h"
#include "foundation/state/GameData.h"
#include "foundation/strings/StrData.h"
#include "frontend/core/LocalizedText.h"
#include "frontend/core/UIConst.h"
#include "frontend/core/UIManager.h"
#include "frontend/core/UIPaths.h"
#include "frontend/core/UIUtils.h"
#include "frontend/main/ItemRacerStar.h"
#include "frontend/main/MenuUI.h"

namespace cargame {

ENGINE_REGISTER_COMPONENT(ItemRacerChest);

void ItemRacerChest::Init(engine::GameObject* item) {
    id = ChestID::DAILY;
    InitChest(item, ui::Item_RacerChest::Count_Text_Title, STR::CHEST_RACER);
    count = UIUtils::getChildObject(item, ui::Item_RacerChest::Count);
    tomorrow = UIUtils::getChildObject(item, ui::Item_RacerChest::Tomorrow);
    textTitleTomorrow = UIUtils::getComponent<engine::Text>(item, ui::Item_RacerChest::Tomorrow_Text_Title);
    textGot = UIUtils::getComponent<engine::Text>(item, ui::Item_RacerChest::Tomorrow_Text_Got);
    Localize(textTitleTomorrow, STR::CHEST_RACER);
    Localize(textGot, STR::GOT);

    const ItemRacerStar::Data unlit(false);
    for (std::string_view path : ui::Item_RacerChest::Count_Stars_Item_Start) {
        engine::GameObject* root = UIUtils::getChildObject(item, path);
        if (!root) break;
        starRoots.push_back(root);
        // An item that fails to load would still take its place in the list, so star i stays with
        // slot i; InitValue skips the null.
        itemStars.emplace_back(UIManager::loadItem<ItemRacerStar>(root, UIConst::ITEM_RACER_CHST_STAR, &unlit));
    }
}

void ItemRacerChest::InitValue(const ScreenData* data) {
    id = DataAs<Data>(data).id;
    const GameData* state = MyGame::data;
    if (!state) return;
    MenuUI::SetChestIcon(imageIcon, id);
    const bool can = state->CanOpenRacer();
    MenuUI::SetShown(count, !can);
    // This part follows its own flag and not can, so it is switched independently of the star row.
    MenuUI::SetShown(tomorrow, state->IsGotRacer());
    MenuUI::SetShown(buttonOpen, can);
    const int races = state->GetRacerChestCount();
    for (std::size_t i = 0; i < itemStars.size(); ++i) {
        if (ItemRacerStar* star = itemStars[i].get()) {
            // With races at 2, stars 0 and 1 are lit and the rest are not; a count above the
            // number of stars simply lights them all.
            const ItemRacerStar::Data lit(static_cast<int>(i) < races);
            star->InitValue(&lit);
        }
    }
}

}  // namespace cargame
