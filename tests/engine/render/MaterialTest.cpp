/*
 * Checks materials from two sides: as JSON assets loaded through Resources, and as objects that
 * renderers and projectors share. The file tests write JSON into a temporary root, load it by
 * resource path and read the result back, or expect a ContentError. The renderer tests hand one
 * shared material to components and then change it through one of them. What they protect is copy
 * on access: asking a renderer for its own material puts a private copy in its slot, so edits stay
 * off the shared original.
 */
#include "engine/render/Material.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fstream>

#include "engine/assets/Resources.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/os/TempFolder.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Projector.h"

namespace engine {
namespace {

using ::testing::HasSubstr;

// Resources::Root() is global state, so the fixture saves the old root before pointing it at its
// own folder and puts it back afterwards. Without that, later tests would look for assets in this
// test's temporary folder.
class MaterialFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        previousRoot_ = Resources::Root();
        Resources::SetRoot(folder_.path());
    }
    void TearDown() override { Resources::SetRoot(previousRoot_); }

    // Puts the text at Materials/<name>.json under the temporary root, which LoadAsset then finds
    // as "Materials/<name>". The unnamed ofstream is destroyed at the end of its statement, so the
    // text is flushed and closed before the path is returned.
    std::filesystem::path Write(const std::string& name, const std::string& text) {
        const auto file = folder_ / "Materials" / (name + ".json");
        std::filesystem::create_directories(file.parent_path());
        std::ofstream(file) << text;
        return file;
    }

    testing::TempFolder folder_;
    std::filesystem::path previousRoot_;
};

TEST_F(MaterialFileTest, ReadsShaderColourTextureAndNamedProperties) {
    // Colour and main texture have fields of their own, while other properties go by name into the
    // "floats" and "colors" maps. Both colour notations appear: a hex string and an array of four
    // numbers.
    Write("CarPaint", R"({"shader": "Lit", "color": "#336699", "texture": "Textures/Car01",
        "floats": {"_Glossiness": 0.2, "_Metallic": 0.5}, "colors": {"_EmissionColor": [1, 0.5, 0, 1]},
        "renderQueue": 2100})");
    auto paint = Material::LoadAsset("Materials/CarPaint");
    ASSERT_TRUE(paint);
    EXPECT_EQ(paint->resourcePath(), "Materials/CarPaint");
    EXPECT_EQ(paint->shader, Shader::Lit);
    // Each hex pair is divided by 255, so 0x33 is 51 / 255 = 0.2. The string has no alpha digits,
    // and alpha must then come out as 1.
    EXPECT_EQ(paint->GetColor(Material::kColor), Color(0x33 / 255.0f, 0x66 / 255.0f, 0x99 / 255.0f, 1));
    EXPECT_EQ(paint->GetTexture(Material::kMainTexture), "Textures/Car01");
    EXPECT_FLOAT_EQ(paint->GetFloat("_Glossiness"), 0.2f);
    EXPECT_FLOAT_EQ(paint->GetFloat("_Metallic"), 0.5f);
    EXPECT_EQ(paint->GetColor("_EmissionColor"), Color(1, 0.5f, 0, 1));
    // A queue given in the file wins over the shader's default.
    EXPECT_EQ(paint->effectiveRenderQueue(), 2100);
    EXPECT_FALSE(paint->isInstance());
}

TEST_F(MaterialFileTest, RenderQueueDefaultsToTheShaders) {
    struct Case {
        const char* shader;
        int queue;
        bool transparent;
    };
    // Each case writes a file named after its shader, so no case can be answered with a material
    // loaded for another. Projector is the case to watch: it counts as transparent though its
    // queue, 2500, lies below the 3000 of the other transparent shaders.
    for (const Case& c : {Case{"Sky", 1000, false}, Case{"Unlit", 2000, false}, Case{"Projector", 2500, true},
                          Case{"Transparent", 3000, true}, Case{"Particle", 3000, true}, Case{"UIGrey", 3000, true}}) {
        // The raw string ends just after an opening quote, so the pieces join to {"shader": "Sky"}
        // for the first case.
        Write(c.shader, std::string(R"({"shader": ")") + c.shader + "\"}");
        auto m = Material::LoadAsset(std::string("Materials/") + c.shader);
        ASSERT_TRUE(m) << c.shader;
        EXPECT_EQ(m->effectiveRenderQueue(), c.queue) << c.shader;
        EXPECT_EQ(m->isTransparent(), c.transparent) << c.shader;
    }
}

