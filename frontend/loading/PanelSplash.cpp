#include "frontend/loading/PanelSplash.h"

#include "engine/assets/ComponentRegistry.h"
#include "engine/tween/Tween.h"
#include "engine/ui/CanvasGroup.h"
#include "foundation/boot/GameDebug.h"
#include "foundation/boot/MyGame.h"
#include "foundation/state/GameData.h"
#include "frontend/core/UIConst.h"
#include "frontend/core/UIManager.h"
#include "frontend/core/UIPaths.h"
#include "frontend/core/UITweens.h"
#include "frontend/core/UIUtils.h"
#include "frontend/main/MenuUI.h"
#include "frontend/showroom/ModelShowManager.h"
#include "online/login/NetEngineManager.h"

namespace cargame {

ENGINE_REGISTER_COMPONENT(PanelSplash);

void PanelSplash::Init(engine::GameObject* item) {
    group = UIUtils::getComponent<engine::CanvasGroup>(item, ui::Panel_Splash::Group);
}

void PanelSplash::Show() {
    // Online the login runs beside the splash and the menu: the game never waits for the server, and a server
    // that cannot be reached leaves the player offline without a word. The menu shows the nickname once it comes.
    if (GameDebug::Instance && GameDebug::Instance->switches().IsOnline()) NetEngineManager::Get().Login();
    EnterGame();
}

void PanelSplash::EnterGame() {
    if (ModelShowManager* showroom = ModelShowManager::Instance; showroom && MyGame::data)
        showroom->ShowCar(MyGame::data->GetUsedCarID());
    auto toMainMenu = [this] {
        UIManager* ui = UIManager::Instance();
        if (!ui || ui->currentScreen() != this) return;
        ui->ShowPanel(UIConst::PANEL_MAIN);
        // The first start of a day greets the player with the day's sign-in gift while it waits. A newcomer
        // meets the race first: the greeting waits until a race was started once.
        const GameData* data = MyGame::data;
        if (data && data->StartedNewDay() && data->IsPlayOnce() && !data->IsSigned() &&
            MenuUI::ScreenExists(UIConst::POPUP_SIGN_REWARD))
            ui->ShowPopup(UIConst::POPUP_SIGN_REWARD);
    };
    if (!group) {
        engine::Tween::DelayedCall(kHoldSeconds + kFadeSeconds, toMainMenu).SetTarget(*this);
        return;
    }
    UITweens::FadeGroup(*group, 1, kFadedAlpha, kFadeSeconds, kHoldSeconds).OnComplete(toMainMenu);
}

void PanelSplash::OnDisable() {
    // Another page took over: the hand-over to the main menu must not come after it.
    if (group) engine::Tween::Kill(*group);
    engine::Tween::Kill(*this);
}

}  // namespace cargame
