#pragma once

#include <string>

#include "frontend/core/IScreen.h"

namespace engine {
class CanvasGroup;
class GameObject;
class Image;
class Text;
}  // namespace engine

namespace cargame {

class ItemBase;
class ItemRankIcon;

// One player of the world ranking (template "Item_Ranking_Player"): position, rank badge, name and cups; the
// player's own row stands out. A separator row shows only its line: it parts the top of the ranking from the
// player's own neighbours.
class ItemRankingPlayer : public IScreen {
public:
    struct Data : ScreenData {
        bool isLine = false;
        bool isMine = false;
        int rank = 0;  // position, 1 at the top
        std::string nickname;
        int point = 0;  // cups
        Data(bool isLine, bool isMine, int rank, std::string nickname, int point)
            : isLine(isLine), isMine(isMine), rank(rank), nickname(std::move(nickname)), point(point) {}
    };
    // Positions from this one on share the plain marker "rank4".
    static constexpr int DEFAULT_BG_INDEX = 4;

    void Init(engine::GameObject* item) override;
    // Requires an ItemRankingPlayer::Data. The own row shows `selfNickname` when one is set.
    void InitValue(const ScreenData* data) override;
    void Show() override {}
    void Hide() override {}

    // The name the player goes by here, shown on the own row.
    std::string selfNickname;

    engine::GameObject* infoRoot = nullptr;
    engine::GameObject* lineRoot = nullptr;
    engine::Text* textName = nullptr;
    engine::GameObject* imageBGDefault = nullptr;
    engine::GameObject* imageBGMine = nullptr;
    ItemBase* itemRank = nullptr;
    ItemBase* itemCup = nullptr;
    ItemRankIcon* itemIcon = nullptr;
    engine::CanvasGroup* groupRoot = nullptr;
};

}  // namespace cargame
