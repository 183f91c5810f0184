/*
 * Shows the week's gifts and pays today's when the player collects it. Init creates the tiles from
 * the layout; ShowButtons and ShowItems then draw the present state from the saved data and the
 * sign-in data, and are called together on opening, after collecting and on a new day.
 * GetDailyReward has the sign-in data do the payment, redraws, and then hands what was received to
 * a popup. The position of a tile in items serves as its day.
 */
#include "frontend/mission/PopupSignReward.h"

#include <string>

#include "engine/assets/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Text.h"
#include "foundation/boot/MyGame.h"
#include "foundation/state/GameData.h"
#include "foundation/strings/StrData.h"
#include "frontend/chest/PopupChestShow.h"
#include "frontend/core/UIConst.h"
#include "frontend/core/UIManager.h"
#include "frontend/core/UIPaths.h"
#include "frontend/core/UITweens.h"
#include "frontend/core/UIUtils.h"
#include "frontend/main/MenuUI.h"
#include "frontend/mission/ItemSignReward.h"
#include "progression/sign/SignRewardData.h"

namespace cargame {

ENGINE_REGISTER_COMPONENT(PopupSignReward);

using engine::GameObject;
namespace paths = ui::Popup_SignReward;

namespace {

// The fade waits 0.1 and lasts 0.2, so it ends together with the scaling at 0.3.
constexpr float kScaleSeconds = 0.3f;
constexpr float kFadeSeconds = 0.2f;
constexpr float kFadeDelay = 0.1f;

}  // namespace

void PopupSignReward::Init(GameObject* item) {
    info = UIUtils::getChildObject(item, paths::Info);
    textGet = UIUtils::getComponent<engine::Text>(item, paths::Info_Button_Get_Text);
    buttonGet = UIUtils::getComponent<engine::Button>(item, paths::Info_Button_Get);
    buttonOK = UIUtils::getComponent<engine::Button>(item, paths::Info_Button_OK);
    buttonClose = UIUtils::getComponent<engine::Button>(item, paths::Info_Button_Close);
    textHint = UIUtils::getChildObject(item, paths::Info_Text_Hint);
    MenuUI::SetText(textGet, StrData::GetStr(STR::COLLECT));
    MenuUI::SetText(UIUtils::getComponent<engine::Text>(item, paths::Info_Button_OK_Text), StrData::GetStr(STR::OK));
    MenuUI::SetText(UIUtils::getComponent<engine::Text>(item, paths::Info_Header_Text_Title),
                    StrData::GetStr(STR::LOGIN_AWARD));
    MenuUI::SetText(UIUtils::getComponent<engine::Text>(item, paths::Info_Text_Hint),
                    StrData::GetStr(STR::SIGN_COME_BACK));
    // As many days as the layout has roots.
    for (int d = 0;; ++d) {
        // The roots are children named "0", "1", "2" and so on. The search ends at the first
        // missing number, so a gap in the layout would cut off the days after it.
        GameObject* root = UIUtils::getChildObject(item, std::string(paths::Info_Items) + "/" + std::to_string(d));
        if (!root) break;
        roots.push_back(root);
        if (auto* tile = UIManager::loadItem<ItemSignReward>(root, UIConst::ITEM_SIGN_REWARD)) items.emplace_back(tile);
    }
    MenuUI::OnClick(buttonGet, [this] {
        MenuUI::PlayButtonSound();
        GetDailyReward();
    });
    MenuUI::OnClick(buttonOK, [this] { Remove(); });
    MenuUI::OnClick(buttonClose, [this] { Remove(); });
    // Held by Ref, so the listener can tell when the popup no longer exists.
    const engine::Ref<PopupSignReward> self(this);
    newDay.Listen([self] {
        PopupSignReward* popup = self.get();
        if (!popup || !popup->gameObject()->activeInHierarchy()) return;
        // Both are redrawn: the new day can bring back the collect button and moves the frame to
        // another tile.
        popup->ShowButtons();
        popup->ShowItems();
    });
}

void PopupSignReward::Show() {
    ShowButtons();
    if (info) {
        UITweens::ScaleFrom(info->transform(), 0, 1, kScaleSeconds);
        if (auto* group = info->GetComponent<engine::CanvasGroup>())
            UITweens::FadeGroup(*group, 0, 1, kFadeSeconds, kFadeDelay);
    }
    ShowItems();
}

void PopupSignReward::ShowButtons() {
    // Without saved data the day counts as not collected, so the collect button is shown.
    const bool collected = MyGame::data && MyGame::data->IsSigned();
    MenuUI::SetShown(buttonGet, !collected);
    MenuUI::SetShown(buttonOK, collected);
    MenuUI::SetShown(textHint, collected);
}

void PopupSignReward::ShowItems() {
    const SignRewardData* sign = MyGame::signReward;
    const GameData* data = MyGame::data;
    if (!sign || !data) return;
    curDay = sign->GetToday();
    const bool collected = data->IsSigned();
    const int count = static_cast<int>(items.size());
    // Bounded by both the tiles and the days: a layout with fewer roots shows fewer gifts, and
    // extra roots stay unfilled.
    for (int d = 0; d < count && d < SignRewardData::DAYS; ++d) {
        ItemSignReward* tile = items[d].get();
        if (!tile) continue;
        // With curDay 2 and nothing collected, days 0 and 1 are checked and day 2 is framed. Once
        // today is collected the frame goes away, but the comparison d < curDay still leaves today
        // unchecked; that mark is set after the loop.
        const ItemSignReward::Data value(d, *sign->GetSignDailyWeekReward(d), d < curDay, d == curDay && !collected,
                                         StrData::GetStr(sign->GetName(d)));
        tile->InitValue(&value);
        // Wraps around the week: after day 6 is collected, (6 + 1) % 7 puts the tag on day 0.
        // Before collecting no tile has the tag.
        tile->SetNext(collected && d == (curDay + 1) % SignRewardData::DAYS);
    }
    // Today may have no tile if the layout has too few roots; currentItem is then null, and its
    // users test for that.
    currentItem = curDay < count ? items[curDay].get() : nullptr;
    if (ItemSignReward* today = currentItem.get(); today && collected) today->SetChecked(true);
}

void PopupSignReward::GetDailyReward() {
    SignRewardData* sign = MyGame::signReward;
    if (!sign) return;
    const int day = sign->GetToday();
    // Copied before Sign() is called, so the choice of popup below rests on the gift as it was
    // before the payment.
    const CommonItemData gift = *sign->GetSignDailyWeekReward(day);
    const std::vector<CommonItemData> received = sign->Sign();
    // An empty result means that nothing was paid, so neither the stamp nor a popup follows.
    if (received.empty()) return;
    ShowButtons();
    // Has to come before the stamp: it sets currentItem and shows the check mark that
    // PlayCollected animates.
    ShowItems();
    if (ItemSignReward* today = currentItem.get()) today->PlayCollected();
    if (UIManager* screens = MyGame::uiManager.get()) {
        if (gift.itemType == ItemType::Chest) {
            const PopupChestShow::Data chest(gift.chestID, received);
            screens->ShowPopup(UIConst::POPUP_CHEST_SHOW, &chest);
        } else {
            screens->ShowGetItems(received);
        }
        // Collecting changes what the main menu has to remind of, so its badges are refreshed at
        // once.
        screens->UpdateMainPanelRemindEvent();
    }
}

}  // namespace cargame
