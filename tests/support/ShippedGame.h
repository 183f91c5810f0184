#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <string>

#include "engine/assets/ProjectSettings.h"
#include "engine/assets/Resources.h"
#include "engine/assets/SceneLoader.h"
#include "engine/core/Random.h"
#include "engine/core/World.h"
#include "engine/os/DataDir.h"
#include "support/UniqueFolder.h"

namespace cargame::testing {

// The shipped content as the resource root for the test's lifetime; the previous root and an empty cache come
// back afterwards. Declare it before the World, so the world goes first.
class ShippedAssets {
public:
    ShippedAssets() : previousRoot_(engine::Resources::Root()) { engine::Resources::SetRoot(CARGAME_SOURCE_ASSETS); }
    ~ShippedAssets() {
        engine::Resources::ClearCache();
        engine::Resources::SetRoot(previousRoot_);
    }
    ShippedAssets(const ShippedAssets&) = delete;
    ShippedAssets& operator=(const ShippedAssets&) = delete;

private:
    std::filesystem::path previousRoot_;
};

// The shipped content with a fresh, empty player folder of its own for the test's lifetime (named after the
// test), restored and removed afterwards. Declare it before the World, so the world goes first.
class ShippedContent {
public:
    explicit ShippedContent(const std::string& prefix) {
        data_ = MakeUniqueFolder(prefix + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) +
                                 "-");
        engine::DataDir::SetOverride(data_);
    }
    ~ShippedContent() {
        engine::DataDir::SetOverride({});
        std::error_code ec;
        std::filesystem::remove_all(data_, ec);
    }
    ShippedContent(const ShippedContent&) = delete;
    ShippedContent& operator=(const ShippedContent&) = delete;

    const std::filesystem::path& dataFolder() const { return data_; }

private:
    ShippedAssets assets_;
    std::filesystem::path data_;
};

// Starts the game in `world` as the program does: project settings, the start-up scene with its services, and
// its first frame, after which the menus scene has taken over. Returns false (with a test failure) when it fails.
inline bool BootShippedGame(engine::World& world, std::uint64_t seed, double frameTime = 1.0 / 60.0) {
    if (!engine::LoadProjectSettings(world)) {
        ADD_FAILURE() << "project settings";
        return false;
    }
    engine::InstallContentSceneSource(world);
    engine::Random::Global().Seed(seed);
    if (!world.scenes().LoadScene("Boot")) {
        ADD_FAILURE() << "the start-up scene did not load";
        return false;
    }
    world.Frame(frameTime);
    return true;
}

}  // namespace cargame::testing
