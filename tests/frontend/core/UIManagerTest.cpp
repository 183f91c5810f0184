/*
 * Exercises the screen manager that the ScreensTest fixture has already initialised on the shipped
 * canvas, so a test begins with the overlay loaded and no current panel. A screen id passes
 * through the registry to a class name, then through loadScreen to a cached page, and from there
 * to the display. ShowPanel records the page it shows as the current screen and hides the one
 * before; a popup shown over it leaves that record alone. Failures are read from null results and
 * from the log lines the fixture captures.
 */
#include <gtest/gtest.h>

#include "frontend/core/ScreensTestWorld.h"
#include "frontend/core/UIConst.h"
#include "frontend/popups/PopupGetItem.h"
#include "frontend/popups/PopupMessage.h"
#include "frontend/popups/PopupSpace.h"

namespace cargame::testing {
namespace {

using UIManagerTest = ScreensTest;

// The registry is compared as a vector of pairs, so the order of the entries counts as much as
// their content. Adding, removing or moving a screen means changing this list too.
TEST_F(UIManagerTest, TheRegistryListsEveryScreenInItsOrder) {
    const std::vector<std::pair<std::string, std::string>> expected = {
        {"Panel_Main", "PanelMain"},
        {"Panel_Garage", "PanelGarage"},
        {"Panel_Loading", "PanelLoading"},
        {"Panel_Game", "PanelGame"},
        {"Panel_Rank", "PanelRank"},
        {"Panel_Shop", "PanelShop"},
        {"Panel_Mission", "PanelMission"},
        {"Panel_Splash", "PanelSplash"},
        {"Popup_ChestShow", "PopupChestShow"},
        {"Popup_Finish", "PopupFinish"},
        {"Popup_Message", "PopupMessage"},
        {"Popup_QuickOpenChest", "PopupQuickOpenChest"},
        {"Popup_Search", "PopupSearch"},
        {"Popup_Lottery", "PopupLottery"},
        {"Popup_Get_Item", "PopupGetItem"},
        {"Popup_SignReward", "PopupSignReward"},
        {"Popup_Space", "PopupSpace"},
        {"Popup_Team", "PopupTeam"},
        {"Item_TopBar", "ItemTopBar"},
        {"Popup_Store", "PopupStore"},
        {"Popup_Video", "PopupVideo"},
        {"Popup_Pause", "PopupPause"},
        {"Popup_Settings", "PopupSettings"},
        {"Popup_Confirm", "PopupConfirm"},
    };
    EXPECT_EQ(manager->screenMap(), expected);
    EXPECT_EQ(manager->GetScreenName(UIConst::POPUP_GET_ITEM), "PopupGetItem");
    // An id outside the registry yields an empty name rather than an error.
    EXPECT_EQ(manager->GetScreenName("Panel_Nowhere"), "");
}

TEST_F(UIManagerTest, InitLoadsTheOverlayAndShowsTheMessagePopupForTheRun) {
    // Both pointers are dereferenced below, so a null one has to end the test here.
    ASSERT_NE(manager->popupMessage(), nullptr);
    ASSERT_NE(manager->popupSpace(), nullptr);
    EXPECT_TRUE(manager->popupMessage()->gameObject()->activeInHierarchy());
    EXPECT_FALSE(manager->popupSpace()->gameObject()->activeSelf());
    // The message popup is already active, yet it does not count as the current screen.
    EXPECT_EQ(manager->currentScreen(), nullptr);
    // The layer and the manager survive scene changes.
    EXPECT_TRUE(canvas->scene() == &world.scenes().persistentScene());
    EXPECT_TRUE(manager->gameObject()->scene() == &world.scenes().persistentScene());

    manager->ShowSpace();
    EXPECT_TRUE(manager->popupSpace()->gameObject()->activeSelf());
    manager->HideSpace();
    EXPECT_FALSE(manager->popupSpace()->gameObject()->activeSelf());
}

TEST_F(UIManagerTest, ASecondLoadReturnsTheCachedPageInitialisedOnce) {
    IScreen* first = manager->loadScreen(UIConst::POPUP_GET_ITEM);
    ASSERT_NE(first, nullptr);
    // The same pointer shows that the page came from the cache; a rebuilt page would have another
    // address.
    EXPECT_EQ(manager->loadScreen(UIConst::POPUP_GET_ITEM), first);
    // Counts the PopupGetItem components on the object. If the second load attached the class
    // again, this would find two.
    std::vector<PopupGetItem*> attached;
    first->gameObject()->GetComponents(attached);
    EXPECT_EQ(attached.size(), 1u) << "the class is attached once";
    EXPECT_EQ(first->GetRoot(), first->gameObject());
    EXPECT_FALSE(first->gameObject()->activeSelf()) << "loading shows nothing";
}

TEST_F(UIManagerTest, ScreensThatDoNotExistFailCleanly) {
    struct Case {
        const char* id;
        const char* logLine;
    };
    // The two ids fail at different stages. Panel_Shop is registered but loses its object below,
    // while Popup_Nowhere has no registry entry at all, and each stage has its own message.
    const Case cases[] = {
        {"Panel_Shop", "the interface layer has no screen 'Panel_Shop'"},
        {"Popup_Nowhere", "no screen class registered for 'Popup_Nowhere'"},
    };
    // A registered screen whose object the layer lacks: take the shop's out of this test's layer.
    if (engine::GameObject* shop = canvas->FindChild("Panel_Shop")) engine::DestroyImmediate(shop);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        // Emptied so that the expected line can only come from the loadScreen call that follows.
        logLines.clear();
        EXPECT_EQ(manager->loadScreen(c.id), nullptr);
        EXPECT_TRUE(Logged(c.logLine));
        manager->ShowPanel(c.id);  // abandoned: nothing shows, nothing breaks
        EXPECT_EQ(manager->currentScreen(), nullptr);
        // No expectation follows: the popup call and the next frame pass simply by not crashing.
        manager->ShowPopup(c.id);
        Step();
    }
}

TEST_F(UIManagerTest, ShowingAPanelDeactivatesThePreviousOne) {
    // ShowPanel accepts popup ids as well, so any two screens that load can play the previous and
    // the next panel.
    manager->ShowPanel(UIConst::POPUP_SPACE);
    IScreen* first = manager->currentScreen();
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(first->gameObject()->activeSelf());

    manager->ShowPanel(UIConst::POPUP_GET_ITEM);
    IScreen* second = manager->currentScreen();
    ASSERT_NE(second, nullptr);
    EXPECT_NE(second, first);
    EXPECT_FALSE(first->gameObject()->activeSelf());
    EXPECT_TRUE(second->gameObject()->activeSelf());

    // The current panel again: shown again, not loaded again.
    manager->ShowPanel(UIConst::POPUP_GET_ITEM);
    EXPECT_EQ(manager->currentScreen(), second);
    // Hiding the previous panel must not hit the one being shown when both are the same object.
    EXPECT_TRUE(second->gameObject()->activeSelf());
}

TEST_F(UIManagerTest, APopupShowsOverThePanelAndClosesItself) {
    // Screens read the database through MyGame::GameDB, so it is published before the item popup
    // is shown.
    UseGameDB();
    // The message layer stands in for a panel here: it lets the pointer through (the overlay would not).
    manager->ShowPanel(UIConst::POPUP_MESSAGE);
    IScreen* panel = manager->currentScreen();
    manager->ShowGetItem(CommonItemData(CurrencyID::COIN, 50));
    // The popup is already up. Loading it again only fetches the cached page, so the test can look
    // at it.
    auto* popup = dynamic_cast<PopupGetItem*>(manager->loadScreen(UIConst::POPUP_GET_ITEM));
    ASSERT_NE(popup, nullptr);
    EXPECT_TRUE(popup->gameObject()->activeSelf());
    EXPECT_EQ(manager->currentScreen(), panel) << "a popup is not the current panel";
    EXPECT_TRUE(panel->gameObject()->activeSelf());
    // The popup draws over the panels, the blocking overlay over everything.
    EXPECT_GT(popup->gameObject()->GetSiblingIndex(), canvas->FindChild("Layer_Names")->GetSiblingIndex());
    // Later siblings draw on top, so the last child index means that nothing in the canvas covers
    // the overlay.
    EXPECT_EQ(canvas->FindChild("Popup_Space")->GetSiblingIndex(), canvas->childCount() - 1);

    // Lets 18 frames pass (0.3 * 60 + 0.5, truncated) between showing the popup and clicking it.
    StepSeconds(0.3);
    // The click is a real pointer press and release at the button's centre, so it also shows that
    // nothing above the button takes the input.
    Click(canvas->FindChildPath("Popup_Get_Item/Info/Button_Accept"));
    EXPECT_FALSE(popup->gameObject()->activeSelf());
    EXPECT_TRUE(panel->gameObject()->activeSelf());
    EXPECT_EQ(manager->currentScreen(), panel);
}

TEST_F(UIManagerTest, TheSingleCallbackSlotsKeepTheLastActionAndToleratesNone) {
    // Neither slot has an action yet, so both calls must do nothing instead of invoking an empty
    // function.
    manager->UpdateMainPanelRemindEvent();
    manager->ShowControlGuide();
    int first = 0, second = 0, guide = 0;
    manager->SetMainPanelRemindEvent([&] { ++first; });
    // Replaces the first action instead of joining it, which is why the counts below are 0 and 1.
    manager->SetMainPanelRemindEvent([&] { ++second; });
    manager->SetControlGuideEvent([&] { ++guide; });
    manager->UpdateMainPanelRemindEvent();
    manager->ShowControlGuide();
    EXPECT_EQ(first, 0);
    EXPECT_EQ(second, 1);
    EXPECT_EQ(guide, 1);
}

TEST_F(UIManagerTest, TemplateCopiesGoUnderTheirParentAtScaleOne) {
    engine::GameObject* parent = canvas->FindChild("Layer_Names");
    // With the parent at scale 2, a copy that kept its world size would end up at local scale 0.5,
    // so the check for 1 means something.
    parent->transform().SetLocalScale({2, 2, 1});
    engine::GameObject* copy = UIManager::loadUIInstance(parent, "Items/Item_Name");
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->parent(), parent);
    EXPECT_EQ(copy->transform().localScale(), engine::Vector3(1, 1, 1));
    EXPECT_EQ(UIManager::loadUIInstance(parent, "Items/Item_Nowhere"), nullptr);
}

}  // namespace
}  // namespace cargame::testing
