#include "frontend/core/IScreen.h"

#include "engine/core/GameObject.h"
#include "foundation/boot/MyGame.h"
#include "frontend/core/UIManager.h"

namespace cargame {

void IScreen::Remove() {
    if (UIManager* manager = MyGame::uiManager.get()) {
        manager->removeScreen(this);
    } else {
        // No screen manager (a test of the screen alone): closing is deactivating.
        gameObject()->SetActive(false);
    }
}

}  // namespace cargame
