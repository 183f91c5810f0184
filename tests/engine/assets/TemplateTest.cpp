/*
 * Checks that JSON templates turn into the right object trees and that bad content is refused with
 * a message naming the place. Content is read from fixture files or from JSON in memory,
 * instantiated into the fixture's world, and compared by child path, component fields and resolved
 * references. Failures surface as a ContentError from the template calls, or as a logged error and
 * a null result when instantiating by path. The probe log, the asset cache and the layer names are
 * shared between tests, so SetUp and TearDown reset them.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/assets/TestComponents.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/World.h"

namespace engine::testing {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;

class ContentTemplate : public ::testing::Test {
protected:
    void SetUp() override {
        RegisterTestComponents();
        // The log is static and still holds what an earlier test's probes wrote.
        TestProbe::Log().clear();
    }
    void TearDown() override {
        Resources::ClearCache();
        // Undoes the layer names a test defined, which would otherwise make unknown names valid in
        // later tests.
        Layers::Reset();
    }

    // Uses EXPECT since ASSERT needs a void function; the path is printed if the template is
    // missing.
    std::shared_ptr<Template> Load(std::string_view path) {
        auto t = Template::LoadAsset(path);
        EXPECT_TRUE(t) << path;
        return t;
    }

    // Declared before the world, so the fixture root is still set while the world is destroyed.
    ScopedAssetsRoot root{TemplateFixtures()};
    World world;
};

TEST_F(ContentTemplate, NestedTemplatesTwoDeepApplyOverridesAtEveryLevel) {
    auto car = Load("Car");
    GameObject* root = Instantiate(*car);
    ASSERT_TRUE(root);
    EXPECT_EQ(root->name(), "Car");
    EXPECT_EQ(root->tag(), "Player");

    GameObject* left = root->FindChildPath("Body/Front/Left");
    GameObject* right = root->FindChildPath("Body/Front/Right");
    ASSERT_TRUE(left && right);
    // Car.json overrides the left wheel, Axle.json the right one; spokes and tint come from Wheel.json.
    EXPECT_FLOAT_EQ(left->GetComponent<TestWheel>()->radius, 0.5f);
    // The wheels come from one template but keep separate values: 0.5 on the left, 0.35 on the
    // right.
    EXPECT_FLOAT_EQ(right->GetComponent<TestWheel>()->radius, 0.35f);
    EXPECT_EQ(left->GetComponent<TestWheel>()->spokes, 5);
    // The extra parentheses keep the preprocessor from splitting the braced colour at its commas.
    // Each channel is a byte scaled to 0..1, so 32 becomes about 0.125.
    EXPECT_EQ(right->GetComponent<TestWheel>()->tint, (Color{32 / 255.0f, 32 / 255.0f, 32 / 255.0f, 1}));

    // The active flag of a grandchild of a nested template, overridden two files up.
    EXPECT_FALSE(right->FindChildPath("Tyre")->activeSelf());
    EXPECT_TRUE(left->FindChildPath("Tyre")->activeSelf());

    // A child added by an override, below a child of the nested template.
    GameObject* cap = left->FindChildPath("Rim/Cap");
    ASSERT_TRUE(cap);
    // An override belongs to one placement, so the right wheel, made from the same template, has
    // no cap.
    EXPECT_EQ(right->FindChildPath("Rim/Cap"), nullptr);

    // Placements of the nested roots come from the file that placed them.
    EXPECT_EQ(root->FindChildPath("Body/Front")->transform().localPosition(), Vector3(0, 0, 1.4f));
    EXPECT_EQ(right->transform().localPosition(), Vector3(0.8f, 0, 0));
    EXPECT_NEAR(right->transform().localEulerAngles().y, 180.0f, 1e-3f);
    // World z is Front's 1.4 plus nothing from the wheel, whose own offset is along x, so
    // placements add up down the tree.
    EXPECT_NEAR(right->transform().position().z, 1.4f, 1e-5f);
    EXPECT_NEAR(right->transform().position().y, 0.5f, 1e-5f);
}

TEST_F(ContentTemplate, ReferencesResolveRelativeToTheFileThatWroteThem) {
    GameObject* root = Instantiate(*Load("Car"));
    ASSERT_TRUE(root);
    GameObject* left = root->FindChildPath("Body/Front/Left");
    GameObject* right = root->FindChildPath("Body/Front/Right");

    // Car.json: child paths from the car's root, to an object and to a component.
    auto* carLink = root->GetComponent<TestLink>();
    EXPECT_EQ(carLink->target.get(), left);
    // The link sits on the car's root and points at the right wheel's component, two files down,
    // so paths reach into nested templates.
    EXPECT_EQ(carLink->wheel.get(), right->GetComponent<TestWheel>());

    // Wheel.json: "." is the wheel's own root in each copy, whatever name the including file gave it.
    for (GameObject* wheel : {left, right}) {
        auto* rimLink = wheel->FindChildPath("Rim")->GetComponent<TestLink>();
        EXPECT_EQ(rimLink->target.get(), wheel);
        EXPECT_EQ(rimLink->wheel.get(), wheel->GetComponent<TestWheel>());
    }

    // The child Car.json added under the wheel's rim writes its path from the car's root.
    EXPECT_EQ(left->FindChildPath("Rim/Cap")->GetComponent<TestLink>()->target.get(), root->FindChildPath("Body"));
}

TEST_F(ContentTemplate, AssetReferencesLoadThroughTheFieldType) {
    GameObject* root = Instantiate(*Load("Spawner"));
    ASSERT_TRUE(root);
    auto* spawner = root->GetComponent<TestSpawner>();
    ASSERT_TRUE(spawner->prefab);
    // The same pointer as a direct load, so the field shares the cached template and does not get
    // a copy of its own.
    EXPECT_EQ(spawner->prefab, Template::LoadAsset("Parts/Wheel"));
    EXPECT_EQ(spawner->prefab->resourcePath(), "Parts/Wheel");
    // The value 1 has just bit 0 set, which is layer 0 alone.
    EXPECT_EQ(spawner->mask, LayerMask(1u));

    // The template held in the field can be instantiated like one loaded by hand.
    GameObject* spawned = Instantiate(*spawner->prefab);
    ASSERT_TRUE(spawned);
    EXPECT_EQ(spawned->name(), "Wheel");
}

TEST_F(ContentTemplate, AwakeRunsInTreeOrderAfterTheWholeTreeIsBuilt) {
    GameObject* root = Instantiate(*Load("Awake"));
    ASSERT_TRUE(root);
    // Every Awake sees its own fields, resolved references and the fields of objects later in the tree.
    // The inactive object does not wake; the switched-off behaviour wakes but is not enabled.
    EXPECT_THAT(TestProbe::Log(),
                ElementsAre("Awake Root value=1 partner=Grandchild partnerValue=3", "OnEnable Root",
                            "Awake Child value=2 partner=Root partnerValue=1", "OnEnable Child",
                            "Awake Grandchild value=3 partner=Child partnerValue=2", "OnEnable Grandchild",
                            "Awake Switched value=5 partner=Root partnerValue=1"));
    // A component switched off in content still gets Awake, but the log above has no OnEnable line
    // for it.
    EXPECT_FALSE(root->FindChildPath("Switched")->GetComponent<TestProbe>()->enabled());

    // Cleared so that the next check sees just the lines caused by the activation.
    TestProbe::Log().clear();
    // Activation delivers the Awake that was held back, then OnEnable. The value and partner in
    // that line show that the sleeping object was filled in along with the rest.
    root->FindChildPath("Sleeping")->SetActive(true);
    EXPECT_THAT(TestProbe::Log(),
                ElementsAre("Awake Sleeping value=4 partner=Root partnerValue=1", "OnEnable Sleeping"));
}

TEST_F(ContentTemplate, InstantiateAtAPoseUnderAParent) {
    GameObject* parent = GameObject::Create("Parent");
    // With the parent at x = 10, a car at world x = 1 shows that the pose is taken in world space;
    // a local pose would put it elsewhere.
    parent->transform().SetPosition({10, 0, 0});
    const Quaternion turn = math::Euler({0, 90, 0});
    GameObject* car = Instantiate(*Load("Car"), Vector3(1, 2, 3), turn, parent);
    ASSERT_TRUE(car);
    EXPECT_EQ(car->parent(), parent);
    const Vector3 p = car->transform().position();
    EXPECT_NEAR(p.x, 1, 1e-5f);
    EXPECT_NEAR(p.y, 2, 1e-5f);
    EXPECT_NEAR(p.z, 3, 1e-5f);
    EXPECT_NEAR(car->transform().eulerAngles().y, 90, 1e-3f);
    // The car hangs under the parent, so the parent is the one root.
    EXPECT_EQ(world.scenes().activeScene().rootCount(), 1);
}

TEST_F(ContentTemplate, InstantiateByPathLogsAndReturnsNullForMissingOrBrokenContent) {
    std::vector<std::string> errors;
    // The sink captures the local list by reference, so it has to be removed before this test
    // returns. The level filter keeps warnings and notes out of the count.
    Log::SetSink([&](LogLevel level, std::string_view message) {
        if (level == LogLevel::Error) errors.emplace_back(message);
    });
    EXPECT_EQ(Instantiate("Parts/NoSuchThing"), nullptr);
    EXPECT_EQ(Instantiate("Errors/WrongType"), nullptr);
    // The extension may be written out here too. This call succeeds, so it must add no third
    // error.
    GameObject* wheel = Instantiate("Parts/Wheel.json");
    // Taken off before the first ASSERT, because an early return would leave the sink writing to a
    // destroyed list.
    Log::SetSink(nullptr);

    ASSERT_EQ(errors.size(), 2u);
    EXPECT_THAT(errors[0], HasSubstr("Parts/NoSuchThing"));
    EXPECT_THAT(errors[1], HasSubstr("Errors/WrongType.json: Root/Child: TestWheel: field 'radius'"));
    ASSERT_TRUE(wheel);
    EXPECT_EQ(wheel->name(), "Wheel");
    // One root, the wheel: the refused WrongType copy left nothing behind.
    EXPECT_EQ(world.scenes().activeScene().rootCount(), 1);
}

TEST_F(ContentTemplate, TemplatesReadFromMemoryNestFileTemplates) {
    // Keys under "overrides" use the names from the nested template, so "Rim" is looked up first
    // and then renamed to "Hub".
    const Json content = Json::parse(R"({
        "name": "Trailer",
        "children": [{"template": "Parts/Wheel", "name": "Only", "overrides": {"Rim": {"name": "Hub"}}}]
    })");
    // The second argument stands for the resource path; ".json" is added to it to name the content
    // in messages.
    auto t = Template::FromJson(content, "Memory/Trailer");
    EXPECT_EQ(t->fileName(), "Memory/Trailer.json");
    const int hub = t->FindNode("Only/Hub");
    // A missing node gives -1, which must not be passed on as an index.
    ASSERT_GE(hub, 0);
    // Renaming by override does not change where the object came from: it still belongs to the
    // wheel's file.
    EXPECT_EQ(t->SourceFileOf(hub), "Parts/Wheel.json");
    EXPECT_EQ(t->SourceFileOf(t->FindNode("")), "Memory/Trailer.json");
    // After the rename the old name no longer leads to the node.
    EXPECT_EQ(t->FindNode("Only/Rim"), -1);
}

// One broken fixture and what its message has to say.
struct ErrorCase {
    const char* path;
    std::vector<std::string> expected;  // pieces of the message: file, object path, field, reason
};

// Adds the parameter to the ordinary fixture, so each case gets a new world and a cleared cache.
class ContentTemplateErrors : public ContentTemplate, public ::testing::WithParamInterface<ErrorCase> {};

TEST_P(ContentTemplateErrors, NameTheFileTheObjectAndTheField) {
    const ErrorCase& c = GetParam();
    std::string message;
    // Loading and instantiating are both inside the try, as the test accepts the error from either
    // step.
    try {
        auto t = Template::LoadAsset(c.path);
        // A file that is not there gives null and no exception. This check tells a missing fixture
        // from broken content that was wrongly accepted.
        ASSERT_TRUE(t) << "no fixture " << c.path;
        Instantiate(*t);
    } catch (const ContentError& e) {
        message = e.what();
    }
    // An empty message means that nothing was thrown.
    ASSERT_FALSE(message.empty()) << c.path << " was accepted";
    for (const std::string& piece : c.expected) EXPECT_THAT(message, HasSubstr(piece));
    // Nothing of the broken copy stays in the scene.
    EXPECT_EQ(world.scenes().activeScene().rootCount(), 0);
}

// Each case gives a path and the pieces its message must contain, so wording between the pieces
// may change freely. The file named is the one that wrote the bad value. In the cycle case,
// loading CycleA leads to CycleB, whose child A asks for CycleA again: CycleB is blamed, and the
// chain lists CycleA at both ends.
INSTANTIATE_TEST_SUITE_P(
    ContentStrict, ContentTemplateErrors,
    ::testing::Values(
        ErrorCase{"Errors/UnknownComponent",
                  {"Errors/UnknownComponent.json: Root/Child: ", "unknown component type 'TestNope'"}},
        ErrorCase{
            "Errors/UnknownField",
            {"Errors/UnknownField.json: Root/Child: TestWheel: field 'radiuss': unknown field", "radius, spokes"}},
        ErrorCase{"Errors/WrongType",
                  {"Errors/WrongType.json: Root/Child: TestWheel: field 'radius': expected a number"}},
        // The bad value is written by the including file, so that file is named.
        ErrorCase{"Errors/WrongTypeInOverride",
                  {"Errors/WrongTypeInOverride.json: Root/Spare: TestWheel: field 'spokes': expected a whole number"}},
        ErrorCase{
            "Errors/MissingReference",
            {"Errors/MissingReference.json: Root/Child: TestLink: field 'target': no object at path 'Nope/Deeper'"}},
        ErrorCase{"Errors/MissingComponentReference",
                  {"Errors/MissingComponentReference.json: Root/Child: TestLink: field 'wheel'", "no component"}},
        ErrorCase{"Errors/MissingNested",
                  {"Errors/MissingNested.json: Root/Child: field 'template': missing template 'Parts/Missing'"}},
        ErrorCase{"Errors/CycleA",
                  {"Errors/CycleB.json: CycleB/A: field 'template'",
                   "includes itself (Errors/CycleA -> Errors/CycleB -> Errors/CycleA)"}},
        ErrorCase{"Errors/BadLayer", {"Errors/BadLayer.json: Root/Child: field 'layer': unknown layer 'Nowhere'"}},
        ErrorCase{"Errors/BadOverridePath",
                  {"Errors/BadOverridePath.json: Root/Spare: overrides: no object 'Hub' in template 'Parts/Wheel'"}}));

TEST_F(ContentTemplate, ErrorsInJsonReadFromMemoryNameItsKeys) {
    // Pairs of content and the text its message must contain. Messages go from file to object to
    // component or key, and then to the reason. Parts of an object without a usable type name are
    // given by position, so "components[0]" is the first entry.
    const std::vector<std::pair<const char*, const char*>> cases = {
        {R"({"name": "A", "childs": []})", "Memory/A.json: A: unknown key 'childs'"},
        {R"({"name": "A", "transform": {"position": [1, 2, 3]}, "rect": {}})", "Memory/A.json: A: has both"},
        {R"({"name": "A", "rect": {"anchorMin": [0, 0], "size": [1, 1]}})", "Memory/A.json: A: rect: field 'size'"},
        {R"({"name": "A", "transform": {"position": [1, 2]}})",
         "Memory/A.json: A: transform: field 'position': expected a list of 3 numbers"},
        {R"({"name": "A", "components": [{"type": "Transform"}]})", "Memory/A.json: A: components[0]"},
        {R"({"name": "A", "components": [{"type": "TestWheel", "enabled": 1}]})",
         "Memory/A.json: A: TestWheel: field 'enabled'"},
        {R"({"name": "A", "children": [
             {"template": "Parts/Wheel", "overrides": {"": {"components": {"TestWheel#1": {}}}}}
         ]})",
         "Memory/A.json: A/Wheel: overrides: no component 'TestWheel#1'"},
        {R"({"name": "A", "components": [{"type": "TestSpawner", "prefab": "Parts/Nothing"}]})",
         "Memory/A.json: A: TestSpawner: field 'prefab': missing asset 'Parts/Nothing'"},
        {R"({"name": "A", "components": [{"type": "TestSpawner", "mask": ["Default", "Nowhere"]}]})",
         "Memory/A.json: A: TestSpawner: field 'mask': unknown layer 'Nowhere'"},
    };
    for (const auto& [json, expected] : cases) {
        std::string message;
        try {
            // No such file exists; the path just supplies the "Memory/A.json" that the messages
            // begin with.
            auto t = Template::FromJson(Json::parse(json), "Memory/A");
            Instantiate(*t);
        } catch (const ContentError& e) {
            message = e.what();
        }
        EXPECT_FALSE(message.empty()) << json;
        EXPECT_THAT(message, HasSubstr(expected)) << json;
        // The cases share one world, so a leftover root would also spoil the count of the cases
        // after it.
        EXPECT_EQ(world.scenes().activeScene().rootCount(), 0) << json;
    }
}

TEST_F(ContentTemplate, LayersAreWrittenByName) {
    // Names must be defined before content uses them, since an unknown layer name is an error.
    Layers::Define(8, "Car");
    Layers::Define(12, "Wheel");
    auto t = Template::FromJson(Json::parse(R"({
        "name": "A", "layer": "Car",
        "children": [{"template": "Parts/Wheel", "layer": "Wheel", "overrides": {"Rim": {"layer": 3}}}]
    })"),
                                "Memory/A");
    GameObject* a = Instantiate(*t);
    ASSERT_TRUE(a);
    EXPECT_EQ(a->layer(), 8);
    EXPECT_EQ(a->FindChildPath("Wheel")->layer(), 12);
    // A layer can be given as a number as well as by name, and an override can set it on an object
    // inside the nested template.
    EXPECT_EQ(a->FindChildPath("Wheel/Rim")->layer(), 3);
    // The wheel's layer 12 is not passed down: an object that sets no layer stays on 0.
    EXPECT_EQ(a->FindChildPath("Wheel/Tyre")->layer(), 0);
}

}  // namespace
}  // namespace engine::testing
