#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "engine/core/Clock.h"
#include "engine/core/Component.h"
#include "foundation/save/TimerDataType.h"

namespace cargame {

class GameData;

// The game's one-second clock: after Init, every subscriber is called once per second of game time, in the
// order they were added. Game time stops with the time scale at 0, and so does the tick.
//
// The tick counts scaled frame time in Update rather than chaining one-second timed sequences: a chain restarts
// each wait from the frame that ended the previous one and so drifts by the overshoot, while the accumulator
// keeps it, so N seconds of game time always give N ticks, however the frames fall.
class TimerManager : public engine::Behaviour {
public:
    using DataType = TimerDataType;
    using Callback = std::function<void()>;
    using SubscriptionId = std::uint64_t;

    // The clock of the running game, set when its object is created and cleared when it goes.
    static TimerManager* Instance;

    // Starts the tick; later calls change nothing. The first tick comes one second of game time later.
    void Init();
    bool IsTicking() const { return ticking_; }
    // Ticks so far.
    std::int64_t tickCount() const { return tickCount_; }

    // Appends a subscriber; one added during a tick is first called on the next one.
    SubscriptionId AddOnUpdate(Callback callback);
    // For a subscriber that goes before the clock does (a closed popup, a service in a test): it is not
    // called again. Unknown ids are ignored.
    void RemoveOnUpdate(SubscriptionId id);
    std::size_t subscriberCount() const;

    // The stored mark of that type, or now when none is stored.
    static engine::DateTime GetTime(const GameData& data, DataType type);
    // Stores the mark in the time record (written at the end of the frame).
    static void SaveTime(GameData& data, DataType type, engine::DateTime time);
    // current - mark, in seconds.
    static double GetSpan(engine::DateTime current, engine::DateTime mark);

    void Awake() override;
    void Update() override;
    void OnDestroy() override;

private:
    struct Subscriber {
        SubscriptionId id = 0;
        Callback callback;
    };

    void Tick();

    std::vector<Subscriber> subscribers_;
    SubscriptionId nextId_ = 1;
    bool ticking_ = false;
    int initFrame_ = 0;
    double accumulated_ = 0;
    std::int64_t tickCount_ = 0;
};

}  // namespace cargame
