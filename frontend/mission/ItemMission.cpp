/*
 * Shows one mission as a row and passes a tap on its collect button to whoever set OnGotReward.
 * Init finds the widgets, writes the fixed captions and wires the button; InitValue then reads
 * everything else from MyGame::missions under the given mission id. The row keeps just that id and
 * grants nothing itself: the owner of the callback pays the reward and rebuilds the list.
 */
#include "frontend/mission/ItemMission.h"

#include <algorithm>
#include <string>

#include "engine/assets/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "foundation/boot/MyGame.h"
#include "foundation/items/CommonItemData.h"
#include "foundation/strings/StrData.h"
#include "frontend/core/ItemBase.h"
#include "frontend/core/SpriteManager.h"
#include "frontend/core/UIPaths.h"
#include "frontend/core/UIUtils.h"
#include "frontend/main/MenuUI.h"
#include "progression/missions/MissionData.h"

namespace cargame {

ENGINE_REGISTER_COMPONENT(ItemMission);

using engine::GameObject;
namespace paths = ui::Item_Mission;

namespace {

// Gives null for an empty name or when there is no sprite manager, so callers have to be ready for
// no sprite.
std::shared_ptr<engine::Sprite> SpriteOf(const std::string& name) {
    const SpriteManager* sprites = SpriteManager::Instance();
    return sprites && !name.empty() ? sprites->GetSprite(name) : nullptr;
}

}  // namespace

void ItemMission::Init(GameObject* item) {
    ImageIcon = UIUtils::getComponent<engine::Image>(item, paths::Root_Image_Icon);
    imageGot = UIUtils::getChildObject(item, paths::Root_Image_Got);
    textName = UIUtils::getComponent<engine::Text>(item, paths::Root_Text_Name);
    textValue = UIUtils::getComponent<engine::Text>(item, paths::Root_Text_Value);
    textReward = UIUtils::getComponent<engine::Text>(item, paths::Root_Text_Reward);
    imageProgress = UIUtils::getComponent<engine::Image>(item, paths::Root_Bar_Fill);
    itemGem = UIUtils::addComponent<ItemBase>(item, paths::Root_Item_Base_Gem);
    btnFinish = UIUtils::getComponent<engine::Button>(item, paths::Root_Button_Finish);
    groupRoot = UIUtils::getComponent<engine::CanvasGroup>(item, paths::Root);
    MenuUI::SetText(UIUtils::getComponent<engine::Text>(item, paths::Root_Button_Finish_Text),
                    StrData::GetStr(STR::COLLECT));
    MenuUI::SetText(UIUtils::getComponent<engine::Text>(item, paths::Root_Image_Got_Text), StrData::GetStr(STR::GOT));
    // The handler reads missionID at the moment of the tap, so a row given another mission by
    // InitValue reports the new one.
    MenuUI::OnClick(btnFinish, [this] {
        MenuUI::PlayButtonSound();
        if (OnGotReward) OnGotReward(missionID);
    });
}

void ItemMission::InitValue(const ScreenData* data) {
    // The id is stored before the check for mission data, so a tap reports the right mission even
    // if the rest could not be filled in.
    missionID = DataAs<Data>(data).missionID;
    const MissionData* missions = MyGame::missions;
    if (!missions) return;
    if (ImageIcon) {
        // Without a sprite the image keeps the one it had, and its size.
        if (auto sprite = SpriteOf(missions->GetMissionIcon(missionID))) {
            ImageIcon->sprite = std::move(sprite);
            ImageIcon->SetNativeSize();
        }
    }
    MenuUI::SetText(textName, missions->GetMissionDesc(missionID));
    const int value = missions->GetMissionProgress(missionID);
    const int target = missions->GetMissionValue(missionID);
    // The counter is printed as it stands, unlike the bar below: a progress of 5 for a target of 4
    // would read 5/4.
    MenuUI::SetText(textValue, StrData::GetStr(STR::PROGRESS) + "  <color=#ddd966>" + std::to_string(value) +
                                   "</color>/<color=#4ca8e0>" + std::to_string(target) + "</color>");
    // The casts avoid integer division: 3 of 4 fills 0.75 of the bar. Progress past the target is
    // clamped to 1, and a target of 0 or less gives a full bar instead of a division by zero.
    if (imageProgress)
        imageProgress->fillAmount =
            target > 0 ? std::clamp(static_cast<float>(value) / static_cast<float>(target), 0.0f, 1.0f) : 1.0f;
    MenuUI::SetText(textReward, StrData::GetStr(STR::REWARD) + ":");
    if (const auto& reward = missions->GetMissionRewardItem(missionID); reward && itemGem) {
        // A car comes once: its count says nothing.
        const std::string count = reward->itemType == ItemType::Car ? "" : std::to_string(reward->count);
        const ItemBase::Data shown(MyGame::GameDB ? SpriteOf(reward->GetIcon(*MyGame::GameDB)) : nullptr, count, "",
                                   false);
        itemGem->InitValue(&shown);
    }
    const bool completed = missions->IsMissionCompleted(missionID);
    const bool got = missions->IsMissionGotReward(missionID);
    // Button and "got" mark exclude each other, and an unfinished mission shows neither.
    MenuUI::SetShown(btnFinish, completed && !got);
    MenuUI::SetShown(imageGot, completed && got);
}

}  // namespace cargame
