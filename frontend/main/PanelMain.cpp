/*
 * Runs the main menu page: it finds the page's elements, loads the chest widgets under their roots
 * and turns taps into screens, chest openings or a race. Init does the wiring once and subscribes
 * to the clock, the language, the day change and the player's record. Show and those events then
 * call the redraw methods, which read the state in MyGame afresh. A chest tap goes from the
 * widget's callback to the chest or player data, then through a redraw to the reward popup.
 * Callbacks given to outside objects hold a Ref to the page and check it before use.
 */
#include "frontend/main/PanelMain.h"

#include <string>

#include "engine/assets/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "foundation/boot/GameDebug.h"
#include "foundation/boot/MyGame.h"
#include "foundation/state/GameData.h"
#include "foundation/strings/StrData.h"
#include "foundation/time/Power.h"
#include "frontend/chest/PopupChestShow.h"
#include "frontend/chest/PopupQuickOpenChest.h"
#include "frontend/core/BackKey.h"
#include "frontend/core/ItemBase.h"
#include "frontend/core/LocalizedText.h"
#include "frontend/core/UIConst.h"
#include "frontend/core/UIManager.h"
#include "frontend/core/UIPaths.h"
#include "frontend/core/UITweens.h"
#include "frontend/core/UIUtils.h"
#include "frontend/loading/PanelLoading.h"
#include "frontend/main/ItemFreeChest.h"
#include "frontend/main/ItemGeneralChest.h"
#include "frontend/main/ItemRacerChest.h"
#include "frontend/main/MenuUI.h"
#include "frontend/match/PopupSearch.h"
#include "frontend/rank/ItemRankIcon.h"
#include "frontend/showroom/ModelShowManager.h"
#include "online/login/PlayerManager.h"
#include "online/net/Messager.h"
#include "online/overlay/WarningManager.h"
#include "progression/cars/CarUpgradeData.h"
#include "progression/chests/ChestData.h"
#include "progression/missions/MissionData.h"
#include "progression/ranks/RankData.h"

