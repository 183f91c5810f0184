/*
 * Runs the garage page: a strip of car tabs, the card of the selected car, and the buttons to use
 * or upgrade it. carIndex is the selection, and SelectedCarID turns it into the car that the
 * model, card, buttons and costs are drawn for. Clicks and keys end in the same handlers, which
 * change the player's data and then call UpdateView to redraw from it. Init builds the parts once,
 * Show returns to the car in use each time the page opens, and a currency listener lives between
 * OnEnable and OnDisable to keep the costs current.
 */
#include "frontend/garage/PanelGarage.h"

#include <algorithm>
#include <memory>

#include "engine/ui/FocusScope.h"
#include "engine/assets/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "foundation/boot/MyGame.h"
#include "foundation/db/Rows.h"
#include "foundation/state/GameData.h"
#include "foundation/strings/StrData.h"
#include "frontend/core/ItemBase.h"
#include "frontend/core/SpriteManager.h"
#include "frontend/core/UIConst.h"
#include "frontend/core/UIManager.h"
#include "frontend/core/UIPaths.h"
#include "frontend/core/UITweens.h"
#include "frontend/core/UIUtils.h"
#include "frontend/garage/InfoCar.h"
#include "frontend/garage/TabGroupItem.h"
#include "frontend/main/MenuUI.h"
#include "frontend/showroom/ModelShowManager.h"
#include "platform/sound/SoundManager.h"
#include "progression/cars/CarData.h"
#include "progression/cars/CarUpgradeData.h"
#include "progression/items/CurrencyData.h"
#include "progression/ranks/RankData.h"

