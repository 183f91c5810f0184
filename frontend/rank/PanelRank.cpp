/*
 * Runs the two tabs of the ranking panel: the world ranking and the ladder of rank rewards. Init
 * builds the ladder rows once, and Show refreshes their contents and, when online, requests the
 * world list. The answer arrives through a callback that replaces all player rows. Collecting a
 * reward goes from the row through OnGetReward to the rank data and back into a refresh. pageIndex
 * holds the open tab and decides about the offline notice and which rows animate.
 */
#include "frontend/rank/PanelRank.h"

#include <optional>
#include <string>

#include "engine/assets/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Text.h"
#include "foundation/boot/GameDebug.h"
#include "foundation/boot/MyGame.h"
#include "foundation/strings/StrData.h"
#include "frontend/core/ItemBase.h"
#include "frontend/core/UIConst.h"
#include "frontend/core/UIManager.h"
#include "frontend/core/UIPaths.h"
#include "frontend/core/UIUtils.h"
#include "frontend/main/MenuUI.h"
#include "frontend/rank/ItemRankingPlayer.h"
#include "frontend/rank/ItemRankingReward.h"
#include "online/login/PlayerManager.h"
#include "online/net/Messager.h"
#include "platform/analytics/AnalyticsManager.h"
#include "platform/sound/SoundManager.h"
#include "progression/ranks/RankData.h"

