#pragma once

#include <vector>

#include "engine/core/Object.h"
#include "frontend/core/IScreen.h"
#include "frontend/core/NewDayListener.h"

namespace engine {
class Button;
class GameObject;
class Text;
}  // namespace engine

namespace cargame {

class ItemSignReward;

// The daily sign-in ("Popup_SignReward"): the seven gifts of the week, the days before today collected and
// today's framed. Collect pays today's gift once (a chest opens in the chest show, anything else shows in the
// reward popup), stamps the day and shows tomorrow's gift as the next; the popup stays, with OK, until the
// player closes it. It follows the day roll-over while it is open.
class PopupSignReward : public IScreen {
public:
    void Init(engine::GameObject* item) override;
    void InitValue(const ScreenData*) override {}
    void Show() override;
    void Hide() override {}

    void ShowItems();
    // Collects today's gift when it waits; a tap that comes too late (a second one) pays nothing.
    void GetDailyReward();

    engine::GameObject* info = nullptr;
    engine::Text* textGet = nullptr;
    engine::Button* buttonGet = nullptr;
    engine::Button* buttonOK = nullptr;
    engine::Button* buttonClose = nullptr;
    engine::GameObject* textHint = nullptr;
    std::vector<engine::GameObject*> roots;
    std::vector<engine::Ref<ItemSignReward>> items;
    engine::Ref<ItemSignReward> currentItem;
    int curDay = 0;

private:
    void ShowButtons();

    NewDayListener newDay;
};

}  // namespace cargame
