/*
 * Checks how a frame is split into camera passes and interface passes, and which directional light
 * a camera gets. The planner takes cameras and returns an ordered list, which the tests turn into
 * a short string so that a whole plan can be compared at once. Interface passes cover half-open
 * ranges of canvas sorting order, cut at the thresholds the cameras set.
 */
#include "engine/render/FramePasses.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"

namespace engine {
namespace {

// The default threshold, INT_MIN, has no canvas below it, so such a camera draws ahead of the
// whole interface.
Camera* MakeCamera(const std::string& name, float depth, int drawAfterCanvasesBelow = INT_MIN) {
    Camera* camera = GameObject::Create(name)->AddComponent<Camera>();
    camera->depth = depth;
    camera->drawAfterCanvasesBelow = drawAfterCanvasesBelow;
    return camera;
}

// The passes as text: camera names, and "ui[from,below)" with "-" for an open end.
std::string Describe(const std::vector<FramePass>& passes) {
    std::string out;
    for (const FramePass& p : passes) {
        if (!out.empty()) out += " ";
        if (p.isCamera()) {
            out += p.camera->gameObject()->name();
            continue;
        }
        // Each side has its own value for an open end: INT_MIN for the lower bound, kNoLimit for
        // the upper one.
        const auto bound = [](std::int64_t v, std::int64_t open) {
            return v == open ? std::string("-") : std::to_string(v);
        };
        out += "ui[" + bound(p.fromOrder, INT_MIN) + "," + bound(p.belowOrder, FramePass::kNoLimit) + ")";
    }
    return out;
}

TEST(FramePasses, CamerasDrawBeforeTheWholeInterfaceUnlessTheyAskOtherwise) {
    World world;
    Camera* a = MakeCamera("A", 0);
    Camera* b = MakeCamera("B", 1);
    EXPECT_EQ(Describe(PlanFramePasses({a, b})), "A B ui[-,-)");
    EXPECT_EQ(Describe(PlanFramePasses({})), "ui[-,-)");
}

TEST(FramePasses, ACameraOverTheRootCanvasDrawsBetweenTheCanvasesBelowAndAboveItsOrder) {
    World world;
    struct Case {
        std::vector<int> thresholds;  // per camera, in depth order
        std::string expected;
    };
    // In the last case C2 has no threshold and goes first, then canvases below 5, C1, canvases 5
    // to 19, C0, and the rest from 20 up. Equal thresholds must not leave an empty interface pass
    // between their cameras.
    const Case cases[] = {
        {{INT_MIN, 11}, "C0 ui[-,11) C1 ui[11,-)"},
        {{11, INT_MIN}, "C1 ui[-,11) C0 ui[11,-)"},  // the threshold orders before depth
        {{11, 11}, "ui[-,11) C0 C1 ui[11,-)"},       // equal thresholds keep depth order
        {{20, 5, INT_MIN}, "C2 ui[-,5) C1 ui[5,20) C0 ui[20,-)"},
    };
    for (const Case& c : cases) {
        std::vector<Camera*> cameras;
        for (size_t i = 0; i < c.thresholds.size(); ++i)
            cameras.push_back(MakeCamera("C" + std::to_string(i), static_cast<float>(i), c.thresholds[i]));
        const std::vector<FramePass> passes = PlanFramePasses(cameras);
        EXPECT_EQ(Describe(passes), c.expected);
        // Every sorting order is drawn exactly once.
        for (int order : {INT_MIN, -1, 0, 4, 5, 10, 11, 19, 20, INT_MAX}) {
            int covering = 0;
            // The lower bound is included and the upper one is not, so at a cut of 5 order 4 falls
            // in the first range and order 5 in the second, never in both.
            for (const FramePass& p : passes) covering += !p.isCamera() && p.Includes(order);
            EXPECT_EQ(covering, 1) << c.expected << " order " << order;
        }
        // Clears this case's cameras and runs a frame before the next case creates its own.
        for (Camera* camera : cameras) Destroy(camera->gameObject());
        world.Frame(1.0 / 60);
    }
}

TEST(FramePasses, ACameraIsLitByTheDirectionalLightOnItsOwnLayers) {
    World world;
    constexpr int kStageLayer = 20;
    Light* worldSun = GameObject::Create("Sun")->AddComponent<Light>();
    GameObject* stageLightObject = GameObject::Create("StageLight");
    stageLightObject->SetLayer(kStageLayer);
    Light* stageSun = stageLightObject->AddComponent<Light>();
    GameObject* lampObject = GameObject::Create("Lamp");
    lampObject->SetLayer(kStageLayer);
    lampObject->AddComponent<Light>()->type = LightType::Point;

    EXPECT_EQ(Light::sunFor(LayerMask::Everything()), worldSun) << "the first enabled one, as before";
    // A layer mask has one bit per layer, so 1u << 20 selects only the stage layer and skips the
    // sun created earlier.
    EXPECT_EQ(Light::sunFor(LayerMask(1u << kStageLayer)), stageSun);
    EXPECT_EQ(Light::sunFor(LayerMask(1u << 3)), worldSun) << "no light on the camera's layers: the sun";

    // Only the point lamp remains active on the stage layer, and it does not count, so the lookup
    // falls back to the world's sun.
    stageLightObject->SetActive(false);
    EXPECT_EQ(Light::sunFor(LayerMask(1u << kStageLayer)), worldSun) << "a point light is no sun";
}

}  // namespace
}  // namespace engine
