/*
 * Drives the booted game through pause, focus and clock changes, and checks both the pending local
 * notifications and what a listener on a private session bus receives. Pausing the world fills the
 * pending list; giving focus back withdraws what is still waiting as well as what is already on
 * screen. Between the two, the tests advance the clock past a due time and run frames, because
 * delivery is only looked for after stepping.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <vector>

#include "foundation/boot/MyGame.h"
#include "foundation/state/GameData.h"
#include "foundation/strings/StrData.h"
#include "foundation/time/Power.h"
#include "frontend/loading/BootedGameTest.h"
#include "platform/notifications/LocalNotificationManager.h"
#include "progression/chests/ChestData.h"
#include "support/SessionBus.h"

namespace cargame::testing {
namespace {

using Type = LocalNotificationManager::LocalNotificationType;

// The shipped game on a session bus of the test's own with a notification service listening, a day after the
// player's first start: the free chest is ready, no chest is opening, energy is full.
class BackgroundNotificationsTest : public BootedGameTest {
protected:
    // The bus is checked before the game boots on it, and the listener only after frames have run.
    // The clock jumps 24 * 3600 = 86400 seconds in one go, so the 1.5 seconds stepped afterwards
    // give the game frames in which to catch up.
    void SetUp() override {
        ASSERT_TRUE(bus.running());
        BootedGameTest::SetUp();
        StepSeconds(4);
        engine::Clock::Advance(24 * 3600);
        StepSeconds(1.5);
        ASSERT_TRUE(desktop.ready());
    }
    // Comparing this list with a one-element vector checks the kind and also that nothing else is
    // scheduled.
    std::vector<Type> PendingKinds() const {
        std::vector<Type> kinds;
        for (const auto& n : LocalNotificationManager::Pending()) kinds.push_back(n.type);
        return kinds;
    }

    // Declared before the listener, so it is constructed first and outlives it.
    SessionBus bus;
    NotificationListener desktop;
};

TEST_F(BackgroundNotificationsTest, LeavingWithNothingPendingSchedulesNothing) {
    // A chest that is already ready has no future moment to announce.
    ASSERT_TRUE(MyGame::chests->IsTimeout(ChestID::FREE));
    world.SetPaused(true);
    EXPECT_TRUE(LocalNotificationManager::Pending().empty());
}

TEST_F(BackgroundNotificationsTest, EnergyShortOfFullIsAnnouncedWhenItFillsWhileTheGameIsMinimised) {
    MyGame::data->SetCurrency(CurrencyID::POWER, 40);
    MyGame::power->Minus(0);  // the regeneration counts from now
    world.SetPaused(true);
    const auto pending = LocalNotificationManager::Pending();
    ASSERT_EQ(PendingKinds(), std::vector<Type>{Type::Power});
    // Full energy is 60 here: 60 - 40 = 20 units at 60 seconds each are due 1200 seconds from now.
    EXPECT_EQ(pending[0].due, engine::Clock::Now().AddSeconds(20 * 60)) << "20 missing at one a minute";

    // Minimised a second time before coming back: the same one, not two.
    world.SetFocused(false);
    EXPECT_EQ(PendingKinds(), std::vector<Type>{Type::Power});

    engine::Clock::Advance(20 * 60);
    Step(2);
    const auto shown = desktop.shown();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].body, StrData::GetStr(STR::TIP_ENERGY));
    EXPECT_EQ(shown[0].title, StrData::GetStr(STR::TIP_TITLE));

    world.SetFocused(true);
    EXPECT_EQ(desktop.closed(), std::vector<std::uint32_t>{shown[0].id}) << "the player is back: taken down";
}

TEST_F(BackgroundNotificationsTest, TheFreeChestsTimeIsAnnouncedAndFocusCancelsIt) {
    ASSERT_TRUE(MyGame::chests->OpenFreeChest());
    world.SetPaused(true);
    ASSERT_EQ(PendingKinds(), std::vector<Type>{Type::FreeChest});
    const double wait = std::chrono::duration<double>(MyGame::chests->GetTimeSpan(ChestID::FREE)).count();
    EXPECT_EQ(LocalNotificationManager::Pending()[0].due, engine::Clock::Now().AddSeconds(wait));

    world.SetFocused(true);
    EXPECT_TRUE(LocalNotificationManager::Pending().empty());
    // One minute past the old due time, so a notification that had survived the focus would have
    // been shown by now.
    engine::Clock::Advance(wait + 60);
    Step(2);
    EXPECT_TRUE(desktop.shown().empty()) << "cancelled before its time";
}

}  // namespace
}  // namespace cargame::testing