namespace cargame {

ENGINE_REGISTER_COMPONENT(PanelMain);

using engine::Button;
using engine::GameObject;
using engine::Text;

namespace {

// Gives null both for a missing child and for one whose transform is not a RectTransform; the
// animation code takes null as nothing to animate.
engine::RectTransform* RectOf(GameObject* item, std::string_view path) {
    GameObject* go = UIUtils::getChildObject(item, path);
    return go ? dynamic_cast<engine::RectTransform*>(&go->transform()) : nullptr;
}

engine::CanvasGroup* GroupOf(engine::RectTransform* rect) {
    return rect ? rect->gameObject()->GetComponent<engine::CanvasGroup>() : nullptr;
}

// Fades from 0 to 1. A null rect, or one without a CanvasGroup, is passed over, so callers need no
// check of their own.
void FadeIn(engine::RectTransform* rect, float duration, float delay) {
    if (engine::CanvasGroup* group = GroupOf(rect)) UITweens::FadeGroup(*group, 0, 1, duration, delay);
}

constexpr auto ShowRemind = &MenuUI::ShowBadge;

// Falls back to one static default-constructed set while there is no GameDebug, so callers can
// read a switch without a null check.
const DebugSwitches& Switches() {
    static const DebugSwitches none;
    return GameDebug::Instance ? GameDebug::Instance->switches() : none;
}

UIManager* Screens() {
    return MyGame::uiManager.get();
}

}  // namespace

// ---- set-up ------------------------------------------------------------------------------------------------

void PanelMain::Init(GameObject* item) {
    // The elements are looked up before anything is wired, since the subscriptions and captions
    // further down work on these pointers.
    buttonShop = UIUtils::getComponent<Button>(item, ui::Panel_Main::Buttons_Button_Shop);
    buttonTeam = UIUtils::getComponent<Button>(item, ui::Panel_Main::Buttons_Button_Team);
    buttonMission = UIUtils::getComponent<Button>(item, ui::Panel_Main::Buttons_Button_Mission);
    buttonSignReward = UIUtils::getComponent<Button>(item, ui::Panel_Main::Buttons_Button_SignReward);
    buttonGarage = UIUtils::getComponent<Button>(item, ui::Panel_Main::Functions_Button_Garage);
    buttonRank = UIUtils::getComponent<Button>(item, ui::Panel_Main::Functions_Button_Rank);
    buttonPlay = UIUtils::getComponent<Button>(item, ui::Panel_Main::Functions_Button_Play);
    buttonLock = UIUtils::getComponent<Button>(item, ui::Panel_Main::Functions_Button_Lock);
    buttonSettings = UIUtils::getComponent<Button>(item, ui::Panel_Main::Functions_Button_Settings);
    textShop = UIUtils::getComponent<Text>(item, ui::Panel_Main::Buttons_Button_Shop_Text);
    textTeam = UIUtils::getComponent<Text>(item, ui::Panel_Main::Buttons_Button_Team_Text);
    textMission = UIUtils::getComponent<Text>(item, ui::Panel_Main::Buttons_Button_Mission_Text);
    textSignReward = UIUtils::getComponent<Text>(item, ui::Panel_Main::Buttons_Button_SignReward_Text);
    textGarage = UIUtils::getComponent<Text>(item, ui::Panel_Main::Functions_Button_Garage_Text);
    textRank = UIUtils::getComponent<Text>(item, ui::Panel_Main::Functions_Button_Rank_Text);
    textPlay = UIUtils::getComponent<Text>(item, ui::Panel_Main::Functions_Button_Play_Text);
    textCup = UIUtils::getComponent<Text>(item, ui::Panel_Main::PlayerInfo_Cup_Text_Number);
    inputName = UIUtils::getComponent<engine::InputField>(item, ui::Panel_Main::PlayerInfo_InputField);

    itemGarageRemind = UIUtils::addComponent<ItemBase>(item, ui::Panel_Main::Functions_Button_Garage_Item_Remind);
    itemRankRemind = UIUtils::addComponent<ItemBase>(item, ui::Panel_Main::Functions_Button_Rank_Item_Remind);
    itemMissionRemind = UIUtils::addComponent<ItemBase>(item, ui::Panel_Main::Buttons_Button_Mission_Item_Remind);
    itemSignRewardRemind = UIUtils::addComponent<ItemBase>(item, ui::Panel_Main::Buttons_Button_SignReward_Item_Remind);
    itemRacingCount = UIUtils::addComponent<ItemBase>(item, ui::Panel_Main::Functions_Item_Racing_Count);
    itemRankIcon = UIUtils::addComponent<ItemRankIcon>(item, ui::Panel_Main::PlayerInfo_Item_RankIcon);

    // Renaming is wired only if the game is online at this moment. Offline, ShowName hides the
    // field, so no edit can start.
    if (inputName && Switches().IsOnline()) {
        const engine::Ref<PanelMain> self(this);
        inputName->onEndEdit.AddListener([self](const std::string& text) {
            if (PanelMain* panel = self.get()) panel->Rename(text);
        });
        nameSubscription_ = PlayerManager::Get().onUpdatePlayerInfo.Add([self](const PlayerInfo&) {
            if (PanelMain* panel = self.get()) panel->ShowName();
        });
    }
    ShowName();
    CreateChestWidgets(item);
    SetCaptions();
    SubscribeClock();
    if (UIManager* ui = Screens()) {
        ui->SetMainPanelRemindEvent([self = engine::Ref<PanelMain>(this)] {
            if (PanelMain* panel = self.get()) panel->UpdateRemind();
        });
    }
    SubscribeButtons();
    // Redraws what can change with the calendar day. The free and the general chests are left out
    // because the clock already redraws them.
    newDay_.Listen([self = engine::Ref<PanelMain>(this)] {
        PanelMain* panel = self.get();
        if (!panel) return;
        panel->UpdateRemind();
        panel->RefreshDailyChestItem();
        panel->ShowPlayerInfo();
    });

    // ShowTween animates these on every entry; a part the template lacks stays null and is left
    // out of the animation.
    tweenFunctions = RectOf(item, ui::Panel_Main::Functions);
    tweenItemChests = RectOf(item, ui::Panel_Main::ItemChests);
    tweenButtons = RectOf(item, ui::Panel_Main::Buttons);
    tweenPlayerInfo = RectOf(item, ui::Panel_Main::PlayerInfo);
    tweenLock = RectOf(item, ui::Panel_Main::Functions_Button_Lock_Image);
}

// Loads each widget under its root with starting data, then gives it callbacks that forward to the
// page's On... methods. A missing root leaves that one widget out and the rest of the page goes on
// without it.
void PanelMain::CreateChestWidgets(GameObject* item) {
    const engine::Ref<PanelMain> self(this);

    const ItemRacerChest::Data daily(ChestID::DAILY);
    if (GameObject* root = UIUtils::getChildObject(item, ui::Panel_Main::ItemChests_DailyChestRoot)) {
        itemDailyChests = UIManager::loadItem<ItemRacerChest>(root, UIConst::ITEM_RACER_CHEST, &daily);
        if (ItemRacerChest* chest = itemDailyChests.get()) {
            chest->AddOnOpenEvent([self](ChestID id) {
                if (PanelMain* panel = self.get()) panel->OnOpenDailyChest(id);
            });
        }
    }

    const ItemFreeChest::Data free(ChestID::FREE);
    if (GameObject* root = UIUtils::getChildObject(item, ui::Panel_Main::ItemChests_FreeChestRoot)) {
        itemFreeChests = UIManager::loadItem<ItemFreeChest>(root, UIConst::ITEM_FREE_CHEST, &free);
        if (ItemFreeChest* chest = itemFreeChests.get()) {
            chest->AddOnOpenEvent([self](ChestID id) {
                if (PanelMain* panel = self.get()) panel->OnOpenFreeChest(id);
            });
        }
    }

    // The number of general slots follows the player's queue, so the player data must exist by now
    // for any slot to be made.
    if (!MyGame::data) return;
    const auto& queue = MyGame::data->GetGeneralChestQueue();
    const auto& slots = ui::Panel_Main::ItemChests_GeneralSlots;
    for (int i = 0; i < static_cast<int>(queue.size()); ++i) {
        // The template offers a fixed list of slot paths, and the bound check keeps a longer queue
        // from reading past it. With 4 paths and a queue of 5, i = 4 gives null and is logged and
        // skipped.
        GameObject* parent = i < static_cast<int>(slots.size()) ? UIUtils::getChildObject(item, slots[i]) : nullptr;
        if (!parent) {
            engine::Log::Error("Panel_Main has no general chest slot " + std::to_string(i));
            continue;
        }
        itemParents.push_back(parent);
        const ItemGeneralChest::Data data(queue[i], i);
        ItemGeneralChest* slot = UIManager::loadItem<ItemGeneralChest>(parent, UIConst::ITEM_GENERAL_CHEST, &data);
        if (!slot) continue;
        slot->AddOnActiveEvent([self](int index) {
            if (PanelMain* panel = self.get()) panel->OnActiveGeneralChest(index);
        });
        slot->AddOnOpenEvent([self](int index, ChestID id) {
            if (PanelMain* panel = self.get()) panel->OnOpenGeneralChest(index, id);
        });
        slot->AddOnQuickEvent([self](int index, ChestID id) {
            if (PanelMain* panel = self.get()) panel->OnQuickOpenGeneralChest(index, id);
        });
        // A slot skipped above leaves no entry, so a position in this list can differ from the
        // queue index. RefreshGeneralChestItems therefore goes by the widget's own index.
        itemGeneralChests.emplace_back(slot);
    }
}

void PanelMain::SetCaptions() {
    Localize(textShop, STR::TOGGLE_SHOP);
    Localize(textGarage, STR::TOGGLE_GARAGE);
    Localize(textPlay, STR::TOGGLE_PLAY);
    Localize(textRank, STR::TOGGLE_RANK);
    Localize(textTeam, STR::STAFF);
    Localize(textMission, STR::TASK);
    Localize(textSignReward, STR::SIGN);
    // What the page fills in from the player's state is written in the new language at once too.
    languageSubscription_ = StrData::onLanguageChanged.Add([self = engine::Ref<PanelMain>(this)] {
        PanelMain* panel = self.get();
        if (!panel) return;
        panel->ShowPlayerInfo();
        panel->RefreshDailyChestItem();
        panel->RefreshFreeChestItem();
        // The slot widget writes its quick-open caption in InitValue, so this redraw is also what
        // translates that caption.
        panel->RefreshGeneralChestItems();
    });
}

void PanelMain::SubscribeClock() {
    TimerManager* timer = TimerManager::Instance;
    if (!timer) return;
    // Remembered so that OnDestroy takes the subscriptions back from the same timer that gave them
    // out.
    timer_ = timer;
    // The page lives for the run, but the clock may outlast it at shutdown: the callbacks check it is still there.
    const engine::Ref<PanelMain> self(this);
    // Only the free and the general chests have a running countdown. The racer chest is not on the
    // clock and is redrawn on entry, on a new day, on a language change and after it was opened.
    timerSubscriptions_.push_back(timer->AddOnUpdate([self] {
        if (PanelMain* panel = self.get()) panel->RefreshFreeChestItem();
    }));
    timerSubscriptions_.push_back(timer->AddOnUpdate([self] {
        if (PanelMain* panel = self.get()) panel->RefreshGeneralChestItems();
    }));
}

void PanelMain::SubscribeButtons() {
    // The buttons sit in the page's own tree, so their handlers hold a plain this, unlike the
    // callbacks given to the clock or to popups.
    MenuUI::OnClick(buttonShop, [this] {
        MenuUI::PlayButtonSound();
        // With HIDE_SHOP set the tap is still heard but opens nothing.
        if (!Switches().HIDE_SHOP) OpenPanel(UIConst::PANEL_SHOP);
    });
    MenuUI::OnClick(buttonGarage, [this] {
        MenuUI::PlayButtonSound();
        // The showroom turns only when the garage can follow.
        ModelShowManager* showroom = ModelShowManager::Instance;
        if (showroom && MenuUI::ScreenExists(UIConst::PANEL_GARAGE))
            showroom->MoveCamera(ModelShowCamera::DIRECTION::Right);
        OpenPanel(UIConst::PANEL_GARAGE);
    });
    MenuUI::OnClick(buttonRank, [this] {
        MenuUI::PlayButtonSound();
        OpenPanel(UIConst::PANEL_RANK);
    });
    // No sound here: OnPlay plays it itself, and only once the energy check has passed.
    MenuUI::OnClick(buttonPlay, [this] { OnPlay(); });
    MenuUI::OnClick(buttonTeam, [this] { OpenPopup(UIConst::POPUP_TEAM); });
    MenuUI::OnClick(buttonMission, [this] { OpenPanel(UIConst::PANEL_MISSION); });
    MenuUI::OnClick(buttonSignReward, [this] { OpenPopup(UIConst::POPUP_SIGN_REWARD); });
    MenuUI::OnClick(buttonLock, [this] { ShowLockTween(); });
    MenuUI::OnClick(buttonSettings, [this] {
        MenuUI::PlayButtonSound();
        OpenSettings();
    });
}

void PanelMain::OpenSettings() {
    OpenPopup(UIConst::POPUP_SETTINGS);
}

void PanelMain::Update() {
    // Asked once per frame. A back key taken for this page opens the settings as the button does,
    // but without the button sound.
    if (BackKey::Take(*gameObject(), BackKey::kMenuKeys)) OpenSettings();
}

void PanelMain::OnDestroy() {
    // The language list is static and can be used directly, while the player manager and the timer
    // may already be gone and are checked first.
    StrData::onLanguageChanged.Remove(languageSubscription_);
    if (PlayerManager* players = PlayerManager::Instance) players->onUpdatePlayerInfo.Remove(nameSubscription_);
    // A null here means the clock went first; its subscriptions went with it, and the ids are
    // merely dropped.
    if (TimerManager* timer = timer_.get()) {
        for (const TimerManager::SubscriptionId id : timerSubscriptions_) timer->RemoveOnUpdate(id);
    }
    timerSubscriptions_.clear();
}

void PanelMain::OpenPanel(const std::string& screenId) {
    UIManager* ui = Screens();
    if (!ui) return;
    // Stops a tap on a page whose class is not registered before it reaches the screen manager;
    // the only trace is a debug line.
    if (!MenuUI::ScreenExists(screenId)) {
        engine::Log::Debug("the main menu's button to " + screenId + " waits for its page");
        return;
    }
    ui->ShowPanel(screenId);
}

// The callers in this class build data on their own stack, so the pointer is good only for the
// length of this call.
void PanelMain::OpenPopup(const std::string& screenId, const ScreenData* data) {
    UIManager* ui = Screens();
    if (!ui) return;
    if (!MenuUI::ScreenExists(screenId)) {
        engine::Log::Debug("the main menu's call of " + screenId + " waits for its popup");
        return;
    }
    ui->ShowPopup(screenId, data);
}

// ---- showing -----------------------------------------------------------------------------------------------

void PanelMain::Show() {
    // The page is redrawn in full on each entry, because races, purchases and rewards on other
    // screens may have changed the state behind it.
    if (UIManager* ui = Screens()) ui->ShowTopBar();
    ShowPlayerInfo();
    ShowTween();
    UpdateRemind();
    UpdateEffects();
    RefreshDailyChestItem();
    // The other chests redraw every second; on entry they must not show a second-old state.
    RefreshFreeChestItem();
    RefreshGeneralChestItems();
}

void PanelMain::ShowPlayerInfo() {
    const GameData* data = MyGame::data;
    if (const RankData* ranks = MyGame::ranks) {
        MenuUI::SetText(textCup, std::to_string(ranks->GetCupCount()));
        const DBRank* rank = ranks->GetCurrentRank();
        // Without a current rank the icon keeps what it last showed, while the cup count above is
        // written either way.
        if (itemRankIcon && rank) {
            const ItemRankIcon::Data icon(rank->id);
            itemRankIcon->InitValue(&icon);
        }
    }
    if (itemRacingCount && data) {
        // The index counts from zero and is shown from one: index 0 with a maximum of 20 reads
        // "1/20".
        const ItemBase::Data count(
            nullptr, std::to_string(data->GetWorldCupIndex() + 1) + "/" + std::to_string(data->GetWorldCupMax()), "");
        itemRacingCount->InitValue(&count);
    }
    ShowName();
}

void PanelMain::ShowName() {
    if (!inputName) return;
    // Offline the whole field is hidden, not just emptied, and its text is left alone.
    const bool online = Switches().IsOnline();
    MenuUI::SetShown(inputName->gameObject(), online);
    // Until the login has the player's record the field stays empty; a name being typed is left alone.
    if (online && !inputName->isFocused() && PlayerManager::Instance)
        inputName->SetTextWithoutNotify(PlayerManager::Instance->selfInfo.nickname);
}

void PanelMain::Rename(const std::string& newName) {
    PlayerManager* players = PlayerManager::Instance;
    if (!players || !players->LoggedIn()) {
        // Nobody to rename before the login: the field goes back to what it showed.
        ShowName();
        return;
    }
    PlayerInfo& self = players->selfInfo;
    // An edit that ends on the same name sends nothing to the server.
    if (newName == self.nickname) return;
    const std::string previous = self.nickname;
    // The local record changes first because the message below is built from it. The old name
    // travels by value inside the refusal callback, which puts it back.
    self.nickname = newName;
    // A name the server refuses (only spaces, say) is not kept: the player sees why and the old name comes back.
    Messager::Get().UpdatePlayerInfo(self, {}, [previous](const std::string& desc) {
        // The refusal may arrive much later, so the manager is fetched again here instead of using
        // the pointer from above.
        if (PlayerManager* p = PlayerManager::Instance) {
            p->selfInfo.nickname = previous;
            p->UpdatePlayerInfo();
        }
        WarningManager::ShowWarning(WarningManager::WARNING_TYPE_0, desc);
    });
}

void PanelMain::ShowTween() {
    // In FadeIn the duration comes before the delay, so this block starts to fade at 0.25 s and is
    // fully visible at 0.55 s. The moved parts all end at {0, 0}, their resting place: the chests
    // come from y -115, the buttons from x 260 and the player info from y 100. Changing that
    // resting place in the template would need the same change here.
    FadeIn(tweenFunctions, 0.3f, 0.25f);
    if (tweenItemChests) UITweens::MoveAnchored(*tweenItemChests, {0, -115}, {0, 0}, 0.3f);
    FadeIn(tweenButtons, 0.25f, 0.2f);
    if (tweenButtons) UITweens::MoveAnchored(*tweenButtons, {260, 0}, {0, 0}, 0.3f, 0.15f, engine::Ease::OutBack);
    FadeIn(tweenPlayerInfo, 0.25f, 0.2f);
    if (tweenPlayerInfo) UITweens::MoveAnchored(*tweenPlayerInfo, {0, 100}, {0, 0}, 0.3f, 0.15f);
}

void PanelMain::UpdateRemind() {
    // Each badge depends on its own data source; where the source is absent the badge is left as
    // it is, neither shown nor hidden.
    if (const RankData* ranks = MyGame::ranks) ShowRemind(itemRankRemind, ranks->RewardUnreceivedCount());
    if (const CarUpgradeData* upgrades = MyGame::upgrades) ShowRemind(itemGarageRemind, upgrades->CanUpdateCarCount());
    if (const MissionData* missions = MyGame::missions) {
        // Both mission groups share one badge: 2 finished in Daily and 1 in Grow show a 3.
        ShowRemind(itemMissionRemind, missions->GetMissionFinishCount(MissionGroup::Daily) +
                                          missions->GetMissionFinishCount(MissionGroup::Grow));
    }
    // A yes-or-no state turned into a count: not signed gives 1 and shows the badge, signed gives
    // 0 and hides it.
    if (const GameData* data = MyGame::data) ShowRemind(itemSignRewardRemind, data->IsSigned() ? 0 : 1);
}

void PanelMain::UpdateEffects() {
    const GameData* data = MyGame::data;
    if (!data) return;
    // The hint stays on the play button until a first play is recorded, which OnPlay does through
    // FirstPlay. Show calls this on every entry, so the check of effectHint keeps a second effect
    // from being laid over the first.
    if (!data->IsPlayOnce()) {
        if (!effectHint && buttonPlay)
            effectHint = UIManager::loadEffect(buttonPlay->gameObject(), UIConst::EFFECT_HINT);
    } else if (GameObject* hint = effectHint.get()) {
        engine::Destroy(hint);
        effectHint = nullptr;
    }
}

void PanelMain::ShowLockTween() {
    if (!tweenLock) return;
    // A shake still running ends at its start first, so taps in a row never walk the icon away.
    engine::Tween::Kill(*tweenLock, true);
    engine::Tween::ShakePosition(*tweenLock, 0.3f, {10, 10, 0}, 40, 90, false);
}

// ---- chests ------------------------------------------------------------------------------------------------

void PanelMain::OnOpenFreeChest(ChestID id) {
    ChestData* chests = MyGame::chests;
    // A stale tap (the chest was opened a moment ago) opens nothing.
    if (!chests || !chests->OpenFreeChest()) return;
    // Redrawn before the popup opens, so the widget does not keep its old look until the next
    // clock update.
    RefreshFreeChestItem();
    ChestShow(id);
}

void PanelMain::RefreshFreeChestItem() {
    if (ItemFreeChest* chest = itemFreeChests.get()) {
        const ItemFreeChest::Data data(ChestID::FREE);
        chest->InitValue(&data);
    }
}

void PanelMain::OnOpenDailyChest(ChestID id) {
    ChestData* chests = MyGame::chests;
    // The chest data has the last word on whether the chest opens; the button only reflects the
    // state at the last redraw.
    if (!chests || !chests->OpenRacerChest()) return;
    RefreshDailyChestItem();
    ChestShow(id);
}

void PanelMain::RefreshDailyChestItem() {
    if (ItemRacerChest* chest = itemDailyChests.get()) {
        const ItemRacerChest::Data data(ChestID::DAILY);
        chest->InitValue(&data);
    }
}

void PanelMain::OnActiveGeneralChest(int index) {
    ChestData* chests = MyGame::chests;
    const GameData* data = MyGame::data;
    // The activate button is hidden while a chest is unlocking, but it can be one redraw behind,
    // so the question is asked again at the tap.
    if (!chests || !data || data->HasGeneralChestOpening()) return;
    // A refused slot has changed nothing, so there is nothing to redraw.
    if (!chests->SetGeneralChestOpenning(index)) return;
    RefreshGeneralChestItems();
}

void PanelMain::OnOpenGeneralChest(int index, ChestID id) {
    OpenGeneralChest(index, id);
}

void PanelMain::OpenGeneralChest(int index, ChestID /*id*/) {
    ChestData* chests = MyGame::chests;
    if (!chests) return;
    // The kind comes from the slot itself: only a ready chest opens, once.
    const ChestID opened = chests->OpenGeneralChest(index);
    if (ChestData::IsNone(opened)) return;
    RefreshGeneralChestItems();
    ChestShow(opened);
}

// Nothing is opened yet. The popup receives the slot, the kind and a callback that it may call
// later, by which time the queue can have changed; QuickOpenGeneralChest checks for that.
void PanelMain::OnQuickOpenGeneralChest(int index, ChestID id) {
    const engine::Ref<PanelMain> self(this);
    const PopupQuickOpenChest::Data data(index, id, [self](int slot, ChestID chest) {
        if (PanelMain* panel = self.get()) panel->QuickOpenGeneralChest(slot, chest);
    });
    OpenPopup(UIConst::POPUP_QUICK_OPEN_CHEST, &data);
}

void PanelMain::QuickOpenGeneralChest(int index, ChestID id) {
    GameData* data = MyGame::data;
    if (!data) return;
    const auto& queue = data->GetGeneralChestQueue();
    // The offer names the slot and the chest it was made for; a slot that changed since holds another chest.
    if (index < 0 || index >= static_cast<int>(queue.size()) || queue[index] != id) return;
    // The queue above is a reference into the player data and sees the reset, whereas id is a copy
    // and still names the chest for the popup. This path goes straight to the player data, not
    // through OpenGeneralChest, which opens only ready chests.
    data->ResetGeneralChest(index);
    RefreshGeneralChestItems();
    ChestShow(id);
}

void PanelMain::RefreshGeneralChestItems() {
    const GameData* data = MyGame::data;
    if (!data) return;
    const auto& queue = data->GetGeneralChestQueue();
    for (ItemGeneralChest* slot : itemGeneralChests) {
        // The widgets were made for the queue as it was in Init, so the index is checked against
        // the queue's present size before it is used.
        if (!slot || slot->index < 0 || slot->index >= static_cast<int>(queue.size())) continue;
        const ItemGeneralChest::Data value(queue[slot->index], slot->index);
        slot->InitValue(&value);
    }
}

void PanelMain::ChestShow(ChestID id) {
    const PopupChestShow::Data data(id);
    OpenPopup(UIConst::POPUP_CHEST_SHOW, &data);
}

// ---- race --------------------------------------------------------------------------------------------------

void PanelMain::OnPlay() {
    UIManager* ui = Screens();
    const Power* power = MyGame::power;
    // A missing Power counts as too little energy. The energy is only checked here; it is taken in
    // SearchedOpponent.
    if (!power || !power->IsEnough()) {
        if (ui) ui->ShowMessage(StrData::GetStr(STR::INSUFFICIENT_ENERGY));
        return;
    }
    MenuUI::PlayButtonSound();
    if (Switches().CHEST_INFINITE) {
        // The testers' way to the lottery.
        OpenPopup(UIConst::POPUP_LOTTERY);
        return;
    }
    // Comes after the energy check and the lottery branch, so neither a refused tap nor a lottery
    // visit counts as the first play. The hint on the button goes at the next Show, when
    // UpdateEffects sees the change.
    if (GameData* data = MyGame::data; data && !data->IsPlayOnce()) data->FirstPlay();
    const engine::Ref<PanelMain> self(this);
    const PopupSearch::Data search([self] {
        if (PanelMain* panel = self.get()) panel->SearchedOpponent();
    });
    OpenPopup(UIConst::POPUP_SEARCH, &search);
}

void PanelMain::SearchedOpponent() {
    StartGame();
    // Energy is taken once the search has reported an opponent and not at the tap, so a search
    // that never calls back costs nothing.
    if (Power* power = MyGame::power) power->Minus();
}

void PanelMain::StartGame() {
    // The flag is static and is set before the panel is shown, so that the loading page already
    // finds it false if it reads it while opening.
    PanelLoading::isGame2Menu = false;
    if (UIManager* ui = Screens()) ui->ShowPanel(UIConst::PANEL_LOADING);
}

}  // namespace cargame
