#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

namespace cargame {

// A change notification: the callbacks added to it, called in the order they were added. Callbacks cannot be
// compared, so Add hands out a handle that Remove takes back (a screen removes its listener when it closes).
//
//     const auto handle = data.onCurrencyChanged.Add([this] { Redraw(); });
//     ...
//     data.onCurrencyChanged.Remove(handle);
template <class... Args>
class ListenerList {
public:
    using Callback = std::function<void(Args...)>;
    using Handle = std::uint64_t;

    Handle Add(Callback callback) {
        const Handle handle = nextHandle++;
        listeners.emplace_back(handle, std::move(callback));
        return handle;
    }
    // False when the handle was not (or no longer) in the list.
    bool Remove(Handle handle) {
        for (auto it = listeners.begin(); it != listeners.end(); ++it) {
            if (it->first == handle) {
                listeners.erase(it);
                return true;
            }
        }
        return false;
    }
    void Clear() { listeners.clear(); }
    bool Empty() const { return listeners.empty(); }
    std::size_t Size() const { return listeners.size(); }

    // Calls every callback. It runs over a copy, so a listener may add or remove listeners (itself too)
    // while it is called; those changes take effect from the next Raise.
    void Raise(Args... args) const {
        if (listeners.empty()) return;
        const auto calls = listeners;
        for (const auto& [handle, callback] : calls)
            if (callback) callback(args...);
    }

private:
    std::vector<std::pair<Handle, Callback>> listeners;
    Handle nextHandle = 1;
};

}  // namespace cargame
