#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "foundation/db/Enums.h"
#include "foundation/db/Rows.h"
#include "frontend/core/IScreen.h"
#include "frontend/core/TabbedPages.h"

namespace engine {
class GameObject;
class Text;
}  // namespace engine

namespace cargame {

class ItemBase;
class ItemRankingPlayer;
class ItemRankingReward;

// The rank screen ("Panel_Rank"): the world ranking (page 0) and the ladder of ranks with their cups and one-time
// gem rewards (page 1), one tab each. The ladder lists the highest rank on top and opens scrolled to the
// player's own; a reached rank's gems are collected here, once. The world page lists the server's ranking when
// one has arrived and says plainly that it needs a connection otherwise.
class PanelRank : public IScreen {
public:
    static constexpr int INDEX_PLAYER = 0;
    static constexpr int INDEX_RANK = 1;
    static constexpr int PAGE_COUNT = TabbedPages::PAGE_COUNT;
    // The ranking kind asked of the server: cups.
    static constexpr int RANK_POINT_TYPE_0 = 1;

    // One player of a world-ranking answer.
    struct RankEntry {
        int rank = 0;
        std::string uid;
        std::string nickname;
        int point = 0;
    };
    // The answer: the top of the ranking, and the player's own neighbourhood in it (may be empty).
    struct WorldRankList {
        std::vector<RankEntry> top;
        std::vector<RankEntry> my;
    };

    void Init(engine::GameObject* item) override;
    void InitValue(const ScreenData*) override {}
    void Show() override;
    void Hide() override {}

    void OnToggleClick(int index);
    void RefreshRankItems();
    // Collects the rank's gems when they can be collected now: the reward popup shows them, the rows and
    // badges follow and the analytics hear of it. A tap that comes too late (a second one) pays nothing.
    void OnGetReward(RankID id);
    void UpdateRemind();
    // Replaces the player rows with a world-ranking answer; the rows whose uid is `selfUid` are the player's
    // own and show `selfNickname`.
    void CreatePlayerItems(const WorldRankList& list, const std::string& selfUid, const std::string& selfNickname);
    // Online, on every Show: asks the game server for the world ranking.
    void RequestWorldRanking();
    // The server's answer (the text of DataRankListWorld): the rows, with the player's own found by uid.
    void OnGetWorldRankListSuccess(const std::string& text);
    // No answer to list: the world page says so instead of showing an empty list.
    bool ShowsOfflineNotice() const;

    ItemBase* itemRemind = nullptr;
    std::vector<DBRank> ranks;
    std::vector<engine::Ref<ItemRankingReward>> rankItems;
    // Null until a world ranking has arrived.
    std::unique_ptr<std::vector<engine::Ref<ItemRankingPlayer>>> itemRankingPlayers;
    engine::GameObject* info = nullptr;
    int pageIndex = INDEX_RANK;

    void Update() override;

private:
    void CreateRankItems();
    void ShowCups();
    void UpdateOfflineNotice();
    void AnimateRows(int page);
    engine::GameObject* CurrentRankRow() const;

    TabbedPages pages;
    engine::GameObject* offline = nullptr;
    engine::Text* textCups = nullptr;
};

}  // namespace cargame
