#pragma once

#include <memory>
#include <vector>

#include "engine/core/Coroutine.h"
#include "engine/core/Object.h"
#include "foundation/db/Enums.h"
#include "foundation/db/Rows.h"
#include "frontend/core/IScreen.h"

namespace engine {
class Button;
class GameObject;
class Text;
}  // namespace engine

namespace cargame {

class ItemBase;
class ItemLottery;
class LotteryDraw;
class UIEffect;

// The lottery wheel offered after a cycle of races ("Popup_Lottery"): a light runs twice round the ring of
// chest cells and stops on the drawn one; the won chest may then be upgraded once, for a rewarded video or
// for gems, before it is taken into a general chest slot and the game returns to the main menu.
class PopupLottery : public IScreen {
public:
    enum class State {
        Waiting,  // the cells are shown, nothing drawn yet
        Running,  // the light runs; the play button is off
        Won,      // the upgrade panel shows the won (or upgraded) chest
        Taken,    // the chest went to the queue; the popup is closing
    };

    // Seconds between two steps of the light, the fade of one cell, and the pause on the won cell before the
    // upgrade panel.
    static constexpr float kStepInterval = 0.03f;
    static constexpr float kHighlightHideTime = 0.2f;
    static constexpr float kPanelDelay = 1.0f;
    // The upgrade panel's card growing in, and the upgrade effect before the better chest is shown.
    static constexpr float kInfoInDuration = 0.15f;
    static constexpr float kUpgradeRevealDelay = 0.7f;

    void Init(engine::GameObject* root) override;
    void InitValue(const ScreenData*) override {}
    // Starts a new offer: a fresh draw, the cells rebuilt from the wheel's rows, the upgrade panel hidden.
    void Show() override;
    void Hide() override {}

    // The play button: draws the chest and runs the light. Ignored unless waiting for the draw.
    void Draw();
    // The upgrade button: a rewarded video when one was offered, otherwise the gem price.
    void Upgrade();
    // The close and OK buttons: the chest goes to the general chest queue and the game to the main menu.
    void Take();

    State state() const { return state_; }
    // The drawn row; null before the draw.
    const DBLottery* lottery() const;
    // The chest that taking stores (the drawn kind, or the next one once upgraded); NONE before the draw.
    ChestID lotteryChestID() const;
    // The chest the panel shows: an upgrade shows its new kind only after the upgrade effect.
    ChestID shownChestID() const { return shownChestID_; }

    engine::Text* textPlay = nullptr;
    engine::Text* textTitle = nullptr;
    engine::Text* textOK = nullptr;
    engine::Button* buttonPlay = nullptr;
    engine::Button* buttonClose = nullptr;
    engine::Button* buttonUpgrade = nullptr;
    engine::Button* buttonOK = nullptr;
    ItemBase* itemChest = nullptr;
    ItemBase* itemGem = nullptr;
    ItemBase* itemVideo = nullptr;
    engine::GameObject* upgradeRoot = nullptr;
    engine::GameObject* info = nullptr;
    UIEffect* particleUpgrade = nullptr;
    UIEffect* particleGetChest = nullptr;
    engine::GameObject* particleChestBGRoot = nullptr;
    engine::GameObject* particleChestFGRoot = nullptr;
    engine::Ref<engine::GameObject> particleChestBG;
    engine::Ref<engine::GameObject> particleChestFG;
    std::vector<engine::GameObject*> roots;
    std::vector<engine::Ref<ItemLottery>> items;

private:
    void FindRoots();
    void RebuildCells();
    engine::Coroutine Run(int stopIndex);
    void ShowUpgradePanel();
    // Upgrade button or OK button, and the video or gem offer on the upgrade button.
    void ShowUpgradeOffer();
    void ShowChest(ChestID id);
    void OnVideoWatched(const std::shared_ptr<LotteryDraw>& draw);
    void OnUpgraded();
    engine::Coroutine RevealUpgrade();

    engine::GameObject* root_ = nullptr;
    // One draw per showing; a video callback holds the draw it was offered for, so a late reward can never
    // upgrade a later draw.
    std::shared_ptr<LotteryDraw> draw_;
    State state_ = State::Waiting;
    ChestID shownChestID_ = ChestID::NONE;
    bool offerVideo_ = false;
};

}  // namespace cargame
