#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/assets/ProjectSettings.h"
#include "engine/assets/Resources.h"
#include "engine/assets/Template.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/ui/RectTransform.h"
#include "foundation/boot/MyGame.h"
#include "foundation/db/GameDB.h"
#include "frontend/core/UIManager.h"

namespace cargame::testing {

// A world with the shipped interface layer "Canvas" and an initialised screen manager on a 1136 x 640
// screen, where interface units are screen pixels. The log is captured.
class ScreensTest : public ::testing::Test {
protected:
    void SetUp() override {
        previousRoot = engine::Resources::Root();
        engine::Resources::SetRoot(CARGAME_SOURCE_ASSETS);
        engine::Input::SetScreenSize(1136, 640);
        ASSERT_TRUE(engine::LoadProjectSettings(world));
        engine::Log::SetSink([this](engine::LogLevel, std::string_view line) { logLines.emplace_back(line); });
        canvas = engine::Instantiate("UI/Canvas");
        ASSERT_NE(canvas, nullptr);
        manager = UIManager::Instance();
        ASSERT_NE(manager, nullptr);
        MyGame::uiManager = manager;
        manager->init();
        Step();
    }
    void TearDown() override {
        MyGame::uiManager = nullptr;
        MyGame::GameDB = nullptr;
        engine::Log::SetSink(nullptr);
        engine::Resources::SetRoot(previousRoot);
    }

    void Step(int frames = 1) {
        for (int i = 0; i < frames; ++i) world.Frame(1.0 / 60.0);
    }
    // Frames for about `seconds` of time.
    void StepSeconds(double seconds) { Step(static_cast<int>(seconds * 60.0 + 0.5)); }

    // The screen centre of an interface object.
    static engine::Vector2 CentreOf(engine::GameObject* go) {
        const engine::Rect r = static_cast<engine::RectTransform&>(go->transform()).screenRect();
        return {r.x + r.width / 2, r.y + r.height / 2};
    }
    void Press(engine::Vector2 p) {
        engine::Input::InjectPointerDown(0, p);
        Step();
    }
    void Release(engine::Vector2 p) {
        engine::Input::InjectPointerUp(0, p);
        Step();
    }
    void Click(engine::GameObject* go) {
        const engine::Vector2 p = CentreOf(go);
        Press(p);
        Release(p);
    }
    bool Logged(const std::string& line) const {
        for (const auto& l : logLines)
            if (l == line) return true;
        return false;
    }
    // The game database of the shipped content, published where the screens read it.
    void UseGameDB() {
        db = GameDB::LoadAsset(GameDB::kResourcePath);
        ASSERT_NE(db, nullptr);
        MyGame::GameDB = db.get();
    }

    engine::World world;
    engine::GameObject* canvas = nullptr;
    UIManager* manager = nullptr;
    std::vector<std::string> logLines;
    std::shared_ptr<GameDB> db;
    std::filesystem::path previousRoot;
};

}  // namespace cargame::testing
