/*
 * Draws one day of the sign-in week and plays the stamp when its gift is collected. Init finds the
 * parts of the tile; InitValue fills them from a Data and may run again on the same tile whenever
 * the popup refreshes. For that reason the glow and the decorations are loaded once and then
 * reused, while label, caption, count and marks are set anew. SetNext and PlayCollected are
 * separate steps that the popup calls after InitValue.
 */
#include "frontend/mission/ItemSignReward.h"

#include "engine/assets/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "foundation/boot/MyGame.h"
#include "foundation/strings/StrData.h"
#include "frontend/core/SpriteManager.h"
#include "frontend/core/UIConst.h"
#include "frontend/core/UIEffect.h"
#include "frontend/core/UIManager.h"
#include "frontend/core/UIPaths.h"
#include "frontend/core/UITweens.h"
#include "frontend/core/UIUtils.h"
#include "frontend/main/MenuUI.h"
#include "progression/sign/SignRewardData.h"

namespace cargame {

ENGINE_REGISTER_COMPONENT(ItemSignReward);

using engine::GameObject;
namespace paths = ui::Item_SignReward;

// Indexed by the zero-based day, so day 0 reads DAY1 and day 6 reads DAY7. The size follows
// LAST_DAY, and the order must stay that of the week.
const std::array<STR, ItemSignReward::LAST_DAY + 1> ItemSignReward::DAY_LABELS = {
    STR::DAY1, STR::DAY2, STR::DAY3, STR::DAY4, STR::DAY5, STR::DAY6, STR::DAY7};

namespace {

// The highlight fits a small tile at this scale, and the large tile of the last day at twice it.
const engine::Vector3 kSelectedScale{0.755f, 0.845f, 1};
// The check mark starts at 1.6 times its size and shrinks to 1.
constexpr float kStampFrom = 1.6f;
constexpr float kStampSeconds = 0.35f;

}  // namespace

void ItemSignReward::Init(GameObject* item) {
    ImageIcon = UIUtils::getComponent<engine::Image>(item, paths::Image_Icon);
    textCount = UIUtils::getComponent<engine::Text>(item, paths::Text_Count);
    textDay = UIUtils::getComponent<engine::Text>(item, paths::Text_Day);
    textName = UIUtils::getComponent<engine::Text>(item, paths::Text_Name);
    imageSelected = UIUtils::getChildObject(item, paths::Image_Selected);
    imageMask = UIUtils::getChildObject(item, paths::Image_Mask);
    imageNext = UIUtils::getChildObject(item, paths::Image_Next);
    effectBG = UIUtils::getChildObject(item, paths::Effect_BG);
    effectFG = UIUtils::getChildObject(item, paths::Effect_FG);
    effectCollect = UIUtils::getComponent<UIEffect>(item, paths::Effect_Collect);
    MenuUI::SetText(UIUtils::getComponent<engine::Text>(item, paths::Image_Next_Text),
                    StrData::GetStr(STR::SIGN_TOMORROW));
}

void ItemSignReward::InitValue(const ScreenData* data) {
    const Data& value = DataAs<Data>(data);
    day = value.day;
    if (ImageIcon && MyGame::GameDB) {
        const SpriteManager* sprites = SpriteManager::Instance();
        // If there is no manager or no sprite for the gift, the tile keeps its present icon.
        if (auto sprite = sprites ? sprites->GetSprite(value.commonItem.GetIcon(*MyGame::GameDB)) : nullptr)
            ImageIcon->sprite = std::move(sprite);
    }
    // The range check guards the array: a day outside 0 to LAST_DAY gets an empty label.
    const std::string label = day >= 0 && day <= LAST_DAY ? StrData::GetStr(DAY_LABELS[day]) : std::string();
    MenuUI::SetText(textDay, label);
    // A caption that only repeats the day's label is not shown twice.
    if (textName) {
        // Both sides are the final texts, not string ids, so the caption hides when the two read
        // the same.
        MenuUI::SetShown(textName->gameObject(), value.name != label);
        MenuUI::SetText(textName, value.name);
    }
    if (textCount) {
        // A single gift carries no number; three of them read "X3".
        MenuUI::SetShown(textCount->gameObject(), value.commonItem.count > 1);
        MenuUI::SetText(textCount, "X" + std::to_string(value.commonItem.count));
    }
    SetChecked(value.isChecked);
    SetSelected(value.isSelected);
    // The glow is loaded the first time the tile is selected. It hangs under imageSelected, so
    // SetSelected hides and shows it along with the frame, and later calls need not load it again.
    if (value.isSelected && !effectSelected && imageSelected) {
        effectSelected = UIManager::loadEffect(imageSelected, UIConst::EFFECT_SIGN_REWARD);
        // On the last day the scale is doubled in x and y, from 0.755 and 0.845 to 1.51 and 1.69;
        // z stays 1.
        if (GameObject* effect = effectSelected.get())
            effect->transform().SetLocalScale(day == LAST_DAY ? kSelectedScale * engine::Vector3(2, 2, 1)
                                                              : kSelectedScale);
    }
    // Checked again here because the row is looked up by day, and a day outside the week has none.
    if (const SignRewardData* sign = MyGame::signReward; sign && day >= 0 && day <= LAST_DAY) {
        const DBSignReward& row = sign->GetSignReward(day);
        Decorate(effectBG, row.effectBG);
        Decorate(effectFG, row.effectFG);
    }
}

// A holder that already has a child is left alone. Without this test each further InitValue would
// stack one more effect on the tile. It also means that the first effect loaded stays, even if a
// later call brings another day.
void ItemSignReward::Decorate(GameObject* holder, const std::string& effect) {
    if (holder && !effect.empty() && holder->childCount() == 0) UIManager::loadEffect(holder, effect);
}

void ItemSignReward::SetChecked(bool checked) {
    MenuUI::SetShown(imageMask, checked);
}

void ItemSignReward::SetSelected(bool selected) {
    MenuUI::SetShown(imageSelected, selected);
}

void ItemSignReward::SetNext(bool next) {
    MenuUI::SetShown(imageNext, next);
}

// Animates the mask but does not show it, so SetChecked(true) has to come first. OutBack
// overshoots its end value, so the mark dips slightly below its normal size before it settles at
// 1.
void ItemSignReward::PlayCollected() {
    if (imageMask) UITweens::ScaleFrom(imageMask->transform(), kStampFrom, 1, kStampSeconds, 0, engine::Ease::OutBack);
    if (effectCollect) effectCollect->Play();
}

}  // namespace cargame
