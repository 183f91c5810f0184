#pragma once

#include <functional>
#include <string_view>

#include "engine/assets/Reflect.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/render/Animator.h"
#include "foundation/db/Enums.h"

namespace cargame {

// One chest model of the chest stage, on the object that carries its animator. Its clips call back at the
// moments they choose: "Open" (the chest arrives) turns the light on, shows the arrival and sparkle effects and
// ends with OnShowFinished; "OpenOnce" (the lid opens, or a further card) calls OnActivateCard; "Close" turns
// the light off and ends with OnCloseFinished.
class ChestController : public engine::Behaviour, public engine::IAnimationEventReceiver {
public:
    static void Reflect(engine::Fields<ChestController>& f);

    ChestID id = ChestID::NONE;
    engine::Ref<engine::Animator> animator;
    engine::Ref<engine::GameObject> effectShow;
    engine::Ref<engine::GameObject> effectStar;

    std::function<void()> onActivateLight;
    std::function<void()> onInactivateLight;
    std::function<void()> onActivateCard;
    std::function<void()> onShowFinished;
    std::function<void()> onCloseFinished;

    // Keeps the callbacks and plays "Open".
    void Show(std::function<void()> activateLight, std::function<void()> inactivateLight,
              std::function<void()> activateCard, std::function<void()> showFinished,
              std::function<void()> closeFinished);
    void OpenOnce();
    void Close();

    // Entry points of the animation events.
    void OnActivateLight();
    void OnInactivateLight();
    void OnActivateShowEffect();
    void OnActivateStarEffect();
    void OnInactivateStarEffect();
    void OnActivateCard();
    void OnShowFinished();
    void OnCloseFinished();

    void OnAnimationEvent(std::string_view function, std::string_view param) override;
    void Awake() override;
};

}  // namespace cargame
