#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

namespace engine::testing {

// A world with one canvas on a 1136 x 640 screen, where canvas units are screen pixels.
class UiTest : public ::testing::Test {
protected:
    UiTest() {
        Input::SetScreenSize(1136, 640);
        canvasObject = GameObject::CreateUI("Canvas");
        canvas = canvasObject->AddComponent<Canvas>();
    }

    static RectTransform& Rt(GameObject* go) { return static_cast<RectTransform&>(go->transform()); }

    // An image centred at `center` (screen pixels) with this size, under `parent` (the canvas by default).
    GameObject* Box(const std::string& name, Vector2 center, Vector2 size, GameObject* parent = nullptr) {
        GameObject* go = GameObject::CreateUI(name, parent ? parent : canvasObject);
        go->AddComponent<Image>();
        RectTransform& rt = Rt(go);
        rt.SetSizeDelta(size);
        rt.SetPosition(Vector3(center, 0));
        return go;
    }

    // A button counting its clicks.
    Button* CountingButton(const std::string& name, Vector2 center, Vector2 size, int& clicks,
                           GameObject* parent = nullptr) {
        Button* b = Box(name, center, size, parent)->AddComponent<Button>();
        b->onClick.AddListener([&clicks] { ++clicks; });
        return b;
    }

    void Step(int frames = 1) {
        for (int i = 0; i < frames; ++i) world.Frame(1.0 / 60.0);
    }

    void Click(Vector2 p, int finger = 0) {
        Input::InjectPointerDown(finger, p);
        Step();
        Input::InjectPointerUp(finger, p);
        Step();
    }

    World world;
    GameObject* canvasObject = nullptr;
    Canvas* canvas = nullptr;
};

}  // namespace engine::testing
