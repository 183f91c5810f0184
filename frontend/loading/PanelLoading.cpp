/*
 * Runs the loading page and, on the way into a race, the race scene's background load. Show resets
 * the page and starts the DoLoadGame coroutine, which polls the load and writes m_loadingProgress,
 * while Update writes the time-based m_loadingProgressTimer; the bar shows the smaller of the two.
 * The coroutine lets the scene switch in only once the timer is full, then waits briefly and calls
 * enterGame. A load that fails leads back to the main menu instead.
 */
#include "frontend/loading/PanelLoading.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/assets/ComponentRegistry.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "foundation/boot/GameDebug.h"
#include "foundation/boot/MyGame.h"
#include "foundation/boot/MySceneManager.h"
#include "foundation/state/GameData.h"
#include "foundation/strings/StrData.h"
#include "frontend/core/LocalizedText.h"
#include "frontend/core/UIManager.h"
#include "frontend/core/UIPaths.h"
#include "frontend/core/UIUtils.h"
#include "frontend/game/RaceScreens.h"
#include "frontend/loading/ItemLoading.h"
#include "platform/analytics/AnalyticsManager.h"
#include "race/car/Car.h"
#include "race/control/CarController.h"
#include "race/manager/GameplayManager.h"

namespace cargame {

ENGINE_REGISTER_COMPONENT(PanelLoading);

namespace {

constexpr float kSliderStart = 0.1f;
constexpr int kGuidePages = static_cast<int>(LoadingGuideID::Count);

SceneID PickRaceScene() {
    if (const GameDebug* debug = GameDebug::Instance; debug && debug->SCENE_TEST) return debug->sceneID;
    return static_cast<SceneID>(engine::Random::Global().Range(0, static_cast<int>(SceneID::Count)));
}

// The car the race gives the player (a test car or a command-line one may differ from the selected car).
CarID RacedCar() {
    // Falls back to the selected car when the manager, the local player or its car is missing.
    if (const GameplayManager* gm = GameplayManager::Instance)
        if (const CarController* local = gm->GetLocalPlayer())
            if (const Car* car = local->m_playerCar.get()) return car->carID;
    return MyGame::data ? MyGame::data->GetUsedCarID() : CarID::XIEYANG;
}

}  // namespace

void PanelLoading::Init(engine::GameObject* item) {
    if (UIUtils::getChildObject(item, ui::Panel_Loading::Item_Loading))
        itemLoading = UIUtils::addComponent<ItemLoading>(item, ui::Panel_Loading::Item_Loading);
    textProgress = UIUtils::getComponent<engine::Text>(item, ui::Panel_Loading::Text_Progress);
    textLoading = UIUtils::getComponent<engine::Text>(item, ui::Panel_Loading::Text_Loading);
    slider = UIUtils::getComponent<engine::Image>(item, ui::Panel_Loading::Slider);
    Localize(textLoading, STR::LOADING);
}

void PanelLoading::Show() {
    if (itemLoading) {
        const ItemLoading::Data page(static_cast<LoadingGuideID>(guideIndex));
        itemLoading->InitValue(&page);
    }
    // Advanced after the page is filled, so the first showing uses guide 0; the modulo keeps the
    // index below kGuidePages.
    guideIndex = (guideIndex + 1) % kGuidePages;
    SetSlider(kSliderStart);
    time = 0;
    m_loadingProgressTimer = 0;
    if (textProgress) textProgress->SetText("0%");
    // On the way back from a race m_loadingProgress keeps the last load's value, 100 after a
    // finished one, so the bar then follows time alone.
    if (!isGame2Menu) LoadGame();
}

void PanelLoading::LoadGame() {
    // A showing during a load replaces its routine, so that two routines do not both reach
    // enterGame.
    StopCoroutine(loadRoutine_);
    loadRoutine_ = StartCoroutine(DoLoadGame());
}

engine::Coroutine PanelLoading::DoLoadGame() {
    m_loadingProgress = 0;
    const SceneID scene = PickRaceScene();
    RaceScreens::PresentNextRace();
    loading = MySceneManager::LoadSceneAsync(scene);
    if (!loading) {
        // Never leave the player on a page that waits for nothing.
        engine::Log::Error("the race scene '" + std::string(engine::EnumToName(scene)) + "' could not be started");
        GameplayManager::PresentNextRace(nullptr);
        if (UIManager* ui = UIManager::Instance()) ui->BackMainMenu();
        co_return;
    }
    // The race scene switches in only once the bar's two seconds are up, so its start sequence is not spent
    // behind this page however fast the scene was read.
    loading->allowSceneActivation = false;
    while (!loading->isDone()) {
        co_await engine::EndOfFrame{};
        m_loadingProgress = static_cast<int>(loading->progress() * 100);
        if (m_loadingProgressTimer >= 100) loading->allowSceneActivation = true;
    }
    if (!loading->error().empty()) {
        engine::Log::Error("the race scene '" + loading->sceneName() + "' could not be loaded: " + loading->error());
        GameplayManager::PresentNextRace(nullptr);
        if (UIManager* ui = UIManager::Instance()) ui->BackMainMenu();
        co_return;
    }
    // Set outright, since the loop's last reading is cut to a whole percent and may be below 100;
    // Update goes on during the delay and shows the full bar.
    m_loadingProgress = 100;
    co_await engine::WaitForSeconds{kEnterDelay};
    enterGame();
}

void PanelLoading::enterGame() {
    RaceScreens::TakeOver(true);
    AnalyticsManager::StartLevel(MySceneManager::GetCurrentScene());
    AnalyticsManager::UseCar(RacedCar());
}

int PanelLoading::ShownProgress() const {
    // Half a second in, with the load at 90, min(25, 90) shows 25; with a slow load at 10 the same
    // moment shows 10.
    return std::min(m_loadingProgressTimer, m_loadingProgress);
}

void PanelLoading::Update() {
    // The clamp lets the timer land on exactly 100, which DoLoadGame waits for: 0.5 s gives 0.5 *
    // 100 / 2 = 25, and anything past two seconds stays at 2 and gives 100.
    time = std::min(time + engine::Time::deltaTime(), kMinimumSeconds);
    m_loadingProgressTimer = static_cast<int>(time * 100 / kMinimumSeconds);
    const int shown = ShownProgress();
    if (textProgress) textProgress->SetText(std::to_string(shown) + "%");
    SetSlider(static_cast<float>(shown) * 0.01f);
}

void PanelLoading::SetSlider(float value) {
    if (slider) slider->fillAmount = std::clamp(value, 0.0f, 1.0f);
}

}  // namespace cargame
