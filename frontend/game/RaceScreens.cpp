#include "frontend/game/RaceScreens.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "foundation/boot/MyGame.h"
#include "foundation/state/GameData.h"
#include "foundation/strings/StrData.h"
#include "frontend/core/ItemName.h"
#include "frontend/core/UIConst.h"
#include "frontend/core/UIManager.h"
#include "frontend/game/PanelGame.h"
#include "frontend/match/PopupFinish.h"
#include "frontend/showroom/ModelShowManager.h"
#include "race/ai/PlayerNameData.h"
#include "race/car/Car.h"
#include "race/car/CarPaints.h"
#include "race/control/CarController.h"
#include "race/manager/GameplayManager.h"

namespace cargame::RaceScreens {

namespace {

// The HUD when it is the page on screen.
PanelGame* Hud() {
    UIManager* ui = UIManager::Instance();
    return ui ? dynamic_cast<PanelGame*>(ui->currentScreen()) : nullptr;
}

// A call-out on the HUD for what happened to the player's own car.
void CallOut(const CarController& car, const std::string& text) {
    if (!car.isLocalPlayer) return;
    if (PanelGame* hud = Hud()) hud->CallOut(text);
}

// A spin reads as the quarter turns it came round: 180, 270, 360 ...
int QuarterTurns(float degrees) {
    return std::max(1, static_cast<int>(std::lround(degrees / 90))) * 90;
}

constexpr float kMarkAfterRespawn = 2.5f;

// The player's car keeps its model's own paint; a rival on a model already in the race wears the model's next
// paint, so no two cars of a race look alike. Taken in player-id order, drawing nothing from the race's dice.
void PaintRivals(const GameplayManager& race) {
    std::map<CarID, int> worn;
    if (const CarController* local = race.GetLocalPlayer(); local && local->m_playerCar)
        worn[local->m_playerCar->carID] = 1;
    for (const auto& player : race.GetPlayers()) {
        const Car* car = player ? player->m_playerCar.get() : nullptr;
        if (!car || player->isLocalPlayer) continue;
        const int paint = worn[car->carID]++;
        if (paint == 0) continue;
        if (auto* paints = car->gameObject()->GetComponentInChildren<CarPaints>()) paints->Wear(paint);
    }
}

}  // namespace

void Present(GameplayManager& race) {
    RaceEvents& events = race.events;
    // The plates of one race never share a name.
    auto names = std::make_shared<std::vector<std::string>>();
    events.onRivalCreated.Add([names](CarController& rival) {
        if (!MyGame::playerNames || !rival.m_playerCar) return;
        names->push_back(MyGame::playerNames->GetRandomNameOtherThan(*names));
        ItemName::Create(rival.m_playerCar->gameObject(), names->back());
    });
    events.onCarsCreated.Add([&race] { PaintRivals(race); });
    events.onTrickLanded.Add([](const CarController& car, float degrees) {
        CallOut(car, StrData::GetStr(STR::CALLOUT_TRICK, QuarterTurns(degrees)));
    });
    events.onDriftEnded.Add([](const CarController& car) { CallOut(car, StrData::GetStr(STR::CALLOUT_DRIFT)); });
    events.onTakedown.Add([](const CarController& car) { CallOut(car, StrData::GetStr(STR::CALLOUT_TAKEDOWN)); });
    events.onSlipstreamCharged.Add(
        [](const CarController& car) { CallOut(car, StrData::GetStr(STR::CALLOUT_SLIPSTREAM)); });
    events.onWrecked.Add([](const CarController& car) { CallOut(car, StrData::GetStr(STR::CALLOUT_WRECKED)); });
    events.onRespawned.Add([](const CarController& car) {
        if (!car.isLocalPlayer) return;
        if (PanelGame* hud = Hud()) hud->MarkLocalCar(kMarkAfterRespawn);
    });
    events.onCountdownOver.Add([] {
        if (UIManager* ui = MyGame::uiManager.get()) ui->ShowControlGuide();
    });
    events.onLocalCarFinished.Add([](const CarController& local) {
        if (UIManager* ui = MyGame::uiManager.get()) {
            const PopupFinish::Data result(local.GetPlayerPosition());
            ui->ShowPopup(UIConst::POPUP_FINISH, &result);
        }
        if (GameData* data = MyGame::data) {
            data->UpdateStatistics(StatisticsID::DailyFinishCount);
            data->UpdateStatistics(StatisticsID::TotalFinishCount);
        }
    });
}

void PresentNextRace() { GameplayManager::PresentNextRace(&Present); }

void TakeOver(bool watched) {
    if (ModelShowManager* showroom = ModelShowManager::Instance) showroom->View(false);
    UIManager* ui = UIManager::Instance();
    if (!ui) return;
    ui->HideTopBar();
    if (watched) {
        ui->ShowPanel(UIConst::PANEL_GAME);
    } else {
        ui->removeScreen(ui->currentScreen());
    }
}

}  // namespace cargame::RaceScreens
