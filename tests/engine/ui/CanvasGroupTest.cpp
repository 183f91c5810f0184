/*
 * Checks how canvas groups fold their settings down the object tree, and in what order the canvas
 * system lists graphics for drawing. Each test builds a small tree with the base fixture's
 * helpers, then reads the result for one object through CanvasGroup::Effective or for the whole
 * screen through DrawList. The first test uses both, since a group's settings have to reach the
 * drawn items too.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ui/CanvasGroup.h"
#include "engine/ui/CanvasSystem.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiTestWorld.h"

namespace engine::testing {
namespace {

class CanvasGroupTest : public UiTest {
protected:
    std::vector<UIDrawItem> DrawList() const {
        std::vector<UIDrawItem> items;
        World::Current()->GetSystem<CanvasSystem>().CollectDrawList(items);
        return items;
    }
    // The flags are adjacent bools, so a swapped pair at a call still compiles; the order is
    // interactable, blocks, ignoreParents.
    static CanvasGroup* Group(GameObject* go, float alpha, bool interactable, bool blocks, bool ignoreParents) {
        auto* g = go->AddComponent<CanvasGroup>();
        g->alpha = alpha;
        g->interactable = interactable;
        g->blocksRaycasts = blocks;
        g->ignoreParentGroups = ignoreParents;
        return g;
    }
};

TEST_F(CanvasGroupTest, GroupsCombineDownTheHierarchyUnlessOneStartsAfresh) {
    GameObject* outer = Box("Outer", {568, 320}, {300, 300});
    GameObject* middle = Box("Middle", {568, 320}, {200, 200}, outer);
    GameObject* inner = Box("Inner", {568, 320}, {100, 100}, middle);
    Group(outer, 0.5f, true, true, false);
    Group(middle, 0.5f, false, true, false);
    CanvasGroup* innerGroup = Group(inner, 0.8f, true, false, false);

    auto state = CanvasGroup::Effective(inner);
    // Alphas multiply, 0.5 * 0.5 * 0.8 = 0.2, while a single false on the path wins: interactable
    // falls at Middle, blocksRaycasts at Inner.
    EXPECT_FLOAT_EQ(state.alpha, 0.2f);
    EXPECT_FALSE(state.interactable);
    EXPECT_FALSE(state.blocksRaycasts);

    innerGroup->ignoreParentGroups = true;
    state = CanvasGroup::Effective(inner);
    EXPECT_FLOAT_EQ(state.alpha, 0.8f);
    EXPECT_TRUE(state.interactable);

    // Switching the group off also cancels its ignoreParentGroups, so the parents count again: 0.5
    // * 0.5 = 0.25.
    innerGroup->SetEnabled(false);
    state = CanvasGroup::Effective(inner);
    EXPECT_FLOAT_EQ(state.alpha, 0.25f) << "a switched-off group counts for nothing";

    const auto items = DrawList();
    ASSERT_EQ(items.size(), 3u);
    EXPECT_FLOAT_EQ(items[0].alpha, 0.5f);
    EXPECT_FLOAT_EQ(items[1].alpha, 0.25f);
    EXPECT_FLOAT_EQ(items[2].alpha, 0.25f);
    EXPECT_FALSE(items[2].interactable);
}

TEST_F(CanvasGroupTest, TheDrawListRunsBackToFrontOverAllCanvases) {
    GameObject* overlay = GameObject::CreateUI("Overlay");
    overlay->AddComponent<Canvas>()->sortingOrder = 10;
    Box("Toast", {568, 600}, {300, 40}, overlay);
    GameObject* panel = Box("Panel", {568, 320}, {400, 400});
    GameObject* title = GameObject::CreateUI("Title", panel);
    title->AddComponent<Text>();
    Box("Footer", {568, 100}, {400, 40});
    GameObject* hidden = Box("Hidden", {100, 100}, {40, 40});
    hidden->SetActive(false);

    std::vector<std::string> names;
    for (const UIDrawItem& item : DrawList()) names.push_back(item.graphic->gameObject()->name());
    // Toast is created first, yet sorting order 10 puts it last. Title follows its parent Panel
    // and precedes the next sibling, Footer; the inactive Hidden is left out.
    EXPECT_EQ(names, (std::vector<std::string>{"Panel", "Title", "Footer", "Toast"}));

    overlay->GetComponent<Canvas>()->SetEnabled(false);
    EXPECT_EQ(DrawList().size(), 3u) << "a switched-off canvas draws nothing";
}

}  // namespace
}  // namespace engine::testing
