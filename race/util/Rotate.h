#pragma once

#include "engine/assets/Reflect.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace cargame {

// Spins its object about its own local axes at a constant rate (degrees per second on each axis).
class Rotate : public engine::Behaviour {
public:
    static void Reflect(engine::Fields<Rotate>& f);

    float x = 90;  // content
    float y = 0;   // content
    float z = 0;   // content

    void Awake() override;
    void Start() override;
    void Update() override;

private:
    engine::Vector3 rate_{90, 0, 0};
};

}  // namespace cargame
