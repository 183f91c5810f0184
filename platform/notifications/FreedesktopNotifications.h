#pragma once

#include <string>

#include "platform/notifications/NotificationService.h"

struct sd_bus;

namespace cargame {

// Desktop notifications through the freedesktop notification service (org.freedesktop.Notifications on the
// session bus, reached with sd-bus). The bus is opened at the first notification; without a bus or without a
// service on it the game logs one line and notifications are skipped.
class FreedesktopNotifications : public NotificationService {
public:
    // `appName` and `appIcon` (an icon name of the desktop's theme) are sent with every notification.
    FreedesktopNotifications(std::string appName, std::string appIcon, std::string desktopEntry);
    ~FreedesktopNotifications() override;
    FreedesktopNotifications(const FreedesktopNotifications&) = delete;
    FreedesktopNotifications& operator=(const FreedesktopNotifications&) = delete;

    std::uint32_t Notify(const DesktopNotification& notification, std::uint32_t replaces) override;
    void Close(std::uint32_t id) override;

private:
    bool Connect();
    void Unavailable(const std::string& why);

    std::string appName;
    std::string appIcon;
    std::string desktopEntry;
    sd_bus* bus = nullptr;
    bool told = false;  // the one line about a missing service was written
};

}  // namespace cargame
