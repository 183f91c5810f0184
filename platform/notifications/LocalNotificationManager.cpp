/*
 * Keeps a queue of desktop notifications in memory and hands each one to the service once its time
 * has passed. The Set methods work out a delay per kind and pass it to Add, which clears that kind
 * through Cancel and queues the new entry through Send. Update then moves due entries from the
 * queue to the service and remembers the ids it returns, which Cancel needs to close them. All of
 * this shares one static State, so without timers no chest is scheduled.
 */
#include "platform/notifications/LocalNotificationManager.h"

#include <algorithm>
#include <map>

#include "foundation/boot/MyGame.h"
#include "foundation/strings/StrData.h"
#include "foundation/time/Power.h"

namespace cargame {

using Type = LocalNotificationManager::LocalNotificationType;

namespace {

struct State {
    std::unique_ptr<NotificationService> service;
    LocalNotificationManager::ChestTimers timers;
    std::vector<LocalNotificationManager::Scheduled> pending;
    // The service's ids of the ones on the desktop now, by kind.
    std::map<Type, std::uint32_t> shown;
};

State& Self() {
    static State state;
    return state;
}

}  // namespace

void LocalNotificationManager::SetService(std::unique_ptr<NotificationService> service) {
    Self().service = std::move(service);
    // The ids were given out by the previous service and mean nothing to the new one.
    Self().shown.clear();
}

void LocalNotificationManager::SetChestTimers(ChestTimers timers) { Self().timers = std::move(timers); }

void LocalNotificationManager::SetFreeChest() {
    const auto& ready = Self().timers.freeChest;
    // An unset timer counts as nothing to schedule. In that case Add is not reached, so an entry
    // already queued for this kind stays.
    if (const std::optional<double> seconds = ready ? ready() : std::nullopt)
        Add(Type::FreeChest, *seconds, STR::TIP_FREE);
}

void LocalNotificationManager::SetGeneralChest() {
    const auto& ready = Self().timers.generalChest;
    if (const std::optional<double> seconds = ready ? ready() : std::nullopt)
        Add(Type::GeneralChest, *seconds, STR::TIP_CHEST);
}

void LocalNotificationManager::SetPower() {
    const Power* power = MyGame::power;
    if (!power || power->IsMax()) return;
    Add(Type::Power, power->GetTimeSpanForFull(), STR::TIP_ENERGY);
}

void LocalNotificationManager::Add() {
    SetFreeChest();
    SetGeneralChest();
    SetPower();
}

void LocalNotificationManager::Add(Type type, double delaySeconds, STR message) {
    Cancel(type);
    Send(type, delaySeconds, message);
}

void LocalNotificationManager::Cancel(Type type) {
    State& s = Self();
    std::erase_if(s.pending, [type](const Scheduled& n) { return n.type == type; });
    if (const auto it = s.shown.find(type); it != s.shown.end()) {
        if (s.service) s.service->Close(it->second);
        s.shown.erase(it);
    }
}

void LocalNotificationManager::Send(Type type, double delaySeconds, STR message) {
    const DesktopNotification n{StrData::GetStr(STR::TIP_TITLE), StrData::GetStr(message)};
    // A delay of -5 becomes 0, so the entry is due at the next Update. Send removes nothing
    // itself; Add is what keeps one entry per kind.
    Self().pending.push_back({type, engine::Clock::Now().AddSeconds(std::max(0.0, delaySeconds)), n});
}

void LocalNotificationManager::Clear() {
    for (const Type type : {Type::FreeChest, Type::GeneralChest, Type::Power}) Cancel(type);
}

void LocalNotificationManager::Update() {
    State& s = Self();
    if (s.pending.empty()) return;
    const engine::DateTime now = engine::Clock::Now();
    std::vector<Scheduled> due;
    for (auto it = s.pending.begin(); it != s.pending.end();) {
        if (it->due <= now) {
            due.push_back(*it);
            // Due entries leave the queue before the service is checked, so without a service they
            // are dropped rather than retried.
            it = s.pending.erase(it);
        } else {
            ++it;
        }
    }
    if (!s.service) return;
    for (const Scheduled& n : due) {
        const auto previous = s.shown.find(n.type);
        const std::uint32_t id = s.service->Notify(n.notification, previous == s.shown.end() ? 0 : previous->second);
        // On a 0 the old id is kept, so Cancel can still close the earlier notification.
        if (id != 0) s.shown[n.type] = id;
    }
}

std::vector<LocalNotificationManager::Scheduled> LocalNotificationManager::Pending() { return Self().pending; }

void LocalNotificationManager::Reset() {
    State& s = Self();
    s.pending.clear();
    s.shown.clear();
    s.timers = {};
    s.service.reset();
}

}  // namespace cargame
