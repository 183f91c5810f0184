#pragma once

#include "engine/assets/Reflect.h"
#include "engine/core/Component.h"
#include "engine/core/EnumNames.h"

namespace engine {
class Graphic;
}

namespace cargame {

// A decoration of the interface made of one image (a glow, rays, a sparkle): it spins, pulses or bursts once.
// Looping effects start whenever their object is shown; a burst plays when asked (Play) or on showing when
// playOnEnable is set, and hides its image again at its end.
class UIEffect : public engine::Behaviour {
public:
#define CARGAME_UI_EFFECT_MODES(X) X(Spin) X(Pulse) X(Burst)
    enum class Mode { CARGAME_UI_EFFECT_MODES(ENGINE_ENUMERATOR) };
    static void Reflect(engine::Fields<UIEffect>& f);

    Mode mode = Mode::Pulse;
    // Seconds of one turn, one pulse (there and back) or the burst.
    float period = 1.0f;
    // Pulse: the largest scale; burst: the end scale.
    float scale = 1.15f;
    // Burst: the start scale.
    float startScale = 0.3f;
    // Pulse: the lowest alpha, relative to the image's own.
    float minAlpha = 0.5f;
    bool playOnEnable = true;

    void Play();
    void Stop();

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    engine::Graphic* graphic_ = nullptr;
    float baseAlpha_ = 1;
};

}  // namespace cargame

ENGINE_ENUM_NAMES_OF(cargame::UIEffect::Mode, CARGAME_UI_EFFECT_MODES);