TEST_F(MaterialFileTest, BrokenMaterialNamesTheFileAndField) {
    struct Case {
        const char* text;
        const char* message;
    };
    // The cases cover an unknown shader value, an unknown field, a value of the wrong type, text
    // that breaks off, and a number that overflows.
    for (const Case& c :
         {Case{R"({"shader": "Shiny"})", "unknown value 'Shiny'"},
          Case{R"({"shader": "Lit", "colour": "#fff"})", "field 'colour'"},
          Case{R"({"floats": {"_Glossiness": "high"}})", "_Glossiness"}, Case{R"({"shader": )", "not valid JSON"},
          // Too large for any number: the JSON reader's out-of-range error, still broken JSON.
          Case{R"({"floats": {"_Glossiness": 1E999999}})", "not valid JSON"}}) {
        const auto file = Write("Broken", c.text);
        // Every case reuses the name Broken, so the cache is emptied to make the load read the
        // text just written.
        Resources::ClearCache();
        try {
            Material::LoadAsset("Materials/Broken");
            // Reached only when the load did not throw. It records a failure without leaving the
            // loop, so the remaining cases still run.
            ADD_FAILURE() << "accepted: " << c.text;
        } catch (const ContentError& e) {
            EXPECT_THAT(e.what(), HasSubstr(file.string()));
            EXPECT_THAT(e.what(), HasSubstr(c.message));
        }
    }
}

TEST(MaterialTest, NamedPropertiesSetFromCode) {
    auto m = Material::Create(Shader::Unlit);
    EXPECT_TRUE(m->HasProperty(Material::kColor));
    EXPECT_FALSE(m->HasProperty("_shadowfactor"));
    // The second argument is the fallback for a property that was never set.
    EXPECT_FLOAT_EQ(m->GetFloat("_shadowfactor", 0.7f), 0.7f);

    m->SetFloat("_shadowfactor", 0.3f);
    m->SetColor(Material::kColor, Color(0, 1, 0, 1));
    m->SetColor("_RimColor", Color(1, 1, 0, 0.5f));
    m->SetTexture(Material::kMainTexture, "Textures/Road");
    m->SetTexture("_Mask", "Textures/Mask");

    EXPECT_TRUE(m->HasProperty("_shadowfactor"));
    EXPECT_FLOAT_EQ(m->GetFloat("_shadowfactor"), 0.3f);
    // The well-known names are views of plain members: setting kColor changes color, and setting
    // kMainTexture changes texture. Other names, such as _RimColor, are kept by name.
    EXPECT_EQ(m->color, Color(0, 1, 0, 1));
    EXPECT_TRUE(m->HasProperty("_RimColor"));
    EXPECT_EQ(m->GetColor("_RimColor"), Color(1, 1, 0, 0.5f));
    EXPECT_EQ(m->GetColor("_Missing", Color::Black()), Color::Black());
    EXPECT_EQ(m->texture, "Textures/Road");
    EXPECT_EQ(m->GetTexture("_Mask"), "Textures/Mask");
    EXPECT_EQ(m->GetTexture("_None"), "");
}

class RendererMaterialTest : public ::testing::Test {
protected:
    // Fills the slot directly, so the renderer starts out with the shared material itself and no
    // copy has been made yet.
    MeshRenderer* Renderer(const char* name, std::shared_ptr<Material> shared) {
        auto* r = GameObject::Create(name)->AddComponent<MeshRenderer>();
        r->sharedMaterials = {std::move(shared)};
        return r;
    }

    World world;
};

TEST_F(RendererMaterialTest, OwnMaterialChangesOnlyThatRenderer) {
    auto paint = Material::Create(Shader::Lit, Color(1, 0, 0, 1));
    paint->SetResourcePath("Materials/Red");
    MeshRenderer* wrecked = Renderer("Wrecked", paint);
    MeshRenderer* other = Renderer("Other", paint);

    // The first call makes the copy and puts it in the renderer's slot, which is why
    // sharedMaterial() returns the copy from here on.
    auto own = wrecked->material();
    own->color = Color(0.2f, 0, 0, 1);
    own->SetFloat("_Glossiness", 0);

    EXPECT_EQ(paint->color, Color(1, 0, 0, 1));
    EXPECT_FALSE(paint->HasProperty("_Glossiness"));
    EXPECT_EQ(other->sharedMaterial(), paint);
    EXPECT_EQ(wrecked->sharedMaterial(), own) << "the copy now draws the renderer";
    EXPECT_TRUE(own->isInstance());
    EXPECT_EQ(own->resourcePath(), "Materials/Red");
    EXPECT_EQ(wrecked->material(), own) << "one copy per renderer, made once";

    // Replacing the slot drops the renderer's copy, so the next material() call has to make
    // another. The test still holds the first one in own, so the two cannot share an address by
    // chance.
    wrecked->SetSharedMaterial(paint);
    EXPECT_NE(wrecked->material(), own) << "a new shared material gets a fresh copy";
    EXPECT_EQ(paint->color, Color(1, 0, 0, 1));
}

TEST_F(RendererMaterialTest, MaterialsCopiesEverySlot) {
    auto body = Material::Create(Shader::Lit);
    auto glass = Material::Create(Shader::Transparent);
    MeshRenderer* r = Renderer("Car", body);
    r->sharedMaterials.push_back(glass);
    const auto& own = r->materials();
    ASSERT_EQ(own.size(), 2u);
    EXPECT_NE(own[0], body);
    EXPECT_NE(own[1], glass);
    EXPECT_EQ(own[1]->shader, Shader::Transparent);
    // material() is the first slot of materials(). Since that slot already holds a copy, no second
    // one is made.
    EXPECT_EQ(r->material(), own[0]);
}

TEST_F(RendererMaterialTest, RendererWithoutMaterialsGetsAPlainOne) {
    auto* r = GameObject::Create("Bare")->AddComponent<MeshRenderer>();
    auto m = r->material();
    ASSERT_TRUE(m);
    EXPECT_EQ(m->shader, Shader::Lit);
    // The default material is stored in the empty list, not just returned.
    EXPECT_EQ(r->sharedMaterials.size(), 1u);
}

TEST_F(RendererMaterialTest, ProjectorDrawsWithItsOwnCopy) {
    auto blob = Material::Create(Shader::Projector);
    world.BeginConstruction();
    GameObject* a = GameObject::Create("ShadowA");
    // Assigned before EndConstruction, so the projector already has its shared material when it
    // wakes. After that its material field holds a copy instead of blob.
    a->AddComponent<Projector>()->material = blob;
    GameObject* b = GameObject::Create("ShadowB");
    b->AddComponent<Projector>()->material = blob;
    world.EndConstruction(a);
    world.EndConstruction(b);

    Projector* pa = a->GetComponent<Projector>();
    pa->material->SetFloat("_shadowfactor", 0.25f);
    EXPECT_NE(pa->material, blob);
    EXPECT_FALSE(blob->HasProperty("_shadowfactor"));
    EXPECT_FALSE(b->GetComponent<Projector>()->material->HasProperty("_shadowfactor"));
}

TEST_F(RendererMaterialTest, BoundsAreInWorldSpace) {
    GameObject* go = GameObject::Create("Crate");
    go->AddComponent<MeshFilter>()->mesh = Mesh::Box({1, 2, 4});
    auto* r = go->AddComponent<MeshRenderer>();
    go->transform().SetPosition({10, 0, 0});
    go->transform().SetEulerAngles({0, 90, 0});
    go->transform().SetLocalScale({2, 2, 2});
    // The 1 x 2 x 4 box scaled by 2 is 2 x 4 x 8, so its half sizes are 1, 2 and 4. Turning 90
    // degrees about y swaps x and z, giving 4, 2 and 1. The tolerance absorbs rounding in the
    // rotation.
    const Bounds b = r->bounds();
    EXPECT_NEAR(b.center.x, 10, 1e-4f);
    EXPECT_NEAR(b.extents.x, 4, 1e-4f);
    EXPECT_NEAR(b.extents.y, 2, 1e-4f);
    EXPECT_NEAR(b.extents.z, 1, 1e-4f);
}

TEST_F(RendererMaterialTest, AnimatedMaterialPropertiesReachOnlyTheRenderersOwnCopy) {
    auto paint = Material::Create(Shader::Lit, Color(1, 1, 1, 1));
    MeshRenderer* glowing = Renderer("Glowing", paint);
    IAnimatable& animatable = *glowing;
    // The "material." prefix selects the renderer's own material and the rest is the property
    // name, so this sets _Glow. The return value tells whether the path was accepted.
    EXPECT_TRUE(animatable.SetAnimatedFloat("material._Glow", 0.75f));
    EXPECT_TRUE(animatable.SetAnimatedColor("material._EmissionColor", Color(1, 0.5f, 0, 1)));
    EXPECT_FALSE(animatable.SetAnimatedFloat("localScale.x", 2));  // not a material property
    EXPECT_FLOAT_EQ(glowing->material()->GetFloat("_Glow"), 0.75f);
    EXPECT_EQ(glowing->material()->GetColor("_EmissionColor"), Color(1, 0.5f, 0, 1));
    EXPECT_FALSE(paint->HasProperty("_Glow"));
}

}  // namespace
}  // namespace engine
