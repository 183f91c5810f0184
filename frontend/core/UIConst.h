#pragma once

#include <string>

namespace cargame {

// Screen ids (the child names of the root interface layer "Canvas") and the template folders and names of
// the front end.
struct UIConst {
    // Pages and dialogs of the root layer.
    static inline const std::string PANEL_MAIN = "Panel_Main";
    static inline const std::string PANEL_GARAGE = "Panel_Garage";
    static inline const std::string PANEL_LOADING = "Panel_Loading";
    static inline const std::string PANEL_GAME = "Panel_Game";
    static inline const std::string PANEL_RANK = "Panel_Rank";
    static inline const std::string PANEL_SHOP = "Panel_Shop";
    static inline const std::string PANEL_MISSION = "Panel_Mission";
    static inline const std::string PANEL_SPLASH = "Panel_Splash";
    static inline const std::string POPUP_CHEST_SHOW = "Popup_ChestShow";
    static inline const std::string POPUP_FINISH = "Popup_Finish";
    static inline const std::string POPUP_MESSAGE = "Popup_Message";
    static inline const std::string POPUP_QUICK_OPEN_CHEST = "Popup_QuickOpenChest";
    static inline const std::string POPUP_SEARCH = "Popup_Search";
    static inline const std::string POPUP_LOTTERY = "Popup_Lottery";
    static inline const std::string POPUP_GET_ITEM = "Popup_Get_Item";
    static inline const std::string POPUP_SIGN_REWARD = "Popup_SignReward";
    static inline const std::string POPUP_SPACE = "Popup_Space";
    static inline const std::string POPUP_TEAM = "Popup_Team";
    // The desktop store's payment dialog and the sponsor clip of a rewarded video.
    static inline const std::string POPUP_STORE = "Popup_Store";
    static inline const std::string POPUP_VIDEO = "Popup_Video";
    static constexpr const char* ITEM_TOP_BAR = "Item_TopBar";
    // Pause, settings and the question asked before leaving a race or the game.
    static inline const std::string POPUP_PAUSE = "Popup_Pause";
    static inline const std::string POPUP_SETTINGS = "Popup_Settings";
    static inline const std::string POPUP_CONFIRM = "Popup_Confirm";
    // The frame-rate counter in a corner, over everything (its own behaviour, not a screen).
    static inline const std::string ITEM_FPS = "Item_Fps";

    // Template folders under "UI/" and the templates in them.
    static constexpr const char* ITEM_ROOT = "Items";
    static constexpr const char* ITEM_GENERAL_CHEST = "Item_GeneralChest";
    static constexpr const char* ITEM_FREE_CHEST = "Item_FreeChest";
    static constexpr const char* ITEM_RACER_CHEST = "Item_RacerChest";
    static constexpr const char* ITEM_RACER_CHST_STAR = "Item_RacerChestStar";
    // UIManager::loadItem given this name builds "UI/Items/Item_Car".
    static constexpr const char* ITEM_CAR = "Item_Car";
    static constexpr const char* ITEM_RANKING_REWARD = "Item_Ranking_Reward";
    static constexpr const char* ITEM_RANKING_PLAYER = "Item_Ranking_Player";
    static constexpr const char* ITEM_SHOP = "Item_Shop";
    static constexpr const char* ITEM_NAME = "Item_Name";
    static constexpr const char* ITEM_LOTTERY = "Item_Lottery";
    static constexpr const char* ITEM_MISSION = "Item_Mission";
    static constexpr const char* ITEM_SIGN_REWARD = "Item_SignReward";
    static constexpr const char* INFO_ROOT = "Infos";
    // UIManager::loadInfo given this name builds "UI/Infos/Info_Car".
    static constexpr const char* INFO_CAR = "Info_Car";
    static constexpr const char* EFFECT_ROOT = "Effects";
    // UIManager::loadEffect adds the folder itself, so pass the bare name.
    static constexpr const char* EFFECT_HINT = "Effect_ui_Hint";
    static constexpr const char* EFFECT_LOTTERY = "Effect_ui_Lottery";
    static constexpr const char* EFFECT_SIGN_REWARD = "Effect_ui_SignReward";
};

}  // namespace cargame
