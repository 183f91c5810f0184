#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Clock.h"
#include "foundation/db/Enums.h"
#include "platform/notifications/NotificationService.h"

namespace cargame {

// The notifications of a player who left the game: when the free chest, the opening general chest and full
// energy will be ready. The game schedules them when it goes to the background, shows each at its time while
// it keeps running there (Update, every frame), and cancels them all (closing any still shown) when it has the
// player's attention again. Scheduling a kind again replaces it. Pending ones end with the run.
class LocalNotificationManager {
public:
    // Also the notification's id.
    enum class LocalNotificationType { FreeChest = 0, GeneralChest = 1, Power = 2 };

    // Seconds until a chest is ready, or nothing when it is ready (or, for the general chest, none is opening).
    struct ChestTimers {
        std::function<std::optional<double>()> freeChest;
        std::function<std::optional<double>()> generalChest;
    };

    // What is waiting to be shown: for tests and diagnostics.
    struct Scheduled {
        LocalNotificationType type;
        engine::DateTime due;
        DesktopNotification notification;
    };

    static void SetService(std::unique_ptr<NotificationService> service);
    static void SetChestTimers(ChestTimers timers);

    // Each kind is scheduled only while it is not ready yet.
    static void SetFreeChest();
    static void SetGeneralChest();
    static void SetPower();
    // The three, in that order.
    static void Add();
    // Cancel, then Send.
    static void Add(LocalNotificationType type, double delaySeconds, STR message);
    static void Cancel(LocalNotificationType type);
    static void Send(LocalNotificationType type, double delaySeconds, STR message);
    // Cancels ids 0, 1 and 2.
    static void Clear();
    static void Log(const std::string&) {}

    // Shows the notifications whose time has come.
    static void Update();
    static std::vector<Scheduled> Pending();
    // Forgets everything without touching the desktop: the run ends.
    static void Reset();
};

}  // namespace cargame
