/*
 * Supplies the components, their registration and the assets-root switch that the content tests
 * share. Each component lists its fields in a static Reflect, and registering the type under a
 * name lets fixture JSON create it and fill those fields by key. Registration therefore has to
 * come before content that names the components is used. The probe component records lifecycle
 * calls in one shared log, which tests clear before they read it.
 */
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/assets/ComponentRegistry.h"
#include "engine/assets/Reflect.h"
#include "engine/assets/Resources.h"
#include "engine/assets/Template.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Layers.h"

// Small components the content tests name in their fixtures.
namespace engine::testing {

struct TestWheel : Behaviour {
    float radius = 0;
    int spokes = 0;
    Color tint;
    // Each call returns something that can be called again, hence the chain. The strings are the
    // keys written in the fixtures, so renaming one breaks them.
    static void Reflect(Fields<TestWheel>& f) {
        f("radius", &TestWheel::radius)("spokes", &TestWheel::spokes)("tint", &TestWheel::tint);
    }
};

// Content writes both links as paths; one resolves to an object, the other to a component on the
// object at its path.
struct TestLink : Behaviour {
    Ref<GameObject> target;
    Ref<TestWheel> wheel;
    static void Reflect(Fields<TestLink>& f) { f("target", &TestLink::target)("wheel", &TestLink::wheel); }
};

struct TestSpawner : Component {
    // Content gives a path, and the field receives the loaded template.
    std::shared_ptr<Template> prefab;
    LayerMask mask;
    static void Reflect(Fields<TestSpawner>& f) { f("prefab", &TestSpawner::prefab)("mask", &TestSpawner::mask); }
};

// Writes what it sees in Awake and OnEnable to a shared log.
struct TestProbe : Behaviour {
    int value = 0;
    Ref<GameObject> partner;
    static void Reflect(Fields<TestProbe>& f) { f("value", &TestProbe::value)("partner", &TestProbe::partner); }

    // Created on first use and kept until the program ends, so lines from different tests pile up
    // unless cleared.
    static std::vector<std::string>& Log() {
        static std::vector<std::string> log;
        return log;
    }
    // Builds a line such as "Awake Child value=2 partner=Root partnerValue=1". The partner's value
    // shows whether its fields were already filled in at this moment.
    void Awake() override {
        std::string line = "Awake " + gameObject()->name() + " value=" + std::to_string(value) + " partner=";
        // An unset reference is logged as "none"; a partner without a probe is logged by name
        // alone.
        if (GameObject* p = partner.get()) {
            line += p->name();
            if (auto* other = p->GetComponent<TestProbe>()) line += " partnerValue=" + std::to_string(other->value);
        } else {
            line += "none";
        }
        Log().push_back(line);
    }
    void OnEnable() override { Log().push_back("OnEnable " + gameObject()->name()); }
};

// Called from the SetUp of many tests, so the same names are registered repeatedly within one run.
inline void RegisterTestComponents() {
    auto& registry = ComponentRegistry::Instance();
    registry.Register<TestWheel>("TestWheel");
    registry.Register<TestLink>("TestLink");
    registry.Register<TestSpawner>("TestSpawner");
    registry.Register<TestProbe>("TestProbe");
}

// Points the assets folder somewhere for one test and back afterwards, so other tests see the usual one.
class ScopedAssetsRoot {
public:
    // The old root is saved in the initialiser list, before the body replaces it.
    explicit ScopedAssetsRoot(const std::filesystem::path& root) : saved_(Resources::Root()) {
        Resources::SetRoot(root);
    }
    ~ScopedAssetsRoot() { Resources::SetRoot(saved_); }
    // A copy would restore the root a second time, perhaps after another test had set its own.
    ScopedAssetsRoot(const ScopedAssetsRoot&) = delete;
    ScopedAssetsRoot& operator=(const ScopedAssetsRoot&) = delete;

private:
    std::filesystem::path saved_;
};

inline std::filesystem::path TemplateFixtures() {
    return std::filesystem::path(CARGAME_TEST_FIXTURES) / "templates";
}

}  // namespace engine::testing
