/*
 * Sends desktop notifications as method calls on the session bus, using sd-bus functions bound at
 * run time. Notify connects if needed, builds the message, waits for the reply and returns the id
 * the service gave; Close uses that id to withdraw the notification. An id of 0 means that there
 * is none. The first problem reported through Unavailable is logged and later ones are silent, but
 * each Notify still tries again.
 */
#include "platform/notifications/FreedesktopNotifications.h"

#include <systemd/sd-bus.h>

#include <cstring>

#include "engine/core/Log.h"
#include "engine/os/SharedLibrary.h"

namespace cargame {

namespace {

// The sd-bus functions the notifications call, bound from libsystemd when the session bus is first opened: a
// run that shows no notification never loads it and the compression and crypto libraries behind it.
#define CARGAME_SD_BUS_FUNCTIONS(X)                                                                               \
    X(open_user) X(flush_close_unref) X(message_new_method_call) X(message_append) X(message_open_container)      \
    X(message_close_container) X(message_read) X(message_unref) X(call) X(error_free)

// One pointer for each name in the list, typed from the sd-bus header's own declaration; a further
// sd-bus function has to be added to the list before Bus() offers it.
struct BusLibrary {
#define CARGAME_SD_BUS_MEMBER(name) decltype(&::sd_bus_##name) name = nullptr;
    CARGAME_SD_BUS_FUNCTIONS(CARGAME_SD_BUS_MEMBER)
#undef CARGAME_SD_BUS_MEMBER
};

const BusLibrary* LoadBus(std::string* error) {
    return engine::LoadSharedLibrary<BusLibrary>(
        "libsystemd.so.0", CARGAME_SHARED_LIBRARY_BINDER(BusLibrary, "sd_bus_", CARGAME_SD_BUS_FUNCTIONS), error);
}

// Only called once the bus is open, so the library is loaded.
const BusLibrary& Bus() { return *LoadBus(nullptr); }

constexpr const char* kService = "org.freedesktop.Notifications";
constexpr const char* kPath = "/org/freedesktop/Notifications";
constexpr const char* kInterface = "org.freedesktop.Notifications";
// A service that does not answer in this time is taken as absent: the game does not wait on the desktop.
constexpr std::uint64_t kCallTimeoutUsec = 2'000'000;
constexpr std::uint8_t kUrgencyNormal = 1;

// The error is filled in only when the call itself fails. If building the message failed, its
// fields are null and the text comes from r, a negative errno value, hence the sign change.
std::string ErrorText(const sd_bus_error& error, int r) {
    if (error.message) return error.message;
    if (error.name) return error.name;
    return std::strerror(-r);
}

// Appends one {sv} entry of the hints with a value of the given D-Bus type.
template <class T>
int AppendHint(sd_bus_message* m, const char* key, const char* type, T value) {
    // Each step runs only if the one before succeeded, so the first negative code is what the
    // caller gets.
    int r = Bus().message_open_container(m, 'e', "sv");
    if (r >= 0) r = Bus().message_append(m, "s", key);
    // The variant is a container inside the entry and carries the type of its value; the two
    // closes below end the variant first, then the entry.
    if (r >= 0) r = Bus().message_open_container(m, 'v', type);
    if (r >= 0) r = Bus().message_append(m, type, value);
    if (r >= 0) r = Bus().message_close_container(m);
    if (r >= 0) r = Bus().message_close_container(m);
    return r;
}

}  // namespace

FreedesktopNotifications::FreedesktopNotifications(std::string name, std::string icon, std::string entry)
    : appName(std::move(name)), appIcon(std::move(icon)), desktopEntry(std::move(entry)) {}

FreedesktopNotifications::~FreedesktopNotifications() {
    if (bus) Bus().flush_close_unref(bus);
}

void FreedesktopNotifications::Unavailable(const std::string& why) {
    if (told) return;
    told = true;
    engine::Log::Warning("desktop notifications are not shown: " + why);
}

bool FreedesktopNotifications::Connect() {
    if (bus) return true;
    std::string error;
    // Has to succeed before Bus() is used, which dereferences the loaded table without a check.
    if (!LoadBus(&error)) {
        Unavailable(error);
        return false;
    }
    const int r = Bus().open_user(&bus);
    if (r < 0) {
        // Null keeps the destructor from closing a bus that never opened and lets the next Notify
        // try again.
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
    int r = Bus().message_new_method_call(bus, &m, kService, kPath, kInterface, "Notify");
    // The arguments must follow the order and types of the service's Notify method: this part,
    // then actions, hints and expiry. A nonzero `replaces` updates that earlier notification.
    if (r >= 0)
        r = Bus().message_append(m, "susss", appName.c_str(), replaces, appIcon.c_str(), n.title.c_str(),
                                  n.message.c_str());
    // An empty array still has to be written: the 0 is its element count, so no actions are
    // offered.
    if (r >= 0) r = Bus().message_append(m, "as", 0);
    if (r >= 0) r = Bus().message_open_container(m, 'a', "{sv}");
    if (r >= 0) r = AppendHint(m, "urgency", "y", kUrgencyNormal);
    if (r >= 0) r = AppendHint(m, "desktop-entry", "s", desktopEntry.c_str());
    if (r >= 0) r = AppendHint(m, "sound-name", "s", "message-new-instant");
    if (r >= 0) r = Bus().message_close_container(m);
    // -1 leaves the time on screen to the notification service.
    if (r >= 0) r = Bus().message_append(m, "i", -1);
    // Blocks the caller until the reply arrives, for two seconds at most.
    if (r >= 0) r = Bus().call(bus, m, kCallTimeoutUsec, &error, &reply);
    std::uint32_t id = 0;
    if (r >= 0) {
        // A reply without a readable id makes r negative, so the result is 0 although the call
        // went through.
        r = Bus().message_read(reply, "u", &id);
    } else {
        Unavailable("the notification service did not take one (" + ErrorText(error, r) + ")");
    }
    // Reached on success and failure alike; the pointers start as null, which the unref functions
    // accept.
    Bus().error_free(&error);
    Bus().message_unref(reply);
    Bus().message_unref(m);
    return r >= 0 ? id : 0;
}

void FreedesktopNotifications::Close(std::uint32_t id) {
    // 0 is what a failed Notify returned, and without an open bus nothing was sent, so no
    // connection is made just to close.
    if (id == 0 || !bus) return;
    sd_bus_error error = SD_BUS_ERROR_NULL;
    sd_bus_message* reply = nullptr;
    sd_bus_message* m = nullptr;
    int r = Bus().message_new_method_call(bus, &m, kService, kPath, kInterface, "CloseNotification");
    if (r >= 0) r = Bus().message_append(m, "u", id);
    if (r >= 0) r = Bus().call(bus, m, kCallTimeoutUsec, &error, &reply);
    // The result is not looked at: a notification that could not be closed is neither logged nor
    // reported.
    Bus().error_free(&error);
    Bus().message_unref(reply);
    Bus().message_unref(m);
}

}  // namespace cargame
