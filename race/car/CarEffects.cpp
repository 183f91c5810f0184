/*
 * Gives the car its engine sound and its own copies of the shared visual effects. Two looping
 * sources, motor and idle, are created once, and starting one stops the other. While the motor
 * loop plays, the per-frame update eases its pitch and volume towards values set by the car's
 * speed. The effect copies are made from the templates held by the effects manager and kept in
 * fields that also mark them as done.
 */
#include <algorithm>
#include <cmath>

#include "engine/assets/Template.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/render/ParticleSystem.h"
#include "race/car/Car.h"
#include "race/effects/FXManager.h"

namespace cargame {

namespace {

constexpr const char* kMotorClip = "Sounds/CarMotor";
constexpr const char* kIdleClip = "Sounds/CarIdle";
// How fast the motor note catches up with the speed, per second.
constexpr float kEngineSoundResponse = 6;

// A clip that fails to load is logged and becomes null, so a lost sound does not stop the car from
// being set up.
std::shared_ptr<engine::AudioClip> LoadClip(const char* path) {
    try {
        return engine::AudioClip::LoadAsset(path);
    } catch (const std::exception& e) {
        engine::Log::Warning(std::string("engine sound ") + path + ": " + e.what());
        return nullptr;
    }
}

engine::AudioSource* AddLoop(engine::GameObject& go, const char* clipPath) {
    auto* source = go.AddComponent<engine::AudioSource>();
    // Nothing sounds until one of the play methods starts a loop.
    source->playOnAwake = false;
    source->loop = true;
    source->spatialBlend = 0;
    source->clip = LoadClip(clipPath);
    return source;
}

// The particle system of an effect copy: on its root, else the first one below it.
engine::ParticleSystem* SystemOf(engine::GameObject& go) {
    if (auto* ps = go.GetComponent<engine::ParticleSystem>()) return ps;
    return go.GetComponentInChildren<engine::ParticleSystem>(true);
}

}  // namespace

void Car::InitSound() {
    // Either source being set counts as initialised, so a second call adds no duplicate loops.
    if (audioMotor || audioIdle) return;
    audioMotor = AddLoop(*gameObject(), kMotorClip);
    audioIdle = AddLoop(*gameObject(), kIdleClip);
    // Starting at the minimum gives the easing in UpdateEngineSound a defined point to rise from.
    audioMotor->pitch = motorPitchMin;
    audioMotor->volume = motorVolumeMin;
}

void Car::PlaySoundIdle() {
    // The isPlaying check keeps repeated calls from restarting the loop at its beginning.
    if (audioIdle && !audioIdle->isPlaying()) audioIdle->Play();
    if (audioMotor) audioMotor->Stop();
}

void Car::PlaySoundMotor() {
    if (audioMotor && !audioMotor->isPlaying()) audioMotor->Play();
    if (audioIdle) audioIdle->Stop();
}

void Car::CreateEffectInstances() {
    FXManager* fx = FXManager::Instance;
    if (!fx) return;
    engine::GameObject* self = gameObject();
    // Each effect is handled on its own: a template that is not set is skipped, and so is a field
    // already filled, so a later call can add what is still absent.
    if (fx->aspiration && !aspirationFX) {
        if (engine::GameObject* go = engine::Instantiate(*fx->aspiration, self)) {
            aspirationFX = go;
            // The build-up and full-slipstream visuals show only while the slipstream says so.
            if (go->childCount() > 0) (aspirationGO_0 = go->GetChild(0))->SetActive(false);
            // The children are told apart by index alone, so their order in the template matters.
            if (go->childCount() > 1) (aspirationGO_1 = go->GetChild(1))->SetActive(false);
        }
    }
    if (fx->respawnFX && !respawnParticles) {
        if (engine::GameObject* go = engine::Instantiate(*fx->respawnFX, self)) respawnParticles = SystemOf(*go);
    }
    if (fx->nitroGet && !nitroGetFX) {
        if (engine::GameObject* go = engine::Instantiate(*fx->nitroGet, self)) nitroGetFX = SystemOf(*go);
    }
    if (fx->groundBoost && !groundBoostFX) {
        if (engine::GameObject* go = engine::Instantiate(*fx->groundBoost, self)) groundBoostFX = SystemOf(*go);
    }
}

void Car::Update() { UpdateEngineSound(engine::Time::deltaTime()); }

void Car::UpdateEngineSound(float deltaTime) {
    engine::AudioSource* motor = audioMotor.get();
    if (!motor || !motor->isPlaying()) return;
    // The floor of 1 avoids dividing by zero when MaxSpeed is not set.
    const float top = std::max(carConvertedData.MaxSpeed, 1.0f);
    // Boosts push the note a little past its top-speed pitch.
    const float t = std::clamp(glm::length(velocityCurrentValue) / top, 0.0f, 1.25f);
    // With a pitch range of 0.5 to 1.5, half the top speed gives 1.0 and the 1.25 limit gives
    // 1.75.
    const float pitch = motorPitchMin + (motorPitchMax - motorPitchMin) * t;
    const float volume = std::min(motorVolumeMin + (motorVolumeMax - motorVolumeMin) * t, 1.0f);
    // The share of the remaining gap closed this frame: 0.02 s gives 0.12. From a sixth of a
    // second on it stays at 1, so a long frame lands on the target instead of overshooting.
    const float k = std::clamp(deltaTime * kEngineSoundResponse, 0.0f, 1.0f);
    motor->pitch += (pitch - motor->pitch) * k;
    motor->volume += (volume - motor->volume) * k;
}

}  // namespace cargame
