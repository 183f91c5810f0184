/*
 * Follows local notifications from being scheduled to appearing on the desktop over a private
 * D-Bus session bus. LocalNotificationManager holds what is pending and hands it to
 * FreedesktopNotifications once it is due, and a NotificationListener on the same bus records what
 * was shown and closed. Time is a set clock moved by After, so no test waits for real. The last
 * two tests take away the service and then the bus, and expect a single warning each.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Clock.h"
#include "engine/core/Log.h"
#include "platform/notifications/FreedesktopNotifications.h"
#include "platform/notifications/LocalNotificationManager.h"
#include "support/SessionBus.h"

namespace cargame::testing {
namespace {

using Type = LocalNotificationManager::LocalNotificationType;

constexpr const char* kApp = "Car Game";
constexpr const char* kIcon = "io.github.cargame.Cargame";

// A session bus of the test's own on a set clock, its warnings captured; the service is added by each test.
class NotificationsTest : public ::testing::Test {
protected:
    // A failed assertion here makes googletest skip the test body, so no test runs without its
    // bus. The manager's state is static, hence the Reset before the service is installed.
    void SetUp() override {
        ASSERT_TRUE(bus.running()) << "dbus-daemon did not start";
        engine::Clock::Set(engine::DateTime::FromCivil(2024, 3, 15, 10, 30, 0));
        engine::Log::SetSink([this](engine::LogLevel level, std::string_view line) {
            // Keeps only warnings and worse that mention notifications, so unrelated log lines
            // cannot upset the counts.
            if (level >= engine::LogLevel::Warning && line.find("notification") != std::string_view::npos)
                warnings.emplace_back(line);
        });
        LocalNotificationManager::Reset();
        LocalNotificationManager::SetService(std::make_unique<FreedesktopNotifications>(kApp, kIcon, kIcon));
    }
    // Reset comes while the sink is still in place, and the sink goes before the fixture whose
    // member it fills.
    void TearDown() override {
        LocalNotificationManager::Reset();
        engine::Log::SetSink(nullptr);
        engine::Clock::UseSystem();
    }
    // Moving the clock shows nothing by itself; Update is what delivers the notifications that
    // have become due.
    void After(double seconds) {
        engine::Clock::Advance(seconds);
        LocalNotificationManager::Update();
    }

    SessionBus bus;
    std::vector<std::string> warnings;
};

TEST_F(NotificationsTest, ANotificationShowsAtItsTimeWithTheGamesNameAndIcon) {
    NotificationListener desktop;
    ASSERT_TRUE(desktop.ready());
    LocalNotificationManager::Add(Type::Power, 20 * 60, STR::TIP_ENERGY);
    ASSERT_EQ(LocalNotificationManager::Pending().size(), 1u);
    EXPECT_EQ(LocalNotificationManager::Pending()[0].due, engine::Clock::Now().AddSeconds(20 * 60));

    // 1199 of the 1200 seconds, then the last one: the notification is due exactly at its time,
    // not after it.
    After(20 * 60 - 1);
    EXPECT_TRUE(desktop.shown().empty()) << "a second early";
    After(1);
    const auto shown = desktop.shown();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].app, kApp);
    EXPECT_EQ(shown[0].icon, kIcon);
    // Zero means that this is a new notification and not a replacement for one already on the
    // desktop.
    EXPECT_EQ(shown[0].replaces, 0u);
    EXPECT_EQ(shown[0].title, "TIP_TITLE") << "no string table here: the key stands for the text";
    EXPECT_EQ(shown[0].body, "TIP_ENERGY");
    EXPECT_EQ(shown[0].hints, (std::vector<std::string>{"urgency", "desktop-entry", "sound-name"}));
    EXPECT_TRUE(LocalNotificationManager::Pending().empty());
    After(3600);
    EXPECT_EQ(desktop.shown().size(), 1u) << "shown once";
    EXPECT_TRUE(warnings.empty());
}

TEST_F(NotificationsTest, SchedulingAKindAgainReplacesItPendingOrShown) {
    NotificationListener desktop;
    ASSERT_TRUE(desktop.ready());
    LocalNotificationManager::Add(Type::FreeChest, 60, STR::TIP_FREE);
    LocalNotificationManager::Add(Type::FreeChest, 120, STR::TIP_FREE);
    LocalNotificationManager::Add(Type::Power, 90, STR::TIP_ENERGY);
    const auto pending = LocalNotificationManager::Pending();
    ASSERT_EQ(pending.size(), 2u) << "one per kind";
    EXPECT_EQ(pending[0].type, Type::FreeChest);
    EXPECT_EQ(pending[0].due, engine::Clock::Now().AddSeconds(120)) << "the later one replaced the first";

    // Passes both 60 and 90 seconds, yet only the power one appears, so the first chest entry is
    // really gone. Another 20 seconds reach the 120 of its replacement.
    After(100);
    ASSERT_EQ(desktop.shown().size(), 1u);
    EXPECT_EQ(desktop.shown()[0].body, "TIP_ENERGY");
    After(20);
    ASSERT_EQ(desktop.shown().size(), 2u);
    const std::uint32_t freeChestId = desktop.shown()[1].id;

    // Scheduled again while it is on the desktop: the shown one is taken down and the new one comes in its time.
    LocalNotificationManager::Add(Type::FreeChest, 30, STR::TIP_FREE);
    // Checked before any After call: the old one is closed by Add itself, not when the new one
    // falls due.
    EXPECT_EQ(desktop.closed(), std::vector<std::uint32_t>{freeChestId});
    After(30);
    ASSERT_EQ(desktop.shown().size(), 3u);
    EXPECT_EQ(desktop.shown()[2].replaces, 0u);
}

TEST_F(NotificationsTest, ClearDropsThePendingOnesAndClosesTheShownOnes) {
    NotificationListener desktop;
    ASSERT_TRUE(desktop.ready());
    LocalNotificationManager::Add(Type::FreeChest, 10, STR::TIP_FREE);
    LocalNotificationManager::Add(Type::GeneralChest, 10, STR::TIP_CHEST);
    LocalNotificationManager::Add(Type::Power, 600, STR::TIP_ENERGY);
    // Both chest notifications are due and shown in one go, while the power one still has 590
    // seconds left.
    After(10);
    const auto shown = desktop.shown();
    ASSERT_EQ(shown.size(), 2u);

    LocalNotificationManager::Clear();
    EXPECT_TRUE(LocalNotificationManager::Pending().empty());
    EXPECT_EQ(desktop.closed(), (std::vector<std::uint32_t>{shown[0].id, shown[1].id}));
    After(3600);
    EXPECT_EQ(desktop.shown().size(), 2u) << "the cancelled power notification never comes";
    // A second Clear must not close the same ids again, so the count stays at two.
    LocalNotificationManager::Clear();
    EXPECT_EQ(desktop.closed().size(), 2u) << "nothing left to close";
}

TEST_F(NotificationsTest, WithoutAServiceTheGameLogsOneLineAndGoesOn) {
    // The bus runs, but nobody owns the notification service on it.
    LocalNotificationManager::Add(Type::FreeChest, 5, STR::TIP_FREE);
    LocalNotificationManager::Add(Type::Power, 10, STR::TIP_ENERGY);
    After(5);
    After(5);
    // Notifications that could not be shown are dropped, not kept for another try.
    EXPECT_TRUE(LocalNotificationManager::Pending().empty());
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_NE(warnings[0].find("desktop notifications are not shown"), std::string::npos) << warnings[0];
    LocalNotificationManager::Clear();
}

// Stands outside the fixture, which would start a bus. It therefore sets up and removes its own
// log sink, which writes to a local vector.
TEST(NotificationsWithoutABus, TheGameLogsOneLineAndGoesOn) {
    std::vector<std::string> warnings;
    engine::Log::SetSink([&](engine::LogLevel level, std::string_view line) {
        if (level >= engine::LogLevel::Warning && line.find("notification") != std::string_view::npos)
            warnings.emplace_back(line);
    });
    const char* previous = std::getenv("DBUS_SESSION_BUS_ADDRESS");
    // Copied because the pointer from getenv may no longer be valid after setenv.
    const std::string kept = previous ? previous : "";
    ::setenv("DBUS_SESSION_BUS_ADDRESS", ("unix:path=/nonexistent/cargame-bus-" + std::to_string(::getpid())).c_str(), 1);
    {
        // Lives only while the variable names a socket that does not exist, so it is gone before
        // the old address is put back.
        FreedesktopNotifications service(kApp, kIcon, kIcon);
        EXPECT_EQ(service.Notify({"a", "b"}, 0), 0u);
        // Failing again must return 0 again but add no second warning, and neither may the Close
        // of an id that was never handed out.
        EXPECT_EQ(service.Notify({"a", "b"}, 0), 0u);
        service.Close(7);
    }
    if (previous) {
        ::setenv("DBUS_SESSION_BUS_ADDRESS", kept.c_str(), 1);
    } else {
        ::unsetenv("DBUS_SESSION_BUS_ADDRESS");
    }
    engine::Log::SetSink(nullptr);
    EXPECT_EQ(warnings.size(), 1u);
}

}  // namespace
}  // namespace cargame::testing
