/*
 * Checks how sprites and textures load from an assets folder that the fixture writes to disk and
 * makes the Resources root. A sprite is named by a path, with "#Name" added when it is one region
 * of an atlas, whose PNG and JSON share a base name. The first tests cover loading, sharing, null
 * results and errors. The later ones go through Image: reading and writing its sprite field as
 * content, and sizing and fitting the sprite it draws.
 */
#include <gtest/gtest.h>

#include <stb_image_write.h>

#include <fstream>
#include <string>
#include <vector>

#include "engine/assets/Reflect.h"
#include "engine/assets/Resources.h"
#include "engine/assets/Texture.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/os/TempFolder.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/SpriteAtlas.h"

namespace engine::testing {
namespace {

// An assets folder of its own, with an atlas and a lone image.
class SpriteTest : public ::testing::Test {
protected:
    // The old root is saved in the initializer list, before the body replaces it, so that the
    // destructor can put it back.
    SpriteTest() : previousRoot_(Resources::Root()) {
        std::filesystem::create_directories(folder / "UI/Atlas");
        std::filesystem::create_directories(folder / "UI/Icons");
        WritePng(folder / "UI/Atlas/Common.png", 64, 32);
        // The atlas density of 100 applies to ButtonGreen, while Coin sets its own. Coin's rect
        // ends at 40 + 24 = 64, exactly the right edge of the image.
        WriteText(folder / "UI/Atlas/Common.json", R"({
            "pixelsPerUnit": 100,
            "sprites": {
                "ButtonGreen": {"rect": [0, 0, 40, 20], "border": [8, 6, 8, 6]},
                "Coin": {"rect": [40, 0, 24, 24], "pixelsPerUnit": 200}
            }})");
        WritePng(folder / "UI/Icons/Star.png", 12, 10);
        Resources::SetRoot(folder.path());
    }
    // Runs before the members are destroyed, so Resources has stopped pointing at the folder by
    // the time its TempFolder goes away.
    ~SpriteTest() override { Resources::SetRoot(previousRoot_); }

    // Pixel (x, y) is (x, y, 7, 255), so reads can be checked.
    static void WritePng(const std::filesystem::path& file, int w, int h) {
        std::vector<unsigned char> rgba(static_cast<size_t>(w * h * 4));
        for (int y = 0; y < h; ++y) {
            for (int x = 0; x < w; ++x) {
                unsigned char* p = &rgba[static_cast<size_t>((y * w + x) * 4)];
                p[0] = static_cast<unsigned char>(x);
                p[1] = static_cast<unsigned char>(y);
                p[2] = 7;
                p[3] = 255;
            }
        }
        // ASSERT_NE needs a function that returns void, and on failure it leaves only this helper,
        // not the caller. The last argument is the length of a row in bytes.
        ASSERT_NE(stbi_write_png(file.string().c_str(), w, h, 4, rgba.data(), w * 4), 0);
    }
    static void WriteText(const std::filesystem::path& file, const std::string& text) { std::ofstream(file) << text; }

