/*
 * Finds the interface screens under the persistent "Canvas" layer, attaches their classes on first
 * use and switches them on and off. ShowPanel and ShowPopup go through loadScreen, which answers
 * from the cache mScreens or falls back to load and getIScreen. The top bar, the blocking overlay
 * and the message popup are instead loaded by init and held in members of their own. Until init
 * has run, showing or hiding the overlay or the bar does nothing, and ShowMessage only logs.
 * Hiding a screen just deactivates its object, so its component and state stay for the next
 * showing.
 */
#include "frontend/core/UIManager.h"

#include "engine/assets/ComponentRegistry.h"
#include "engine/core/World.h"
#include "engine/ui/EventSystem.h"
#include "foundation/boot/MySceneManager.h"
#include "frontend/core/UIConst.h"
#include "frontend/loading/PanelLoading.h"
#include "frontend/main/ItemTopBar.h"
#include "frontend/popups/PopupGetItem.h"
#include "frontend/popups/PopupMessage.h"
#include "frontend/popups/PopupSpace.h"
#include "frontend/showroom/ModelShowManager.h"
#include "foundation/items/CommonItemData.h"

namespace cargame {

using engine::GameObject;
using engine::Log;

ENGINE_REGISTER_COMPONENT(UIManager);

UIManager* UIManager::s_Instance = nullptr;

namespace {

constexpr const char* kRootLayer = "Canvas";
constexpr const char* kGuideLayer = "Canvas_Guide";

}  // namespace

// Each id does double duty: getIScreen looks up the class by it and then uses the same text as the
// child path under the layer. An id must therefore match the object's name exactly, and the class
// name must match the one the component is registered under.
UIManager::UIManager()
    : mScreenMap{
          {UIConst::PANEL_MAIN, "PanelMain"},
          {UIConst::PANEL_GARAGE, "PanelGarage"},
          {UIConst::PANEL_LOADING, "PanelLoading"},
          {UIConst::PANEL_GAME, "PanelGame"},
          {UIConst::PANEL_RANK, "PanelRank"},
          {UIConst::PANEL_SHOP, "PanelShop"},
          {UIConst::PANEL_MISSION, "PanelMission"},
          {UIConst::PANEL_SPLASH, "PanelSplash"},
          {UIConst::POPUP_CHEST_SHOW, "PopupChestShow"},
          {UIConst::POPUP_FINISH, "PopupFinish"},
          {UIConst::POPUP_MESSAGE, "PopupMessage"},
          {UIConst::POPUP_QUICK_OPEN_CHEST, "PopupQuickOpenChest"},
          {UIConst::POPUP_SEARCH, "PopupSearch"},
          {UIConst::POPUP_LOTTERY, "PopupLottery"},
          {UIConst::POPUP_GET_ITEM, "PopupGetItem"},
          {UIConst::POPUP_SIGN_REWARD, "PopupSignReward"},
          {UIConst::POPUP_SPACE, "PopupSpace"},
          {UIConst::POPUP_TEAM, "PopupTeam"},
          {UIConst::ITEM_TOP_BAR, "ItemTopBar"},
          {UIConst::POPUP_STORE, "PopupStore"},
          {UIConst::POPUP_VIDEO, "PopupVideo"},
          {UIConst::POPUP_PAUSE, "PopupPause"},
          {UIConst::POPUP_SETTINGS, "PopupSettings"},
          {UIConst::POPUP_CONFIRM, "PopupConfirm"},
      } {}

UIManager* UIManager::Instance() {
    // Without a world (the data services built on their own, as tools and tests do) there is no interface.
    if (!s_Instance && engine::World::Current()) {
        GameObject* go = GameObject::Create("UIManager");
        UIManager* created = go->AddComponent<UIManager>();
        s_Instance = created;  // Awake has set it already when the object woke; this covers the rest
    }
    return s_Instance;
}

void UIManager::Awake() {
    // A second manager is left in place but never becomes the instance, and it does not get
    // DontDestroyOnLoad.
    if (s_Instance && s_Instance != this) {
        Log::Error("a second UIManager on '" + gameObject()->name() + "' is ignored");
        return;
    }
    s_Instance = this;
    gameObject()->DontDestroyOnLoad();
}

void UIManager::OnDestroy() {
    // The check matters for an ignored duplicate: its destruction must not clear the pointer to
    // the real manager.
    if (s_Instance == this) s_Instance = nullptr;
}

void UIManager::init() {
    eventSystem = engine::EventSystem::current();
    // The interface layer lives for the whole run, like the manager.
    GameObject* layer = GameObject::FindInScenes(kRootLayer, true);
    if (!layer) {
        Log::Warning("no interface layer 'Canvas' in the scene: the game runs without screens");
        return;
    }
    layer->DontDestroyOnLoad();
    if (GameObject* guide = GameObject::FindInScenes(kGuideLayer, true)) guide->DontDestroyOnLoad();
    // These three use load, not loadScreen, so they are not in mScreens. load attaches a component
    // on every call, which is why init must run only once.
    mTopBarItem = load(UIConst::ITEM_TOP_BAR);
    mPopupSpace = load(UIConst::POPUP_SPACE);
    mPopupMessage = load(UIConst::POPUP_MESSAGE);
    // Nothing calls ShowPopup for the messages, so the popup is switched on here and then just
    // receives texts through AddNotify.
    if (IScreen* message = mPopupMessage.get()) {
        message->gameObject()->SetActive(true);
        message->Show();
    }
}

IScreen* UIManager::load(std::string_view name) {
    GameObject* layer = GameObject::FindInScenes(kRootLayer, true);
    if (!layer) {
        Log::Error("no interface layer '" + std::string(kRootLayer) + "' for the screen '" + std::string(name) + "'");
        return nullptr;
    }
    return getIScreen(layer, name);
}

IScreen* UIManager::loadGuide(std::string_view name) {
    GameObject* layer = GameObject::FindInScenes(kGuideLayer, true);
    if (!layer) {
        Log::Error("no interface layer '" + std::string(kGuideLayer) + "' for the screen '" + std::string(name) +
                   "'");
        return nullptr;
    }
    return getIScreen(layer, name);
}

// The class name, the child and the registry entry are checked before anything is attached, so
// those failures leave the object untouched. Activating the child is left to the caller, so Init
// can run on an inactive object.
IScreen* UIManager::getIScreen(GameObject* root, std::string_view name) {
    const std::string className = GetScreenName(name);
    if (className.empty()) {
        Log::Error("no screen class registered for '" + std::string(name) + "'");
        return nullptr;
    }
    GameObject* child = root ? root->FindChildPath(name) : nullptr;
    if (!child) {
        Log::Error("the interface layer has no screen '" + std::string(name) + "'");
        return nullptr;
    }
    if (!engine::ComponentRegistry::Instance().Find(className)) {
        Log::Error("the screen class " + className + " of '" + std::string(name) + "' does not exist");
        return nullptr;
    }
    engine::Component* added = child->AddComponent(className);
    // The cast also gives null when AddComponent returned null. A component that exists but is no
    // IScreen is removed again, so a wrong class name leaves nothing behind.
    auto* screen = dynamic_cast<IScreen*>(added);
    if (!screen) {
        Log::Error(className + " is not a screen");
        if (added) engine::Destroy(added);
        return nullptr;
    }
    screen->SetRoot(child);
    screen->Init(child);
    return screen;
}

std::string UIManager::GetScreenName(std::string_view name) const {
    for (const auto& [id, className] : mScreenMap) {
        if (id == name) return className;
    }
    return {};
}

IScreen* UIManager::loadScreen(std::string_view screenId) {
    auto it = mScreens.find(screenId);
    // An entry whose reference has become null counts as not loaded and is overwritten below. A
    // failed load is not stored, so the next request tries again and logs again.
    if (it != mScreens.end() && it->second) return it->second.get();
    IScreen* screen = load(screenId);
    if (screen) mScreens[std::string(screenId)] = screen;
    return screen;
}

void UIManager::ShowPanel(std::string_view screenId) {
    // The old panel goes off before the new one is looked up. If the lookup fails, no panel is
    // visible and mCurScreen is null. Asking for the current panel again switches it off and on
    // and calls Show once more, without a second Init.
    removeScreen(mCurScreen.get());
    IScreen* screen = loadScreen(screenId);
    mCurScreen = screen;
    if (!screen) return;
    screen->gameObject()->SetActive(true);
    screen->Show();
}

void UIManager::ShowPopup(std::string_view popupName, const ScreenData* data) {
    IScreen* screen = loadScreen(popupName);
    if (!screen) return;
    screen->gameObject()->SetActive(true);
    // InitValue comes before Show so that Show can work with the new values. Callers such as
    // PanelGame::Pause pass the address of a local, so a popup must copy what it needs and not
    // keep the pointer. Without data InitValue is skipped and a cached popup keeps what it had.
    if (data) screen->InitValue(data);
    screen->Show();
}

void UIManager::removeScreen(IScreen* screen) {
    if (screen) screen->gameObject()->SetActive(false);
}

void UIManager::ShowMessage(const std::string& text) {
    if (PopupMessage* message = popupMessage()) {
        message->AddNotify(text);
    } else {
        Log::Warning("no message popup for: " + text);
    }
}

void UIManager::ShowSpace() {
    if (IScreen* space = mPopupSpace.get()) space->gameObject()->SetActive(true);
}

void UIManager::HideSpace() {
    if (IScreen* space = mPopupSpace.get()) space->gameObject()->SetActive(false);
}

void UIManager::ShowGetItem(const CommonItemData& item, std::string nextPanel) {
    ShowGetItems({item}, std::move(nextPanel));
}

void UIManager::ShowGetItems(const std::vector<CommonItemData>& items, std::string nextPanel) {
    // This calls PopupGetItem's own Show with the list, unlike ShowPopup, and does not activate
    // the object itself. If the popup cannot be loaded, the items are not shown and nextPanel is
    // dropped.
    if (auto* popup = dynamic_cast<PopupGetItem*>(loadScreen(UIConst::POPUP_GET_ITEM))) {
        popup->Show(items, std::move(nextPanel));
    }
}

void UIManager::ShowTopBar(bool /*showPlayerInfo*/) {
    auto* bar = dynamic_cast<ItemTopBar*>(mTopBarItem.get());
    if (!bar) return;
    bar->gameObject()->SetActive(true);
    bar->InTween();
}

void UIManager::HideTopBar() {
    if (IScreen* bar = mTopBarItem.get()) bar->gameObject()->SetActive(false);
}

// The scene may change here because init made the layer persistent, so ShowPanel still finds the
// main page and hides the race panel if that was current. The time scale is not touched:
// PanelGame::BackMainMenu unfreezes the race before it calls this.
void UIManager::BackMainMenu() {
    PanelLoading::isGame2Menu = true;
    MySceneManager::LoadEmptyScene();
    if (ModelShowManager* showroom = ModelShowManager::Instance) showroom->View(true);
    ShowPanel(UIConst::PANEL_MAIN);
}

PopupSpace* UIManager::popupSpace() const { return dynamic_cast<PopupSpace*>(mPopupSpace.get()); }

PopupMessage* UIManager::popupMessage() const { return dynamic_cast<PopupMessage*>(mPopupMessage.get()); }

GameObject* UIManager::loadUIInstance(GameObject* parent, std::string_view name) {
    // Built under the parent directly, so the copy keeps its local layout rather than a world position.
    GameObject* obj = engine::Instantiate(std::string("UI/") + std::string(name), parent);
    if (!obj) return nullptr;  // the engine logged the missing or broken template
    // Replaces whatever scale the template's root was saved with.
    obj->transform().SetLocalScale({1, 1, 1});
    return obj;
}

// For example, "Effect_ui_Hint" becomes "Effects/Effect_ui_Hint" here and
// "UI/Effects/Effect_ui_Hint" in loadUIInstance.
GameObject* UIManager::loadEffect(GameObject* parent, std::string_view name) {
    return loadUIInstance(parent, std::string("Effects/") + std::string(name));
}

}  // namespace cargame
