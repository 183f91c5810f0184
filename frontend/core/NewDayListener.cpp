#include "frontend/core/NewDayListener.h"

#include <utility>

#include "foundation/boot/MyGame.h"
#include "foundation/state/GameData.h"

namespace cargame {

NewDayListener::~NewDayListener() {
    Stop();
}

void NewDayListener::Listen(std::function<void()> callback) {
    Stop();
    data_ = MyGame::data;
    if (data_) handle_ = data_->onNewDay.Add(std::move(callback));
}

void NewDayListener::Stop() {
    // At shutdown the registry lets go of the player state before the screens go: it is gone then.
    if (data_ && data_ == MyGame::data) data_->onNewDay.Remove(handle_);
    data_ = nullptr;
}

}  // namespace cargame