namespace cargame {

ENGINE_REGISTER_COMPONENT(PanelGarage);

using engine::GameObject;
using Status = TabIconItem::Status;

namespace {

// Gives null both when the path leads nowhere and when the object's transform is not a
// RectTransform; the tween code checks for it.
engine::RectTransform* RectOf(GameObject* item, std::string_view path) {
    GameObject* go = UIUtils::getChildObject(item, path);
    return go ? dynamic_cast<engine::RectTransform*>(&go->transform()) : nullptr;
}

std::shared_ptr<engine::Sprite> Sprite(const std::string& name) {
    const SpriteManager* sprites = SpriteManager::Instance();
    return sprites ? sprites->GetSprite(name) : nullptr;
}

void PlaySound(SoundType type) {
    if (SoundManager* sound = MyGame::soundManager) sound->playSound(type);
}

}  // namespace

// ---- set-up ------------------------------------------------------------------------------------------------

void PanelGarage::Init(GameObject* item) {
    using engine::Button;
    using engine::Text;
    namespace paths = ui::Panel_Garage;
    // The garage answers its own keys (Left/Right along the strip, Enter for the shown action, Esc back) through
    // the same handlers as the mouse; the focus navigator would move among the same buttons a second way.
    engine::FocusScope::TurnNavigationOff(item);
    buttonBack = UIUtils::getComponent<Button>(item, paths::Root_Top_Button_Back);
    buttonUse = UIUtils::getComponent<Button>(item, paths::Root_InfoRoot_Upgrade_Buttons_Button_Use);
    buttonUpgrade = UIUtils::getComponent<Button>(item, paths::Root_InfoRoot_Upgrade_Buttons_Button_Upgrade);
    buttonMax = UIUtils::getComponent<Button>(item, paths::Root_InfoRoot_Upgrade_Buttons_Button_Max);
    textUse = UIUtils::getComponent<Text>(item, paths::Root_InfoRoot_Upgrade_Buttons_Button_Use_Text);
    textUpgrade = UIUtils::getComponent<Text>(item, paths::Root_InfoRoot_Upgrade_Buttons_Button_Upgrade_Text);
    textMax = UIUtils::getComponent<Text>(item, paths::Root_InfoRoot_Upgrade_Buttons_Button_Max_Text);
    textTitle = UIUtils::getComponent<Text>(item, paths::Root_Top_Title_Text_Title);
    textHint = UIUtils::getComponent<Text>(item, paths::Root_InfoRoot_Upgrade_Text_Hint);
    infoRoot = UIUtils::getChildObject(item, paths::Root_InfoRoot_Info);
    itemsRoot = UIUtils::getChildObject(item, paths::Root_InfoRoot_Upgrade_Items);
    itemFragment = UIUtils::addComponent<ItemBase>(item, paths::Root_InfoRoot_Upgrade_Items_Item_Base_Fragment);
    itemPrice = UIUtils::addComponent<ItemBase>(item, paths::Root_InfoRoot_Upgrade_Items_Item_Base_Price);

    // The tabs come before SubscribeButtons, which can attach the selection handler only to a
    // strip that exists. It also means the first selection made in CreateTabs reaches no handler
    // of this page, so it makes no sound and shows no model.
    CreateTabs(item);
    SetCaptions();
    SubscribeButtons();

    tweenInfo = RectOf(item, paths::Root_InfoRoot);
    tweenTabs = RectOf(item, paths::Root_Tabs);
    tweenTop = RectOf(item, paths::Root_Top);
    tweenBG = RectOf(item, paths::Root_Image_Info);
    // The entry animation brings each part to where the layout puts it.
    if (tweenInfo) {
        // The rest positions are read here once, before any tween has moved the parts. ShowTween
        // depends on them as its end points.
        restInfo_ = tweenInfo->anchoredPosition();
        infoGroup_ = tweenInfo->gameObject()->GetComponent<engine::CanvasGroup>();
    }
    if (tweenTabs) restTabs_ = tweenTabs->anchoredPosition();
    if (tweenTop) restTop_ = tweenTop->anchoredPosition();
}

void PanelGarage::CreateTabs(GameObject* item) {
    const CarData* cars = MyGame::cars;
    const GameData* data = MyGame::data;
    // Leaving here keeps tabGroupItem null, and the methods that use the strip test for that.
    if (!cars || !data) return;
    carIndex = cars->GetCarIndexByID(data->GetUsedCarID());
    const TabGroupItem::Data strip(kTabWidthDelta, kTabHeightDelta, UIConst::ITEM_CAR);
    tabGroupItem = UIUtils::addComponent<TabGroupItem>(item, ui::Panel_Garage::Root_Tabs, &strip);
    if (!tabGroupItem) return;
    const std::string inUse = StrData::GetStr(STR::EQUIPPED);
    // A tab's number is the car's index in CarData, so the index that comes back from a click can
    // be looked up with GetCarIDByIndex.
    for (int i = 0; i < cars->GetCarCount(); ++i) {
        // NotOwn is a placeholder; RefreshIconItems sets the real status when the view is first
        // updated.
        TabIconItem* tab = tabGroupItem->addTab(i, Sprite(cars->GetIcon(cars->GetCarIDByIndex(i))), "", Status::NotOwn);
        if (tab)
            MenuUI::SetText(
                UIUtils::getComponent<engine::Text>(tab->gameObject(), ui::TabIconItem::Image_Selected_Text), inUse);
    }
    tabGroupItem->SetSelected(carIndex);
    tabGroupItem->Refresh(cars->GetCarCount());
}

void PanelGarage::SetCaptions() {
    MenuUI::SetText(textUse, StrData::GetStr(STR::USE));
    MenuUI::SetText(textUpgrade, StrData::GetStr(STR::UPGRADE));
    MenuUI::SetText(textMax, StrData::GetStr(STR::LEVEL_MAX));
    MenuUI::SetText(textTitle, StrData::GetStr(STR::TOGGLE_GARAGE));
}

void PanelGarage::SubscribeButtons() {
    // The page and its buttons live for the whole run, so the handlers may hold the page itself.
    if (tabGroupItem) tabGroupItem->OnTabSelected = [this](int index) { OnTabSelected(index); };
    MenuUI::OnClick(buttonBack, [this] { OnBack(); });
    MenuUI::OnClick(buttonUse, [this] { OnUse(); });
    // buttonMax gets no handler, as it only tells that the car is at its highest level.
    MenuUI::OnClick(buttonUpgrade, [this] { OnUpgrade(); });
}

void PanelGarage::OnEnable() {
    GameData* data = MyGame::data;
    // A non-zero id means the listener is already in place, so enabling twice does not add a
    // second one.
    if (!data || currencyListener_) return;
    // Remembers which object gave the id, for OnDisable to compare.
    listenedData_ = data;
    // A purse that changes while the garage is open (the top bar's buttons) recolours the costs at once.
    currencyListener_ = data->onCurrencyChanged.Add([self = engine::Ref<PanelGarage>(this)] {
        // The listener holds a Ref and not a bare pointer, and does nothing when the Ref yields
        // null.
        PanelGarage* panel = self.get();
        if (!panel || !panel->tabGroupItem) return;
        const CarID id = panel->SelectedCarID();
        const GameData* player = MyGame::data;
        const CarUpgradeData* upgrades = MyGame::upgrades;
        if (!player || !upgrades) return;
        panel->RefreshButtons(id);
        // The same test as in UpdateView, so a change of currency cannot bring up costs that the
        // page would otherwise hide. The card and the tab statuses are left as they are.
        panel->RefreshUpgrade(id, player->IsCarUsed(id) && player->IsCarOwned(id) && !upgrades->IsLevelMax(id));
        panel->UpdateRemind();
    });
}

void PanelGarage::OnDisable() {
    // The id means something only to the object that issued it. If MyGame::data has been replaced
    // since, the old pointer is compared but not followed.
    if (currencyListener_ && listenedData_ && listenedData_ == MyGame::data)
        listenedData_->onCurrencyChanged.Remove(currencyListener_);
    // Cleared even when nothing was removed, or the next OnEnable would take the page for
    // subscribed.
    currencyListener_ = 0;
    listenedData_ = nullptr;
}

// ---- showing -------------------------------------------------------------------------------------------------

void PanelGarage::Show() {
    // Update skips this frame, so the key press that opened the page is not read a second time.
    shownFrame_ = engine::Time::frameCount();
    ShowTween();
    const CarData* cars = MyGame::cars;
    const GameData* data = MyGame::data;
    if (!cars || !data || !tabGroupItem) return;
    // Drops whatever car was being looked at last time and starts from the one in use.
    carIndex = cars->GetCarIndexByID(data->GetUsedCarID());
    UpdateView();
    UpdateRemind();
    // The strip may still stand on the car looked at last time; coming back to the car in use is no tap.
    quietSelection_ = true;
    // This can call back into OnTabSelected, which stays silent while quietSelection_ is set. The
    // flag is cleared right after, or the player's next click would be silent too.
    tabGroupItem->SetSelected(carIndex);
    quietSelection_ = false;
    // Asked for directly, so the model is right even if the strip reported no change. If the
    // callback has already shown it, ShowModel does nothing.
    ShowModel(SelectedCarID());
    tabGroupItem->RefreshBar();
}

void PanelGarage::ShowTween() {
    if (infoGroup_) UITweens::FadeGroup(*infoGroup_, 0, 1, 0.25f, 0.2f);
    // Each move starts at an offset from the stored rest position, not from where the part is now.
    // Reopening the page in the middle of a tween therefore cannot leave a part displaced.
    if (tweenInfo)
        UITweens::MoveAnchored(*tweenInfo, restInfo_ + engine::Vector2(480, 0), restInfo_, 0.3f, 0.15f,
                               engine::Ease::OutBack);
    if (tweenBG) {
        if (auto* face = tweenBG->gameObject()->GetComponent<engine::Image>())
            UITweens::FadeGraphic(*face, 0, 1, 0.25f, 0.2f);
    }
    if (tweenTabs) UITweens::MoveAnchored(*tweenTabs, restTabs_ + engine::Vector2(0, -150), restTabs_, 0.3f);
    if (tweenTop) UITweens::MoveAnchored(*tweenTop, restTop_ + engine::Vector2(0, 100), restTop_, 0.3f, 0.15f);
}

CarID PanelGarage::SelectedCarID() const {
    const CarData* cars = MyGame::cars;
    // CarID::XIEYANG stands in when there is no car to choose from; the clamp below would have no
    // valid range with a count of 0.
    if (!cars || cars->GetCarCount() == 0) return CarID::XIEYANG;
    // An index outside the list falls to the nearest end: with 5 cars, 7 gives car 4 and -1 gives
    // car 0.
    return cars->GetCarIDByIndex(std::clamp(static_cast<int>(carIndex), 0, cars->GetCarCount() - 1));
}

void PanelGarage::OnTabSelected(int index) {
    if (!quietSelection_) MenuUI::PlayButtonSound();
    SelectCar(index);
}

void PanelGarage::SelectCar(int index) {
    // Set before anything else, because ShowModel's argument and UpdateView both come from
    // carIndex.
    carIndex = index;
    if (tabGroupItem) tabGroupItem->SetSelected(index);
    ShowModel(SelectedCarID());
    UpdateView();
}

void PanelGarage::ShowModel(CarID id) {
    ModelShowManager* showroom = ModelShowManager::Instance;
    // A car already on show is not loaded again, which lets callers ask freely.
    if (showroom && !showroom->IsShowing(id)) showroom->ShowCar(id);
}

void PanelGarage::UpdateView() {
    const GameData* data = MyGame::data;
    const CarUpgradeData* upgrades = MyGame::upgrades;
    if (!data || !upgrades || !MyGame::cars) return;
    const CarID id = SelectedCarID();
    const bool used = data->IsCarUsed(id);
    const bool owned = data->IsCarOwned(id);
    const bool max = upgrades->IsLevelMax(id);
    RefreshButtons(id);
    RefreshInfo(id);
    RefreshIconItems();
    // Costs are drawn under the same three conditions as the Upgrade button, so the two appear and
    // vanish together when the car has a cost row.
    RefreshUpgrade(id, used && owned && !max);
}

void PanelGarage::RefreshButtons(CarID id) {
    const GameData* data = MyGame::data;
    const CarData* cars = MyGame::cars;
    const CarUpgradeData* upgrades = MyGame::upgrades;
    if (!data || !cars || !upgrades) return;
    const bool used = data->IsCarUsed(id);
    const bool owned = data->IsCarOwned(id);
    const bool max = upgrades->IsLevelMax(id);
    // Use needs a car that is not in use and Upgrade one that is, so the two are never shown
    // together. PressShownAction relies on this. Max depends on the level alone and can stand
    // beside Use.
    MenuUI::SetShown(buttonUse, cars->IsUnlocked(id) && owned && !used);
    MenuUI::SetShown(buttonUpgrade, owned && used && !max);
    MenuUI::SetShown(buttonMax, max);
    const SpriteManager* sprites = SpriteManager::Instance();
    if (auto* face = buttonUpgrade ? buttonUpgrade->gameObject()->GetComponent<engine::Image>() : nullptr;
        face && sprites) {
        // Grey marks an upgrade the player cannot make now. The button stays shown, and OnUpgrade
        // asks CanUpgrade again before it acts.
        if (upgrades->CanUpgrade(id)) {
            sprites->ImageToNormal(face);
        } else {
            sprites->ImageToGray(face);
        }
    }
}

void PanelGarage::RefreshInfo(CarID id) {
    // The card is loaded the first time it is needed and kept for later cars.
    if (!info && infoRoot) info = UIManager::loadInfo<InfoCar>(infoRoot, UIConst::INFO_CAR);
    if (!info) return;
    const InfoCar::Data data(id);
    info->InitValue(&data);
}

std::string PanelGarage::UnlockText(CarID id) const {
    const CarData* cars = MyGame::cars;
    const RankData* ranks = MyGame::ranks;
    if (!cars || !ranks) return {};
    // The rank's name is itself a string id, so it is looked up first and then placed in the
    // unlock text.
    return StrData::GetStr(STR::UNLOCKCAR, StrData::GetStr(ranks->GetName(cars->GetCarByID(id).useRank)));
}

void PanelGarage::RefreshIconItems() {
    const CarData* cars = MyGame::cars;
    const GameData* data = MyGame::data;
    if (!cars || !data || !tabGroupItem) return;
    for (int i = 0; i < cars->GetCarCount(); ++i) {
        const CarID id = cars->GetCarIDByIndex(i);
        const bool unlocked = cars->IsUnlocked(id);
        Status status = Status::NotOwn;
        // The order decides: a locked car shows Locked even if it is owned, and the car in use
        // shows Using rather than Owned.
        if (!unlocked) {
            status = Status::Locked;
        } else if (data->IsCarUsed(id)) {
            status = Status::Using;
        } else if (data->IsCarOwned(id)) {
            status = Status::Owned;
        }
        tabGroupItem->SetTabStatus(i, status);
        // An unlocked car gets an empty text, which replaces the unlock condition it may have
        // shown before.
        tabGroupItem->SetTabInfo(i, unlocked ? std::string() : UnlockText(id));
    }
}

std::string PanelGarage::CostText(int owned, int needed) {
    // Only the owned amount is coloured: 3 of 10 gives a red 3 followed by /10, while 10 of 10 is
    // green because equal is enough.
    return std::string("<color=#") + (owned < needed ? "ff0000" : "00ff00") + ">" + std::to_string(owned) +
           "</color>/" + std::to_string(needed);
}

void PanelGarage::RefreshUpgrade(CarID id, bool show) {
    const GameData* data = MyGame::data;
    const CarUpgradeData* upgrades = MyGame::upgrades;
    // With show false the row stays null, and the code below hides everything by the same path as
    // for a missing row.
    const DBCarUpgrade* row = show && upgrades ? upgrades->GetData(id) : nullptr;
    // A car without a cost row for its next level has nothing to show.
    const bool shown = row && data && MyGame::cars && MyGame::currencys;
    if (shown) {
        if (itemFragment) {
            const ItemBase::Data fragments(Sprite(MyGame::cars->GetIcon(id)),
                                           CostText(data->GetCarFragmentCount(id), row->fragment), "");
            itemFragment->InitValue(&fragments);
        }
        if (itemPrice) {
            const ItemBase::Data price(Sprite(MyGame::currencys->GetIcon(row->currencyID)),
                                       CostText(data->GetCurrency(row->currencyID), row->currencyCount), "");
            itemPrice->InitValue(&price);
        }
    }
    // Visibility is set on every call, also when the costs were not filled in, so the previous
    // car's costs do not stay on screen.
    if (itemFragment) MenuUI::SetShown(itemFragment->gameObject(), shown);
    if (itemPrice) MenuUI::SetShown(itemPrice->gameObject(), shown);
    MenuUI::SetShown(itemsRoot, shown);
    // Passes what was really shown and not what was asked for, since the hint takes the place of
    // the costs.
    RefreshHint(id, shown);
}

void PanelGarage::RefreshHint(CarID id, bool costsShown) {
    const GameData* data = MyGame::data;
    const CarData* cars = MyGame::cars;
    std::string hint;
    if (!costsShown && data && cars) {
        // Where the costs would stand, what it takes to get there.
        if (!cars->IsUnlocked(id)) {
            hint = UnlockText(id);
        } else if (!data->IsCarOwned(id)) {
            hint = StrData::GetStr(STR::GARAGE_NOT_OWNED);
        } else if (!data->IsCarUsed(id) && MyGame::upgrades && !MyGame::upgrades->IsLevelMax(id)) {
            hint = StrData::GetStr(STR::GARAGE_USE_TO_UPGRADE);
        }
    }
    MenuUI::SetText(textHint, hint);
    // The text object is hidden when empty and comes back as soon as there is a hint.
    if (textHint) MenuUI::SetShown(textHint->gameObject(), !hint.empty());
}

void PanelGarage::UpdateRemind() {
    const CarData* cars = MyGame::cars;
    const CarUpgradeData* upgrades = MyGame::upgrades;
    if (!cars || !upgrades || !tabGroupItem) return;
    // Goes through the whole strip, not just the selected car, since a mark belongs to each tab.
    for (int i = 0; i < cars->GetCarCount(); ++i)
        tabGroupItem->UpdateRemind(i, upgrades->CanUpgrade(cars->GetCarIDByIndex(i)));
}

// ---- buttons and keys --------------------------------------------------------------------------------------

bool PanelGarage::TakeAction() {
    const int frame = engine::Time::frameCount();
    // One action per frame, shared by Back, Use and Upgrade; the first one wins. If a click and a
    // key both arrive in frame 120, Use may already have turned the shown button into Upgrade, and
    // the second press would buy an upgrade at once.
    if (frame == actionFrame_) return false;
    actionFrame_ = frame;
    return true;
}

void PanelGarage::OnBack() {
    if (!TakeAction()) return;
    PlaySound(SoundType::Back);
    if (ModelShowManager* showroom = ModelShowManager::Instance) {
        showroom->MoveCamera(ModelShowCamera::DIRECTION::Left);
        // The menu shows the car the player races, not the last one looked at here.
        if (const GameData* data = MyGame::data) ShowModel(data->GetUsedCarID());
    }
    // The model is set back before the menu comes up, so the menu opens on the right car.
    if (UIManager* ui = MyGame::uiManager.get()) ui->ShowPanel(UIConst::PANEL_MAIN);
}

void PanelGarage::OnUse() {
    if (!TakeAction()) return;
    MenuUI::PlayButtonSound();
    GameData* data = MyGame::data;
    const CarData* cars = MyGame::cars;
    if (!data || !cars) return;
    const CarID id = SelectedCarID();
    // A car is raced only once it is owned and its rank is reached.
    if (data->IsCarOwned(id) && cars->IsUnlocked(id)) data->SetUsedCarID(id);
    // Redraws in either case. After a successful change the Use button gives way to Upgrade or
    // Max, and the tab of the former car loses its Using status.
    UpdateView();
    engine::Log::Debug("UseCar: " + std::to_string(carIndex));
}

void PanelGarage::OnUpgrade() {
    if (!TakeAction()) return;
    MenuUI::PlayButtonSound();
    const GameData* data = MyGame::data;
    const CarUpgradeData* upgrades = MyGame::upgrades;
    if (!data || !upgrades) return;
    const CarID id = SelectedCarID();
    // Only the car in use is upgraded.
    if (!data->IsCarUsed(id) || !upgrades->CanUpgrade(id)) return;
    UpgradeCar(id);
}

void PanelGarage::UpgradeCar(CarID id) {
    CarUpgradeData* upgrades = MyGame::upgrades;
    // When Upgrade reports failure nothing follows: no sound, no effect and no redraw.
    if (!upgrades || !upgrades->Upgrade(id)) return;
    PlaySound(SoundType::LevelUp);
    if (ModelShowManager* showroom = ModelShowManager::Instance) showroom->ShowLevelUpEffect();
    UpdateView();
    // The price comes out of a purse the cars share, so paying for one can change whether another
    // can still be upgraded. The marks are worked out again for all of them.
    UpdateRemind();
    if (UIManager* ui = MyGame::uiManager.get()) ui->UpdateMainPanelRemindEvent();
}

void PanelGarage::MoveSelection(int step) {
    const CarData* cars = MyGame::cars;
    if (!cars || !tabGroupItem || cars->GetCarCount() == 0) return;
    // The strip does not wrap round: a step left from car 0 stays at 0 and ends at the next line
    // without a sound.
    const int target = std::clamp(static_cast<int>(carIndex) + step, 0, cars->GetCarCount() - 1);
    if (target == carIndex) return;
    // Through the tab, as a click on it would go.
    tabGroupItem->SetSelected(target);
    tabGroupItem->RefreshBar();
}

void PanelGarage::PressShownAction() {
    // What is visible decides, so the key does just what the player sees. With only Max on show it
    // does nothing.
    if (buttonUse && buttonUse->gameObject()->activeSelf()) {
        OnUse();
    } else if (buttonUpgrade && buttonUpgrade->gameObject()->activeSelf()) {
        OnUpgrade();
    }
}

bool PanelGarage::AnyDown(std::span<const engine::KeyCode> keys) {
    return std::any_of(keys.begin(), keys.end(), [](engine::KeyCode k) { return engine::Input::GetKeyDown(k); });
}

void PanelGarage::Update() {
    // The key that opened the page (Enter on the menu's garage button) is not a key pressed here.
    if (engine::Time::frameCount() == shownFrame_) return;
    // Back ends the frame's input, so the selection does not move on a page that is being left.
    if (AnyDown(kBackKeys)) {
        OnBack();
        return;
    }
    // Runs before the selection moves, so Enter pressed together with an arrow acts on the car
    // that was on screen.
    if (AnyDown(kActionKeys)) PressShownAction();
    // Both directions in one frame cancel out, as 1 - 1 gives 0.
    const int step = (AnyDown(kNextKeys) ? 1 : 0) - (AnyDown(kPreviousKeys) ? 1 : 0);
    if (step != 0) MoveSelection(step);
}

}  // namespace cargame
