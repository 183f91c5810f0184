/*
 * Checks where the vertical, horizontal and grid layout groups place their children and how a
 * content size fitter sizes a group around them. Group builds a centred object with children of
 * given sizes, the test sets the layout fields, and Step runs the layout before any position is
 * read. Corners returns the children's lower-left corners with y pointing up, so a list that runs
 * downwards has falling y values. Changed fields show only after another Step.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/HorizontalLayoutGroup.h"
#include "engine/ui/UiTestWorld.h"
#include "engine/ui/VerticalLayoutGroup.h"

namespace engine::testing {
namespace {

class LayoutGroupTest : public UiTest {
protected:
    // A group object centred on the screen, with children of the given sizes.
    template <class G>
    G* Group(Vector2 size, const std::vector<Vector2>& childSizes) {
        GameObject* go = GameObject::CreateUI("Group", canvasObject);
        Rt(go).SetSizeDelta(size);
        for (size_t i = 0; i < childSizes.size(); ++i) {
            GameObject* child = GameObject::CreateUI("Item" + std::to_string(i), go);
            Rt(child).SetSizeDelta(childSizes[i]);
            children.push_back(&Rt(child));
        }
        return go->AddComponent<G>();
    }
    // Lower-left corners of the children, in canvas units.
    std::vector<Vector2> Corners() const {
        // Rounded to hundredths so that float noise does not break the exact comparisons with
        // whole numbers.
        std::vector<Vector2> out;
        for (const RectTransform* c : children) {
            const Rect r = c->canvasRect();
            out.push_back({std::round(r.x * 100) / 100, std::round(r.y * 100) / 100});
        }
        return out;
    }
    // In creation order, which is also the order of Corners(). Only children made by Group are
    // listed; objects a test adds by hand are not.
    std::vector<RectTransform*> children;
};

// The group spans x 418..718 and y 120..520 on the canvas.
TEST_F(LayoutGroupTest, AVerticalListStacksFromTheTopWithPaddingAndSpacing) {
    auto* list = Group<VerticalLayoutGroup>({300, 400}, {{100, 50}, {120, 60}, {80, 40}});
    list->padding = {10, 10, 20, 20};
    list->spacing = 5;
    Step();
    // From the top edge at 520, less padding 20 and height 50, the first child starts at 450. Each
    // next one is lower by the spacing and its own height: 450 - 5 - 60 = 385, then 385 - 5 - 40 =
    // 340.
    EXPECT_EQ(Corners(), (std::vector<Vector2>{{428, 450}, {428, 385}, {428, 340}}));
    EXPECT_EQ(children[1]->rect().size(), Vector2(120, 60));

    list->childAlignment = TextAnchor::UpperCenter;
    Step();
    // Each child is centred by its own width around x 568, so the left edges differ: 568 - 100 / 2
    // = 518, but 568 - 120 / 2 = 508.
    EXPECT_EQ(Corners(), (std::vector<Vector2>{{518, 450}, {508, 385}, {528, 340}}));

    list->childAlignment = TextAnchor::LowerLeft;  // the block of 160 sits on the bottom padding
    Step();
    // The last child rests at 120 + 20 = 140 and the others stack above it, so the order from top
    // to bottom is unchanged.
    EXPECT_EQ(Corners(), (std::vector<Vector2>{{428, 250}, {428, 185}, {428, 140}}));
}

TEST_F(LayoutGroupTest, AControlledExpandedChildFillsTheCrossAxis) {
    auto* list = Group<VerticalLayoutGroup>({300, 400}, {{100, 50}, {120, 60}});
    list->padding = {10, 10, 0, 0};
    list->childControlWidth = true;
    list->childForceExpandWidth = true;
    Step();
    // The group's 300 less 10 of padding on each side. Heights are not controlled and stay at 50
    // and 60, as the corners below show.
    for (const RectTransform* c : children) EXPECT_EQ(c->rect().width, 280);
    EXPECT_EQ(Corners(), (std::vector<Vector2>{{428, 470}, {428, 410}}));
}

TEST_F(LayoutGroupTest, ARowIsAlignedAsABlockOrSpreadOverSlots) {
    // The group spans x 368..768 and y 270..370.
    auto* row = Group<HorizontalLayoutGroup>({400, 100}, {{50, 50}, {50, 50}, {50, 50}});
    row->spacing = 10;
    row->childAlignment = TextAnchor::MiddleCenter;
    Step();
    // The block is 3 * 50 + 2 * 10 = 170 wide and centred on 568, so it starts at 568 - 85 = 483.
    EXPECT_EQ(Corners(), (std::vector<Vector2>{{483, 295}, {543, 295}, {603, 295}}));

    row->childForceExpandWidth = true;  // free 230 shared out: slots of 126.67 with the child centred in each
    Step();
    const std::vector<Vector2> spread = Corners();
    EXPECT_NEAR(spread[0].x, 368 + (126.667f - 50) / 2, 0.01f);
    EXPECT_NEAR(spread[1].x, 543, 0.01f);
    // Neighbouring slots are one slot width plus the spacing apart: 126.667 + 10.
    EXPECT_NEAR(spread[2].x - spread[1].x, 136.667f, 0.01f);

    // With control on as well, a child fills its slot instead of being centred in it, so the first
    // one starts at the group's left edge.
    row->childControlWidth = true;
    Step();
    EXPECT_NEAR(children[0]->rect().width, (400 - 20) / 3.0f, 1e-3f);
    EXPECT_NEAR(children[0]->canvasRect().x, 368, 1e-3f);

    row->reverseArrangement = true;
    row->childControlWidth = false;
    row->childForceExpandWidth = false;
    // The controlled pass wrote its widths into the children, and turning control off does not
    // bring the old ones back, so they are set again here.
    for (RectTransform* c : children) c->SetSizeDelta({50, 50});
    Step();
    EXPECT_EQ(Corners(), (std::vector<Vector2>{{603, 295}, {543, 295}, {483, 295}}));
}

TEST_F(LayoutGroupTest, InactiveChildrenTakeNoPlace) {
    auto* row = Group<HorizontalLayoutGroup>({400, 100}, {{50, 50}, {50, 50}, {50, 50}});
    children[1]->gameObject()->SetActive(false);
    Step();
    EXPECT_EQ(row->spacing, 0);
    // The third child follows the first directly, with no gap where the inactive one would be.
    EXPECT_EQ(children[2]->canvasRect().x, 368 + 50);
}

TEST_F(LayoutGroupTest, AGridFillsRowsOfFixedColumnsFromItsStartCorner) {
    auto* grid = Group<GridLayoutGroup>({300, 400}, std::vector<Vector2>(5, Vector2(10, 10)));
    grid->cellSize = {100, 80};
    grid->spacing = {10, 10};
    grid->constraint = GridLayoutGroup::Constraint::FixedColumnCount;
    grid->constraintCount = 2;
    Step();
    // Columns are 100 + 10 apart and rows 80 + 10. The first row's lower edge is at 520 - 80 =
    // 440, and the fifth child begins a third row at 260.
    EXPECT_EQ(Corners(), (std::vector<Vector2>{{418, 440}, {528, 440}, {418, 350}, {528, 350}, {418, 260}}));
    EXPECT_EQ(children[0]->rect().size(), Vector2(100, 80)) << "cells size their children";

    grid->startCorner = GridLayoutGroup::Corner::LowerRight;
    Step();
    // Only the filling order changes. The block of two columns and three rows stays at the group's
    // upper left, so its lower right cell is at 418 + 110 and 440 - 180.
    EXPECT_EQ(Corners()[0], Vector2(528, 260));
    EXPECT_EQ(Corners()[1], Vector2(418, 260));

    grid->startCorner = GridLayoutGroup::Corner::UpperLeft;
    grid->startAxis = GridLayoutGroup::Axis::Vertical;
    grid->constraint = GridLayoutGroup::Constraint::FixedRowCount;
    grid->constraintCount = 3;
    Step();
    // Filling now goes down a column first: three children at x 418, then the other two at 528
    // from the top again.
    EXPECT_EQ(Corners(), (std::vector<Vector2>{{418, 440}, {418, 350}, {418, 260}, {528, 440}, {528, 350}}));
}

TEST_F(LayoutGroupTest, AFlexibleGridFitsAsManyColumnsAsTheWidthAllows) {
    auto* grid = Group<GridLayoutGroup>({330, 400}, std::vector<Vector2>(4, Vector2(10, 10)));
    grid->cellSize = {100, 100};
    grid->spacing = {15, 0};
    Step();
    // Two cells and a gap need 215; a third needs 330 exactly and still fits.
    EXPECT_EQ(Corners()[2].x, 403 + 230);
    // The fourth child wraps to a second row, lower by one cell height because the vertical
    // spacing is 0.
    EXPECT_EQ(Corners()[3].y, Corners()[0].y - 100);
}

TEST_F(LayoutGroupTest, AFitterSizesAListToItsChildren) {
    auto* list = Group<VerticalLayoutGroup>({300, 100}, {{100, 50}, {100, 60}, {100, 40}});
    list->padding = {0, 0, 10, 10};
    list->spacing = 5;
    auto* fitter = list->gameObject()->AddComponent<ContentSizeFitter>();
    fitter->verticalFit = ContentSizeFitter::FitMode::PreferredSize;
    Step();
    // The fitter replaces the starting height of 100 with padding, children and gaps, 180 in all.
    // The width keeps its 300, as only verticalFit is set.
    EXPECT_EQ(Rt(list->gameObject()).rect().size(), Vector2(300, 10 + 50 + 5 + 60 + 5 + 40 + 10));
    // The children must be placed against the fitted height, not the old one, for the first to sit
    // 10 below the new top edge.
    EXPECT_EQ(children[0]->canvasRect().yMax(), Rt(list->gameObject()).canvasRect().yMax() - 10);
}

TEST_F(LayoutGroupTest, ANestedFittedListGrowsItsParentList) {
    auto* outer = Group<VerticalLayoutGroup>({300, 100}, {{300, 30}});
    outer->gameObject()->AddComponent<ContentSizeFitter>()->verticalFit = ContentSizeFitter::FitMode::PreferredSize;
    GameObject* innerObject = GameObject::CreateUI("Inner", outer->gameObject());
    auto* inner = innerObject->AddComponent<VerticalLayoutGroup>();
    innerObject->AddComponent<ContentSizeFitter>()->verticalFit = ContentSizeFitter::FitMode::PreferredSize;
    for (int i = 0; i < 3; ++i) Rt(GameObject::CreateUI("Row", innerObject)).SetSizeDelta({100, 20});
    // One step has to settle both levels. The inner list first grows to 3 * 20 = 60, and the outer
    // one needs that result to reach 30 + 60 = 90.
    Step();
    EXPECT_EQ(inner->spacing, 0);
    EXPECT_EQ(Rt(innerObject).rect().height, 60);
    EXPECT_EQ(Rt(outer->gameObject()).rect().height, 90);
}

}  // namespace
}  // namespace engine::testing
