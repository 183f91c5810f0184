#pragma once

#include <cstdint>
#include <string>

namespace cargame {

// One notification as the desktop shows it.
struct DesktopNotification {
    std::string title;
    std::string message;
};

// The desktop's notification service: shows a notification now and closes one it showed.
class NotificationService {
public:
    virtual ~NotificationService() = default;
    // Shows `notification`, replacing the one with the service's id `replaces` (0: none); returns the id of the
    // shown one, 0 when it could not be shown.
    virtual std::uint32_t Notify(const DesktopNotification& notification, std::uint32_t replaces) = 0;
    virtual void Close(std::uint32_t id) = 0;
};

}  // namespace cargame
