#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/input/Input.h"
#include "foundation/db/Enums.h"
#include "frontend/core/IScreen.h"
#include "frontend/garage/TabIconItem.h"

namespace engine {
class Button;
class CanvasGroup;
class GameObject;
class RectTransform;
class Text;
}  // namespace engine

namespace cargame {

class GameData;
class InfoCar;
class ItemBase;
class TabGroupItem;

// The garage ("Panel_Garage"), over the showroom: a strip of every car, the selected car's model and card, and
// the buttons that choose the car to race (Use) and raise the car in use one level for fragments and currency
// (Upgrade; Max at the top level). The rules are the car data's; the garage asks and shows.
//
// Keys reach the same handlers as the mouse: Left/Right and the pad's shoulder buttons move along the strip,
// Enter presses the action shown (Use or Upgrade), Esc goes back like "Button_Back". One of the three buttons'
// actions runs per frame at most, so a key and a click (or the interface's own key handling) in the same frame
// never act twice.
class PanelGarage : public IScreen {
public:
    static constexpr engine::KeyCode kPreviousKeys[] = {engine::KeyCode::LeftArrow,
                                                        engine::KeyCode::GamepadLeftShoulder};
    static constexpr engine::KeyCode kNextKeys[] = {engine::KeyCode::RightArrow, engine::KeyCode::GamepadRightShoulder};
    static constexpr engine::KeyCode kActionKeys[] = {engine::KeyCode::Return, engine::KeyCode::KeypadEnter};
    static constexpr engine::KeyCode kBackKeys[] = {engine::KeyCode::Escape, engine::KeyCode::GamepadB};

    // The strip's step between two cars; one row, so no rise from one car to the next.
    static constexpr float kTabWidthDelta = 225;
    static constexpr float kTabHeightDelta = 0;

    void Init(engine::GameObject* item) override;
    void InitValue(const ScreenData*) override {}
    // The entry animation, then the car in use selected and everything redrawn from the player's state.
    void Show() override;
    void Hide() override {}

    // Shows the car at `index` (garage order): its tab, its model, its card and buttons.
    void SelectCar(int index);
    void UpdateView();
    // The upgrade badge of every tab: on while that car can be upgraded now.
    void UpdateRemind();

    // "Button_Back": the main menu, the showroom framing it again.
    void OnBack();
    // "Button_Use": the selected car becomes the car in use, if the player owns it and its rank is reached.
    void OnUse();
    // "Button_Upgrade": the car in use one level up, when it can be; otherwise only the button's sound.
    void OnUpgrade();
    // The keys: one car left (-1) or right (+1) along the strip, stopping at its ends.
    void MoveSelection(int step);
    // Enter: Use when it is shown, else Upgrade when it is shown; nothing on a car that offers neither.
    void PressShownAction();

    CarID SelectedCarID() const;

    engine::Text* textUse = nullptr;
    engine::Text* textUpgrade = nullptr;
    engine::Text* textMax = nullptr;
    engine::Text* textTitle = nullptr;
    engine::Text* textHint = nullptr;
    engine::Button* buttonBack = nullptr;
    engine::Button* buttonUse = nullptr;
    engine::Button* buttonUpgrade = nullptr;
    engine::Button* buttonMax = nullptr;
    engine::GameObject* infoRoot = nullptr;
    engine::GameObject* itemsRoot = nullptr;
    InfoCar* info = nullptr;
    TabGroupItem* tabGroupItem = nullptr;
    std::int32_t carIndex = 0;
    ItemBase* itemFragment = nullptr;
    ItemBase* itemPrice = nullptr;
    engine::RectTransform* tweenInfo = nullptr;
    engine::RectTransform* tweenTabs = nullptr;
    engine::RectTransform* tweenTop = nullptr;
    engine::RectTransform* tweenBG = nullptr;

    void Update() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    // The cost's owned part green when it covers the need, red when it falls short.
    static std::string CostText(int owned, int needed);
    static bool AnyDown(std::span<const engine::KeyCode> keys);

    void CreateTabs(engine::GameObject* item);
    void SetCaptions();
    void SubscribeButtons();
    void ShowTween();
    void RefreshButtons(CarID id);
    void RefreshInfo(CarID id);
    void RefreshIconItems();
    void RefreshUpgrade(CarID id, bool show);
    void RefreshHint(CarID id, bool costsShown);
    std::string UnlockText(CarID id) const;
    void UpgradeCar(CarID id);
    void OnTabSelected(int index);
    // The showroom's model of `id`, made only when another car stands there.
    static void ShowModel(CarID id);
    // False when one of the buttons' actions already ran this frame.
    bool TakeAction();

    engine::Vector2 restInfo_{0, 0}, restTabs_{0, 0}, restTop_{0, 0};
    engine::CanvasGroup* infoGroup_ = nullptr;
    bool quietSelection_ = false;  // a selection made by the page itself plays no sound
    int actionFrame_ = -1;
    int shownFrame_ = -1;
    GameData* listenedData_ = nullptr;
    std::uint64_t currencyListener_ = 0;
};

}  // namespace cargame
