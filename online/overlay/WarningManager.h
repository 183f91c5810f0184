#pragma once

#include <string>

#include "engine/core/Component.h"

namespace engine {
class CanvasGroup;
class GameObject;
class Image;
class Text;
}  // namespace engine

namespace cargame {

// One warning banner ("UI/NetEngine/Panel_Pop_Warning"): it comes in, stays a moment and then goes, destroying
// itself (WarningCloseEvent). Its background is fitted to the text: 30 units per character plus 60.
class Panel_Pop_Warning : public engine::Behaviour {
public:
    static constexpr float kInSeconds = 0.3f;
    static constexpr float kHoldSeconds = 2.5f;
    static constexpr float kOutSeconds = 0.4f;

    engine::Image* img_warningBg = nullptr;
    engine::Text* text_warning = nullptr;
    engine::CanvasGroup* group = nullptr;

    // Sets the text and plays the banner's entrance for the style (WARNING_TYPE_0, 1 or 2; any other shows
    // the text without moving and never leaves).
    void Show(int type, const std::string& warning);
    void WarningCloseEvent();
    // Units the background is wide for `warning`: 30 per character (code point) plus 60.
    static float BackgroundWidth(const std::string& warning);

    void Awake() override;

private:
    void Bind();
};

// The warning banners of the online module (a behaviour on the persistent object "WarningManager", made on first
// use): a server's refusal that no caller handles, or a notice of the heartbeat. Several can show at once, each
// below the previous one, and each goes at the end of its own animation.
class WarningManager : public engine::Behaviour {
public:
    static constexpr int WARNING_TYPE_0 = 0;  // a server's error description
    static constexpr int WARNING_TYPE_1 = 1;  // a notice of the heartbeat
    static constexpr int WARNING_TYPE_2 = 2;
    static constexpr float kBannerSpacing = 64;

    static WarningManager* instance;
    static bool NoHide;

    static WarningManager& Get();
    void InitData();
    static void ShowWarning(int type, const std::string& warning);
    // Banners on screen now.
    int BannerCount() const;

    // The holder of the banners; null without an interface layer.
    engine::GameObject* warning = nullptr;

    void Awake() override;
    void OnDestroy() override;
};

}  // namespace cargame
