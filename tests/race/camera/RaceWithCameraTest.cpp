#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/assets/Template.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "frontend/game/RaceScreens.h"
#include "race/camera/CameraManager.h"
#include "race/session/RaceSession.h"
#include "support/ShippedGame.h"

using namespace cargame;

namespace {

// Whole races on the shipped content, whose race scenes carry the camera rig, once more with a second rig brought
// in before the race. Cameras only watch, so the same seed gives the same race either way.
class RaceWithCameraTest : public ::testing::Test {
protected:
    std::vector<std::string> Race(bool withCamera, float* cameraZ = nullptr) {
        const cargame::testing::ShippedContent content("cargame-race-camera-");
        engine::World world;
        world.ForcePresentation(true);  // the cameras run as in a window
        EXPECT_TRUE(cargame::testing::BootShippedGame(world, 7, RaceSession::kFrameTime));
        if (withCamera) {
            engine::GameObject* rig = engine::Instantiate("Cameras/RaceCamera");
            EXPECT_NE(rig, nullptr);
            if (rig) rig->DontDestroyOnLoad();
        }
        RaceOptions options;
        options.scene = "SCENE_1";
        options.autopilot = AIType::Smart;
        std::string error;
        // Races nobody watches: the start-up's splash goes and no page replaces it.
        cargame::RaceScreens::TakeOver(false);
        const std::vector<RaceResult> results = RaceSession::Run(world, options, error);
        EXPECT_TRUE(error.empty()) << error;
        EXPECT_NE(CameraManager::Instance, nullptr);
        if (cameraZ && CameraManager::Instance) *cameraZ = CameraManager::Instance->Position().z;
        std::vector<std::string> lines;
        for (const RaceResult& r : results) lines.push_back(RaceSession::ToJsonLine(r));
        EXPECT_TRUE(RaceSession::AllFinished(results)) << ::testing::PrintToString(lines);
        return lines;
    }
};

TEST_F(RaceWithCameraTest, TheSceneCameraFollowsThePlayersCarAndChangesNothingInTheRace) {
    float cameraZ = 0;
    const std::vector<std::string> shipped = Race(false, &cameraZ);
    ASSERT_EQ(shipped.size(), 4u);
    EXPECT_EQ(Race(true), shipped);
    // The camera followed the player's car down the road until it finished (about 720 m).
    EXPECT_GT(cameraZ, 500);
}

}  // namespace
