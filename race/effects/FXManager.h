#pragma once

#include <memory>
#include <vector>

#include "engine/assets/Reflect.h"
#include "engine/core/Component.h"
#include "engine/core/Coroutine.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"

namespace engine {
class GameObject;
class ParticleSystem;
class Template;
}  // namespace engine

namespace cargame {

// Holds the race's shared effects: the spark emitter every collision uses and the templates that cars and wheels
// copy. One instance lives for the whole run (it survives scene loads); on its first frame it plays every effect
// once, hidden away, so that the first use in a race costs nothing.
class FXManager : public engine::Behaviour {
public:
    static void Reflect(engine::Fields<FXManager>& f);

    static FXManager* Instance;

    // Played by the race code.
    engine::Ref<engine::ParticleSystem> sparks;
    std::shared_ptr<engine::Template> respawnFX;
    std::shared_ptr<engine::Template> aspiration;
    std::shared_ptr<engine::Template> groundBoost;
    std::shared_ptr<engine::Template> nitroGet;
    std::shared_ptr<engine::Template> tireSmoke;
    // Warmed up at start.
    std::vector<std::shared_ptr<engine::Template>> toPreback;

    // Held for content; no code plays them.
    std::shared_ptr<engine::Template> pool;
    std::shared_ptr<engine::Template> levelEditorAddition;
    std::shared_ptr<engine::Template> explosion;
    std::shared_ptr<engine::Template> waterSplash;
    std::shared_ptr<engine::Template> nitro;
    std::shared_ptr<engine::Template> coin;
    std::shared_ptr<engine::Template> impact;
    std::shared_ptr<engine::Template> goUnder;
    std::shared_ptr<engine::Template> sonicBoom;
    std::shared_ptr<engine::Template> ram;
    std::shared_ptr<engine::Template> jumpOver;
    std::shared_ptr<engine::Template> ghost;
    std::shared_ptr<engine::Template> portal;
    std::shared_ptr<engine::Template> launcher;
    std::shared_ptr<engine::Template> shockWaveMissile;
    std::shared_ptr<engine::Template> machineGuns;
    std::shared_ptr<engine::Template> bullet;
    std::shared_ptr<engine::Template> bulletImpact;

    // Moves the spark emitter to `position`, faces it along `direction`, and emits `number` sparks at `speed`.
    void PlaySparkles(const engine::Vector3& position, const engine::Vector3& direction, float speed,
                      int number = 1);

    // The warm-up has run to its end.
    bool warmedUp() const { return warmedUp_; }
    // Most copies the warm-up destroys in one frame.
    static constexpr int kDestroyPerFrame = 20;
    // Frames the warmed-up effects play before they are stopped.
    static constexpr int kWarmUpFrames = 4;

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    engine::Coroutine WarmUp();

    bool warmedUp_ = false;
};

// Plays every particle system on `root` and below it (inactive ones included).
void PlayParticlesInChildren(engine::GameObject& root);
// Stops every particle system on `root` and below it.
void StopParticlesInChildren(engine::GameObject& root);

}  // namespace cargame
