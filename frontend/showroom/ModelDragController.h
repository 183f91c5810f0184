#pragma once

#include <cstdint>

#include "engine/core/Component.h"
#include "engine/ui/PointerEvents.h"

namespace engine {
template <class T>
class Fields;
}  // namespace engine

namespace cargame {

// The interface area behind the menu buttons that spins the showroom model: a horizontal drag sets a spin
// speed, which then dies away a little every frame.
class ModelDragController : public engine::Behaviour, public engine::IDragHandler {
public:
    static void Reflect(engine::Fields<ModelDragController>& f);

    // Drag sensitivity, scaled by MULTIPLE: degrees per frame for each screen pixel of drag.
    int32_t SPEED = 20;
    static constexpr float MULTIPLE = 0.01f;

    // Current spin, degrees per frame.
    float m_speed = 0;

    void OnEnable() override;
    void Update() override;
    void OnDrag(engine::PointerEventData& eventData) override;
};

}  // namespace cargame
