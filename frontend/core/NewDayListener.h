#pragma once

#include <functional>

#include "foundation/state/ListenerList.h"

namespace cargame {

class GameData;

// Hears the day roll-over of a game running past midnight (GameData::onNewDay) for as long as it lives, so a
// screen that shows daily state refreshes it without a restart.
class NewDayListener {
public:
    NewDayListener() = default;
    NewDayListener(const NewDayListener&) = delete;
    NewDayListener& operator=(const NewDayListener&) = delete;
    ~NewDayListener();

    // Listens to the player state of the registry (MyGame::data), replacing an earlier callback.
    void Listen(std::function<void()> callback);

private:
    void Stop();

    GameData* data_ = nullptr;
    ListenerList<>::Handle handle_ = 0;
};

}  // namespace cargame
