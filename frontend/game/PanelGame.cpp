#include "frontend/game/PanelGame.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <string>

#include "engine/assets/ComponentRegistry.h"
#include "engine/audio/AudioListener.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/script/ScriptRunner.h"
#include "engine/ui/Button.h"
#include "engine/ui/FocusScope.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "foundation/boot/MyGame.h"
#include "foundation/state/GameData.h"
#include "foundation/strings/StrData.h"
#include "frontend/core/BackKey.h"
#include "frontend/core/LocalizedText.h"
#include "frontend/core/RepeatButton.h"
#include "frontend/core/UIConst.h"
#include "frontend/core/UIManager.h"
#include "frontend/core/UIPaths.h"
#include "frontend/core/UIUtils.h"
#include "frontend/game/PopupPause.h"
#include "frontend/popups/PopupConfirm.h"
#include "race/car/Car.h"
#include "race/control/CarController.h"
#include "race/manager/GameplayManager.h"

namespace cargame {

ENGINE_REGISTER_COMPONENT(PanelGame);

using engine::GameObject;
using engine::Image;
using engine::Text;

namespace {

constexpr float kGuideDelay = 2;      // real seconds from the end of the countdown to the frozen guide
constexpr float kGuideReadTime = 2;   // real seconds before the guide may be closed

void SetText(Text* text, const std::string& value) {
    if (text) text->SetText(value);
}

// The screen manager while it lives; null once the run is over (a race left by quitting from the pause).
UIManager* Screens() {
    return MyGame::uiManager.get();
}

void SetShown(GameObject* go, bool shown) {
    if (go && go->activeSelf() != shown) go->SetActive(shown);
}

template <class T>
void SetShown(T* component, bool shown) {
    if (component) SetShown(component->gameObject(), shown);
}

// The sliders at `paths`, up to the first missing one.
template <std::size_t N>
std::vector<Image*> NumberedSliders(GameObject* item, const std::array<std::string_view, N>& paths) {
    std::vector<Image*> sliders;
    for (std::string_view path : paths) {
        Image* slider = UIUtils::getComponent<Image>(item, path);
        if (!slider) break;
        sliders.push_back(slider);
    }
    return sliders;
}

}  // namespace

void PanelGame::SetSliderValue(Image* slider, float value) {
    if (!slider) return;
    slider->fillAmount = std::isfinite(value) ? std::clamp(value, 0.0f, 1.0f) : 0.0f;
}

// ---- set-up ------------------------------------------------------------------------------------------------

void PanelGame::Init(GameObject* item) {
    // The race keys (RaceKeys) and the HUD's Back are the HUD's own: the focus navigator stays off here.
    engine::FocusScope::TurnNavigationOff(item);
    buttonAerialTrick = UIUtils::getComponent<RepeatButton>(item, ui::Panel_Game::Control_Button_AerialTrick);
    imageAeriaTrick = UIUtils::getComponent<Image>(item, ui::Panel_Game::Control_Button_AerialTrick_AeriaTrick);
    textAerialTrick = UIUtils::getComponent<Text>(item, ui::Panel_Game::Control_Button_AerialTrick_AeriaTrick_Text);
    imageChangeLanes = UIUtils::getComponent<Image>(item, ui::Panel_Game::Control_Button_AerialTrick_ChangeLanes);
    rectChangeLane = imageChangeLanes ? imageChangeLanes->rectTransform() : nullptr;
    textChangeLanes = UIUtils::getComponent<Text>(item, ui::Panel_Game::Control_Button_AerialTrick_ChangeLanes_Text);
    buttonBoost = UIUtils::getComponent<RepeatButton>(item, ui::Panel_Game::Control_Button_Boost);
    if (Image* disc = buttonBoost ? buttonBoost->image.get() : nullptr) boostColour_ = disc->color;
    imageBoost = UIUtils::getComponent<Image>(item, ui::Panel_Game::Control_Button_Boost_Boost);
    textBoost = UIUtils::getComponent<Text>(item, ui::Panel_Game::Control_Button_Boost_Boost_Text);
    imageNotBoost = UIUtils::getComponent<Image>(item, ui::Panel_Game::Control_Button_Boost_NotBoost);
    textNotBoost = UIUtils::getComponent<Text>(item, ui::Panel_Game::Control_Button_Boost_NotBoost_Text);
    hand = UIUtils::getChildObject(item, ui::Panel_Game::Control_Hand);
    if (auto* rt = hand ? dynamic_cast<engine::RectTransform*>(&hand->transform()) : nullptr)
        handRestY_ = rt->anchoredPosition().y;
    buttonBack = UIUtils::getComponent<engine::Button>(item, ui::Panel_Game::Buttons_Button_Back);
    textBack = UIUtils::getComponent<Text>(item, ui::Panel_Game::Buttons_Button_Back_Text);
    buttonPause = UIUtils::getComponent<engine::Button>(item, ui::Panel_Game::Buttons_Button_Pause);
    textIntro = UIUtils::getComponent<Text>(item, ui::Panel_Game::Sliders_Text);
    textSpeed = UIUtils::getComponent<Text>(item, ui::Panel_Game::Speed_Text);
    guideRoot = UIUtils::getChildObject(item, ui::Panel_Game::Guide);
    buttonGuideAny = UIUtils::getComponent<engine::Button>(item, ui::Panel_Game::Guide_Button_Any);
    textGuideChangelanes = UIUtils::getComponent<Text>(item, ui::Panel_Game::Guide_ChangeLanes_Text);
    textGuideBoost = UIUtils::getComponent<Text>(item, ui::Panel_Game::Guide_Boost_Text);
    textGuideNO2 = UIUtils::getComponent<Text>(item, ui::Panel_Game::Guide_NO2_Text);
    localPlayerSlider = UIUtils::getComponent<Image>(item, ui::Panel_Game::PlayersProgress_Slider_LocalPlayer);
    SetShown(UIUtils::getChildObject(item, ui::Panel_Game::PlayersProgress), true);
    // Slider n shows the car of player id n.
    playerSliders = NumberedSliders(item, ui::Panel_Game::PlayersProgress_Sliders);

    Localize(textBack, STR::BACK);
    Localize(textAerialTrick, STR::AERIAL_TRICK);
    Localize(textChangeLanes, STR::CHANGE_LANES);
    Localize(textBoost, STR::BOOST);
    Localize(textNotBoost, STR::BOOST);
    Localize(textIntro, STR::NITRO);
    Localize(textGuideBoost, STR::GUIDE_BOOST);
    SetGuideTexts();

    if (UIManager* ui = UIManager::Instance()) {
        ui->SetControlGuideEvent([this] {
            if (MyGame::data && !MyGame::data->IsControlGuideFinished()) UpdateGuide(true);
        });
    }
    if (buttonGuideAny) buttonGuideAny->onClick.AddListener([this] { OnGuideAny(); });
    if (buttonBack) buttonBack->onClick.AddListener([this] { AskLeave(); });
    if (buttonPause) buttonPause->onClick.AddListener([this] { Pause(); });
    if (buttonAerialTrick) {
        buttonAerialTrick->onPress.AddListener([this] { OnButtonAerialTrickDown(); });
        buttonAerialTrick->onRelease.AddListener([this] { OnButtonAerialTrickUp(); });
    }
    if (buttonBoost) {
        buttonBoost->onPress.AddListener([this] { OnButtonBoostDown(); });
        buttonBoost->onRelease.AddListener([this] { OnButtonBoostUp(); });
    }

    slidersBlueRoot = UIUtils::getChildObject(item, ui::Panel_Game::Sliders_Blue);
    slidersBlue = NumberedSliders(item, ui::Panel_Game::Sliders_Blue_Levels);
    slidersOrangeRoot = UIUtils::getChildObject(item, ui::Panel_Game::Sliders_Orange);
    slidersOrange = NumberedSliders(item, ui::Panel_Game::Sliders_Orange_Levels);
    for (Image* s : slidersBlue) SetSliderValue(s, 0);
    for (Image* s : slidersOrange) SetSliderValue(s, 0);

    textPlace = UIUtils::getComponent<Text>(item, ui::Panel_Game::Place_Text);
    countdownRoot = UIUtils::getChildObject(item, ui::Panel_Game::Countdown);
    textCountdown = UIUtils::getComponent<Text>(item, ui::Panel_Game::Countdown_Text);
    textCountdownShadow = UIUtils::getComponent<Text>(item, ui::Panel_Game::Countdown_Shadow);
    calloutRoot = UIUtils::getChildObject(item, ui::Panel_Game::Callout);
    textCallout = UIUtils::getComponent<Text>(item, ui::Panel_Game::Callout_Text);
    textCalloutShadow = UIUtils::getComponent<Text>(item, ui::Panel_Game::Callout_Shadow);
    markerRoot = UIUtils::getChildObject(item, ui::Panel_Game::Marker);
    textMarker = UIUtils::getComponent<Text>(item, ui::Panel_Game::Marker_Pill_Text);
    SetText(textMarker, StrData::GetStr(STR::HUD_YOU));
    SetShown(countdownRoot, false);
    SetShown(calloutRoot, false);
    SetShown(markerRoot, false);
}

void PanelGame::SetGuideTexts() {
    // On the desktop the guide names the player's keys as well as the buttons.
    Localize(textGuideChangelanes, [] {
        return StrData::GetStr(STR::GUIDE_SWITCH) + "\n" +
               RaceKeys::KeysLabel(RaceAction::Switch, RaceKeys::SavedBindings());
    });
    Localize(textGuideNO2, [] {
        return StrData::GetStr(STR::GUIDE_NITRO) + "\n" +
               RaceKeys::KeysLabel(RaceAction::Boost, RaceKeys::SavedBindings());
    });
}

void PanelGame::Show() {
    if (UIManager* ui = UIManager::Instance()) ui->HideTopBar();
    // A race that was left while frozen must not hand its stillness to the next one.
    ClosePopups();
    paused_ = false;
    Freeze(false);
    keys_.Reset();
    UpdateBoostStock(0);
    UpdateGuide(false);
    FollowLocalCar(LocalController());
}

void PanelGame::FollowLocalCar(CarController* local) {
    // A new race under the same panel (or none yet): nothing of the last one stays pressed.
    controller_ = local;
    buttonSwitch_ = buttonBoost_ = appliedSwitch_ = appliedBoost_ = false;
    countingDown_ = false;
    goUntil_ = calloutSince_ = calloutUntil_ = markerUntil_ = -1;
    SetShown(countdownRoot, false);
    SetShown(calloutRoot, false);
    SetShown(markerRoot, false);
    if (Car* car = local ? local->m_playerCar.get() : nullptr)
        car->SetOnUpdateBoostStock([this](float v) { UpdateBoostStock(v); });
}

// ---- every frame -------------------------------------------------------------------------------------------

void PanelGame::Update() {
    GameplayManager* gm = GameplayManager::Instance;
    CarController* local = gm ? gm->GetLocalPlayer() : nullptr;
    const Car* car = local ? local->m_playerCar.get() : nullptr;
    // The HUD may come up before the race has made its cars (a race started from the command line).
    if (local != controller_.get()) FollowLocalCar(local);

    if (car) {
        const bool onGround = car->hasWheelsOnGround;
        SetShown(imageChangeLanes, onGround);
        SetShown(imageAeriaTrick, !onGround);
        if (rectChangeLane) {
            const float side = car->currentLane == 0 ? 1.0f : -1.0f;
            rectChangeLane->SetLocalScale({side, 1, 1});
            // The label sits under the arrow: turned back so it always reads left to right.
            if (textChangeLanes) textChangeLanes->transform().SetLocalScale({side, 1, 1});
        }
        const float speed = car->velocityCurrentValue.z * 3;
        char buffer[32];
        std::snprintf(buffer, sizeof buffer, "%.0f", static_cast<double>(speed));
        SetText(textSpeed, buffer);
    }
    if (gm && local) UpdateRaceAtAGlance(*gm, *local);
    if (gm) {
        for (size_t n = 0; n < playerSliders.size(); ++n)
            SetSliderValue(playerSliders[n], gm->GetRaceProgress(static_cast<int>(n)));
        SetSliderValue(localPlayerSlider, gm->GetLocalPlayerRaceProgress());
    }

    // The keys may change in the settings over the paused race; the guide names them.
    if (const RaceKeys::Bindings saved = RaceKeys::SavedBindings(); !(saved == keys_.bindings())) {
        keys_.SetBindings(saved);
        SetGuideTexts();
    }
    if (CanPause() && BackKey::Take(*gameObject(), BackKey::kMenuKeys)) Pause();
    // Frozen, the car hears nothing; the popups over the HUD answer the keys.
    if (frozen_) return;
    const bool guideShown = guideRoot && guideRoot->activeInHierarchy();
    if (guideShown) {
        // The race is frozen under the guide: keys close it (once it may be closed), they do not drive.
        if (buttonGuideAny && buttonGuideAny->gameObject()->activeInHierarchy() && RaceKeys::ConfirmDown())
            OnGuideAny();
        return;
    }
    if (car) {
        keys_.Poll(ViewOfCar(), canUseBoost);
        ApplyInputs();
    }
    // The hand over a full gauge bobs so it catches the eye.
    if (hand && hand->activeSelf()) {
        const float bob = 8 * std::sin(engine::Time::unscaledTime() * 6);
        if (auto* rt = dynamic_cast<engine::RectTransform*>(&hand->transform())) {
            const engine::Vector2 p = rt->anchoredPosition();
            rt->SetAnchoredPosition({p.x, handRestY_ + bob});
        }
    }
}

void PanelGame::OnDisable() {
    ReleaseInputs();
    StopGuide();
    if (frozen_) {
        ClosePopups();
        paused_ = false;
        Freeze(false);
    }
}

RaceKeys::CarView PanelGame::ViewOfCar() const {
    RaceKeys::CarView view;
    const GameplayManager* gm = GameplayManager::Instance;
    const CarController* local = controller_.get();
    const Car* car = local ? local->m_playerCar.get() : nullptr;
    if (!gm || !car) return view;
    view.onGround = car->hasWheelsOnGround;
    // Which lane is on the left of the screen depends on where the camera looks from; without a camera
    // lane 0 is taken as the left one.
    int leftLane = 0;
    if (const engine::Camera* camera = engine::Camera::main(); camera && gm->lanesXPos.size() >= 2) {
        const float z = car->transform().position().z + 20;
        const engine::Vector3 a = camera->WorldToScreenPoint({gm->GetLaneXPos(0), 0, z});
        const engine::Vector3 b = camera->WorldToScreenPoint({gm->GetLaneXPos(1), 0, z});
        if (a.z > 0 && b.z > 0 && b.x < a.x) leftLane = 1;
    }
    view.inLeftLane = car->GetTargetLane() == leftLane;
    return view;
}

// ---- the race at a glance ----------------------------------------------------------------------------------------

namespace {

constexpr float kGoSeconds = 0.9f;  // the "GO!" after the countdown
constexpr float kCalloutSeconds = 1.4f;
constexpr float kMarkAfterStart = 2.5f;  // the marker stays this long after the cars are released
constexpr float kMarkerHeight = 1.7f;    // metres above the car's origin: just over its roof
const engine::Color kCountdownColour{1, 0.81f, 0.23f, 1};
const engine::Color kGoColour{0.27f, 0.85f, 0.45f, 1};

void SetScale(GameObject* go, float scale) {
    if (go) go->transform().SetLocalScale({scale, scale, 1});
}

}  // namespace

std::string PanelGame::PlaceText(int place, int cars) {
    static constexpr STR kOrdinals[] = {STR::PLACE_1ST, STR::PLACE_2ND, STR::PLACE_3RD, STR::PLACE_4TH};
    if (place < 0 || place >= cars) place = cars - 1;
    const std::string ordinal = place >= 0 && place < 4 ? StrData::GetStr(kOrdinals[place]) : std::to_string(place + 1);
    return StrData::GetStr(STR::HUD_PLACE, ordinal, cars);
}

std::string PanelGame::CountdownText(float left) {
    if (left <= 0) return StrData::GetStr(STR::HUD_GO);
    return std::to_string(static_cast<int>(std::ceil(left)));
}

void PanelGame::CallOut(const std::string& value) {
    SetText(textCallout, value);
    SetText(textCalloutShadow, value);
    calloutSince_ = engine::Time::unscaledTime();
    calloutUntil_ = calloutSince_ + kCalloutSeconds;
    SetShown(calloutRoot, true);
}

void PanelGame::MarkLocalCar(float seconds) {
    markerUntil_ = std::max(markerUntil_, engine::Time::unscaledTime() + seconds);
}

bool PanelGame::calloutShown() const {
    return calloutRoot && calloutRoot->activeInHierarchy();
}

bool PanelGame::markerShown() const {
    return markerRoot && markerRoot->activeInHierarchy();
}

void PanelGame::UpdateRaceAtAGlance(const GameplayManager& race, const CarController& local) {
    const float now = engine::Time::unscaledTime();
    int cars = 0;
    for (const auto& player : race.GetPlayers()) cars += player ? 1 : 0;
    SetText(textPlace, PlaceText(local.GetPlayerPosition(), cars));

    // 3, 2, 1 with the beeps of the start signal, each number popping in as its second begins; "GO!" as the
    // cars go.
    const float left = race.GetCountdownLeft();
    if (left > 0) {
        countingDown_ = true;
        MarkLocalCar(left + kMarkAfterStart);
    } else if (countingDown_) {
        countingDown_ = false;
        goUntil_ = now + kGoSeconds;
    }
    const bool going = left <= 0 && now < goUntil_;
    SetShown(countdownRoot, left > 0 || going);
    if (left > 0 || going) {
        SetText(textCountdown, CountdownText(left));
        SetText(textCountdownShadow, CountdownText(left));
        if (textCountdown) textCountdown->color = going ? kGoColour : kCountdownColour;
        const float intoSecond = going ? 1 - (goUntil_ - now) / kGoSeconds : std::ceil(left) - left;
        SetScale(countdownRoot, 1.45f - 0.45f * std::min(intoSecond * 4, 1.0f));
    }

    if (calloutRoot && calloutRoot->activeSelf()) {
        if (now >= calloutUntil_) {
            SetShown(calloutRoot, false);
        } else {
            SetScale(calloutRoot, 1.3f - 0.3f * std::min((now - calloutSince_) * 6, 1.0f));
        }
    }

    const Car* car = local.m_playerCar.get();
    const bool marked = car && car->alive && now < markerUntil_ && !local.GetRaceIsOver();
    SetShown(markerRoot, marked);
    if (marked) PlaceMarkerOver(*car);
}

void PanelGame::PlaceMarkerOver(const Car& car) {
    const engine::Camera* camera = engine::Camera::main();
    if (!markerRoot || !camera) return;
    const engine::Vector3 screen =
        camera->WorldToScreenPoint(car.transform().position() + engine::Vector3(0, kMarkerHeight, 0));
    // Behind the camera the car has no place on the screen.
    if (screen.z <= camera->nearClipPlane) {
        SetShown(markerRoot, false);
        return;
    }
    // A gentle bob so the eye finds it.
    const float bob = 6 * std::sin(engine::Time::unscaledTime() * 5);
    markerRoot->transform().SetPosition({screen.x, screen.y + bob, 0});
}

// ---- the two controls ----------------------------------------------------------------------------------------

CarController* PanelGame::LocalController() const {
    const GameplayManager* gm = GameplayManager::Instance;
    return gm ? gm->GetLocalPlayer() : nullptr;
}

void PanelGame::ApplyInputs() {
    CarController* local = controller_.get();
    if (!local) return;
    // Pressed while any source presses: a key let go must not release the button still held, and back.
    const bool sw = buttonSwitch_ || keys_.switchHeld();
    const bool boost = buttonBoost_ || keys_.boostHeld();
    if (sw != appliedSwitch_) {
        local->SetSwitchInput(sw);
        appliedSwitch_ = sw;
    }
    if (boost != appliedBoost_) {
        local->SetBoostInput(boost);
        appliedBoost_ = boost;
    }
}

void PanelGame::ReleaseInputs() {
    buttonSwitch_ = buttonBoost_ = false;
    keys_.Reset();
    ApplyInputs();
}

void PanelGame::OnButtonAerialTrickDown() {
    // A button held through the pause repeats its press: it drives again after Resume, not before.
    if (frozen_) return;
    buttonSwitch_ = true;
    ApplyInputs();
}

void PanelGame::OnButtonAerialTrickUp() {
    buttonSwitch_ = false;
    ApplyInputs();
}

void PanelGame::OnButtonBoostDown() {
    // The press repeats while held, so a hold that outlasts an empty stock fires once a level is in.
    if (!canUseBoost || frozen_) return;
    buttonBoost_ = true;
    ApplyInputs();
}

void PanelGame::OnButtonBoostUp() {
    buttonBoost_ = false;
    ApplyInputs();
}

// ---- boost gauge ----------------------------------------------------------------------------------------------

void PanelGame::UpdateBoostStock(float value) {
    m_BoostValue = value;
    canUseBoost = value >= 1;
    const int k = static_cast<int>(value);
    const bool full = k == static_cast<int>(slidersOrange.size());
    SetShown(slidersBlueRoot, !full);
    SetShown(slidersOrangeRoot, full);
    for (std::vector<Image*>* gauge : {&slidersBlue, &slidersOrange}) {
        for (size_t i = 0; i < gauge->size(); ++i) {
            const int index = static_cast<int>(i);
            SetSliderValue((*gauge)[i], index < k ? 1.0f : index == k ? value - static_cast<float>(k) : 0.0f);
        }
    }
    SetShown(imageBoost, canUseBoost);
    SetShown(imageNotBoost, !canUseBoost);
    // The button's disc greys out with its face, so an empty stock reads at a glance.
    if (Image* disc = buttonBoost ? buttonBoost->image.get() : nullptr)
        disc->color = canUseBoost ? boostColour_ : engine::Color{0.49f, 0.52f, 0.58f, boostColour_.a};
    SetShown(hand, full);
}

// ---- control guide ----------------------------------------------------------------------------------------------

void PanelGame::UpdateGuide(bool isShow) {
    if (isShow) {
        StartControlGuide();
        return;
    }
    StopGuide();
    engine::Time::SetTimeScale(1);
    SetShown(guideRoot, false);
}

void PanelGame::StartControlGuide() {
    StopGuide();
    guideRunning_ = true;
    guideRoutine_ = StartCoroutine(ControlGuideSequence());
}

void PanelGame::StopGuide() {
    if (!guideRunning_) return;
    guideRunning_ = false;
    StopCoroutine(guideRoutine_);
}

engine::Coroutine PanelGame::ControlGuideSequence() {
    SetShown(buttonGuideAny, false);
    co_await engine::WaitForSecondsRealtime{kGuideDelay};
    // A race paused meanwhile is taught once it goes on again.
    co_await engine::WaitUntil{[this] { return !frozen_; }};
    // With the autopilot at the wheel there is nobody to teach; the guide waits for the player's own race.
    if (const CarController* local = LocalController(); local && local->IsLocalAI()) {
        guideRunning_ = false;
        co_return;
    }
    ReleaseInputs();
    engine::Time::SetTimeScale(0);
    SetShown(guideRoot, true);
    co_await engine::WaitForSecondsRealtime{kGuideReadTime};
    SetShown(buttonGuideAny, true);
    guideRunning_ = false;
}

void PanelGame::OnGuideAny() {
    UpdateGuide(false);
    if (MyGame::data) MyGame::data->ControlGuideFinish();
    // The key that closed the guide is still down: it must not also change lane.
    keys_.Reset();
}

// ---- leaving ----------------------------------------------------------------------------------------------------

void PanelGame::BackMainMenu() {
    ClosePopups();
    paused_ = false;
    Freeze(false);
    UpdateGuide(false);
    if (UIManager* ui = UIManager::Instance()) ui->BackMainMenu();
}

// ---- pause ------------------------------------------------------------------------------------------------------

bool PanelGame::CanPause() const {
    if (frozen_ || !BackKey::IsTopmost(*gameObject())) return false;
    if (guideRoot && guideRoot->activeInHierarchy()) return false;
    const CarController* local = LocalController();
    return local && !local->GetRaceIsOver();
}

void PanelGame::Freeze(bool frozen) {
    if (frozen == frozen_ && engine::Time::timeScale() == (frozen ? 0.0f : 1.0f)) return;
    frozen_ = frozen;
    ReleaseInputs();
    engine::Time::SetTimeScale(frozen ? 0.0f : 1.0f);
    engine::AudioListener::SetPause(frozen);
}

void PanelGame::Pause() {
    UIManager* ui = Screens();
    if (!ui || !CanPause()) return;
    paused_ = true;
    Freeze(true);
    const engine::Ref<PanelGame> self(this);
    PopupPause::Data data;
    data.onResume = [self] {
        if (PanelGame* panel = self.get()) panel->Resume();
    };
    data.onSettings = [self] {
        if (PanelGame* panel = self.get()) panel->OpenSettings();
    };
    data.onLeave = [self] {
        if (PanelGame* panel = self.get()) panel->AskLeave();
    };
    ui->ShowPopup(UIConst::POPUP_PAUSE, &data);
}

void PanelGame::Resume() {
    if (!paused_) return;
    paused_ = false;
    if (UIManager* ui = Screens()) ui->removeScreen(ui->loadScreen(UIConst::POPUP_PAUSE));
    Freeze(false);
}

void PanelGame::OpenSettings() {
    if (UIManager* ui = Screens()) ui->ShowPopup(UIConst::POPUP_SETTINGS);
}

void PanelGame::AskLeave() {
    UIManager* ui = Screens();
    if (!ui) return;
    // Asked from the HUD, the race stands still for the question and goes on after Stay; asked from the pause
    // popup, Stay goes back to it.
    const bool fromPause = paused_;
    if (!fromPause) Freeze(true);
    const engine::Ref<PanelGame> self(this);
    PopupConfirm::Data question;
    question.title = STR::LEAVE_RACE_TITLE;
    question.text = STR::LEAVE_RACE_TEXT;
    question.confirm = STR::LEAVE;
    question.cancel = STR::STAY;
    question.onConfirm = [self] {
        if (PanelGame* panel = self.get()) panel->BackMainMenu();
    };
    question.onCancel = [self, fromPause] {
        PanelGame* panel = self.get();
        if (panel && !fromPause && !panel->paused_) panel->Freeze(false);
    };
    ui->ShowPopup(UIConst::POPUP_CONFIRM, &question);
}

void PanelGame::ClosePopups() {
    UIManager* ui = Screens();
    if (!ui) return;
    for (const std::string& id : {UIConst::POPUP_PAUSE, UIConst::POPUP_CONFIRM}) {
        if (IScreen* popup = ui->loadScreen(id); popup && popup->gameObject()->activeSelf()) ui->removeScreen(popup);
    }
}

bool PanelGame::ScriptDrives() {
    const engine::World* world = engine::World::Current();
    const auto* runner = world ? world->FindSystem<engine::ScriptRunner>() : nullptr;
    return runner && runner->running();
}

void PanelGame::OnApplicationFocus(bool focused) {
    if (!focused && !ScriptDrives()) Pause();
}

void PanelGame::OnApplicationPause(bool pausedByWindow) {
    if (pausedByWindow && !ScriptDrives()) Pause();
}

}  // namespace cargame
