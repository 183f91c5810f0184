#pragma once

#include <map>
#include <vector>

#include "engine/core/Object.h"
#include "frontend/core/IScreen.h"
#include "frontend/core/NewDayListener.h"
#include "frontend/core/TabbedPages.h"

namespace engine {
class GameObject;
}

namespace cargame {

class ItemBase;
class ItemMission;

// The mission screen ("Panel_Mission"): the daily missions (page 0) and the career missions (page 1), one tab
// each, completed missions first. A completed mission's reward is collected here, once; the tabs' badges and the
// main menu's count what is left to collect. The daily page starts afresh when the day rolls over, also while
// the screen is open.
class PanelMission : public IScreen {
public:
    static constexpr int INDEX_DAILY = 0;
    static constexpr int INDEX_GROW = 1;
    static constexpr int TOGGLE_COUNT = TabbedPages::PAGE_COUNT;

    void Init(engine::GameObject* item) override;
    void InitValue(const ScreenData*) override {}
    void Show() override;
    void Hide() override {}

    // Rebuilds both pages' rows from the missions as they stand.
    void UpdateItems();
    void UpdateRemind();
    // Collects the mission's reward when it can be collected now and shows what it paid (a chest opens in the
    // chest show); a tap that comes too late (a second one) pays nothing.
    void OnGotReward(int missionID);

    std::map<engine::GameObject*, std::vector<engine::Ref<ItemMission>>> items;
    ItemBase* itemDailyRemind = nullptr;
    ItemBase* itemGrowRemind = nullptr;
    engine::GameObject* info = nullptr;

    void Update() override;

private:
    void OnPageShown(int index);
    void AnimateRows(int page);
    void ShowEmptyNotice();

    TabbedPages pages;
    engine::GameObject* empty = nullptr;
    NewDayListener newDay;
};

}  // namespace cargame
