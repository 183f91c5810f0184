#pragma once

#include <gtest/gtest.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <systemd/sd-bus.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace cargame::testing {

// A session bus of the test's own: a dbus-daemon started for the test, its address in DBUS_SESSION_BUS_ADDRESS
// while the object lives (the previous value comes back afterwards), stopped at the end.
class SessionBus {
public:
    SessionBus() {
        if (const char* previous = std::getenv("DBUS_SESSION_BUS_ADDRESS")) previous_ = previous;
        int out[2];
        if (::pipe(out) != 0) return;
        pid_ = ::fork();
        if (pid_ == 0) {
            ::dup2(out[1], STDOUT_FILENO);
            // The daemon's complaints about resource limits are no concern of the test.
            if (const int quiet = ::open("/dev/null", O_WRONLY); quiet >= 0) ::dup2(quiet, STDERR_FILENO);
            ::close(out[0]);
            ::execlp("dbus-daemon", "dbus-daemon", "--session", "--nofork", "--nopidfile", "--print-address=1",
                     static_cast<char*>(nullptr));
            // Reached only if exec failed. _Exit skips the exit handlers and stdio buffers copied
            // from the test process, and the closed pipe then gives the parent an empty address.
            std::_Exit(127);
        }
        ::close(out[1]);
        // The parent has closed its own write end by now, so a child that dies ends this read with
        // end-of-file instead of blocking it forever.
        std::string address;
        char c = 0;
        while (::read(out[0], &c, 1) == 1 && c != '\n') address += c;
        ::close(out[0]);
        // The environment is still untouched here, but pid_ is set, so the destructor reaps the
        // child.
        if (address.empty()) return;
        address_ = address;
        ::setenv("DBUS_SESSION_BUS_ADDRESS", address_.c_str(), 1);
    }
    ~SessionBus() {
        if (previous_) {
            ::setenv("DBUS_SESSION_BUS_ADDRESS", previous_->c_str(), 1);
        } else {
            ::unsetenv("DBUS_SESSION_BUS_ADDRESS");
        }
        // pid_ stays -1 when the pipe or the fork failed, and kill(-1) would signal every process
        // the user may signal. The wait keeps the daemon from lingering as a zombie.
        if (pid_ > 0) {
            ::kill(pid_, SIGTERM);
            ::waitpid(pid_, nullptr, 0);
        }
    }
    SessionBus(const SessionBus&) = delete;
    SessionBus& operator=(const SessionBus&) = delete;

    bool running() const { return !address_.empty(); }

private:
    pid_t pid_ = -1;
    std::string address_;
    // Empty means the variable was not set at all, which the destructor restores by unsetting it.
    std::optional<std::string> previous_;
};

// A desktop's notification service for the tests: owns org.freedesktop.Notifications on the session bus, on a
// thread of its own, and records what it was asked to show and to close.
class NotificationListener {
public:
    struct Shown {
        std::uint32_t id = 0;
        std::uint32_t replaces = 0;
        std::string app, icon, title, body;
        std::vector<std::string> hints;
    };

    NotificationListener() {
        if (sd_bus_open_user(&bus_) < 0) return;
        if (sd_bus_add_object_vtable(bus_, nullptr, "/org/freedesktop/Notifications", "org.freedesktop.Notifications",
                                     kVtable, this) < 0 ||
            sd_bus_request_name(bus_, "org.freedesktop.Notifications", 0) < 0)
            return;
        // Set only once the object is exported and the name is owned, and before the thread
        // starts.
        ready_ = true;
        thread_ = std::thread([this] {
            while (!stop_) {
                const int r = sd_bus_process(bus_, nullptr);
                if (r > 0) continue;
                if (r < 0) break;
                // The timeout is in microseconds, so an idle thread looks at stop_ again after at
                // most about 50 ms.
                sd_bus_wait(bus_, 50'000);
            }
        });
    }
    ~NotificationListener() {
        stop_ = true;
        // Joining comes first because a bus connection must not be used from two threads at once.
        if (thread_.joinable()) thread_.join();
        if (bus_) sd_bus_flush_close_unref(bus_);
    }
    NotificationListener(const NotificationListener&) = delete;
    NotificationListener& operator=(const NotificationListener&) = delete;

    bool ready() const { return ready_; }
    std::vector<Shown> shown() const {
        std::lock_guard lock(mutex_);
        return shown_;
    }
    std::vector<std::uint32_t> closed() const {
        std::lock_guard lock(mutex_);
        return closed_;
    }

private:
    static int OnNotify(sd_bus_message* m, void* self, sd_bus_error*) {
        auto* listener = static_cast<NotificationListener*>(self);
        const char *app = nullptr, *icon = nullptr, *title = nullptr, *body = nullptr;
        std::uint32_t replaces = 0;
        if (sd_bus_message_read(m, "susss", &app, &replaces, &icon, &title, &body) < 0) return -EINVAL;
        // The actions are not recorded, but they must be consumed to bring the read position to
        // the hints.
        sd_bus_message_skip(m, "as");
        Shown shown{0, replaces, app, icon, title, body, {}};
        if (sd_bus_message_enter_container(m, 'a', "{sv}") >= 0) {
            while (sd_bus_message_enter_container(m, 'e', "sv") > 0) {
                const char* key = nullptr;
                sd_bus_message_read(m, "s", &key);
                shown.hints.emplace_back(key);
                // Only hint names are kept; the value still has to be skipped before the entry can
                // be left.
                sd_bus_message_skip(m, "v");
                sd_bus_message_exit_container(m);
            }
            sd_bus_message_exit_container(m);
        }
        {
            std::lock_guard lock(listener->mutex_);
            // A replacement keeps its id and a new notification takes the next one: two new ones
            // get 1 and 2, then a call replacing 1 is answered with 1 and appended as a third
            // record.
            shown.id = replaces != 0 ? replaces : ++listener->lastId_;
            listener->shown_.push_back(shown);
        }
        return sd_bus_reply_method_return(m, "u", shown.id);
    }
    static int OnClose(sd_bus_message* m, void* self, sd_bus_error*) {
        auto* listener = static_cast<NotificationListener*>(self);
        std::uint32_t id = 0;
        if (sd_bus_message_read(m, "u", &id) < 0) return -EINVAL;
        {
            std::lock_guard lock(listener->mutex_);
            listener->closed_.push_back(id);
        }
        return sd_bus_reply_method_return(m, "");
    }
    static int OnCapabilities(sd_bus_message* m, void*, sd_bus_error*) {
        return sd_bus_reply_method_return(m, "as", 1, "body");
    }

    static constexpr sd_bus_vtable kVtable[] = {
        SD_BUS_VTABLE_START(0),
        SD_BUS_METHOD("Notify", "susssasa{sv}i", "u", OnNotify, SD_BUS_VTABLE_UNPRIVILEGED),
        SD_BUS_METHOD("CloseNotification", "u", "", OnClose, SD_BUS_VTABLE_UNPRIVILEGED),
        SD_BUS_METHOD("GetCapabilities", "", "as", OnCapabilities, SD_BUS_VTABLE_UNPRIVILEGED),
        SD_BUS_VTABLE_END};

    sd_bus* bus_ = nullptr;
    bool ready_ = false;
    std::atomic<bool> stop_{false};
    std::thread thread_;
    mutable std::mutex mutex_;
    std::vector<Shown> shown_;
    std::vector<std::uint32_t> closed_;
    std::uint32_t lastId_ = 0;
};

}  // namespace cargame::testing
