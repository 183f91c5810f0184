#pragma once

#include <string>
#include <vector>

#include "engine/core/Coroutine.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "frontend/core/IScreen.h"
#include "frontend/game/RaceKeys.h"

namespace engine {
class Button;
class GameObject;
class Image;
class RectTransform;
class Text;
}  // namespace engine

namespace cargame {

class Car;
class CarController;
class GameplayManager;
class RepeatButton;

// The race HUD "Panel_Game": the lane/trick button and the boost button (with the desktop keys of RaceKeys),
// the boost gauge, a progress bar per car and the player's, the speed, Back, Pause, and the first-race control
// guide that freezes the race until it has been read.
//
// Pause (Esc, the pad's Start, the pause button, or the window losing focus or being minimised) freezes the race
// under the pause popup: time scale 0, the race's sounds held, no input reaches the car; Resume goes on from there.
// Leaving asks first (the question popup); the race stands still while it asks. It only reads the race; its one way in
// is the local controller's two inputs. Shown, it hides the menus' top bar; it may come up before the race has made its
// cars and takes the local car as soon as there is one.
//
// A slider is a Filled image: its fill amount is the value, clamped to 0..1 (progress past the finish line
// shows as a full bar).
class PanelGame : public IScreen {
public:
    // Elements, looked up by Init (child paths of the page).
    RepeatButton* buttonAerialTrick = nullptr;
    engine::Image* imageAeriaTrick = nullptr;
    engine::Text* textAerialTrick = nullptr;
    engine::Image* imageChangeLanes = nullptr;
    engine::RectTransform* rectChangeLane = nullptr;
    engine::Text* textChangeLanes = nullptr;
    RepeatButton* buttonBoost = nullptr;
    engine::Image* imageBoost = nullptr;
    engine::Text* textBoost = nullptr;
    engine::Image* imageNotBoost = nullptr;
    engine::Text* textNotBoost = nullptr;
    engine::GameObject* hand = nullptr;
    engine::Button* buttonBack = nullptr;
    engine::Text* textBack = nullptr;
    engine::Button* buttonPause = nullptr;
    engine::Text* textIntro = nullptr;
    engine::Text* textSpeed = nullptr;
    engine::GameObject* guideRoot = nullptr;
    engine::Button* buttonGuideAny = nullptr;
    engine::Text* textGuideChangelanes = nullptr;
    engine::Text* textGuideBoost = nullptr;
    engine::Text* textGuideNO2 = nullptr;
    std::vector<engine::Image*> playerSliders;
    engine::Image* localPlayerSlider = nullptr;
    engine::GameObject* slidersBlueRoot = nullptr;
    std::vector<engine::Image*> slidersBlue;
    engine::GameObject* slidersOrangeRoot = nullptr;
    std::vector<engine::Image*> slidersOrange;
    // The race at a glance: the player's place, the start countdown, call-outs and the marker over the
    // player's car. Each big label sits over a dark copy of itself (its shadow).
    engine::Text* textPlace = nullptr;
    engine::GameObject* countdownRoot = nullptr;
    engine::Text* textCountdown = nullptr;
    engine::Text* textCountdownShadow = nullptr;
    engine::GameObject* calloutRoot = nullptr;
    engine::Text* textCallout = nullptr;
    engine::Text* textCalloutShadow = nullptr;
    engine::GameObject* markerRoot = nullptr;
    engine::Text* textMarker = nullptr;

    float m_BoostValue = 0;
    bool canUseBoost = false;

    void Init(engine::GameObject* item) override;
    void InitValue(const ScreenData*) override {}
    void Show() override;
    void Hide() override {}

    void UpdateBoostStock(float value);
    void UpdateGuide(bool isShow);
    // Leaves the race through the screen manager's way back to the main menu (nothing is paid back).
    void BackMainMenu();

    // ---- pause and leaving
    // Whether the race may be paused now: the HUD is up and on top, the player still races, and nothing froze
    // it already (the guide, the pause, a question).
    bool CanPause() const;
    void Pause();
    // The race goes on from where it stood.
    void Resume();
    bool paused() const { return paused_; }
    // Whether the race stands still for the pause or a question.
    bool frozen() const { return frozen_; }
    // Back and the pause popup's Leave race: the question first. Stay returns to where it was asked from.
    void AskLeave();
    // A window that loses focus or is minimised pauses, but not while a script plays the session (--script):
    // the script is the player, and other windows on its display must not change its run.
    void OnApplicationFocus(bool focused) override;
    void OnApplicationPause(bool pausedByWindow) override;
    void OnButtonAerialTrickDown();
    void OnButtonAerialTrickUp();
    void OnButtonBoostDown();
    void OnButtonBoostUp();

    // The guide button: unfreezes the race, hides the guide and records it as seen.
    void OnGuideAny();
    bool guideRunning() const { return guideRunning_; }
    const RaceKeys& keys() const { return keys_; }

    static void SetSliderValue(engine::Image* slider, float value);

    // A short line over the road ("Takedown!") for a moment; a newer one replaces it.
    void CallOut(const std::string& text);
    // Shows the marker over the player's car for `seconds` of real time (the start, a respawn).
    void MarkLocalCar(float seconds);
    // "2nd / 4" in the player's language; place 0 is first, a place before the first ranking reads as last.
    static std::string PlaceText(int place, int cars);
    // What the countdown shows with `left` seconds of the start sequence to run: "3", "2", "1", then "GO!".
    static std::string CountdownText(float left);
    bool calloutShown() const;
    bool markerShown() const;

    void Update() override;
    void OnDisable() override;

private:
    engine::Coroutine ControlGuideSequence();
    void StartControlGuide();
    void StopGuide();
    CarController* LocalController() const;
    // Takes the race's local car: its boost stock reaches the gauge, no input stays pressed.
    void FollowLocalCar(CarController* local);
    // Hands the combined state of the buttons and the keys to the controller when it changed.
    void ApplyInputs();
    void ReleaseInputs();
    RaceKeys::CarView ViewOfCar() const;
    void SetGuideTexts();
    static bool ScriptDrives();
    void Freeze(bool frozen);
    void OpenSettings();
    // Closes the pause popup and the question if they show.
    void ClosePopups();
    // The place, the countdown, the call-out's time and the marker's place on the screen, every frame.
    void UpdateRaceAtAGlance(const GameplayManager& race, const CarController& local);
    void PlaceMarkerOver(const Car& car);

    RaceKeys keys_;
    engine::Ref<CarController> controller_;  // the local controller the inputs were last given to
    bool buttonSwitch_ = false;
    bool buttonBoost_ = false;
    bool appliedSwitch_ = false;
    bool appliedBoost_ = false;
    bool guideRunning_ = false;
    bool paused_ = false;
    bool frozen_ = false;
    float handRestY_ = 0;
    engine::Color boostColour_{1, 0.54f, 0.16f, 0.9f};  // the boost disc's own colour, from the template
    engine::CoroutineHandle guideRoutine_{};
    // Real times until which the "GO!", the call-out and the marker stay up.
    float goUntil_ = -1;
    float calloutSince_ = -1;
    float calloutUntil_ = -1;
    float markerUntil_ = -1;
    bool countingDown_ = false;  // the countdown of the race followed now has been seen running
};

}  // namespace cargame
