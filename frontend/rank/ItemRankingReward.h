#pragma once

#include <functional>

#include "foundation/db/Enums.h"
#include "frontend/core/IScreen.h"

namespace engine {
class Button;
class CanvasGroup;
class GameObject;
class Image;
class Text;
}  // namespace engine

namespace cargame {

class ItemBase;
class ItemRankIcon;

// One rank of the ladder (template "Item_Ranking_Reward"): its badge and name, the cups it takes and the gems it
// pays once. A reached rank whose gems wait offers "Collect", a collected one says so, the next rank tells the
// cups still missing and the ranks beyond it show a lock. The player's own rank is framed.
class ItemRankingReward : public IScreen {
public:
    struct Data : ScreenData {
        RankID id;
        int index;  // row of the list: the backgrounds alternate
        Data(RankID id, int index) : id(id), index(index) {}
    };

    void Init(engine::GameObject* item) override;
    // Requires an ItemRankingReward::Data.
    void InitValue(const ScreenData* data) override;
    void Show() override {}
    void Hide() override {}

    ItemRankIcon* itemIcon = nullptr;
    ItemBase* itemCup = nullptr;
    ItemBase* itemGem = nullptr;
    engine::GameObject* imageGot = nullptr;
    engine::GameObject* imageBG0 = nullptr;
    engine::GameObject* imageBG1 = nullptr;
    engine::GameObject* imageCurrent = nullptr;
    engine::GameObject* imageLock = nullptr;
    engine::Text* textNext = nullptr;
    engine::Text* textName = nullptr;
    engine::Button* buttonGet = nullptr;
    engine::CanvasGroup* groupRoot = nullptr;
    RankID id = RankID::NONE;
    std::function<void(RankID)> onButtonGet;
};

}  // namespace cargame
