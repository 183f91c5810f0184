#pragma once

#include <string>

#include "foundation/db/Enums.h"
#include "foundation/state/ListenerList.h"
#include "frontend/core/IScreen.h"

namespace engine {
class Button;
class CanvasGroup;
class RectTransform;
class Text;
}  // namespace engine

namespace cargame {

class GameData;

// The currencies bar over the menu pages (the child "Item_TopBar" of the interface layer): coins, gems and
// energy, each with a "+" that opens the shop on that currency's page (with FREE_TOP_BAR_UNITS, a tester's
// switch, it adds one unit instead). It redraws on every currency change once it has shown a frame.
class ItemTopBar : public IScreen {
public:
    void Init(engine::GameObject* item) override;
    void InitValue(const ScreenData*) override {}
    void Show() override {}
    void Hide() override {}

    // The entry animation; the screen manager runs it whenever it shows the bar.
    void InTween();
    void OnMoneyChanged();

    engine::Button* btnBuyCoin = nullptr;
    engine::Button* btnBuyGem = nullptr;
    engine::Button* btnBuyPower = nullptr;
    engine::Text* textCoin = nullptr;
    engine::Text* textGem = nullptr;
    engine::Text* textPower = nullptr;
    // Reused buffers of the formatted balances.
    std::string moneySb;
    std::string gemSb;
    engine::RectTransform* tweenRoot = nullptr;
    engine::CanvasGroup* tweenRootGroup = nullptr;

    void Start() override;
    void OnDestroy() override;

private:
    void AddOne(CurrencyID id);

    // The player state listened to, so the listener is taken back from the same one.
    GameData* listenedData_ = nullptr;
    ListenerList<>::Handle currencyListener_ = 0;
};

}  // namespace cargame
