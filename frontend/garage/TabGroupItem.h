#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Object.h"
#include "frontend/core/IScreen.h"
#include "frontend/garage/TabIconItem.h"

namespace engine {
class GameObject;
class RectTransform;
class ScrollRect;
class Sprite;
class ToggleGroup;
}  // namespace engine

namespace cargame {

// A horizontally scrolling strip of selectable tabs (the garage's cars): one TabIconItem per tab, created from
// the template `tabItemName` under the exclusive group on "Scroll View/Viewport/Content", one selected at a time.
// The tabs stand in one row, `tabWithDelta` apart; the strip can be dragged, scrolled with the wheel, and glides
// to the selected tab on RefreshBar.
class TabGroupItem : public IScreen {
public:
    struct Data : ScreenData {
        float tabWidthDelta = 0;
        float tabHeightDelta = 0;
        std::string tabItemName;
        Data(float tabWidthDelta, float tabHeightDelta, std::string tabItemName)
            : tabWidthDelta(tabWidthDelta), tabHeightDelta(tabHeightDelta), tabItemName(std::move(tabItemName)) {}
    };

    static constexpr int CAN_MOVE_CHILD_COUNT = 5;

    void Init(engine::GameObject* item) override;
    // Requires a TabGroupItem::Data.
    void InitValue(const ScreenData* data) override;
    void Show() override {}
    void Hide() override {}

    // A new tab from the template under the group; its selection reaches DoOnTabSelected.
    TabIconItem* addTab(int id, std::shared_ptr<engine::Sprite> sIcon, std::string text,
                        TabIconItem::Status status = TabIconItem::Status::Owned);
    // A tab on the group's existing child `name` instead of a new one.
    TabIconItem* setTab(int id, std::string_view name);
    // Exactly the tab `id` on; a tab that turns on raises its selection.
    void SetSelected(int id);
    void SetTabStatus(int id, TabIconItem::Status s);
    void SetTabInfo(int id, const std::string& info);
    void UpdateRemind(int id, bool isShow);
    // Takes the tab out of the strip (inactive, one tab less to scroll).
    void HideIcon(int id);
    // Lays the tabs out on the next frame; with `childCount` tabs or fewer than CAN_MOVE_CHILD_COUNT the strip
    // stops at its ends.
    void Refresh(int childCount);
    bool isMoveItem() const { return itemCount > CAN_MOVE_CHILD_COUNT - 1; }
    void UpdateMovementType();
    void DoOnTabSelected(int id);
    int GetItemCount() const { return static_cast<int>(tabRectTransforms.size()); }
    // Glides the scroll bar to the selected tab: to currentItemID / itemCount, to 1 for the last tab. The first
    // time waits 0.5 s, so the page's entry and the layout are done first.
    void RefreshBar();
    void startRefeshBar(float start, float end);

    TabIconItem* GetTab(int id) const;
    // The scroll bar's value now (0 when there is none).
    float ScrollValue() const;

    float tabWithDelta = 0;
    float tabHeightDelta = 0;
    std::string tabItemName;
    bool refresh = false;
    std::function<void(int)> OnTabSelected;
    engine::ScrollRect* scrollRect = nullptr;
    engine::ToggleGroup* toggleGroup = nullptr;
    std::vector<engine::Ref<engine::RectTransform>> tabRectTransforms;
    std::map<int, engine::Ref<TabIconItem>> tabIconItems;
    int itemCount = 0;
    int currentItemID = 0;
    bool firstRefresh = true;
    float refreshStartValue = 0;
    float refreshEndValue = 0;
    float refreshStartTime = 0;
    float refreshEndTime = 0.2f;
    bool isRefreshBar = false;

    void Update() override;

private:
    static constexpr float kFirstRefreshDelay = 0.5f;

    TabIconItem* Attach(TabIconItem* tab, engine::GameObject* object);
    void Layout();
    // The scroll bar's target for the selected tab.
    float BarTarget() const;

    float refreshDelay_ = -1;  // seconds left before a waiting RefreshBar starts; below 0: none waits
};

}  // namespace cargame
