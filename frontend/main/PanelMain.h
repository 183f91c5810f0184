#pragma once

#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "foundation/db/Enums.h"
#include "foundation/state/ListenerList.h"
#include "foundation/time/TimerManager.h"
#include "frontend/core/IScreen.h"
#include "frontend/core/NewDayListener.h"

namespace engine {
class Button;
class CanvasGroup;
class InputField;
class RectTransform;
class Text;
}  // namespace engine

namespace cargame {

class ItemBase;
class ItemFreeChest;
class ItemGeneralChest;
class ItemRacerChest;
class ItemRankIcon;

// The main menu ("Panel_Main"): the hub between races. Player info, the three kinds of reward chest, reminder
// badges, and the buttons to every other page and to a race. Loaded once and kept; its chest widgets are
// refreshed every second for the rest of the run, also while another page shows.
class PanelMain : public IScreen {
public:
    void Init(engine::GameObject* item) override;
    void InitValue(const ScreenData*) override {}
    void Show() override;
    void Hide() override {}

    // ---- chests
    void OnOpenFreeChest(ChestID id);
    void RefreshFreeChestItem();
    void OnOpenDailyChest(ChestID id);
    void RefreshDailyChestItem();
    // Ignored while any slot is unlocking: one chest unlocks at a time.
    void OnActiveGeneralChest(int index);
    void OnOpenGeneralChest(int index, ChestID id);
    void OpenGeneralChest(int index, ChestID id);
    void OnQuickOpenGeneralChest(int index, ChestID id);
    // Called by the quick-open offer once the player has paid: empties the slot and shows the chest.
    void QuickOpenGeneralChest(int index, ChestID id);
    void RefreshGeneralChestItems();
    void ChestShow(ChestID id);

    // ---- race
    void OnPlay();
    // The search popup found the rivals: the race starts, then its energy is spent.
    void SearchedOpponent();
    void StartGame();

    // ---- what the page shows
    void UpdateRemind();
    // The attention glow on the play button, until the first race was started.
    void UpdateEffects();
    void ShowPlayerInfo();
    // The name field is for online play only; it shows the nickname of the server's record.
    void ShowName();
    // The name field's edit ended: a changed name goes to the game server.
    void Rename(const std::string& newName);
    void ShowLockTween();
    // The settings popup (the settings button, or Esc and the pad's Start on this page).
    void OpenSettings();

    engine::Button* buttonShop = nullptr;
    engine::Button* buttonGarage = nullptr;
    engine::Button* buttonRank = nullptr;
    engine::Button* buttonPlay = nullptr;
    engine::Button* buttonTeam = nullptr;
    engine::Button* buttonMission = nullptr;
    engine::Button* buttonSignReward = nullptr;
    engine::Button* buttonLock = nullptr;
    engine::Button* buttonSettings = nullptr;
    engine::Text* textShop = nullptr;
    engine::Text* textGarage = nullptr;
    engine::Text* textPlay = nullptr;
    engine::Text* textRank = nullptr;
    engine::Text* textTeam = nullptr;
    engine::Text* textMission = nullptr;
    engine::Text* textSignReward = nullptr;
    engine::Text* textCup = nullptr;
    engine::InputField* inputName = nullptr;
    ItemBase* itemRankRemind = nullptr;
    ItemBase* itemGarageRemind = nullptr;
    ItemBase* itemMissionRemind = nullptr;
    ItemBase* itemSignRewardRemind = nullptr;
    ItemBase* itemRacingCount = nullptr;
    engine::Ref<ItemFreeChest> itemFreeChests;
    engine::Ref<ItemRacerChest> itemDailyChests;
    ItemRankIcon* itemRankIcon = nullptr;
    std::vector<engine::GameObject*> itemParents;
    std::vector<engine::Ref<ItemGeneralChest>> itemGeneralChests;
    engine::Ref<engine::GameObject> effectHint;
    engine::RectTransform* tweenFunctions = nullptr;
    engine::RectTransform* tweenItemChests = nullptr;
    engine::RectTransform* tweenButtons = nullptr;
    engine::RectTransform* tweenPlayerInfo = nullptr;
    engine::RectTransform* tweenLock = nullptr;

    void Update() override;
    void OnDestroy() override;

private:
    void CreateChestWidgets(engine::GameObject* item);
    void SetCaptions();
    void SubscribeButtons();
    void SubscribeClock();
    void ShowTween();
    // A page of a later feature has no screen class yet: its button then does nothing.
    void OpenPanel(const std::string& screenId);
    void OpenPopup(const std::string& screenId, const ScreenData* data = nullptr);

    engine::Ref<TimerManager> timer_;
    std::vector<TimerManager::SubscriptionId> timerSubscriptions_;
    // The badges, the racer chest and the race counter are the day's.
    NewDayListener newDay_;
    ListenerList<>::Handle languageSubscription_ = 0;
    std::uint64_t nameSubscription_ = 0;
};

}  // namespace cargame
