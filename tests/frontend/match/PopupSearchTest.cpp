/*
 * Follows the opponent search popup from opening to closing, frame by frame. A search runs for a
 * random time, announces the match, waits through two short delays, then calls back and closes.
 * The first test predicts that length from a copy of the random generator and checks each stage
 * against it, and the second covers the turning spinner and a search without a callback.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/core/Random.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "foundation/strings/StrData.h"
#include "frontend/core/UIConst.h"
#include "frontend/loading/BootedGameTest.h"
#include "frontend/match/PopupSearch.h"
#include "race/util/Rotate.h"

namespace cargame::testing {
namespace {

class PopupSearchTest : public BootedGameTest {
protected:
    PopupSearch* Popup() const { return dynamic_cast<PopupSearch*>(ui->loadScreen(UIConst::POPUP_SEARCH)); }
};

TEST_F(PopupSearchTest, TheSearchLastsTwoToFourSecondsThenCallsBackOnceAndCloses) {
    // Fixed seeds give several search lengths that are the same on each run.
    for (const std::uint64_t seed : {1u, 2u, 3u, 4u, 5u, 6u}) {
        SCOPED_TRACE(seed);
        engine::Random::Global().Seed(seed);
        // The search draws its length first: a copy of the generator tells how long it will be.
        engine::Random preview = engine::Random::Global();
        const double expected = preview.Range(PopupSearch::kSearchMin, PopupSearch::kSearchMax) +
                                PopupSearch::kPlayDelay + PopupSearch::kCloseDelay;
        int calls = 0;
        double calledAt = -1;
        int frame = 0;
        // The callback reads `frame` by reference, so it records the time at which it ran. The
        // popup gets only the address of `data`, which therefore stays in scope for the whole
        // search.
        const PopupSearch::Data data([&] {
            ++calls;
            calledAt = frame * kFrame;
        });
        ui->ShowPopup(UIConst::POPUP_SEARCH, &data);
        PopupSearch* popup = Popup();
        ASSERT_NE(popup, nullptr);
        EXPECT_EQ(popup->textTitle->text(), StrData::GetStr(STR::SEARCHING_OPPONENT));
        EXPECT_TRUE(popup->spinner->enabled());
        EXPECT_FALSE(popup->imageCheck->gameObject()->activeSelf());

        bool sawFound = false;
        // 300 frames are five seconds, beyond the longest search of about four. The loop doesn't
        // stop at the callback, so a second call would be counted.
        for (frame = 1; frame <= 5 * 60; ++frame) {
            Step();
            if (!sawFound && popup->imageCheck->gameObject()->activeInHierarchy()) {
                sawFound = true;
                EXPECT_EQ(popup->textTitle->text(), StrData::GetStr(STR::GAME_START));
                EXPECT_FALSE(popup->spinner->enabled()) << "the spinner stops when found";
                // Events land on whole frames while the drawn length is a fraction, hence a
                // tolerance of one and a half frames.
                EXPECT_NEAR(frame * kFrame, expected - PopupSearch::kPlayDelay - PopupSearch::kCloseDelay,
                            1.5 * kFrame);
                EXPECT_TRUE(SoundPlaying(SoundType::Searched));
                EXPECT_FALSE(SoundPlaying(SoundType::Play));
                StepSeconds(PopupSearch::kPlayDelay);
                // StepSeconds ran frames that this loop didn't count. They are added here, rounded
                // to the nearest whole frame, or `calledAt` would come out too early.
                frame += static_cast<int>(PopupSearch::kPlayDelay * 60 + 0.5f);
                EXPECT_TRUE(SoundPlaying(SoundType::Play));
            }
        }
        EXPECT_TRUE(sawFound);
        EXPECT_EQ(calls, 1);
        EXPECT_GE(calledAt, 2.0);
        EXPECT_LE(calledAt, 4.0 + kFrame);
        EXPECT_NEAR(calledAt, expected, 1.5 * kFrame);
        EXPECT_FALSE(Shown(UIConst::POPUP_SEARCH)) << "closed";
    }
}

TEST_F(PopupSearchTest, TheSpinnerTurnsWhileSearching) {
    engine::World::Current()->ForcePresentation(true);  // the spinner turns on a shown screen
    const PopupSearch::Data data(nullptr);
    ui->ShowPopup(UIConst::POPUP_SEARCH, &data);
    const PopupSearch* popup = Popup();
    ASSERT_NE(popup, nullptr);
    // One frame first, so the rotation is sampled from a popup that is already running.
    Step();
    const engine::Quaternion before = popup->spinner->transform().localRotation();
    StepSeconds(0.3);
    const engine::Quaternion after = popup->spinner->transform().localRotation();
    // A turn about the z axis shows in z and w of the quaternion, so the sum of both changes tells
    // whether it moved.
    EXPECT_GT(std::abs(before.z - after.z) + std::abs(before.w - after.w), 0.05f);
    // Together with the 0.3 seconds above this outlasts the longest search.
    StepSeconds(4);
    EXPECT_FALSE(Shown(UIConst::POPUP_SEARCH)) << "a search without a callback still closes";
}

}  // namespace
}  // namespace cargame::testing