    TempFolder folder;

private:
    std::filesystem::path previousRoot_;
};

TEST_F(SpriteTest, AnAtlasSpriteIsFoundByItsName) {
    auto sprite = Sprite::LoadAsset("UI/Atlas/Common#ButtonGreen");
    ASSERT_NE(sprite, nullptr);
    EXPECT_EQ(sprite->name, "ButtonGreen");
    EXPECT_EQ(sprite->resourcePath(), "UI/Atlas/Common#ButtonGreen");
    EXPECT_EQ(sprite->rect, Rect(0, 0, 40, 20));
    EXPECT_EQ(sprite->border, Vector4(8, 6, 8, 6));
    ASSERT_NE(sprite->texture, nullptr);
    EXPECT_EQ(sprite->texture->width(), 64);
    EXPECT_EQ(sprite->texture->height(), 32);
    // The rect as fractions of the 64 x 32 texture: 0.625 both ways.
    EXPECT_EQ(sprite->uv(), Vector4(0, 0, 40.0f / 64, 20.0f / 32));

    auto coin = Sprite::LoadAsset("UI/Atlas/Common#Coin");
    ASSERT_NE(coin, nullptr);
    EXPECT_EQ(coin->texture, sprite->texture) << "sprites of one atlas share its texture";
    // 24 px at 200 per unit, where the usual density is 100, gives 24 * 100 / 200 = 12.
    EXPECT_EQ(coin->nativeSize(), Vector2(12, 12)) << "twice the density, half the size";
    // Compares pointers, so the second load must return the same object and not an equal copy.
    EXPECT_EQ(Sprite::LoadAsset("UI/Atlas/Common#ButtonGreen"), sprite) << "loaded once";
}

TEST_F(SpriteTest, MissingSpritesAndAtlasesReadAsNull) {
    // Three ways to miss: an unknown name in a real atlas, an atlas that isn't there, and a lone
    // image that isn't there. None of them throws.
    EXPECT_EQ(Sprite::LoadAsset("UI/Atlas/Common#Nope"), nullptr);
    EXPECT_EQ(Sprite::LoadAsset("UI/Atlas/Other#ButtonGreen"), nullptr);
    EXPECT_EQ(Sprite::LoadAsset("UI/Icons/Nope"), nullptr);
}

TEST_F(SpriteTest, ALonePngIsASpriteOfItsWholeSize) {
    auto star = Sprite::LoadAsset("UI/Icons/Star");
    ASSERT_NE(star, nullptr);
    EXPECT_EQ(star->rect, Rect(0, 0, 12, 10));
    EXPECT_EQ(star->resourcePath(), "UI/Icons/Star");
    // The lone sprite and a direct texture load share one Texture object.
    EXPECT_EQ(star->texture, Texture::LoadAsset("UI/Icons/Star"));
}

TEST_F(SpriteTest, TexturesReadOnlyTheHeaderUntilPixelsAreAskedFor) {
    auto texture = Texture::LoadAsset("UI/Icons/Star");
    ASSERT_NE(texture, nullptr);
    EXPECT_EQ(texture->width(), 12);
    // The width is already known here, although no pixels have been decoded.
    EXPECT_FALSE(texture->pixelsLoaded());
    const std::vector<uint8_t>& pixels = texture->pixels();
    ASSERT_EQ(pixels.size(), 12u * 10u * 4u);
    // Byte 164. Red holds x and green holds y, so a result of 5 and 3 also shows that rows keep
    // the file's order; flipped rows would give 6 for green.
    const size_t at = (3 * 12 + 5) * 4;  // x 5, y 3
    EXPECT_EQ(pixels[at], 5);
    EXPECT_EQ(pixels[at + 1], 3);
    EXPECT_EQ(pixels[at + 2], 7);
    EXPECT_TRUE(texture->pixelsLoaded());
    texture->ReleasePixels();
    EXPECT_FALSE(texture->pixelsLoaded());
}

TEST_F(SpriteTest, BrokenAtlasesAreReportedWithTheirFile) {
    struct Case {
        const char* name;
        const char* json;
    };
    // In turn: a rect that ends at 40 + 40 = 80 in a 64 px wide image, a sprite without a rect, a
    // field the reader doesn't know, and JSON that is cut short.
    const Case cases[] = {
        {"Outside", R"({"sprites": {"Big": {"rect": [40, 0, 40, 20]}}})"},
        {"NoRect", R"({"sprites": {"Bare": {}}})"},
        {"UnknownField", R"({"sprites": {"A": {"rect": [0, 0, 4, 4], "pivot": [0, 0]}}})"},
        {"BadJson", R"({"sprites": )"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WritePng(folder / "UI/Atlas" / (std::string(c.name) + ".png"), 64, 32);
        WriteText(folder / "UI/Atlas" / (std::string(c.name) + ".json"), c.json);
        try {
            // Only one of these atlases has a sprite A. A missing name alone would give null, so
            // the exception has to come from reading the atlas itself.
            Sprite::LoadAsset(std::string("UI/Atlas/") + c.name + "#A");
            ADD_FAILURE() << "no error";
        } catch (const ContentError& e) {
            // The message must name the atlas, so that whoever edits the content can find the
            // broken file.
            EXPECT_NE(std::string(e.what()).find(std::string("UI/Atlas/") + c.name), std::string::npos) << e.what();
        }
    }
}

TEST_F(SpriteTest, ContentNamesAnImageSpriteByItsPath) {
    World world;
    Image* image = GameObject::CreateUI("Button")->AddComponent<Image>();
    ReadContext ctx{"UI/Test.json: Button: Image"};
    ReadFields(FieldsOf<Image>(), image,
               Json::parse(R"({"sprite": "UI/Atlas/Common#ButtonGreen", "imageType": "Sliced", "material": "Grey",
                               "color": "#ff000080", "raycastTarget": false})"),
               ctx, "Image");
    ASSERT_NE(image->sprite, nullptr);
    EXPECT_EQ(image->sprite->name, "ButtonGreen");
    EXPECT_EQ(image->type, Image::Type::Sliced);
    EXPECT_EQ(image->material, Image::MaterialKind::Grey);
    EXPECT_FALSE(image->raycastTarget);
    WriteContext out;
    // Written back as the same path it was read from, so content survives a round trip.
    EXPECT_EQ(WriteFields(FieldsOf<Image>(), image, out)["sprite"], "UI/Atlas/Common#ButtonGreen");

    ReadContext missing{"UI/Test.json: Button: Image"};
    // Stricter than LoadAsset, which returns null for an unknown name: a sprite that content asks
    // for must exist.
    EXPECT_THROW(
        ReadFields(FieldsOf<Image>(), image, Json::parse(R"({"sprite": "UI/Atlas/Common#Gone"})"), missing, "Image"),
        ContentError);
}

TEST_F(SpriteTest, NativeSizeAndPreservedAspect) {
    World world;
    GameObject* go = GameObject::CreateUI("Icon");
    Image* image = go->AddComponent<Image>();
    image->sprite = Sprite::LoadAsset("UI/Atlas/Common#ButtonGreen");
    image->SetNativeSize();
    auto& rt = static_cast<RectTransform&>(go->transform());
    EXPECT_EQ(rt.rect().size(), Vector2(40, 20));

    rt.SetSizeDelta({100, 100});
    image->preserveAspect = true;
    // The 40 x 20 sprite grows by min(100 / 40, 100 / 20) = 2.5 to 100 x 50. The 50 px left over
    // in height are shared out by the pivot: 0.5 puts 25 of them below, so y is -50 + 25 = -25.
    EXPECT_EQ(image->drawRect(), Rect(-50, -25, 100, 50)) << "a 2:1 sprite in a square, centred by the pivot";
    rt.SetPivot({0, 0});
    // With the pivot at the lower left corner nothing is left below, so the sprite sits on the
    // bottom edge.
    EXPECT_EQ(image->drawRect(), Rect(0, 0, 100, 50));
}

}  // namespace
}  // namespace engine::testing
