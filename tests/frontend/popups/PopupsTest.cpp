/*
 * Tests two popups on a bare screen world: the short notices that grow in, hold and fade, and the
 * card that presents rewards one at a time. Both are started through `manager`, and the animation
 * is followed by stepping time and reading colour, scale and position. The times in a test add up,
 * so changing one wait shifts the later checks.
 */
#include <gtest/gtest.h>

#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "frontend/core/ScreensTestWorld.h"
#include "frontend/core/SpriteManager.h"
#include "frontend/core/UIConst.h"
#include "frontend/popups/PopupGetItem.h"
#include "frontend/popups/PopupMessage.h"

namespace cargame::testing {
namespace {

class PopupMessageTest : public ScreensTest {
protected:
    PopupMessage& popup() { return *manager->popupMessage(); }
    // The slots are children of Popup_Message named by their index, and the text and its plate sit
    // on the same object.
    engine::Text* Slot(int i) { return canvas->FindChildPath("Popup_Message/" + std::to_string(i))->GetComponent<engine::Text>(); }
};

TEST_F(PopupMessageTest, ANoticeGrowsInHoldsThenFadesWhileRising) {
    manager->ShowMessage("Not enough energy");
    engine::Text* text = Slot(0);
    const float startY = popup().textPos_y;
    EXPECT_TRUE(text->gameObject()->activeSelf());
    EXPECT_EQ(popup().SlotText(0), "Not enough energy");
    EXPECT_TRUE(popup().HasNotify());
    // One frame into the growth, both opacity and size are still near their small starting values.
    Step();
    EXPECT_LT(text->color.a, 0.5f);
    EXPECT_LT(text->transform().localScale().x, 0.6f);

    StepSeconds(0.5);  // grown in, holding
    EXPECT_FLOAT_EQ(text->color.a, 1.0f);
    EXPECT_FLOAT_EQ(text->transform().localScale().x, 1.0f);
    EXPECT_FLOAT_EQ(text->rectTransform()->anchoredPosition().y, startY);

    // About 1.45 s have passed since the notice appeared: late enough for the fade, too early for
    // the end.
    StepSeconds(0.95);  // fading and rising
    EXPECT_LT(text->color.a, 1.0f);
    EXPECT_GT(text->rectTransform()->anchoredPosition().y, startY);
    EXPECT_TRUE(popup().HasNotify());

    StepSeconds(0.5);  // 1.8 s in all: over
    EXPECT_FALSE(popup().HasNotify());
    EXPECT_FALSE(text->gameObject()->activeSelf());
}

// The plate behind a notice keeps it legible over any screen, and comes and goes with the text.
TEST_F(PopupMessageTest, ThePlateBehindANoticeFadesWithItsText) {
    engine::Image* plate = Slot(0)->gameObject()->GetComponent<engine::Image>();
    ASSERT_NE(plate, nullptr);
    // The plate's own opacity has to be read before a notice runs, since the animation overwrites
    // it. The plate shows the text's alpha times this value: with a full alpha of 0.8, a
    // half-faded text would give 0.4.
    const float fullAlpha = plate->color.a;
    EXPECT_GT(fullAlpha, 0.5f);
    manager->ShowMessage("Not enough gems");
    Step();
    EXPECT_NEAR(plate->color.a, Slot(0)->color.a * fullAlpha, 1e-4f);
    StepSeconds(0.5);
    EXPECT_FLOAT_EQ(plate->color.a, fullAlpha);
    StepSeconds(0.95);
    EXPECT_LT(plate->color.a, fullAlpha);
    EXPECT_NEAR(plate->color.a, Slot(0)->color.a * fullAlpha, 1e-4f);
}

TEST_F(PopupMessageTest, SixNoticesShowAtOnceTheSeventhIsDroppedAndAFreedSlotIsReused) {
    // The last call, "notice 6", comes while the slots are taken. It must not replace a text that
    // is already showing.
    for (int i = 0; i < 7; ++i) manager->ShowMessage("notice " + std::to_string(i));
    for (int i = 0; i < PopupMessage::kSlotCount; ++i) {
        EXPECT_EQ(popup().SlotText(i), "notice " + std::to_string(i));
        EXPECT_TRUE(Slot(i)->gameObject()->activeSelf());
    }
    StepSeconds(1.9);
    EXPECT_FALSE(popup().HasNotify());
    manager->ShowMessage("again");
    EXPECT_EQ(popup().SlotText(0), "again");
    EXPECT_EQ(popup().SlotText(1), "");
    // The earlier notice rose while it faded, so the slot has to be put back to its resting height
    // before it is used again.
    EXPECT_FLOAT_EQ(Slot(0)->rectTransform()->anchoredPosition().y, popup().textPos_y) << "back at the start";

    popup().Hide();
    EXPECT_FALSE(popup().HasNotify());
    EXPECT_FALSE(Slot(0)->gameObject()->activeSelf());
    StepSeconds(2.0);  // the stopped animation frees nothing twice
    manager->ShowMessage("after hide");
    EXPECT_EQ(popup().SlotText(0), "after hide");
}

class PopupGetItemTest : public ScreensTest {
protected:
    // The reward card finds its icons through `db`, which UseGameDB provides on top of the base
    // world.
    void SetUp() override {
        ScreensTest::SetUp();
        UseGameDB();
    }
    // Fetching the popup this way does not reopen it: the tests below still find it inactive after
    // the last item.
    PopupGetItem* popup() { return dynamic_cast<PopupGetItem*>(manager->loadScreen(UIConst::POPUP_GET_ITEM)); }
    engine::GameObject* Accept() { return canvas->FindChildPath("Popup_Get_Item/Info/Button_Accept"); }
    std::string Count() {
        return canvas->FindChildPath("Popup_Get_Item/Info/Item_Base/Text_Info")->GetComponent<engine::Text>()->text();
    }
    std::shared_ptr<engine::Sprite> Icon() {
        return canvas->FindChildPath("Popup_Get_Item/Info/Item_Base/Image_Icon")->GetComponent<engine::Image>()->sprite;
    }
};

TEST_F(PopupGetItemTest, ARewardShowsItsIconAndCount) {
    manager->ShowGetItem(CommonItemData(CurrencyID::GEM, 25));
    ASSERT_NE(popup(), nullptr);
    EXPECT_TRUE(popup()->gameObject()->activeSelf());
    EXPECT_EQ(Count(), "X25");
    ASSERT_NE(Icon(), nullptr);
    // Compares the pointers, so the card must show the very sprite that SpriteManager hands out
    // for 25 gems.
    EXPECT_EQ(Icon(), SpriteManager::instance->GetSprite(CommonItemData(CurrencyID::GEM, 25).GetIcon(*db)));
    EXPECT_TRUE(canvas->FindChildPath("Popup_Get_Item/Effect_ui_GetChest")->activeSelf());
    // The card grows in over a quarter second.
    engine::GameObject* info = canvas->FindChildPath("Popup_Get_Item/Info");
    Step();
    EXPECT_LT(info->transform().localScale().x, 1.0f);
    StepSeconds(0.3);
    EXPECT_FLOAT_EQ(info->transform().localScale().x, 1.0f);
}

TEST_F(PopupGetItemTest, ThreeItemsNeedThreePressesThenTheNextScreenOpens) {
    const std::vector<CommonItemData> items = {CommonItemData(CurrencyID::COIN, 100), CommonItemData(CurrencyID::GEM, 5),
                                               CommonItemData(CarID::XIEYANG, 1)};
    manager->ShowGetItems(items, UIConst::POPUP_SPACE);
    // Lets the card finish its quarter second of growth before the first press.
    StepSeconds(0.3);
    EXPECT_EQ(Count(), "X100");
    Click(Accept());
    EXPECT_TRUE(popup()->gameObject()->activeSelf());
    // Counted from 0, so after one press the second item is up.
    EXPECT_EQ(popup()->currentIndex, 1);
    EXPECT_EQ(Count(), "X5");
    Click(Accept());
    EXPECT_EQ(Count(), "X1");
    // Two presses have brought up the third item. The follow-up screen must wait until that one is
    // accepted too.
    EXPECT_FALSE(canvas->FindChild("Popup_Space")->activeSelf());
    Click(Accept());
    EXPECT_FALSE(popup()->gameObject()->activeSelf());
    ASSERT_NE(manager->currentScreen(), nullptr);
    EXPECT_EQ(manager->currentScreen()->gameObject()->name(), UIConst::POPUP_SPACE);
    EXPECT_TRUE(canvas->FindChild("Popup_Space")->activeSelf());
}

TEST_F(PopupGetItemTest, NoItemsCloseAtOnceAndGoOn) {
    // An empty list leaves nothing to accept, so the popup closes without a press and the
    // follow-up screen opens directly.
    manager->ShowGetItems({}, UIConst::POPUP_SPACE);
    EXPECT_FALSE(popup()->gameObject()->activeSelf());
    ASSERT_NE(manager->currentScreen(), nullptr);
    EXPECT_EQ(manager->currentScreen()->gameObject()->name(), UIConst::POPUP_SPACE);
}

}  // namespace
}  // namespace cargame::testing
