#include "platform/notifications/FreedesktopNotifications.h"

#include <systemd/sd-bus.h>

#include <cstring>

#include "engine/core/Log.h"

namespace cargame {

namespace {

constexpr const char* kService = "org.freedesktop.Notifications";
constexpr const char* kPath = "/org/freedesktop/Notifications";
constexpr const char* kInterface = "org.freedesktop.Notifications";
// A service that does not answer in this time is taken as absent: the game does not wait on the desktop.
constexpr std::uint64_t kCallTimeoutUsec = 2'000'000;
constexpr std::uint8_t kUrgencyNormal = 1;

std::string ErrorText(const sd_bus_error& error, int r) {
    if (error.message) return error.message;
    if (error.name) return error.name;
    return std::strerror(-r);
}

// Appends one {sv} entry of the hints with a value of the given D-Bus type.
template <class T>
int AppendHint(sd_bus_message* m, const char* key, const char* type, T value) {
    int r = sd_bus_message_open_container(m, 'e', "sv");
    if (r >= 0) r = sd_bus_message_append(m, "s", key);
    if (r >= 0) r = sd_bus_message_open_container(m, 'v', type);
    if (r >= 0) r = sd_bus_message_append(m, type, value);
    if (r >= 0) r = sd_bus_message_close_container(m);
    if (r >= 0) r = sd_bus_message_close_container(m);
    return r;
}

}  // namespace

FreedesktopNotifications::FreedesktopNotifications(std::string name, std::string icon, std::string entry)
    : appName(std::move(name)), appIcon(std::move(icon)), desktopEntry(std::move(entry)) {}

FreedesktopNotifications::~FreedesktopNotifications() {
    if (bus) sd_bus_flush_close_unref(bus);
}

void FreedesktopNotifications::Unavailable(const std::string& why) {
    if (told) return;
    told = true;
    engine::Log::Warning("desktop notifications are not shown: " + why);
}

bool FreedesktopNotifications::Connect() {
    if (bus) return true;
    const int r = sd_bus_open_user(&bus);
    if (r < 0) {
        bus = nullptr;
        Unavailable(std::string("no session bus (") + std::strerror(-r) + ")");
        return false;
    }
    return true;
}

std::uint32_t FreedesktopNotifications::Notify(const DesktopNotification& n, std::uint32_t replaces) {
    if (!Connect()) return 0;
    sd_bus_message* m = nullptr;
    sd_bus_message* reply = nullptr;
    sd_bus_error error = SD_BUS_ERROR_NULL;
    int r = sd_bus_message_new_method_call(bus, &m, kService, kPath, kInterface, "Notify");
    if (r >= 0)
        r = sd_bus_message_append(m, "susss", appName.c_str(), replaces, appIcon.c_str(), n.title.c_str(),
                                  n.message.c_str());
    if (r >= 0) r = sd_bus_message_append(m, "as", 0);
    if (r >= 0) r = sd_bus_message_open_container(m, 'a', "{sv}");
    if (r >= 0) r = AppendHint(m, "urgency", "y", kUrgencyNormal);
    if (r >= 0) r = AppendHint(m, "desktop-entry", "s", desktopEntry.c_str());
    if (r >= 0) r = AppendHint(m, "sound-name", "s", "message-new-instant");
    if (r >= 0) r = sd_bus_message_close_container(m);
    if (r >= 0) r = sd_bus_message_append(m, "i", -1);
    if (r >= 0) r = sd_bus_call(bus, m, kCallTimeoutUsec, &error, &reply);
    std::uint32_t id = 0;
    if (r >= 0) {
        r = sd_bus_message_read(reply, "u", &id);
    } else {
        Unavailable("the notification service did not take one (" + ErrorText(error, r) + ")");
    }
    sd_bus_error_free(&error);
    sd_bus_message_unref(reply);
    sd_bus_message_unref(m);
    return r >= 0 ? id : 0;
}

void FreedesktopNotifications::Close(std::uint32_t id) {
    if (id == 0 || !bus) return;
    sd_bus_error error = SD_BUS_ERROR_NULL;
    sd_bus_message* reply = nullptr;
    sd_bus_message* m = nullptr;
    int r = sd_bus_message_new_method_call(bus, &m, kService, kPath, kInterface, "CloseNotification");
    if (r >= 0) r = sd_bus_message_append(m, "u", id);
    if (r >= 0) r = sd_bus_call(bus, m, kCallTimeoutUsec, &error, &reply);
    sd_bus_error_free(&error);
    sd_bus_message_unref(reply);
    sd_bus_message_unref(m);
}

}  // namespace cargame
