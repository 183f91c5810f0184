/*
 * Shows one chest icon and flashes its highlight on request. InitValue stores the chest id and
 * sets the icon; the wheel then calls Highlight when its light reaches the cell, with isSelect set
 * for the cell it stops on.
 */
#include "frontend/lottery/ItemLottery.h"

#include "engine/assets/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Image.h"
#include "foundation/boot/MyGame.h"
#include "frontend/core/SpriteManager.h"
#include "frontend/core/UIConst.h"
#include "frontend/core/UIManager.h"
#include "frontend/core/UIPaths.h"
#include "frontend/core/UITweens.h"
#include "frontend/core/UIUtils.h"
#include "platform/sound/SoundManager.h"
#include "progression/chests/ChestData.h"

namespace cargame {

ENGINE_REGISTER_COMPONENT(ItemLottery);

void ItemLottery::Init(engine::GameObject* item) {
    imageHighlight = UIUtils::getComponent<engine::Image>(item, ui::Item_Lottery::Image_Highlight);
    imageIcon = UIUtils::getComponent<engine::Image>(item, ui::Item_Lottery::Image_Icon);
    if (imageHighlight) {
        // A fade still running would go on writing the alpha, so it ends before the highlight is
        // made invisible.
        engine::Tween::Kill(*imageHighlight);
        imageHighlight->color.a = 0;
    }
}

void ItemLottery::InitValue(const ScreenData* data) {
    chestID_ = DataAs<Data>(data).chestID;
    // The id is stored before this check, so chestID() is right even when no icon can be set.
    if (!imageIcon || !MyGame::chests || !SpriteManager::Instance()) return;
    if (auto sprite = SpriteManager::Instance()->GetSprite(MyGame::chests->GetIcon(chestID_)))
        imageIcon->sprite = sprite;
}

void ItemLottery::Highlight(float hideTime, bool isSelect) {
    if (MyGame::soundManager) MyGame::soundManager->playSound(SoundType::LotteryRun);
    // Unscaled, like the wheel's steps: the wheel also runs over a race that froze the game.
    if (imageHighlight) UITweens::FadeGraphic(*imageHighlight, 1, 0, hideTime).SetUpdate(true);
    // The cell the light stops on has played the run sound too, and adds its own below.
    if (!isSelect) return;
    if (MyGame::soundManager) MyGame::soundManager->playSound(SoundType::LotteryStop);
    UIManager::loadEffect(gameObject(), UIConst::EFFECT_LOTTERY);
}

}  // namespace cargame
