#pragma once

#include <cstdint>

#include "foundation/db/Enums.h"
#include "frontend/core/IScreen.h"

namespace engine {
class Button;
class Text;
}  // namespace engine

namespace cargame {

class ItemBase;
class ItemProgressSlider;
class ItemRankIcon;
struct DBGameReward;

// The race result ("Popup_Finish"), opened by the player's car at the finish line over the HUD while the
// rivals drive on. Opening it pays the place's cups, coins and a car's fragments, counts the race for the
// lottery cycle and the statistics, and shows it all with the rank progress; OK leads to the lottery after a
// completed cycle, else back to the main menu.
class PopupFinish : public IScreen {
public:
    struct Data : ScreenData {
        std::int32_t rank;  // finishing place, 0 for first
        explicit Data(std::int32_t rank) : rank(rank) {}
    };

    void Init(engine::GameObject* item) override;
    // Requires a PopupFinish::Data: pays and shows the result of that place.
    void InitValue(const ScreenData* data) override;
    // The card grows in.
    void Show() override;
    void Hide() override {}

    // Pays a reward row: its cups (a loss lowers the balance) and coins, and 1-2 fragments of a car drawn from
    // all fifteen, owned or not.
    void Reward(const DBGameReward& reward);
    // Online: the cup balance goes to the world ranking.
    void UploadRank();
    // The ranking the cups count in.
    static constexpr int RANK_POINT_TYPE = 1;
    // The OK button: a star for the racer chest, then the lottery or the main menu; the popup closes.
    void OnOK();

    // The car and count the last reward drew.
    CarID rewardCar = CarID::XIEYANG;
    int rewardFragments = 0;

    engine::GameObject* root = nullptr;
    engine::Button* buttonOK = nullptr;
    engine::Text* textOK = nullptr;
    engine::Text* textNextRank = nullptr;
    engine::Text* textChest = nullptr;
    ItemBase* itemRanking = nullptr;
    ItemBase* itemCup = nullptr;
    ItemBase* itemCoin = nullptr;
    ItemBase* itemCar = nullptr;
    ItemBase* itemCupAll = nullptr;
    ItemBase* itemRaceCount = nullptr;
    ItemRankIcon* itemRankNow = nullptr;
    ItemRankIcon* itemRankNext = nullptr;
    ItemProgressSlider* slider = nullptr;

private:
    void ShowRankProgress();
};

}  // namespace cargame
