/*
 * Takes the ads manager and its video provider through loading, showing, rewarding and loading
 * again, with time moved by hand at 60 frames a second. The fixture's clip player shows nothing:
 * it counts the call and keeps the callback, so a clip stays open until CloseClip reports it
 * watched or skipped. The tests then step the world and compare CanShow with a count of rewards.
 */
#include <gtest/gtest.h>

#include <functional>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "foundation/boot/GameDebug.h"
#include "platform/ads/AdsManager.h"
#include "platform/ads/VideoAdProvider.h"

namespace cargame::testing {
namespace {

// The ads manager of the first scene with videos on (Primary), its sponsor clips played by the test's screen.
class VideoAdProviderTest : public ::testing::Test {
protected:
    // The ad type and the clip player are both in place before the first frame runs.
    void SetUp() override {
        debug = engine::GameObject::Create("GameDebug")->AddComponent<GameDebug>();
        debug->ADType = AdsType::Primary;
        manager = engine::GameObject::Create("AdsManager")->AddComponent<AdsManager>();
        manager->clipPlayer = [this](float seconds, std::function<void(bool)> closed) {
            ++clipsPlayed;
            clipSeconds = seconds;
            close = std::move(closed);
            return true;
        };
        Step();
    }
    void Step(int frames = 1) {
        for (int i = 0; i < frames; ++i) world.Frame(1.0 / 60.0);
    }
    // Adding 0.5 rounds to the nearest frame, so 0.4 seconds is 24 frames even if the product
    // lands just under 24.
    void StepSeconds(double seconds) { Step(static_cast<int>(seconds * 60 + 0.5)); }
    // The clip on screen ends: watched to the end, or skipped.
    void CloseClip(bool watched) {
        ASSERT_TRUE(close) << "no clip is playing";
        // The callback is moved out and the member cleared before the call, so a clip opened from
        // inside the callback would not have its own callback wiped.
        auto closed = std::move(close);
        close = nullptr;
        closed(watched);
    }

    engine::World world;
    GameDebug* debug = nullptr;
    AdsManager* manager = nullptr;
    int clipsPlayed = 0;
    float clipSeconds = 0;
    std::function<void(bool)> close;
};

TEST_F(VideoAdProviderTest, TheFirstClipLoadsForAMomentAfterStart) {
    ASSERT_NE(dynamic_cast<VideoAdProvider*>(manager->ad.get()), nullptr) << "Primary gets the sponsor clips";
    EXPECT_FALSE(AdsManager::CanShow()) << "still loading";
    StepSeconds(VideoAdProvider::kLoadSeconds - 0.1);
    EXPECT_FALSE(AdsManager::CanShow());
    StepSeconds(0.2);
    EXPECT_TRUE(AdsManager::CanShow());
    // No frame runs between the switch and the check, so CanShow has to read the setting when
    // asked.
    debug->ADType = AdsType::None;
    EXPECT_FALSE(AdsManager::CanShow()) << "the switch turns videos off";
}

TEST_F(VideoAdProviderTest, AWatchedClipRewardsHalfASecondLaterAndTheNextOneLoads) {
    StepSeconds(VideoAdProvider::kLoadSeconds + 0.1);
    int rewards = 0;
    AdsManager::Show([&] { ++rewards; });
    ASSERT_EQ(clipsPlayed, 1);
    EXPECT_GT(clipSeconds, 0);
    EXPECT_FALSE(AdsManager::CanShow()) << "one clip at a time";
    // Adds 100 rather than 1, so a reward paid to the wrong callback cannot be mistaken for the
    // right one.
    AdsManager::Show([&] { rewards += 100; });
    EXPECT_EQ(clipsPlayed, 1) << "a second Show while one plays shows nothing";

    CloseClip(true);
    // The checks at 0.4 and 0.6 seconds, 24 and 36 frames, enclose the half-second delay.
    StepSeconds(0.4);
    EXPECT_EQ(rewards, 0);
    StepSeconds(0.2);
    EXPECT_EQ(rewards, 1);
    EXPECT_FALSE(AdsManager::CanShow()) << "the next clip is loading";
    StepSeconds(VideoAdProvider::kLoadSeconds);
    EXPECT_TRUE(AdsManager::CanShow());
    StepSeconds(2);
    EXPECT_EQ(rewards, 1);
}

TEST_F(VideoAdProviderTest, ASkippedClipRewardsNothingAndTheNextOneLoads) {
    StepSeconds(VideoAdProvider::kLoadSeconds + 0.1);
    int rewards = 0;
    AdsManager::Show([&] { ++rewards; });
    CloseClip(false);
    // Well past the half-second delay, so a reward would have come by now. The next clip must
    // still be loading, so kLoadSeconds has to stay above one second.
    StepSeconds(1);
    EXPECT_EQ(rewards, 0);
    EXPECT_FALSE(AdsManager::CanShow());
    StepSeconds(VideoAdProvider::kLoadSeconds);
    ASSERT_TRUE(AdsManager::CanShow());
    AdsManager::Show([&] { ++rewards; });
    CloseClip(true);
    StepSeconds(0.6);
    EXPECT_EQ(rewards, 1) << "only the watched one pays";
}

TEST_F(VideoAdProviderTest, WithoutAScreenForTheClipNoVideoIsOffered) {
    // Removed after the first frame has run, which shows that the player is looked up at Show and
    // not kept from the start.
    manager->clipPlayer = nullptr;
    StepSeconds(VideoAdProvider::kLoadSeconds + 0.1);
    EXPECT_TRUE(AdsManager::CanShow()) << "loaded; the screen is asked when shown";
    int rewards = 0;
    AdsManager::Show([&] { ++rewards; });
    EXPECT_EQ(clipsPlayed, 0);
    StepSeconds(1);
    EXPECT_EQ(rewards, 0);
    EXPECT_TRUE(AdsManager::CanShow()) << "the clip is still there for a later offer";
}

}  // namespace
}  // namespace cargame::testing
