/*
 * Checks that interface components can be created by the names content uses, and that a scroll
 * view's fields can be filled from JSON. Creation goes through the string form of AddComponent.
 * The second test finds the type's field table in the registry and reads into it, resolving object
 * references through a callback in the read context.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/assets/ComponentRegistry.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/UiTestWorld.h"

namespace engine::testing {
namespace {

TEST_F(UiTest, ContentCanNameEveryInterfaceComponent) {
    const char* names[] = {"Canvas",
                           "CanvasGroup",
                           "Image",
                           "Text",
                           "Selectable",
                           "Button",
                           "Toggle",
                           "ToggleGroup",
                           "ScrollRect",
                           "Scrollbar",
                           "InputField",
                           "HorizontalLayoutGroup",
                           "VerticalLayoutGroup",
                           "GridLayoutGroup",
                           "ContentSizeFitter",
                           "RectMask2D"};
    for (const char* name : names) {
        SCOPED_TRACE(name);
        GameObject* go = GameObject::CreateUI(name, canvasObject);
        Component* c = go->AddComponent(name);
        // Fatal, because the next line dereferences the component; the trace names the type that
        // failed.
        ASSERT_NE(c, nullptr);
        EXPECT_EQ(c->TypeName(), name);
    }
}

TEST_F(UiTest, AScrollViewReadsItsPartsAsPathsInsideTheTemplate) {
    GameObject* view = GameObject::CreateUI("List", canvasObject);
    GameObject* viewport = GameObject::CreateUI("Viewport", view);
    GameObject::CreateUI("Content", viewport);
    // The cast is unchecked and relies on the name in the call matching the type.
    auto* scroll = static_cast<ScrollRect*>(view->AddComponent("ScrollRect"));
    const ComponentType* type = ComponentRegistry::Instance().Find("ScrollRect");
    ASSERT_NE(type, nullptr);
    // The callback looks paths up from the view, so "Viewport/Content" is relative to the object
    // that owns the ScrollRect and not to the scene. It holds a plain pointer, so the view must
    // outlive the context.
    ReadContext ctx{"UI/Shop.json: List: ScrollRect",
                    [view](std::string_view path) { return view->FindChildPath(path); }};
    // The table works on an untyped target, so fieldTarget has to supply the pointer that this
    // type's fields expect.
    ReadFields(*type->fields, type->fieldTarget(scroll),
               Json::parse(R"({"viewport": "Viewport", "content": "Viewport/Content", "horizontal": false,
                               "movementType": "Clamped"})"),
               ctx, "ScrollRect");
    EXPECT_EQ(scroll->viewport.get(), &Rt(viewport));
    // The reference is to the content's transform, so its object is reached through gameObject().
    EXPECT_EQ(scroll->content->gameObject()->name(), "Content");
    EXPECT_FALSE(scroll->horizontal);
    EXPECT_EQ(scroll->movementType, ScrollRect::MovementType::Clamped);

    ReadContext bad{"UI/Shop.json: List: ScrollRect",
                    [view](std::string_view path) { return view->FindChildPath(path); }};
    // An unknown enum name throws instead of leaving the earlier value in place unnoticed.
    EXPECT_THROW(ReadFields(*type->fields, type->fieldTarget(scroll), Json::parse(R"({"movementType": "Bouncy"})"), bad,
                            "ScrollRect"),
                 ContentError);
}

}  // namespace
}  // namespace engine::testing
