/*
 * Opens the credits popup in a booted game, lets its card grow from scale 0 to 1, compares its
 * texts and closes it through its own button.
 */
#include <gtest/gtest.h>

#include "engine/ui/Text.h"
#include "foundation/strings/StrData.h"
#include "frontend/core/UIConst.h"
#include "frontend/loading/BootedGameTest.h"
#include "frontend/match/PopupTeam.h"

namespace cargame::testing {
namespace {

using PopupTeamTest = BootedGameTest;

TEST_F(PopupTeamTest, TheCreditsCardGrowsInAndItsButtonClosesIt) {
    ui->ShowPopup(UIConst::POPUP_TEAM);
    auto* popup = dynamic_cast<PopupTeam*>(ui->loadScreen(UIConst::POPUP_TEAM));
    ASSERT_NE(popup, nullptr);
    ASSERT_NE(popup->info, nullptr);
    // Read before a frame is stepped: the card must start at zero, or it would flash at full size
    // before growing.
    EXPECT_FLOAT_EQ(popup->info->transform().localScale().x, 0);
    StepSeconds(0.3);
    EXPECT_FLOAT_EQ(popup->info->transform().localScale().x, 1);
    EXPECT_EQ(Find("Popup_Team/Info/Text_Title")->GetComponent<engine::Text>()->text(), StrData::GetStr(STR::STAFF));
    EXPECT_EQ(Find("Popup_Team/Info/Name")->GetComponent<engine::Text>()->text(), "cargame developers");
    // The button is looked up by its path, so renaming a node in the popup breaks this test.
    Click(Find("Popup_Team/Info/Button_Accept"));
    EXPECT_FALSE(Shown(UIConst::POPUP_TEAM));
}

}  // namespace
}  // namespace cargame::testing
