#pragma once

#include <stdexcept>
#include <string>
#include <typeinfo>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {
class GameObject;
}

namespace cargame {

// The value handed to IScreen::InitValue; each screen derives its own nested Data record from it.
struct ScreenData {
    virtual ~ScreenData() = default;
};

// The base of every page, popup and list item of the front end.
//
// Init receives the object whose children the screen looks up (and where it subscribes its buttons);
// InitValue receives the screen's own Data record; Show refreshes what it displays. Pages are hidden by
// deactivating their object, so Hide is never called by the screen manager.
class IScreen : public engine::Behaviour {
public:
    virtual void Init(engine::GameObject* item) = 0;
    virtual void InitValue(const ScreenData* data) = 0;
    virtual void Show() = 0;
    virtual void Hide() = 0;

    void SetRoot(engine::GameObject* c) { root = c; }
    engine::GameObject* GetRoot() const { return root.get(); }
    // Closes a popup: the screen manager deactivates its object.
    void Remove();

protected:
    // The data as the record a screen expects; a record of another screen throws std::bad_cast, a null one
    // std::invalid_argument (both are programming errors of the caller).
    template <class T>
    static const T& DataAs(const ScreenData* data);

private:
    engine::Ref<engine::GameObject> root;
};

// ---- implementation -------------------------------------------------------------------------------------

template <class T>
const T& IScreen::DataAs(const ScreenData* data) {
    if (!data) throw std::invalid_argument(std::string("no data for ") + typeid(T).name());
    return dynamic_cast<const T&>(*data);
}

}  // namespace cargame
