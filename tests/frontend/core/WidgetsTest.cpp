/*
 * Tests the small interface widgets on a live canvas: the hold button, the progress slider, the
 * item badge, the sprite registry and the name plates over cars. Most tests build their objects in
 * code, run frames so that components start and update, and then read back counters, sizes,
 * colours or positions. Button tests go through injected pointer input, while plate tests add a
 * main camera and compare the plates with its projection. Frame counts matter, because a frame
 * lasts 1/60 s and Press and Release each run one themselves.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ui/Image.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Text.h"
#include "foundation/db/GameDB.h"
#include "frontend/core/ItemBase.h"
#include "frontend/core/ItemName.h"
#include "frontend/core/ItemProgressSlider.h"
#include "frontend/core/RepeatButton.h"
#include "frontend/core/ScreensTestWorld.h"
#include "frontend/core/SpriteManager.h"
#include "frontend/core/UIUtils.h"
#include "engine/render/Camera.h"

namespace cargame::testing {
namespace {

using engine::GameObject;

// Adds builders for test widgets to the screen fixture. The widgets become children of the canvas
// and share one position, so a later one lies over an earlier one.
class WidgetsTest : public ScreensTest {
protected:
    // A widget of this size at the screen centre, drawn over everything else.
    GameObject* Widget(const std::string& name, engine::Vector2 size = {200, 100}) {
        GameObject* go = GameObject::CreateUI(name, canvas);
        go->AddComponent<engine::Image>();
        auto& rt = static_cast<engine::RectTransform&>(go->transform());
        rt.SetSizeDelta(size);
        // Half of the 1136 x 640 screen the fixture sets.
        rt.SetAnchoredPosition({568, 320});
        return go;
    }
    // The listeners hold references to the caller's counters, so these must live for as long as
    // the button can still fire.
    RepeatButton* HoldButton(bool invokeOnce, int& presses, int& releases) {
        GameObject* go = Widget("Boost");
        auto* button = go->AddComponent<RepeatButton>();
        button->invokeOnce = invokeOnce;
        button->onPress.AddListener([&presses] { ++presses; });
        button->onRelease.AddListener([&releases] { ++releases; });
        // One frame lets the button start before a test sends it input.
        Step();
        return button;
    }
};

TEST_F(WidgetsTest, AShortHoldPressesOnce) {
    // The two modes differ only once the repeat interval has passed, so a short hold must give the
    // same counts in both.
    for (bool invokeOnce : {false, true}) {
        SCOPED_TRACE(invokeOnce);
        int presses = 0, releases = 0;
        RepeatButton* button = HoldButton(invokeOnce, presses, releases);
        const engine::Vector2 p = CentreOf(button->gameObject());
        Press(p);
        EXPECT_EQ(presses, 1);
        // Press has already run one frame, which makes three frames in all.
        Step(2);  // 0.05 s held
        Release(p);
        EXPECT_EQ(presses, 1);
        EXPECT_EQ(releases, 1);
        // The next round places its button on the same spot with new counters, so this one is
        // destroyed and a frame is run to complete its removal.
        engine::Destroy(button->gameObject());
        Step();
    }
}

TEST_F(WidgetsTest, ALongHoldRepeatsEveryFrameAfterTheIntervalUnlessOnce) {
    int presses = 0, releases = 0;
    RepeatButton* button = HoldButton(false, presses, releases);
    const engine::Vector2 p = CentreOf(button->gameObject());
    Press(p);
    // Together with the frame inside Press that is 5/60 s, about 0.083 s, so only the initial
    // press has been counted.
    Step(4);  // 5 frames held: under 0.1 s
    EXPECT_EQ(presses, 1);
    // Now 8 frames, about 0.133 s, have passed. The test asks only for more than one press here,
    // so it does not depend on the exact frame in which repeating begins.
    Step(3);  // past 0.1 s
    int counted = presses;
    EXPECT_GT(counted, 1);
    for (int frame = 0; frame < 20; ++frame) {
        Step();
        // Exactly one more than the frame before: a skipped frame and a double press both fail.
        EXPECT_EQ(presses, counted + 1) << "one press per frame while held";
        counted = presses;
    }
    Release(p);
    EXPECT_EQ(releases, 1);
    Step(5);
    EXPECT_EQ(presses, counted) << "released: no more presses";

    int oncePresses = 0, onceReleases = 0;
    RepeatButton* once = HoldButton(true, oncePresses, onceReleases);
    // The first button still lies at the same point. Moving the new one to the end puts it in
    // front, so that it receives the press.
    once->transform().SetAsLastSibling();
    Press(p);
    // Half a second is well past the 0.1 s after which the other mode repeats, so the single press
    // below is due to invokeOnce.
    StepSeconds(0.5);
    Release(p);
    EXPECT_EQ(oncePresses, 1);
    EXPECT_EQ(onceReleases, 1);
}

TEST_F(WidgetsTest, LeavingTheButtonReleasesItAndHoveringDoesNot) {
    int presses = 0, releases = 0;
    RepeatButton* button = HoldButton(false, presses, releases);
    const engine::Vector2 p = CentreOf(button->gameObject());
    // First the pointer enters and leaves without being pressed, and this must not count as a
    // release.
    engine::Input::InjectPointerMove(0, p);
    Step();
    engine::Input::InjectPointerMove(0, {5, 5});
    Step();
    EXPECT_EQ(releases, 0) << "a mouse passing over is no press";
    Press(p);
    engine::Input::InjectPointerMove(0, {5, 5});
    Step();
    EXPECT_EQ(releases, 1);
    EXPECT_FALSE(button->isPointerDown);
    // The pointer comes up outside the button, which has already been released by the leave.
    Release({5, 5});
    EXPECT_EQ(releases, 1) << "the up after the leave releases nothing more";
}

TEST_F(WidgetsTest, ThePressEffectRaisesTheAlphaWhileHeld) {
    int presses = 0, releases = 0;
    RepeatButton* button = HoldButton(false, presses, releases);
    auto* image = button->GetComponent<engine::Image>();
    image->color = engine::Color(0.2f, 0.6f, 1.0f, 1.0f);
    button->image = image;
    button->imagePressEffect = true;
    button->Start();  // the colour is captured on the first frame; it ran before the image was set
    Step();
    // At rest the effect holds the alpha at 0.1, although the image was given 1.0.
    EXPECT_NEAR(image->color.a, 0.1f, 1e-4);
    const engine::Vector2 p = CentreOf(button->gameObject());
    Press(p);
    StepSeconds(1.5);
    // Halfway through a rise of 3 s from 0.1 to 1.0 the alpha is 0.55. The tolerance covers the
    // additional frame that Press runs, which brings it to about 0.555.
    EXPECT_NEAR(image->color.a, 0.1f + 0.9f * 0.5f, 0.03f);
    StepSeconds(1.6);
    // By now 1 + 90 + 96 = 187 frames, about 3.1 s, have passed. The rise is over and the alpha
    // stays at 1.
    EXPECT_NEAR(image->color.a, 1.0f, 1e-4);
    EXPECT_FLOAT_EQ(image->color.b, 1.0f) << "only the alpha changes";
    Release(p);
    // The alpha drops back within the single frame of Release instead of fading down.
    EXPECT_NEAR(image->color.a, 0.1f, 1e-4);
}

TEST_F(WidgetsTest, TheSliderResizesItsFillsByPercentWithoutClamping) {
    GameObject* bar = Widget("Slider", {300, 20});
    // The fills have to exist before the slider is added, because the slider takes its default
    // width from them.
    for (const char* name : {"FG", "FGMax"}) {
        GameObject* fill = GameObject::CreateUI(name, bar);
        fill->AddComponent<engine::Image>();
        // The fraction makes the truncation visible: 200.7 becomes a default width of 200, so 50
        // percent gives 100 and not 100.35.
        static_cast<engine::RectTransform&>(fill->transform()).SetSizeDelta({200.7f, 16});
    }
    auto* slider = UIUtils::addComponent<ItemProgressSlider>(canvas, "Slider");
    ASSERT_NE(slider, nullptr);
    EXPECT_EQ(slider->defaultWidth, 200) << "truncated";
    struct Case {
        float percent, width;
    };
    // The width is 200 * percent / 100, so 150 percent overshoots to 300. The order matters: 50
    // percent right after 0 still gives 100, which shows that the width is worked out from the
    // stored default and not from the current size.
    for (const Case& c : {Case{150, 300}, Case{0, 0}, Case{50, 100}}) {
        slider->setProgress(c.percent);
        slider->setMProgress(c.percent);
        EXPECT_FLOAT_EQ(slider->fg->rectTransform()->rect().width, c.width);
        EXPECT_FLOAT_EQ(slider->fg->rectTransform()->rect().height, 16);
        EXPECT_FLOAT_EQ(slider->fgMax->rectTransform()->rect().width, c.width);
    }
}

TEST_F(WidgetsTest, TheItemWritesWhatItHasAndKeepsItsIconForANullOne) {
    GameObject* item = Widget("Badge");
    // Only two of the children an item can use are made, under the names it looks for. The title
    // is left out on purpose to check that the item copes without it.
    for (const char* name : {"Image_Icon", "Text_Info"}) {
        GameObject* child = GameObject::CreateUI(name, item);
        if (std::string(name) == "Image_Icon") child->AddComponent<engine::Image>();
        else child->AddComponent<engine::Text>();
    }
    auto* badge = UIUtils::addComponent<ItemBase>(canvas, "Badge");
    ASSERT_NE(badge, nullptr);
    EXPECT_EQ(badge->textTitle, nullptr) << "a missing child stays null";
    auto coin = SpriteManager::instance->GetSprite("icon_coin");
    ASSERT_NE(coin, nullptr);
    const ItemBase::Data first(coin, "12", "ignored");
    badge->InitValue(&first);
    EXPECT_EQ(badge->imageIcon->sprite, coin);
    EXPECT_EQ(badge->imageIcon->rectTransform()->rect().width, coin->nativeSize().x) << "native size";
    // A null icon means "leave the icon alone", while the text is still replaced.
    const ItemBase::Data second(nullptr, "7", "");
    badge->InitValue(&second);
    EXPECT_EQ(badge->imageIcon->sprite, coin);
    EXPECT_EQ(badge->textInfo->text(), "7");
    // Data is mandatory: null is rejected with an exception, and so is the data of another screen
    // type below, instead of being read as ItemBase::Data.
    EXPECT_THROW(badge->InitValue(nullptr), std::invalid_argument);
    struct OtherData : ScreenData {};
    const OtherData other;
    EXPECT_THROW(badge->InitValue(&other), std::bad_cast);
}

TEST_F(WidgetsTest, EverySpriteTheDatabaseNamesResolves) {
    UseGameDB();
    ASSERT_NE(SpriteManager::instance, nullptr);
    const SpriteManager& sprites = *SpriteManager::instance;
    std::vector<std::string> names;
    for (const auto& r : db->DBCurrencys) {
        // A currency contributes two names, its icon and the sprite used in texts.
        names.push_back(r.icon);
        names.push_back(r.textsprite);
    }
    for (const auto& r : db->DBChests) names.push_back(r.icon);
    for (const auto& r : db->DBCars) names.push_back(r.icon);
    for (const auto& r : db->DBRanks) names.push_back(r.icon);
    for (const auto& r : db->DBLoadingGuides) names.push_back(r.icon);
    for (const auto& r : db->DBShopItems) names.push_back(r.icon);
    for (const auto& r : db->DBMissions) names.push_back(r.icon);
    for (const auto& r : db->DBMissionTypes) names.push_back(r.icon);
    // Guards the loop below, which would pass without checking anything if the database came back
    // empty.
    ASSERT_GT(names.size(), 80u);
    // Looks in the map directly instead of calling GetSprite, which logs a line on a miss and
    // would disturb the log check that follows.
    for (const std::string& name : names) EXPECT_NE(sprites.commonSpriteMap.count(name), 0u) << name;
    // Nothing has been logged since the fixture began capturing, so loading the shipped sprites
    // caused no complaint. This has to come before the failed lookup below, which adds a line.
    EXPECT_TRUE(logLines.empty());

    EXPECT_EQ(sprites.GetSprite("no_such_icon"), nullptr);
    EXPECT_TRUE(Logged("No Sprite - no_such_icon"));
}

TEST_F(WidgetsTest, TheRegistryRefusesASecondSpriteOfOneName) {
    GameObject* go = GameObject::Create("Sprites");
    auto* registry = go->AddComponent<SpriteManager>();
    auto a = std::make_shared<engine::Sprite>();
    a->name = "dup";
    auto b = std::make_shared<engine::Sprite>();
    b->name = "dup";
    registry->commonSprites = {a, b};
    // The sprites were assigned after the component was added, so the map is built by hand.
    registry->BuildMap();
    EXPECT_EQ(registry->commonSpriteMap.size(), 1u);
    // The first sprite of a name wins; the later one does not replace it.
    EXPECT_EQ(registry->GetSprite("dup"), a);
    EXPECT_TRUE(Logged("SpriteManager: a second sprite named 'dup' is refused"));

    GameObject* img = Widget("Locked");
    auto* image = img->GetComponent<engine::Image>();
    // The three calls act on the same image in turn, which shows that each replaces the material
    // set before it and that the last one removes it.
    registry->ImageToGray(image);
    EXPECT_EQ(image->material, engine::Image::MaterialKind::Grey);
    registry->ImageToBlur(image);
    EXPECT_EQ(image->material, engine::Image::MaterialKind::Blur);
    registry->ImageToNormal(image);
    EXPECT_EQ(image->material, engine::Image::MaterialKind::None);
}

TEST_F(WidgetsTest, ANamePlateFollowsItsCarOnTheScreenAndGoesWithIt) {
    engine::World::Current()->ForcePresentation(true);  // plates are placed on a shown screen
    GameObject* cameraObject = GameObject::Create("Main Camera");
    cameraObject->SetTag(engine::Camera::kMainCameraTag);
    auto* camera = cameraObject->AddComponent<engine::Camera>();
    GameObject* car = GameObject::Create("Car");
    car->transform().SetPosition({0, 0, 20});
    ItemName* plate = ItemName::Create(car, "SpeedyFox");
    ASSERT_NE(plate, nullptr);
    EXPECT_EQ(plate->gameObject()->parent(), canvas->FindChild("Layer_Names"));
    ASSERT_NE(plate->text, nullptr);
    EXPECT_EQ(plate->text->text(), "SpeedyFox");
    Step();
    // The plate belongs at the projection of a point heightOffset above the car, not at the car's
    // own position.
    const engine::Vector3 expected = camera->WorldToScreenPoint({0, plate->heightOffset, 20});
    EXPECT_NEAR(plate->transform().position().x, expected.x, 0.01f);
    EXPECT_NEAR(plate->transform().position().y, expected.y, 0.01f);
    EXPECT_TRUE(plate->IsShowing());

    car->transform().SetPosition({3, 0, 40});
    Step();
    const engine::Vector3 moved = camera->WorldToScreenPoint({3, plate->heightOffset, 40});
    EXPECT_NEAR(plate->transform().position().x, moved.x, 0.01f);
    // The car moved to the right, so its projection must move right too. Otherwise a plate that
    // stood still could pass the comparison above.
    EXPECT_GT(moved.x, expected.x);

    car->transform().SetPosition({0, 0, -10});  // behind the camera
    Step();
    // A point behind the camera has no place on the screen, so the plate is hidden instead of
    // being put at a meaningless projection.
    EXPECT_FALSE(plate->IsShowing());

    // A Ref turns null when its object is destroyed, so it can be tested afterwards, when the raw
    // plate pointer would be dangling.
    engine::Ref<GameObject> plateObject = plate->gameObject();
    engine::Destroy(car);
    // Two frames give the car's destruction time to reach its plate.
    Step(2);
    EXPECT_FALSE(plateObject) << "the plate goes with its car";
}

// Cars strung out ahead in one line: the nearest car's plate stays at its car, the farther ones are smaller, stack
// above it without covering it, and draw under it.
TEST_F(WidgetsTest, PlatesOfCarsInALineStackByDistance) {
    engine::World::Current()->ForcePresentation(true);  // plates are laid out on a shown screen
    GameObject* cameraObject = GameObject::Create("Main Camera");
    cameraObject->SetTag(engine::Camera::kMainCameraTag);
    auto* camera = cameraObject->AddComponent<engine::Camera>();
    std::vector<ItemName*> plates;
    // The distances are out of order on purpose. Plates left in creation order would have the
    // middle car's on top, so the sibling checks at the end pass only if the plates are sorted by
    // distance.
    for (const float z : {60.0f, 12.0f, 20.0f}) {
        GameObject* car = GameObject::Create("Car");
        car->transform().SetPosition({0, 0, z});
        plates.push_back(ItemName::Create(car, "Rival" + std::to_string(static_cast<int>(z))));
        ASSERT_NE(plates.back(), nullptr);
    }
    Step();
    // The indices follow the loop above: 60 is the far car, 12 the near one and 20 the middle one.
    ItemName* far = plates[0];
    ItemName* near = plates[1];
    ItemName* middle = plates[2];
    // Only the nearest plate is compared with its projection, since the others may be pushed up to
    // make room.
    const engine::Vector3 nearCar = camera->WorldToScreenPoint({0, near->heightOffset, 12});
    EXPECT_NEAR(near->transform().position().y, nearCar.y, 0.01f) << "the nearest plate keeps its place";
    EXPECT_LT(far->transform().localScale().x, middle->transform().localScale().x);
    // Equality is allowed here, as the two nearer plates may share one scale; only the far one has
    // to be strictly smaller than the middle one.
    EXPECT_LE(middle->transform().localScale().x, near->transform().localScale().x);
    const auto Rect = [](ItemName* p) { return static_cast<engine::RectTransform&>(p->transform()).screenRect(); };
    // All three pairs are checked, because a plate moved clear of its neighbour could still land
    // on the third.
    EXPECT_FALSE(Rect(near).Overlaps(Rect(middle)));
    EXPECT_FALSE(Rect(near).Overlaps(Rect(far)));
    EXPECT_FALSE(Rect(middle).Overlaps(Rect(far)));
    EXPECT_GT(middle->transform().GetSiblingIndex(), far->transform().GetSiblingIndex());
    EXPECT_GT(near->transform().GetSiblingIndex(), middle->transform().GetSiblingIndex()) << "nearer plates on top";
}

}  // namespace
}  // namespace cargame::testing
