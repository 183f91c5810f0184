/*
 * Builds a strip of tabs, passes their selections on to one callback, and spreads layout and
 * scrolling over later frames. Init has to run first, because it finds the group that tabs are
 * hung on, and InitValue has to supply the template name and spacing before tabs are created or
 * laid out. Both ways of adding a tab end in Attach, which files it by id for lookups and in order
 * of arrival for placement. Refresh and RefreshBar move nothing themselves; they leave state that
 * Update turns into tab positions and scroll bar movement.
 */
#include "frontend/garage/TabGroupItem.h"

#include <algorithm>

#include "engine/assets/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Scrollbar.h"
#include "engine/ui/ToggleGroup.h"
#include "frontend/core/UIManager.h"
#include "frontend/core/UIPaths.h"
#include "frontend/core/UIUtils.h"

namespace cargame {

ENGINE_REGISTER_COMPONENT(TabGroupItem);

void TabGroupItem::Init(engine::GameObject* item) {
    tabRectTransforms.clear();
    tabIconItems.clear();
    scrollRect = UIUtils::getComponent<engine::ScrollRect>(item, ui::TabGroupItem::Scroll_View);
    toggleGroup = UIUtils::getComponent<engine::ToggleGroup>(item, ui::TabGroupItem::Scroll_View_Viewport_Content);
}

void TabGroupItem::InitValue(const ScreenData* aData) {
    const Data& data = DataAs<Data>(aData);
    tabWithDelta = data.tabWidthDelta;
    tabHeightDelta = data.tabHeightDelta;
    tabItemName = data.tabItemName;
}

TabIconItem* TabGroupItem::addTab(int id, std::shared_ptr<engine::Sprite> sIcon, std::string text,
                                  TabIconItem::Status status) {
    if (!toggleGroup) return nullptr;
    const TabIconItem::Data data(id, std::move(sIcon), std::move(text), toggleGroup, status);
    TabIconItem* tab = UIManager::loadItem<TabIconItem>(toggleGroup->gameObject(), tabItemName, &data);
    return tab ? Attach(tab, tab->gameObject()) : nullptr;
}

TabIconItem* TabGroupItem::setTab(int id, std::string_view name) {
    engine::GameObject* child = toggleGroup ? UIUtils::getChildObject(toggleGroup->gameObject(), name) : nullptr;
    if (!child) {
        engine::Log::Error("TabGroupItem.setTab: no tab '" + std::string(name) + "'");
        return nullptr;
    }
    // Init goes before InitValue, which needs the toggle and images that Init finds. The short
    // Data form carries no icon or text, so the child keeps its own.
    auto* tab = child->AddComponent<TabIconItem>();
    tab->Init(child);
    const TabIconItem::Data data(id, toggleGroup);
    tab->InitValue(&data);
    return Attach(tab, child);
}

TabIconItem* TabGroupItem::Attach(TabIconItem* tab, engine::GameObject* object) {
    if (!tab) return nullptr;
    // The callback holds a Ref instead of a bare pointer, so a tab that outlives the strip finds
    // null and does nothing.
    const engine::Ref<TabGroupItem> self(this);
    tab->OnTabSelected = [self](int id) {
        if (TabGroupItem* group = self.get()) group->DoOnTabSelected(id);
    };
    // The key is the id stored by the tab's InitValue, so that must have run by now. A repeated id
    // replaces the earlier map entry.
    tabIconItems[tab->GetId()] = tab;
    tabRectTransforms.emplace_back(dynamic_cast<engine::RectTransform*>(&object->transform()));
    return tab;
}

TabIconItem* TabGroupItem::GetTab(int id) const {
    auto it = tabIconItems.find(id);
    return it == tabIconItems.end() ? nullptr : it->second.get();
}

void TabGroupItem::SetSelected(int id) {
    // Off first, so the group never holds two tabs on while the new one raises its selection.
    for (const auto& [tabId, tab] : tabIconItems)
        if (tab && tabId != id) tab->SetSelected(false);
    // currentItemID is not set here; it follows through DoOnTabSelected when the tab raises its
    // selection. With an unknown id no tab is turned on.
    if (TabIconItem* tab = GetTab(id)) tab->SetSelected(true);
}

void TabGroupItem::SetTabStatus(int id, TabIconItem::Status s) {
    if (TabIconItem* tab = GetTab(id)) tab->SetStatus(s);
}

void TabGroupItem::SetTabInfo(int id, const std::string& info) {
    if (TabIconItem* tab = GetTab(id)) tab->SetInfo(info);
}

void TabGroupItem::UpdateRemind(int id, bool isShow) {
    if (TabIconItem* tab = GetTab(id)) tab->UpdateRemind(isShow);
}

void TabGroupItem::HideIcon(int id) {
    TabIconItem* tab = GetTab(id);
    // A tab that is already inactive is left alone, so hiding it twice lowers itemCount once.
    if (!tab || !tab->gameObject()->activeSelf()) return;
    tab->gameObject()->SetActive(false);
    --itemCount;
    refresh = true;
}

void TabGroupItem::Refresh(int childCount) {
    itemCount = childCount;
    refresh = true;
    UpdateMovementType();
}

void TabGroupItem::UpdateMovementType() {
    if (scrollRect && !isMoveItem()) scrollRect->movementType = engine::ScrollRect::MovementType::Clamped;
}

void TabGroupItem::DoOnTabSelected(int id) {
    currentItemID = id;
    if (OnTabSelected) OnTabSelected(id);
}

// Treats ids as positions counted from 0. With 8 tabs, id 3 gives 3 / 8 = 0.375 and id 7 gives 1.
// The casts keep the fraction, and the first check avoids dividing by zero.
float TabGroupItem::BarTarget() const {
    if (itemCount <= 0) return 0;
    if (currentItemID >= itemCount - 1) return 1;
    return static_cast<float>(currentItemID) / static_cast<float>(itemCount);
}

void TabGroupItem::RefreshBar() {
    // Until the first wait has run out, each call only restarts it; Update then clears the flag
    // and calls again.
    if (firstRefresh) {
        refreshDelay_ = kFirstRefreshDelay;
        return;
    }
    if (itemCount < CAN_MOVE_CHILD_COUNT || !scrollRect || !scrollRect->horizontalScrollbar) return;
    startRefeshBar(ScrollValue(), BarTarget());
}

// refreshStartTime counts elapsed seconds, not a clock time, so it starts at 0. A call during a
// glide replaces it, and RefreshBar starts the new one from the bar's present value.
void TabGroupItem::startRefeshBar(float start, float end) {
    refreshStartValue = start;
    refreshEndValue = end;
    refreshStartTime = 0;
    isRefreshBar = true;
}

float TabGroupItem::ScrollValue() const {
    const engine::Scrollbar* bar = scrollRect ? scrollRect->horizontalScrollbar.get() : nullptr;
    return bar ? bar->value() : 0;
}

void TabGroupItem::Layout() {
    // One row: a strip scrolls one way, so every tab takes the next place along it.
    float width = 0;
    int place = 0;
    for (const auto& ref : tabRectTransforms) {
        engine::RectTransform* rt = ref.get();
        // Inactive tabs take no place, so the tabs after a hidden one close the gap.
        if (!rt || !rt->gameObject()->activeSelf()) continue;
        const float x = static_cast<float>(place) * tabWithDelta;
        rt->SetAnchoredPosition({x, static_cast<float>(place) * tabHeightDelta});
        // Tracks the furthest right edge, which becomes the content's width. With a step of 225
        // and three tabs 200 wide, x runs 0, 225, 450 and the width is 650.
        width = std::max(width, x + rt->rect().width);
        ++place;
    }
    if (toggleGroup) {
        if (auto* content = dynamic_cast<engine::RectTransform*>(&toggleGroup->gameObject()->transform()))
            content->SetSizeWithCurrentAnchors(0, width);
    }
}

void TabGroupItem::Update() {
    if (refresh) {
        refresh = false;
        Layout();
    }
    const float dt = engine::Time::deltaTime();
    if (refreshDelay_ >= 0) {
        refreshDelay_ -= dt;
        if (refreshDelay_ < 0) {
            // Cleared before the call; otherwise RefreshBar would set the delay again and the
            // glide would never start.
            firstRefresh = false;
            RefreshBar();
        }
    }
    if (!isRefreshBar) return;
    engine::Scrollbar* bar = scrollRect ? scrollRect->horizontalScrollbar.get() : nullptr;
    if (!bar) {
        isRefreshBar = false;
        return;
    }
    refreshStartTime += dt;
    // The cap at 1 makes the last step land exactly on the end value, and a duration of 0 jumps
    // there at once. Gliding from 0.2 to 0.6, 0.05 s into 0.2 s gives t = 0.25 and a bar value of
    // 0.3.
    const float t = refreshEndTime > 0 ? std::min(1.0f, refreshStartTime / refreshEndTime) : 1.0f;
    bar->SetValue(refreshStartValue + (refreshEndValue - refreshStartValue) * t);
    if (t >= 1) isRefreshBar = false;
}

}  // namespace cargame
