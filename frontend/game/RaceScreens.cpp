#include "frontend/game/RaceScreens.h"

#include "foundation/boot/MyGame.h"
#include "foundation/state/GameData.h"
#include "frontend/core/ItemName.h"
#include "frontend/core/UIConst.h"
#include "frontend/core/UIManager.h"
#include "frontend/match/PopupFinish.h"
#include "frontend/showroom/ModelShowManager.h"
#include "race/ai/PlayerNameData.h"
#include "race/car/Car.h"
#include "race/control/CarController.h"
#include "race/manager/GameplayManager.h"

namespace cargame::RaceScreens {

void Present(GameplayManager& race) {
    RaceEvents& events = race.events;
    events.onRivalCreated.Add([](CarController& rival) {
        if (MyGame::playerNames && rival.m_playerCar)
            ItemName::Create(rival.m_playerCar->gameObject(), MyGame::playerNames->GetRandomName());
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
