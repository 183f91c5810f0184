/*
 * Links a chest's animation clips to the code that stages the scene. Show stores five callbacks
 * and fires "Open"; named events from the running clips then arrive at OnAnimationEvent, which
 * looks up the matching handler. Some handlers pass the event on to a stored callback, the others
 * switch the chest's own effect objects on or off.
 */
#include "frontend/chest/ChestController.h"

#include <string>
#include <utility>

#include "engine/assets/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "frontend/chest/AnimatorTriggers.h"

namespace cargame {

ENGINE_REGISTER_COMPONENT(ChestController);

namespace {

// Calling an empty std::function throws std::bad_function_call, so a callback that was not
// supplied is skipped.
void Raise(const std::function<void()>& callback) {
    if (callback) callback();
}

void SetShown(const engine::Ref<engine::GameObject>& object, bool shown) {
    if (engine::GameObject* go = object.get()) go->SetActive(shown);
}

}  // namespace

void ChestController::Reflect(engine::Fields<ChestController>& f) {
    f("id", &ChestController::id)("animator", &ChestController::animator)("effectShow", &ChestController::effectShow)(
        "effectStar", &ChestController::effectStar);
}

// Both effects start hidden, whatever state the content left them in, until an animation event
// shows them.
void ChestController::Awake() {
    SetShown(effectShow, false);
    SetShown(effectStar, false);
}

void ChestController::Show(std::function<void()> activateLight, std::function<void()> inactivateLight,
                           std::function<void()> activateCard, std::function<void()> showFinished,
                           std::function<void()> closeFinished) {
    // All five callbacks are replaced before the trigger fires, so events of the new opening
    // cannot reach those of an earlier Show. Passing an empty function clears that slot.
    onActivateLight = std::move(activateLight);
    onInactivateLight = std::move(inactivateLight);
    onActivateCard = std::move(activateCard);
    onShowFinished = std::move(showFinished);
    onCloseFinished = std::move(closeFinished);
    FireTrigger(animator, "Open");
}

// Leaves the stored callbacks alone, so events raised by this clip go to the ones given in the
// last Show; Close works the same way.
void ChestController::OpenOnce() {
    FireTrigger(animator, "OpenOnce");
}

void ChestController::Close() {
    FireTrigger(animator, "Close");
}

void ChestController::OnActivateLight() {
    Raise(onActivateLight);
}

void ChestController::OnInactivateLight() {
    Raise(onInactivateLight);
}

void ChestController::OnActivateShowEffect() {
    SetShown(effectShow, true);
}

void ChestController::OnActivateStarEffect() {
    SetShown(effectStar, true);
}

void ChestController::OnInactivateStarEffect() {
    SetShown(effectStar, false);
}

void ChestController::OnActivateCard() {
    Raise(onActivateCard);
}

void ChestController::OnShowFinished() {
    Raise(onShowFinished);
}

void ChestController::OnCloseFinished() {
    Raise(onCloseFinished);
}

void ChestController::OnAnimationEvent(std::string_view function, std::string_view /*param*/) {
    using Handler = void (ChestController::*)();
    // Each row pairs an event name with its handler. A handler added to the class is reached from
    // a clip only once it has a row here, and the text must equal the event name exactly,
    // including case.
    static constexpr std::pair<std::string_view, Handler> kHandlers[] = {
        {"OnActivateLight", &ChestController::OnActivateLight},
        {"OnInactivateLight", &ChestController::OnInactivateLight},
        {"OnActivateShowEffect", &ChestController::OnActivateShowEffect},
        {"OnActivateStarEffect", &ChestController::OnActivateStarEffect},
        {"OnInactivateStarEffect", &ChestController::OnInactivateStarEffect},
        {"OnActivateCard", &ChestController::OnActivateCard},
        {"OnShowFinished", &ChestController::OnShowFinished},
        {"OnCloseFinished", &ChestController::OnCloseFinished},
    };
    for (const auto& [name, handler] : kHandlers) {
        if (name == function) {
            (this->*handler)();
            // Leaving at the first match means the warning below is reached only for a name that
            // has no row.
            return;
        }
    }
    engine::Log::Warning("ChestController on '" + gameObject()->GetPath() + "': no event '" + std::string(function) +
                         "'");
}

}  // namespace cargame
