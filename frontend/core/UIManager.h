#pragma once

#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/assets/Template.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "frontend/core/IScreen.h"

namespace engine {
class EventSystem;
}

namespace cargame {

struct CommonItemData;
class PopupSpace;
class PopupMessage;

// The screen manager: every page and dialog of the front end is an inactive child of the persistent
// interface layer "Canvas", named by its screen id. The first time a page is needed the manager attaches
// its screen class (registered as a component under its class name), runs Init and keeps it for the run.
// At most one panel is current; popups show over it and close themselves.
class UIManager : public engine::Behaviour {
public:
    // The single instance; created on an object "UIManager" when the scene has none.
    static UIManager* Instance();
    static UIManager* GetInstance() { return Instance(); }

    UIManager();

    // Once, after the data services exist: the blocking overlay and the message popup (shown for the run).
    void init();

    // The screen at `name` under "Canvas" ("Canvas_Guide"), freshly attached and initialised; null (logged)
    // when the id is not registered, its class is not built or the layer has no such child.
    IScreen* load(std::string_view name);
    IScreen* loadGuide(std::string_view name);
    IScreen* getIScreen(engine::GameObject* root, std::string_view name);
    // The class name registered for a screen id; empty when there is none.
    std::string GetScreenName(std::string_view name) const;
    // The cached page, or the page loaded now and cached; a page is initialised once per run.
    IScreen* loadScreen(std::string_view screenId);

    void ShowPanel(std::string_view screenId);
    void ShowPopup(std::string_view popupName, const ScreenData* data = nullptr);
    void removeScreen(IScreen* screen);
    void ShowMessage(const std::string& text);
    void ShowSpace();
    void HideSpace();
    void ShowGetItem(const CommonItemData& item, std::string nextPanel = {});
    void ShowGetItems(const std::vector<CommonItemData>& items, std::string nextPanel = {});
    // The currencies bar over the menu pages, with its entry animation; the race hides it.
    void ShowTopBar(bool showPlayerInfo = false);
    void HideTopBar();
    // Every way back from a race: the menus' scene, the showroom, the main menu.
    void BackMainMenu();

    void SetMainPanelRemindEvent(std::function<void()> action) { onMainPanelRemindUpdate = std::move(action); }
    void UpdateMainPanelRemindEvent() {
        if (onMainPanelRemindUpdate) onMainPanelRemindUpdate();
    }
    void SetControlGuideEvent(std::function<void()> action) { onControlGuide = std::move(action); }
    void ShowControlGuide() {
        if (onControlGuide) onControlGuide();
    }

    // Template copies under `parent`: "UI/" + name, placed by its local layout at scale 1; null (logged)
    // when the template is missing.
    static engine::GameObject* loadUIInstance(engine::GameObject* parent, std::string_view name);
    static engine::GameObject* loadEffect(engine::GameObject* parent, std::string_view name);
    template <class T>
    static T* loadUIInstance(engine::GameObject* parent, std::string_view name, const ScreenData* data);
    template <class T>
    static T* loadItem(engine::GameObject* parent, std::string_view name, const ScreenData* data = nullptr) {
        return loadUIInstance<T>(parent, std::string("Items/") + std::string(name), data);
    }
    template <class T>
    static T* loadInfo(engine::GameObject* parent, std::string_view name, const ScreenData* data = nullptr) {
        return loadUIInstance<T>(parent, std::string("Infos/") + std::string(name), data);
    }

    IScreen* currentScreen() const { return mCurScreen.get(); }
    IScreen* topBar() const { return mTopBarItem.get(); }
    PopupSpace* popupSpace() const;
    PopupMessage* popupMessage() const;
    const std::vector<std::pair<std::string, std::string>>& screenMap() const { return mScreenMap; }

    void Awake() override;
    void OnDestroy() override;

private:
    static UIManager* s_Instance;

    // Screen id -> class name, in the order of registration; never changed after construction.
    std::vector<std::pair<std::string, std::string>> mScreenMap;
    std::map<std::string, engine::Ref<IScreen>, std::less<>> mScreens;
    engine::Ref<IScreen> mCurScreen;
    engine::Ref<IScreen> mTopBarItem;
    engine::Ref<IScreen> mPopupSpace;
    engine::Ref<IScreen> mPopupMessage;
    engine::EventSystem* eventSystem = nullptr;
    std::function<void()> onMainPanelRemindUpdate;
    std::function<void()> onControlGuide;
};

// ---- implementation -------------------------------------------------------------------------------------

template <class T>
T* UIManager::loadUIInstance(engine::GameObject* parent, std::string_view name, const ScreenData* data) {
    engine::GameObject* obj = loadUIInstance(parent, name);
    if (!obj) return nullptr;
    T* screen = obj->AddComponent<T>();
    screen->Init(obj);
    if (data) screen->InitValue(data);
    return screen;
}

}  // namespace cargame