namespace cargame {

ENGINE_REGISTER_COMPONENT(PanelRank);

using engine::GameObject;

namespace {

constexpr float kRowStagger = 0.05f;

// Without a GameDebug instance the panel counts as offline.
bool Online() {
    return GameDebug::Instance && GameDebug::Instance->switches().IsOnline();
}

}  // namespace

void PanelRank::Init(GameObject* item) {
    info = UIUtils::getChildObject(item, ui::TabbedPages::Info);
    offline = UIUtils::getChildObject(item, ui::Panel_Rank::Info_Items_Offline);
    textCups = UIUtils::getComponent<engine::Text>(item, ui::Panel_Rank::Info_Cups_Text_Number);
    MenuUI::SetText(UIUtils::getComponent<engine::Text>(item, ui::Panel_Rank::Info_Items_Offline_Text_Title),
                    StrData::GetStr(STR::RANK_OFFLINE));
    MenuUI::SetText(UIUtils::getComponent<engine::Text>(item, ui::Panel_Rank::Info_Items_Offline_Text_Info),
                    StrData::GetStr(STR::RANK_OFFLINE_HINT));
    // OnToggleClick is the panel's reaction to a tab change; it works on the rows, the notice and
    // pageIndex.
    pages.Init(item, {STR::RANK_WORLD, STR::RANK_REWARDS}, STR::TOGGLE_RANK,
               [this](int index) { OnToggleClick(index); });
    itemRemind = pages.Badge(INDEX_RANK);
    MenuUI::OnClick(pages.buttonBack, [] {
        if (MyGame::soundManager) MyGame::soundManager->playSound(SoundType::Back);
        if (UIManager* screens = MyGame::uiManager.get()) screens->ShowPanel(UIConst::PANEL_MAIN);
    });
    // The rows are built before a tab is selected, because OnToggleClick animates them and looks
    // for the current one.
    CreateRankItems();
    // Online the world ranking comes first; offline the ladder does, and the world tab says it needs a connection.
    pages.Select(Online() ? INDEX_PLAYER : INDEX_RANK);
}

void PanelRank::CreateRankItems() {
    const RankData* data = MyGame::ranks;
    GameObject* page = pages.Page(INDEX_RANK);
    if (!data || !page) return;
    // A copy is kept, since RefreshRankItems later matches the rows to it by position.
    ranks = data->GetRanks();
    const engine::Ref<PanelRank> self(this);
    // The highest rank on top.
    for (auto it = ranks.rbegin(); it != ranks.rend(); ++it) {
        auto* row = UIManager::loadItem<ItemRankingReward>(page, UIConst::ITEM_RANKING_REWARD);
        if (!row) continue;
        // The rank's name is added to the object's name, so each row can be told apart in the
        // object tree.
        row->gameObject()->SetName(std::string(UIConst::ITEM_RANKING_REWARD) + "_" +
                                   std::string(engine::EnumToName(it->id)));
        row->onButtonGet = [self](RankID id) {
            // The row holds a Ref rather than a bare pointer, and the press is dropped if the
            // panel can no longer be reached through it.
            if (PanelRank* panel = self.get()) panel->OnGetReward(id);
        };
        rankItems.emplace_back(row);
    }
}

// Refreshes everything drawn from the rank data, as cups and rewards may have changed since the
// panel was last shown.
void PanelRank::Show() {
    if (Online()) RequestWorldRanking();
    RefreshRankItems();
    UpdateRemind();
    ShowCups();
    pages.ShowTween();
    // Selects the remembered tab again, so the panel reopens where the player left it.
    pages.Select(pageIndex);
}

void PanelRank::Update() {
    pages.Update();
}

void PanelRank::OnToggleClick(int index) {
    pageIndex = index;
    UpdateOfflineNotice();
    AnimateRows(index);
    // On the ladder the view moves to the player's own rank; a null row means there is none to
    // scroll to.
    if (index == INDEX_RANK) pages.ScrollIntoView(CurrentRankRow());
}

void PanelRank::RefreshRankItems() {
    const int n = static_cast<int>(rankItems.size());
    for (int i = 0; i < n; ++i) {
        ItemRankingReward* row = rankItems[i].get();
        if (!row) continue;
        // The rows were created in reverse order of ranks, so with five of each, row 0 takes
        // ranks[4] and row 4 takes ranks[0].
        const RankID id = ranks[static_cast<size_t>(n - 1 - i)].id;
        // The NONE entry keeps its row but hidden, so the positions of the others still match.
        MenuUI::SetShown(row->gameObject(), id != RankID::NONE);
        const ItemRankingReward::Data value(id, i);
        row->InitValue(&value);
    }
}

void PanelRank::AnimateRows(int page) {
    if (page == INDEX_RANK) {
        // The ladder fills from the bottom, where the climb starts.
        const int n = static_cast<int>(rankItems.size());
        for (int i = 0; i < n; ++i) {
            // The order is reversed: of five rows, the last gets step 0 and the first step 4.
            if (ItemRankingReward* row = rankItems[i].get())
                TabbedPages::FadeInRow(row->groupRoot, n - 1 - i, kRowStagger);
        }
    } else if (itemRankingPlayers) {
        int i = 0;
        for (const auto& row : *itemRankingPlayers) {
            if (row) TabbedPages::FadeInRow(row->groupRoot, i, kRowStagger);
            // Counts empty entries too, so the step follows the position in the list. The
            // separator takes a step like the others.
            ++i;
        }
    }
}

// Finds the row by the id it stored in InitValue, so the rows must have been refreshed first.
// Gives null without rank data, without a current rank or when no row matches.
GameObject* PanelRank::CurrentRankRow() const {
    const RankData* data = MyGame::ranks;
    const DBRank* current = data ? data->GetCurrentRank() : nullptr;
    if (!current) return nullptr;
    for (const auto& row : rankItems) {
        if (row && row->id == current->id) return row->gameObject();
    }
    return nullptr;
}

void PanelRank::OnGetReward(RankID id) {
    RankData* data = MyGame::ranks;
    if (!data) return;
    const std::shared_ptr<const CommonItemData> item = data->ReceiveReward(id);
    // A null result means nothing was paid out, so no popup, refresh or analytics event follows.
    if (!item) return;
    if (UIManager* screens = MyGame::uiManager.get()) {
        screens->ShowGetItem(*item);
        screens->UpdateMainPanelRemindEvent();
    }
    // The refresh comes after the reward was received, so the row now counts as collected and its
    // button goes away. The badge on the tab is recounted for the same reason.
    RefreshRankItems();
    UpdateRemind();
    AnalyticsManager::GetRankReward(id);
}

void PanelRank::UpdateRemind() {
    if (MyGame::ranks) MenuUI::ShowBadge(itemRemind, MyGame::ranks->RewardUnreceivedCount());
}

void PanelRank::ShowCups() {
    if (MyGame::ranks) MenuUI::SetText(textCups, std::to_string(MyGame::ranks->GetCupCount()));
}

// Replaces all player rows with the given lists. Rows are marked as the player's own by comparing
// uid texts.
void PanelRank::CreatePlayerItems(const WorldRankList& list, const std::string& selfUid,
                                  const std::string& selfNickname) {
    // The list does not exist until the first answer arrives; UpdateOfflineNotice treats that the
    // same as an empty one.
    if (!itemRankingPlayers) itemRankingPlayers = std::make_unique<std::vector<engine::Ref<ItemRankingPlayer>>>();
    for (const auto& row : *itemRankingPlayers) {
        if (GameObject* go = row ? row->gameObject() : nullptr) {
            // Out of the layout at once; the object goes at the end of the frame.
            go->SetActive(false);
            engine::Destroy(go);
        }
    }
    // Cleared even if the page is missing, so no entry is left for a row that is being destroyed.
    itemRankingPlayers->clear();
    GameObject* page = pages.Page(INDEX_PLAYER);
    if (!page) return;
    auto add = [&](const ItemRankingPlayer::Data& value) {
        auto* row = UIManager::loadItem<ItemRankingPlayer>(page, UIConst::ITEM_RANKING_PLAYER);
        if (!row) return;
        // Must come before InitValue, which reads the nickname while filling the row.
        row->selfNickname = selfNickname;
        row->InitValue(&value);
        itemRankingPlayers->emplace_back(row);
    };
    auto addEntries = [&](const std::vector<RankEntry>& entries) {
        for (const RankEntry& e : entries) add({false, e.uid == selfUid, e.rank, e.nickname, e.point});
    };
    addEntries(list.top);
    // The separator is added only when there are neighbours to part from the top: three top
    // entries and two neighbours make six rows.
    if (!list.my.empty()) {
        add({true, false, 0, "", 0});
        addEntries(list.my);
    }
    // The notice goes away once rows exist, and returns if the new lists were both empty.
    UpdateOfflineNotice();
    // Rows on a tab that is not open wait: OnToggleClick animates them when it is opened.
    if (pageIndex == INDEX_PLAYER) AnimateRows(INDEX_PLAYER);
}

void PanelRank::RequestWorldRanking() {
    // No failure callback: without an answer the page keeps the rows it has (or its notice).
    const engine::Ref<PanelRank> self(this);
    Messager::Get().RankList(
        RANK_POINT_TYPE_0,
        [self](const std::string& text) {
            if (PanelRank* panel = self.get()) panel->OnGetWorldRankListSuccess(text);
        },
        {});
}

void PanelRank::OnGetWorldRankListSuccess(const std::string& text) {
    const std::optional<DataRankListWorld> answer = records::ReadRankList(text);
    // An answer that cannot be read leaves the existing rows untouched.
    if (!answer) return;
    auto entries = [](const std::vector<DataRank>& ranks) {
        std::vector<RankEntry> out;
        // The numeric uid becomes text here, the same form as selfUid below, so that
        // CreatePlayerItems can compare the two.
        for (const DataRank& r : ranks) out.push_back({r.rank, std::to_string(r.uid), r.nickname, r.point});
        return out;
    };
    const PlayerInfo* self = PlayerManager::Instance ? &PlayerManager::Instance->selfInfo : nullptr;
    // Before a login nobody on the list is the player (uid 0 is nobody's).
    const std::string selfUid = self && self->uid != 0 ? std::to_string(self->uid) : std::string();
    CreatePlayerItems({entries(answer->top), entries(answer->my)}, selfUid, self ? self->nickname : std::string());
}

bool PanelRank::ShowsOfflineNotice() const {
    return offline && offline->activeSelf();
}

void PanelRank::UpdateOfflineNotice() {
    // Depends on missing rows, not on the connection: rows from an earlier answer keep the notice
    // hidden even after going offline, and online it shows until the first rows arrive.
    MenuUI::SetShown(offline, pageIndex == INDEX_PLAYER && (!itemRankingPlayers || itemRankingPlayers->empty()));
}

}  // namespace cargame
