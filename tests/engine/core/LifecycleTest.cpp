/*
 * Runs small worlds frame by frame and checks when behaviours get their hooks, when destroyed
 * objects go, and how objects are found and placed in the hierarchy. Most lifecycle tests compare
 * a journal that Recorder components write to, clearing it between steps so that each expectation
 * covers one step only. Activation and enabling act at once, while Start waits for a frame and
 * Destroy for a frame's end, so the calls to Frame decide what may be expected.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"

using namespace engine;

namespace {

// Records every hook it gets, tagged with its name, into a shared journal.
class Recorder : public Behaviour {
public:
    // Borrowed, and dereferenced by Note without a check, so it has to be set before the first
    // hook can arrive.
    std::vector<std::string>* journal = nullptr;
    std::string id;

    void Note(const char* hook) { journal->push_back(id + "." + hook); }
    void Awake() override { Note("Awake"); }
    void OnEnable() override { Note("OnEnable"); }
    void Start() override { Note("Start"); }
    void FixedUpdate() override { Note("FixedUpdate"); }
    void Update() override { Note("Update"); }
    void LateUpdate() override { Note("LateUpdate"); }
    void OnDisable() override { Note("OnDisable"); }
    void OnDestroy() override { Note("OnDestroy"); }
};

// For an active object, Awake and OnEnable are already in the journal when this returns; an
// inactive one stays inactive and writes nothing yet. The switch off and on reaches the whole
// object, so recorders already on it would note an OnDisable and an OnEnable as well.
Recorder* AddRecorder(GameObject* go, std::vector<std::string>& journal, std::string id) {
    // Adding to an active object wakes it at once, so the journal must be set before: build inactive.
    const bool wasActive = go->activeSelf();
    go->SetActive(false);
    auto* r = go->AddComponent<Recorder>();
    r->journal = &journal;
    r->id = std::move(id);
    go->SetActive(wasActive);
    return r;
}

constexpr double kFrame = 1.0 / 60.0;

}  // namespace

TEST(Lifecycle, HooksRunInFrameOrder) {
    std::vector<std::string> j;  // outlives the world, which tears the objects down
    World world;
    // A fixed step as long as the frame gives one FixedUpdate per frame, which the exact journals
    // below count on.
    Time::SetFixedDeltaTime(1.0f / 60.0f);
    GameObject* go = GameObject::Create("A");
    AddRecorder(go, j, "a");
    EXPECT_EQ(j, (std::vector<std::string>{"a.Awake", "a.OnEnable"}));
    j.clear();
    world.Frame(kFrame);
    EXPECT_EQ(j, (std::vector<std::string>{"a.Start", "a.FixedUpdate", "a.Update", "a.LateUpdate"}));
    j.clear();
    world.Frame(kFrame);
    EXPECT_EQ(j, (std::vector<std::string>{"a.FixedUpdate", "a.Update", "a.LateUpdate"}));
}

TEST(Lifecycle, InactiveObjectsGetNoCallsUntilActivated) {
    std::vector<std::string> j;
    World world;
    GameObject* parent = GameObject::Create("P");
    GameObject* child = GameObject::Create("C", parent);
    parent->SetActive(false);
    // The child is active itself but its parent is not, so adding the component wakes nothing and
    // the journal can still be set afterwards.
    auto* r = child->AddComponent<Recorder>();
    r->journal = &j;
    r->id = "c";
    world.Frame(kFrame);
    EXPECT_TRUE(j.empty());
    EXPECT_FALSE(child->activeInHierarchy());
    EXPECT_TRUE(child->activeSelf());

    parent->SetActive(true);
    EXPECT_EQ(j, (std::vector<std::string>{"c.Awake", "c.OnEnable"}));
    j.clear();
    parent->SetActive(false);
    EXPECT_EQ(j, (std::vector<std::string>{"c.OnDisable"}));
    j.clear();
    parent->SetActive(true);  // Awake only once
    EXPECT_EQ(j, (std::vector<std::string>{"c.OnEnable"}));
}

TEST(Lifecycle, DisabledBehaviourIsAwakeButNotStartedOrUpdated) {
    std::vector<std::string> j;
    World world;
    GameObject* go = GameObject::Create("A");
    go->SetActive(false);
    auto* r = go->AddComponent<Recorder>();
    r->journal = &j;
    r->id = "a";
    // Disabled before the object is activated, so activation brings Awake alone; OnEnable, Start
    // and the frame hooks wait for SetEnabled(true).
    r->SetEnabled(false);
    go->SetActive(true);
    world.Frame(kFrame);
    EXPECT_EQ(j, (std::vector<std::string>{"a.Awake"}));
    j.clear();
    r->SetEnabled(true);
    world.Frame(kFrame);
    // Only the first two entries are compared, because the number of fixed steps that follow
    // depends on a step length this test does not set.
    EXPECT_EQ(j.front(), "a.OnEnable");
    EXPECT_EQ(j[1], "a.Start");
}

// A behaviour that stays disabled for a long time keeps one place in the start queue, however many frames pass.
TEST(Lifecycle, LongDisabledBehaviourStartsOnceWhenEnabled) {
    std::vector<std::string> j;
    World world;
    GameObject* go = GameObject::Create("A");
    go->SetActive(false);
    auto* r = go->AddComponent<Recorder>();
    r->journal = &j;
    r->id = "a";
    r->SetEnabled(false);
    go->SetActive(true);
    for (int i = 0; i < 200; ++i) world.Frame(kFrame);
    r->SetEnabled(true);
    world.Frame(kFrame);
    world.Frame(kFrame);
    // One Start, although 200 frames passed while it waited; a queue that took it in again each
    // frame would give more. The frame that starts it also updates it, so the two frames after
    // enabling make two Updates.
    EXPECT_EQ(std::count(j.begin(), j.end(), "a.Start"), 1);
    EXPECT_EQ(std::count(j.begin(), j.end(), "a.Update"), 2);
}

class CountsUpdates : public Behaviour {
public:
    int updates = 0;
    void Update() override { ++updates; }
};
// Overrides no hook itself: it takes its base's.
class InheritsUpdates : public CountsUpdates {};
class CountsFixedSteps : public Behaviour {
public:
    int steps = 0;
    void FixedUpdate() override { ++steps; }
};

// The frame loop calls the hooks a class overrides, also through a base class, and nothing breaks for a class
// that overrides none.
TEST(Lifecycle, HooksReachTheClassesThatOverrideThem) {
    World world;
    GameObject* go = GameObject::Create("A");
    auto* direct = go->AddComponent<CountsUpdates>();
    auto* inherited = go->AddComponent<InheritsUpdates>();
    auto* fixed = go->AddComponent<CountsFixedSteps>();
    go->AddComponent<Behaviour>();
    // Passing the current fixed step as the frame time gives one step per frame whatever length is
    // set: six frames, six steps.
    for (int i = 0; i < 6; ++i) world.Frame(Time::fixedDeltaTime());
    EXPECT_EQ(direct->updates, 6);
    EXPECT_EQ(inherited->updates, 6);
    EXPECT_EQ(fixed->steps, 6);
    // Taking one component out of the update loop must not make its neighbour miss a call:
    // inherited goes from 6 to 7. The pointer direct is not used again, as its component is gone
    // once the frame ends.
    Destroy(direct);
    world.Frame(Time::fixedDeltaTime());
    EXPECT_EQ(inherited->updates, 7);
}

TEST(Lifecycle, DestroyIsDeferredToFrameEndAndTakesChildren) {
    std::vector<std::string> j;
    World world;
    GameObject* parent = GameObject::Create("P");
    GameObject* child = GameObject::Create("C", parent);
    AddRecorder(parent, j, "p");
    AddRecorder(child, j, "c");
    // Refs turn false when their object is gone, so they can be asked after the frame in which the
    // raw pointers become invalid.
    Ref<GameObject> parentRef = parent;
    Ref<Recorder> childRecorder = child->GetComponent<Recorder>();
    world.Frame(kFrame);
    j.clear();

    Destroy(parent);
    EXPECT_TRUE(parentRef);  // still there until the frame ends
    EXPECT_TRUE(parent->IsDestroying());
    world.Frame(kFrame);
    EXPECT_FALSE(parentRef);
    EXPECT_FALSE(childRecorder);
    EXPECT_EQ(parentRef.get(), nullptr);
    // OnDisable of the whole subtree before any OnDestroy.
    const auto pos = [&](const std::string& s) { return std::find(j.begin(), j.end(), s) - j.begin(); };
    EXPECT_LT(pos("p.OnDisable"), pos("p.OnDestroy"));
    EXPECT_LT(pos("c.OnDisable"), pos("p.OnDestroy"));
    EXPECT_NE(pos("c.OnDestroy"), static_cast<long>(j.size()));
    EXPECT_EQ(world.scenes().activeScene().rootCount(), 0);
}

TEST(Lifecycle, DestroyingAComponentLeavesTheObject) {
    std::vector<std::string> j;
    World world;
    GameObject* go = GameObject::Create("A");
    Ref<Recorder> r = AddRecorder(go, j, "a");
    world.Frame(kFrame);
    Destroy(r.get());
    world.Frame(kFrame);
    EXPECT_FALSE(r);
    EXPECT_EQ(go->GetComponent<Recorder>(), nullptr);
    EXPECT_EQ(go->components().size(), 1u);  // the transform
}

// A behaviour that destroys another object from its Update and creates one.
class Spawner : public Behaviour {
public:
    Ref<GameObject> victim;
    int spawned = 0;
    void Update() override {
        // The Ref reads false once the victim is gone, so later frames skip the call.
        if (victim) Destroy(victim.get());
        // Only the first Update creates an object. That object carries a Spawner too, which makes
        // one more when its own first Update comes.
        if (spawned++ == 0) GameObject::Create("Spawned")->AddComponent<Spawner>();
    }
};

TEST(Lifecycle, ObjectsCreatedDuringUpdateStartNextFrame) {
    World world;
    GameObject* a = GameObject::Create("A");
    GameObject* b = GameObject::Create("B");
    auto* s = a->AddComponent<Spawner>();
    s->victim = b;
    world.Frame(kFrame);
    GameObject* spawned = GameObject::FindInScenes("Spawned");
    ASSERT_NE(spawned, nullptr);
    // The object exists at once and can be found, but it was added after this frame's starts, so
    // its Start is left to the next frame.
    EXPECT_FALSE(spawned->GetComponent<Spawner>()->started());
    EXPECT_EQ(GameObject::FindInScenes("B"), nullptr);
    world.Frame(kFrame);
    EXPECT_TRUE(spawned->GetComponent<Spawner>()->started());
}

TEST(Hierarchy, ChildLookupByNameAndPath) {
    World world;
    GameObject* root = GameObject::Create("Root");
    GameObject* a = GameObject::Create("A", root);
    GameObject* b = GameObject::Create("B", a);
    GameObject::Create("C", b);
    EXPECT_EQ(root->FindChild("A"), a);
    EXPECT_EQ(root->FindChild("B"), nullptr);  // not a direct child
    EXPECT_EQ(root->FindChildPath("A/B/C")->name(), "C");
    // An empty path has no step to take and gives the object itself, while a path that breaks off
    // midway, as A/X/C does, gives null and not the last object reached.
    EXPECT_EQ(root->FindChildPath(""), root);
    EXPECT_EQ(root->FindChildPath("A/X/C"), nullptr);
    EXPECT_EQ(&root->transform().Find("A/B")->transform(), &b->transform());
    EXPECT_EQ(GameObject::FindInScenes("Root/A/B"), b);
    // A bare name is found at any depth, here three levels below the root; a name with slashes is
    // followed from a root object.
    EXPECT_EQ(GameObject::FindInScenes("C")->parent(), b);
    EXPECT_EQ(b->GetPath(), "Root/A/B");
}

TEST(Hierarchy, WorldPlacementFollowsParents) {
    World world;
    GameObject* parent = GameObject::Create("P");
    parent->transform().SetLocalPosition({10, 0, 0});
    parent->transform().SetLocalEulerAngles({0, 90, 0});
    parent->transform().SetLocalScale({2, 2, 2});
    GameObject* child = GameObject::Create("C", parent);
    child->transform().SetLocalPosition({0, 0, 1});
    // Scale, rotation and position apply in that order: (0, 0, 1) is doubled to (0, 0, 2), turned
    // 90 degrees about y to (2, 0, 0) and moved by (10, 0, 0) to (12, 0, 0). The same turn points
    // the child's forward along x.
    const Vector3 p = child->transform().position();
    EXPECT_NEAR(p.x, 12, 1e-4);
    EXPECT_NEAR(p.y, 0, 1e-4);
    EXPECT_NEAR(p.z, 0, 1e-4);
    EXPECT_NEAR(child->transform().forward().x, 1, 1e-4);

    // Moving under another parent keeps the world placement.
    GameObject* other = GameObject::Create("O");
    other->transform().SetLocalPosition({0, 5, 0});
    child->SetParent(other);
    const Vector3 q = child->transform().position();
    EXPECT_NEAR(q.x, 12, 1e-4);
    EXPECT_NEAR(q.y, 0, 1e-4);
    // The local values are worked out anew to keep the world ones: world y is 0 and the new parent
    // is at 5, so local y becomes -5. The new parent has no scale of its own, so the doubling
    // moves into the child.
    EXPECT_NEAR(child->transform().localPosition().y, -5, 1e-4);
    EXPECT_NEAR(child->transform().lossyScale().x, 2, 1e-4);

    // The inverse transforms undo the forward ones.
    const Vector3 local{1, 2, 3};
    // Forward, (1, 2, 3) becomes (2, 4, 6), then (6, 4, -2), then (16, 4, -2); the inverse has to
    // take these steps back in reverse order.
    const Vector3 back = parent->transform().InverseTransformPoint(parent->transform().TransformPoint(local));
    EXPECT_NEAR(back.z, 3, 1e-4);
}

TEST(Hierarchy, EulerAnglesRoundTrip) {
    const Vector3 cases[] = {{0, 0, 0}, {30, 45, 60}, {10, 350, 5}, {0, 180, 0}, {80, 20, 270}};
    for (const Vector3& e : cases) {
        const Vector3 back = math::ToEuler(math::Euler(e));
        const Quaternion a = math::Euler(e), b = math::Euler(back);
        // Compares rotations and not angles, since different angles can describe the same
        // rotation. The absolute value is needed because a quaternion and its negative are the
        // same rotation too, with a dot product of -1.
        EXPECT_NEAR(std::abs(glm::dot(a, b)), 1.0f, 1e-4) << e.x << "," << e.y << "," << e.z;
    }
}

TEST(Hierarchy, ChangeStampsRiseForChildrenOfAMovedParent) {
    World world;
    GameObject* parent = GameObject::Create("P");
    GameObject* child = GameObject::Create("C", parent);
    const uint64_t before = child->transform().changeStamp();
    parent->transform().SetPosition({1, 2, 3});
    // The child's local values did not change, yet its place in the world did, and the stamp
    // follows the world placement.
    EXPECT_GT(child->transform().changeStamp(), before);
}

// A change stops at descendants nobody read since the last one; whichever of them is read later, and in whatever
// order, still finds its place and a new stamp.
TEST(Hierarchy, DescendantsReadLateOrInAnyOrderFollowEveryMoveAbove) {
    struct Read {
        const char* what;
        bool childFirst;   // read the child before the grandchild after the moves
        bool readBetween;  // the grandchild is read between the two moves
    };
    for (const Read r : {Read{"untouched", false, false}, Read{"child first", true, false},
                         Read{"read between the moves", false, true}}) {
        World world;
        GameObject* root = GameObject::Create("R");
        GameObject* child = GameObject::Create("C", root);
        GameObject* grandchild = GameObject::Create("G", child);
        child->transform().SetLocalPosition({0, 1, 0});
        grandchild->transform().SetLocalPosition({0, 0, 1});
        // This read brings the grandchild up to date, so the move that follows is one it has to
        // notice.
        EXPECT_EQ(grandchild->transform().position(), Vector3(0, 1, 1)) << r.what;
        const uint64_t stamp = grandchild->transform().changeStamp();

        root->transform().SetPosition({5, 0, 0});
        if (r.readBetween) {
            EXPECT_EQ(grandchild->transform().position(), Vector3(5, 1, 1)) << r.what;
        }
        // Asking for the stamp must itself notice the first move, also in the cases that did not
        // read the position.
        const uint64_t between = grandchild->transform().changeStamp();
        root->transform().SetPosition({10, 0, 0});
        // The second change comes one level lower with no read since the first, so it meets a
        // child that is already out of date and must still get through to the grandchild.
        child->transform().SetLocalRotation(math::Euler({0, 90, 0}));

        if (r.childFirst) {
            EXPECT_EQ(child->transform().position(), Vector3(10, 1, 0)) << r.what;
        }
        // The child stands at (10, 1, 0); its turn of 90 degrees about y takes the grandchild's
        // offset from (0, 0, 1) to (1, 0, 0), which gives (11, 1, 0).
        const Vector3 p = grandchild->transform().position();
        EXPECT_NEAR(p.x, 11, 1e-5f) << r.what;
        EXPECT_NEAR(p.y, 1, 1e-5f) << r.what;
        EXPECT_NEAR(p.z, 0, 1e-5f) << r.what;
        EXPECT_GT(between, stamp) << r.what;
        EXPECT_GT(grandchild->transform().changeStamp(), between) << r.what;
    }
}

TEST(Hierarchy, MovingUnderAnInactiveParentDisables) {
    std::vector<std::string> j;
    World world;
    GameObject* inactive = GameObject::Create("I");
    inactive->SetActive(false);
    GameObject* go = GameObject::Create("A");
    AddRecorder(go, j, "a");
    j.clear();
    // Changing parents has the same effect as deactivating the object itself: OnDisable at once,
    // without waiting for a frame.
    go->SetParent(inactive);
    EXPECT_EQ(j, (std::vector<std::string>{"a.OnDisable"}));
    EXPECT_FALSE(go->activeInHierarchy());
}

namespace {
// Counts the frame hooks it gets; `Shown` declares that they write only what is drawn.
template <bool Shown>
class HookCounter : public Behaviour {
public:
    // The component's presentationOnly() reports this constant, so the two instantiations differ
    // in nothing else.
    static constexpr bool kPresentationOnly = Shown;
    int calls = 0;
    void FixedUpdate() override { ++calls; }
    void Update() override { ++calls; }
    void LateUpdate() override { ++calls; }
};
}  // namespace

TEST(Lifecycle, PresentationOnlyBehavioursRunOnlyWhileTheFramesAreShown) {
    World world;
    Time::SetFixedDeltaTime(1.0f / 60.0f);
    GameObject* go = GameObject::Create("A");
    auto* shown = go->AddComponent<HookCounter<true>>();
    auto* rules = go->AddComponent<HookCounter<false>>();
    EXPECT_TRUE(shown->presentationOnly());
    EXPECT_FALSE(rules->presentationOnly());
    struct Step {
        const char* what;
        void (*change)(World&);
        bool shownRuns;
    };
    // The rows run in order on one world and build on each other: each row that turns showing on
    // is followed by one that takes it back, so they cannot be reordered freely.
    const Step steps[] = {
        {"headless", [](World&) {}, false},
        {"a renderer came", [](World& w) { w.AddDrawer(); }, true},
        {"the renderer went", [](World& w) { w.RemoveDrawer(); }, false},
        {"forced for a test", [](World& w) { w.ForcePresentation(true); }, true},
        {"no longer forced", [](World& w) { w.ForcePresentation(false); }, false},
    };
    for (const Step& step : steps) {
        step.change(world);
        // The counters run on through all rows, so each row looks at the difference that its own
        // frame made.
        const int shownBefore = shown->calls;
        const int rulesBefore = rules->calls;
        world.Frame(kFrame);
        // The first frame also starts them; every frame takes one fixed step, one Update and one LateUpdate.
        EXPECT_EQ(shown->calls - shownBefore, step.shownRuns ? 3 : 0) << step.what;
        EXPECT_EQ(rules->calls - rulesBefore, 3) << step.what;
        // Start is not held back with the other hooks: the first, headless frame already starts
        // the hidden behaviour, which is then ready when a renderer comes.
        EXPECT_TRUE(shown->started()) << step.what;
    }
}
