#include "frontend/game/RaceScreens.h"

#include <algorithm>
#include <cmath>
#include <string>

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

}  // namespace

void Present(GameplayManager& race) {
    RaceEvents& events = race.events;
    events.onRivalCreated.Add([](CarController& rival) {
        if (MyGame::playerNames && rival.m_playerCar)
            ItemName::Create(rival.m_playerCar->gameObject(), MyGame::playerNames->GetRandomName());
    });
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
