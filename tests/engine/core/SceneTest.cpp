/*
 * Checks how the world changes scenes: at once, at the end of a running frame, or in the
 * background. Scenes come from a source function set on the world, which returns a prepared scene
 * whose Build then creates the objects, so no files are needed. Failures of the source must leave
 * the current scene in place. The last test records fixed steps and scene time, to show that a
 * scene runs the same whatever came before it.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <thread>
#include <utility>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"

using namespace engine;

namespace {

// A scene source that makes one root object named after the scene; "Broken" cannot be read.
struct NamedScene : PreparedScene {
    std::string name;
    explicit NamedScene(std::string n) : name(std::move(n)) {}
    void Build(Scene&) override { GameObject::Create(name + "Root"); }
};

// Covers the three outcomes of a source: a prepared scene, null, and an exception. The delay makes
// reading slow enough for a background load to span several frames; it is captured by value
// because the source outlives this call.
void InstallSource(World& world, int readDelayMs = 0) {
    world.scenes().SetSource([readDelayMs](const std::string& name) -> std::unique_ptr<PreparedScene> {
        if (readDelayMs) std::this_thread::sleep_for(std::chrono::milliseconds(readDelayMs));
        if (name == "Broken") throw std::runtime_error("bad file");
        if (name == "Missing") return nullptr;
        return std::make_unique<NamedScene>(name);
    });
}

class LoadsOnUpdate : public Behaviour {
public:
    std::string target;
    bool sawOwnSceneAfterCall = false;
    void Update() override {
        if (target.empty()) return;
        world().scenes().LoadScene(target);
        // Looked up right after the call: the old scene must still be there, since the behaviour
        // is in the middle of a frame.
        sawOwnSceneAfterCall = GameObject::FindInScenes("FirstRoot") != nullptr;
        // The driver survives the load, so without this it would ask for the scene again in every
        // frame.
        target.clear();
    }
    static World& world() { return *World::Current(); }
};

}  // namespace

TEST(Scenes, LoadReplacesSceneAndKeepsPersistentObjects) {
    World world;
    InstallSource(world);
    ASSERT_TRUE(world.scenes().LoadScene("First"));
    EXPECT_EQ(world.scenes().activeScene().name(), "First");
    Ref<GameObject> sceneObject = GameObject::FindInScenes("FirstRoot");
    GameObject* keeper = GameObject::Create("Keeper");
    keeper->DontDestroyOnLoad();
    // Not marked itself; it is kept because its parent is.
    GameObject* keeperChild = GameObject::Create("KeeperChild", keeper);
    Ref<GameObject> keeperChildRef = keeperChild;

    ASSERT_TRUE(world.scenes().LoadScene("Second"));
    EXPECT_FALSE(sceneObject);
    EXPECT_NE(GameObject::FindInScenes("SecondRoot"), nullptr);
    EXPECT_TRUE(keeperChildRef);
    EXPECT_EQ(GameObject::FindInScenes("Keeper/KeeperChild"), keeperChild);
}

TEST(Scenes, LoadDuringAFrameHappensAtItsEnd) {
    World world;
    InstallSource(world);
    world.scenes().LoadScene("First");
    GameObject* driver = GameObject::Create("Driver");
    driver->DontDestroyOnLoad();
    auto* loader = driver->AddComponent<LoadsOnUpdate>();
    loader->target = "Second";
    world.Frame(1.0 / 60);
    EXPECT_TRUE(loader->sawOwnSceneAfterCall);
    EXPECT_EQ(world.scenes().activeScene().name(), "Second");
    EXPECT_EQ(GameObject::FindInScenes("FirstRoot"), nullptr);
}

TEST(Scenes, UnreadableSceneKeepsTheCurrentOne) {
    World world;
    InstallSource(world);
    world.scenes().LoadScene("First");
    // The source throws for this name and returns null for the next; the caller sees false both
    // times.
    EXPECT_FALSE(world.scenes().LoadScene("Broken"));
    EXPECT_FALSE(world.scenes().LoadScene("Missing"));
    EXPECT_EQ(world.scenes().activeScene().name(), "First");
    EXPECT_NE(GameObject::FindInScenes("FirstRoot"), nullptr);
}

TEST(Scenes, BackgroundLoadReportsProgressThenSwitches) {
    World world;
    InstallSource(world, 50);
    world.scenes().LoadScene("First");
    auto op = world.scenes().LoadSceneAsync("Race");
    EXPECT_FALSE(op->isDone());
    EXPECT_LT(op->progress(), 1.0f);
    int frames = 0;
    // The limit makes a load that never ends fail the check below and not hang the test. The sleep
    // gives the 50 ms read real time to pass, since the frame time handed to Frame is only
    // simulated.
    while (!op->isDone() && frames < 1000) {
        world.Frame(1.0 / 60);
        ++frames;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    ASSERT_TRUE(op->isDone());
    EXPECT_GT(frames, 1);
    EXPECT_FLOAT_EQ(op->progress(), 1.0f);
    EXPECT_TRUE(op->error().empty());
    EXPECT_EQ(world.scenes().activeScene().name(), "Race");
    EXPECT_NE(GameObject::FindInScenes("RaceRoot"), nullptr);
}

TEST(Scenes, BackgroundLoadWaitsForActivation) {
    World world;
    InstallSource(world);
    world.scenes().LoadScene("First");
    auto op = world.scenes().LoadSceneAsync("Race");
    // Set before the first frame, so the switch cannot happen early. Progress then stops at 0.9,
    // which means read but not yet activated.
    op->allowSceneActivation = false;
    for (int i = 0; i < 50; ++i) {
        world.Frame(1.0 / 60);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    EXPECT_FALSE(op->isDone());
    EXPECT_FLOAT_EQ(op->progress(), 0.9f);
    EXPECT_EQ(world.scenes().activeScene().name(), "First");
    op->allowSceneActivation = true;
    world.Frame(1.0 / 60);
    EXPECT_TRUE(op->isDone());
    EXPECT_EQ(world.scenes().activeScene().name(), "Race");
}

TEST(Scenes, FailedBackgroundLoadIsReported) {
    World world;
    InstallSource(world);
    world.scenes().LoadScene("First");
    auto op = world.scenes().LoadSceneAsync("Broken");
    // A failed load also counts as done; the error text, taken from the source's exception, tells
    // it apart from a success.
    for (int i = 0; i < 200 && !op->isDone(); ++i) {
        world.Frame(1.0 / 60);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ASSERT_TRUE(op->isDone());
    EXPECT_NE(op->error().find("bad file"), std::string::npos);
    EXPECT_EQ(world.scenes().activeScene().name(), "First");
}

namespace {

// Writes down, every frame, how many fixed steps its scene has had and the scene's clock.
class SceneClockTrace : public Behaviour {
public:
    // Static because Build creates the component, so the test has no instance to hand the vector
    // to. It is null except while TraceAfter records.
    static inline std::vector<std::pair<int, float>>* trace = nullptr;
    int fixedSteps = 0;
    void FixedUpdate() override { ++fixedSteps; }
    void Update() override {
        if (trace) trace->emplace_back(fixedSteps, Time::timeSinceLevelLoad());
    }
};

struct TracedScene : PreparedScene {
    void Build(Scene&) override { GameObject::Create("Traced")->AddComponent<SceneClockTrace>(); }
};

// Frames of 1/60 s against fixed steps of 1/50 s: how the steps fall into the frames depends on what ran before,
// unless a scene starts its clock and its steps afresh.
std::vector<std::pair<int, float>> TraceAfter(int framesBefore) {
    World world;
    Time::SetFixedDeltaTime(0.02f);
    world.scenes().SetSource([](const std::string&) { return std::make_unique<TracedScene>(); });
    // One frame of 16.7 ms is shorter than a step of 20 ms and leaves all its time over. Carried
    // into the new scene, that would give its first frame 33.3 ms and one step, where a fresh
    // scene has none.
    for (int i = 0; i < framesBefore; ++i) world.Frame(1.0 / 60.0);
    std::vector<std::pair<int, float>> trace;
    SceneClockTrace::trace = &trace;
    EXPECT_TRUE(world.scenes().LoadScene("Race"));
    for (int i = 0; i < 40; ++i) world.Frame(1.0 / 60.0);
    // Cleared before the local vector goes, so that the pointer does not outlive it.
    SceneClockTrace::trace = nullptr;
    return trace;
}

}  // namespace

TEST(Scenes, ALoadedSceneStepsTheSameWhateverRanBefore) {
    const auto fresh = TraceAfter(0);
    ASSERT_EQ(fresh.size(), 40u);
    EXPECT_NEAR(fresh.back().second, 40 / 60.0f, 1e-5f);
    for (const int before : {1, 7, 100000}) {
        SCOPED_TRACE(before);
        // The floats are compared exactly. 100000 frames are about 1667 s, where neighbouring
        // floats lie about 0.0001 s apart, so a scene time found by subtracting such float times
        // would already differ.
        EXPECT_EQ(TraceAfter(before), fresh);
    }
}
