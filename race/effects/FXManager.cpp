/*
 * Keeps a single effects manager alive across scenes, fires sparks from one shared emitter, and
 * runs a warm-up that draws the effects before a race needs them. Awake settles which instance
 * stays, and only that one starts WarmUp. The coroutine plays the manager's own children and
 * temporary copies of the toPreback templates for a few frames, stops them all, then brings the
 * children back and destroys the copies.
 */
#include "race/effects/FXManager.h"

#include <vector>

#include "engine/assets/ComponentRegistry.h"
#include "engine/assets/Template.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/ParticleSystem.h"
#include "race/car/BoostSelector.h"

namespace cargame {

FXManager* FXManager::Instance = nullptr;

void FXManager::Reflect(engine::Fields<FXManager>& f) {
    f("sparks", &FXManager::sparks)("respawnFX", &FXManager::respawnFX)("aspiration", &FXManager::aspiration)(
        "groundBoost", &FXManager::groundBoost)("nitroGet", &FXManager::nitroGet)("tireSmoke", &FXManager::tireSmoke)(
        "toPreback", &FXManager::toPreback)("pool", &FXManager::pool)(
        "levelEditorAddition", &FXManager::levelEditorAddition)("explosion", &FXManager::explosion)(
        "waterSplash", &FXManager::waterSplash)("nitro", &FXManager::nitro)("coin", &FXManager::coin)(
        "impact", &FXManager::impact)("goUnder", &FXManager::goUnder)("sonicBoom", &FXManager::sonicBoom)(
        "ram", &FXManager::ram)("jumpOver", &FXManager::jumpOver)("ghost", &FXManager::ghost)(
        "portal", &FXManager::portal)("launcher", &FXManager::launcher)(
        "shockWaveMissile", &FXManager::shockWaveMissile)("machineGuns", &FXManager::machineGuns)(
        "bullet", &FXManager::bullet)("bulletImpact", &FXManager::bulletImpact);
}

ENGINE_REGISTER_COMPONENT(FXManager);

void PlayParticlesInChildren(engine::GameObject& root) {
    std::vector<engine::ParticleSystem*> systems;
    root.GetComponentsInChildren(systems, true);
    for (engine::ParticleSystem* s : systems) s->Play();
}

void StopParticlesInChildren(engine::GameObject& root) {
    std::vector<engine::ParticleSystem*> systems;
    root.GetComponentsInChildren(systems, true);
    for (engine::ParticleSystem* s : systems) s->Stop();
}

void FXManager::Awake() {
    // One manager for the whole run: a second one (a scene that carries its own) gives way to the first, so
    // its effects are not duplicated with every race.
    if (Instance && Instance != this) {
        engine::Destroy(gameObject());
        return;
    }
    Instance = this;
    gameObject()->DontDestroyOnLoad();
}

// A duplicate being destroyed must not clear the pointer to the manager that stayed.
void FXManager::OnDestroy() {
    if (Instance == this) Instance = nullptr;
}

void FXManager::Start() {
    // A duplicate that gave way in Awake must not run a second warm-up.
    if (Instance != this) return;
    StartCoroutine(WarmUp());
}

// Moves the one shared emitter, so position, rotation and speed have to be set before Emit. A
// direction shorter than about 1e-6 cannot be normalized, and the emitter then keeps its previous
// rotation. Without a spark system the call does nothing.
void FXManager::PlaySparkles(const engine::Vector3& position, const engine::Vector3& direction, float speed,
                             int number) {
    engine::ParticleSystem* system = sparks.get();
    if (!system) return;
    engine::Transform& t = system->transform();
    t.SetPosition(position);
    if (glm::dot(direction, direction) > 1e-12f) t.SetRotation(engine::math::LookRotation(glm::normalize(direction)));
    system->main.startSpeed = engine::ParticleRange(speed);
    system->Emit(number);
}

engine::Coroutine FXManager::WarmUp() {
    std::vector<engine::Ref<engine::GameObject>> children;
    std::vector<engine::Ref<engine::GameObject>> spawned;
    int count = 0;

    engine::GameObject& self = *gameObject();
    for (int i = 0; i < self.childCount(); ++i) {
        engine::GameObject* child = self.GetChild(i);
        if (!child->GetComponentInChildren<engine::ParticleSystem>(true)) continue;
        std::vector<engine::ParticleSystem*> systems;
        child->GetComponentsInChildren(systems, true);
        // Looping is switched off on the manager's own children, inactive systems included, and is
        // not restored afterwards.
        for (engine::ParticleSystem* s : systems) s->main.loop = false;
        PlayParticlesInChildren(*child);
        children.emplace_back(child);
    }
    {
        std::vector<engine::ParticleSystem*> systems;
        self.GetComponentsInChildren(systems, true);
        for (engine::ParticleSystem* s : systems) s->Play();
        // Taken before any copies are added, this number later counts against the first batch of
        // destroyed copies.
        count = static_cast<int>(systems.size());
    }

    for (const auto& tpl : toPreback) {
        if (!tpl) continue;
        // Copies go under the manager with a reset local transform. Empty templates and failed
        // copies are skipped. Only the root and its direct children are switched on and played
        // here.
        engine::GameObject* copy = engine::Instantiate(*tpl, &self);
        if (!copy) continue;
        engine::Transform& t = copy->transform();
        t.SetLocalPosition({0, 0, 0});
        t.SetLocalRotation({1, 0, 0, 0});
        t.SetLocalScale({1, 1, 1});
        copy->SetActive(true);
        if (auto* ps = copy->GetComponent<engine::ParticleSystem>()) ps->Play();
        // A boost flame would switch its levels on and off by itself; here it only has to be drawn once.
        std::vector<BoostSelector*> selectors;
        copy->GetComponentsInChildren(selectors, true);
        for (BoostSelector* s : selectors) engine::Destroy(s);
        for (int i = 0; i < copy->childCount(); ++i) {
            engine::GameObject* child = copy->GetChild(i);
            child->SetActive(true);
            if (auto* ps = child->GetComponent<engine::ParticleSystem>()) ps->Play();
        }
        // A copy goes into both lists: children has it stopped with the rest, spawned has it
        // destroyed at the end.
        children.emplace_back(copy);
        spawned.emplace_back(copy);
    }

    for (int i = 0; i < kWarmUpFrames; ++i) co_await engine::NextFrame{};

    // The lists hold Refs, and each is tested again after a wait because its object may be gone by
    // then.
    for (const auto& go : children) {
        if (!go) continue;
        StopParticlesInChildren(*go);
        go->SetActive(false);
    }
    co_await engine::NextFrame{};

    // The manager's children have to be active again for later use; they come back stopped, one
    // frame after being switched off.
    for (const auto& go : children)
        if (go) go->SetActive(true);
    for (const auto& go : spawned) {
        if (!go) continue;
        engine::Destroy(go.get());
        // Spreads the destruction over frames. With 15 systems counted above, the sixth copy
        // brings count to 21, which resets it and waits a frame.
        if (++count > kDestroyPerFrame) {
            count = 0;
            co_await engine::NextFrame{};
        }
    }
    // Set only after the last copy has been handed to Destroy, so warmedUp() stays false through
    // all the waits.
    warmedUp_ = true;
}

}  // namespace cargame
