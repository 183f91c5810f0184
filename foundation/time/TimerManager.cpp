#include "foundation/time/TimerManager.h"

#include <algorithm>
#include <exception>
#include <string>

#include "engine/assets/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "foundation/state/GameData.h"

namespace cargame {

namespace {
// Frame lengths rarely add up to a second exactly in binary (60 × 1/60 may fall a hair short): a remainder
// this close counts as the whole second, so rounding can never push a tick to the next frame.
constexpr double kSecondTolerance = 1e-6;
}  // namespace

TimerManager* TimerManager::Instance = nullptr;

ENGINE_REGISTER_COMPONENT(TimerManager);

void TimerManager::Awake() {
    Instance = this;
    gameObject()->DontDestroyOnLoad();
}

void TimerManager::OnDestroy() {
    if (Instance == this) Instance = nullptr;
}

void TimerManager::Init() {
    if (ticking_) return;
    ticking_ = true;
    // Time of the frame that is running (or just ran) when the tick starts does not count toward the first
    // second.
    initFrame_ = engine::Time::frameCount();
    accumulated_ = 0;
}

TimerManager::SubscriptionId TimerManager::AddOnUpdate(Callback callback) {
    if (!callback) return 0;
    const SubscriptionId id = nextId_++;
    subscribers_.push_back(Subscriber{id, std::move(callback)});
    return id;
}

void TimerManager::RemoveOnUpdate(SubscriptionId id) {
    // Only emptied here: a removal from inside a tick must not shift the list being walked.
    for (Subscriber& s : subscribers_) {
        if (s.id == id) s.callback = nullptr;
    }
}

std::size_t TimerManager::subscriberCount() const {
    return static_cast<std::size_t>(
        std::count_if(subscribers_.begin(), subscribers_.end(), [](const Subscriber& s) { return bool(s.callback); }));
}

engine::DateTime TimerManager::GetTime(const GameData& data, DataType type) {
    const std::string text = data.GetPowerUpdateTime(type);
    if (text.empty()) return engine::Clock::Now();
    if (const auto parsed = engine::DateTime::Parse(text)) return *parsed;
    // The record only ever holds date-time text; anything else counts as no mark.
    engine::Log::Warning("TimerManager: unreadable time mark \"" + text + "\"");
    return engine::Clock::Now();
}

void TimerManager::SaveTime(GameData& data, DataType type, engine::DateTime time) {
    data.SetPowerUpdateTime(type, time.ToString());
}

double TimerManager::GetSpan(engine::DateTime current, engine::DateTime mark) {
    return current.SecondsSince(mark);
}

void TimerManager::Update() {
    if (!ticking_ || engine::Time::frameCount() == initFrame_) return;
    engine::World* world = engine::World::Current();
    if (!world) return;
    accumulated_ += world->time().deltaTime;
    while (accumulated_ >= 1.0 - kSecondTolerance) {
        accumulated_ -= 1.0;
        Tick();
    }
}

void TimerManager::Tick() {
    ++tickCount_;
    // Walk by index over the subscribers present when the tick began: callbacks may add more.
    const std::size_t count = subscribers_.size();
    for (std::size_t i = 0; i < count; ++i) {
        Callback callback = subscribers_[i].callback;  // a copy survives the subscriber removing itself
        if (!callback) continue;
        try {
            callback();
        } catch (const std::exception& e) {
            // One failing countdown must not stop the others, nor the energy.
            engine::Log::Error(std::string("TimerManager: subscriber failed: ") + e.what());
        }
    }
    std::erase_if(subscribers_, [](const Subscriber& s) { return !s.callback; });
}

}  // namespace cargame
