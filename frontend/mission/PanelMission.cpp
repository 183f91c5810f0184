/*
 * Lists the missions of both groups on two tabbed pages and pays out the completed ones.
 * UpdateItems turns the mission data into rows, kept in a map from page object to rows;
 * AnimateRows and ShowEmptyNotice read that map, so it must be filled before they run. A tap goes
 * from the row through its callback to OnGotReward, which collects, shows what was paid, then
 * rebuilds rows and badges. Opening the screen and a new day take the same path of rebuild and
 * refresh.
 */
#include "frontend/mission/PanelMission.h"

#include <string>

#include "engine/assets/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Text.h"
#include "foundation/boot/MyGame.h"
#include "foundation/strings/StrData.h"
#include "frontend/chest/PopupChestShow.h"
#include "frontend/core/ItemBase.h"
#include "frontend/core/UIConst.h"
#include "frontend/core/UIManager.h"
#include "frontend/core/UIPaths.h"
#include "frontend/core/UIUtils.h"
#include "frontend/main/MenuUI.h"
#include "frontend/mission/ItemMission.h"
#include "platform/sound/SoundManager.h"
#include "progression/missions/MissionData.h"

namespace cargame {

ENGINE_REGISTER_COMPONENT(PanelMission);

using engine::GameObject;

namespace {

// Step between the fade-ins of neighbouring rows.
constexpr float kRowStagger = 0.08f;

// A page other than INDEX_DAILY counts as the career page; a third tab would need its own case
// here.
MissionGroup GroupOf(int page) {
    return page == PanelMission::INDEX_DAILY ? MissionGroup::Daily : MissionGroup::Grow;
}

}  // namespace

void PanelMission::Init(GameObject* item) {
    info = UIUtils::getChildObject(item, ui::TabbedPages::Info);
    empty = UIUtils::getChildObject(item, ui::Panel_Mission::Info_Items_Empty);
    MenuUI::SetText(UIUtils::getComponent<engine::Text>(item, ui::Panel_Mission::Info_Items_Empty_Text_Info),
                    StrData::GetStr(STR::MISSIONS_DONE));
    pages.Init(item, {STR::TASK_DAILY, STR::TASK_GROWTH}, STR::TASK, [this](int index) { OnPageShown(index); });
    itemDailyRemind = pages.Badge(INDEX_DAILY);
    itemGrowRemind = pages.Badge(INDEX_GROW);
    // The rows are built before a page is selected, so that they exist when OnPageShown looks for
    // them to animate.
    UpdateItems();
    pages.Select(INDEX_DAILY);
    MenuUI::OnClick(pages.buttonBack, [] {
        if (MyGame::soundManager) MyGame::soundManager->playSound(SoundType::Back);
        if (UIManager* screens = MyGame::uiManager.get()) screens->ShowPanel(UIConst::PANEL_MAIN);
    });
    // The listener holds a Ref instead of a bare pointer, so a call that comes after the panel is
    // gone finds null and stops.
    const engine::Ref<PanelMission> self(this);
    newDay.Listen([self] {
        PanelMission* panel = self.get();
        // A hidden panel can skip the new day, because Show rebuilds everything when it opens
        // next.
        if (!panel || !panel->gameObject()->activeInHierarchy()) return;
        panel->UpdateItems();
        panel->UpdateRemind();
        panel->AnimateRows(panel->pages.pageIndex());
    });
}

void PanelMission::Show() {
    UpdateItems();
    UpdateRemind();
    pages.ShowTween();
    // Selects the page that is already current, so the screen reopens on the tab the player left.
    pages.Select(pages.pageIndex());
}

void PanelMission::Update() {
    pages.Update();
}

void PanelMission::OnPageShown(int index) {
    ShowEmptyNotice();
    AnimateRows(index);
}

void PanelMission::UpdateItems() {
    const MissionData* missions = MyGame::missions;
    if (!missions) return;
    const engine::Ref<PanelMission> self(this);
    for (int page = 0; page < TOGGLE_COUNT; ++page) {
        GameObject* content = pages.Page(page);
        if (!content) continue;
        // Creates the entry if the page has none yet, so a page without missions ends up with an
        // empty list, not a missing one.
        auto& rows = items[content];
        for (const auto& row : rows) {
            // The Ref may have lost its row, so it is tested before its object is used.
            if (GameObject* go = row ? row->gameObject() : nullptr) {
                // Out of the list at once; the object goes at the end of the frame.
                go->SetActive(false);
                engine::Destroy(go);
            }
        }
        rows.clear();
        for (const int id : missions->GetListedMissions(GroupOf(page))) {
            const ItemMission::Data data(id);
            auto* row = UIManager::loadItem<ItemMission>(content, UIConst::ITEM_MISSION, &data);
            if (!row) continue;
            row->gameObject()->SetName(std::string(UIConst::ITEM_MISSION) + "_" + std::to_string(id));
            // The callback also holds the panel by Ref, as a row's object lives on until the frame
            // ends.
            row->OnGotReward = [self](int missionID) {
                if (PanelMission* panel = self.get()) panel->OnGotReward(missionID);
            };
            rows.emplace_back(row);
        }
    }
    ShowEmptyNotice();
}

void PanelMission::UpdateRemind() {
    const MissionData* missions = MyGame::missions;
    if (!missions) return;
    MenuUI::ShowBadge(itemDailyRemind, missions->GetMissionFinishCount(MissionGroup::Daily));
    MenuUI::ShowBadge(itemGrowRemind, missions->GetMissionFinishCount(MissionGroup::Grow));
}

void PanelMission::OnGotReward(int missionID) {
    MissionData* missions = MyGame::missions;
    UIManager* screens = MyGame::uiManager.get();
    if (!missions) return;
    const auto& reward = missions->GetMissionRewardItem(missionID);
    const std::vector<CommonItemData> received = missions->CollectReward(missionID);
    // Nothing was paid, for instance because the reward was already collected: no popup opens and
    // the rows stay as they are.
    if (received.empty()) return;
    if (screens) {
        if (reward && reward->itemType == ItemType::Chest) {
            const PopupChestShow::Data chest(reward->chestID, received);
            screens->ShowPopup(UIConst::POPUP_CHEST_SHOW, &chest);
        } else {
            screens->ShowGetItems(received);
        }
        screens->UpdateMainPanelRemindEvent();
    }
    // This replaces the very row whose click is still being handled. That works because
    // UpdateItems leaves the old object alive until the end of the frame.
    UpdateItems();
    UpdateRemind();
}

void PanelMission::AnimateRows(int page) {
    GameObject* content = pages.Page(page);
    // Uses find, not the index operator, so that a page without rows does not gain an entry just
    // by being looked at.
    const auto it = items.find(content);
    if (it == items.end()) return;
    int k = 0;
    for (const auto& row : it->second) {
        if (row) TabbedPages::FadeInRow(row->groupRoot, k, kRowStagger);
        // Counts lost rows too, so the rows after a gap keep their place in the sequence.
        ++k;
    }
}

void PanelMission::ShowEmptyNotice() {
    const auto it = items.find(pages.Page(pages.pageIndex()));
    // A page with no entry at all, as when there is no mission data, counts as empty just like one
    // with an empty list.
    MenuUI::SetShown(empty, it == items.end() || it->second.empty());
}

}  // namespace cargame
