/*
 * Fills a badge from a rank id by looking up name, icon and level in the rank table, leaving out
 * whatever the template lacks.
 */
#include "frontend/rank/ItemRankIcon.h"

#include <string>

#include "engine/assets/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "foundation/boot/MyGame.h"
#include "foundation/strings/StrData.h"
#include "frontend/core/SpriteManager.h"
#include "frontend/core/UIPaths.h"
#include "frontend/core/UIUtils.h"
#include "progression/ranks/RankData.h"

namespace cargame {

ENGINE_REGISTER_COMPONENT(ItemRankIcon);

void ItemRankIcon::Init(engine::GameObject* item) {
    textName = UIUtils::getComponent<engine::Text>(item, ui::Item_RankIcon::Text_Name);
    imageIcon = UIUtils::getComponent<engine::Image>(item, ui::Item_RankIcon::Image_Icon);
    // The loop below indexes both the path list and levels, so their sizes must agree at compile
    // time.
    static_assert(ui::Item_RankIcon::Level_Pips.size() == kLevelPips);
    for (int i = 0; i < kLevelPips; ++i) levels[i] = UIUtils::getChildObject(item, ui::Item_RankIcon::Level_Pips[i]);
}

void ItemRankIcon::InitValue(const ScreenData* data) {
    const RankID id = DataAs<Data>(data).id;
    const RankData* ranks = MyGame::ranks;
    if (!ranks) return;
    if (textName) textName->SetText(StrData::GetStr(ranks->GetName(id)));
    if (imageIcon) {
        if (SpriteManager* sprites = SpriteManager::Instance()) {
            // If the sprite is not found, the previous picture and its size stay.
            if (auto sprite = sprites->GetSprite(ranks->GetIcon(id))) {
                imageIcon->sprite = sprite;
                imageIcon->SetNativeSize();
            }
        }
    }
    const int level = ranks->GetLevel(id);
    for (int i = 0; i < kLevelPips; ++i) {
        // The level counts from 0: level 2 lights the third pip and turns the others off. A level
        // outside 0 to 4 lights none.
        if (levels[i]) levels[i]->SetActive(i == level);
    }
}

}  // namespace cargame
