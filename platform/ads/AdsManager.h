#pragma once

#include <functional>
#include <memory>
#include <string>

#include "engine/core/Component.h"

namespace cargame {

// A rewarded-video provider.
class AdsBase {
public:
    virtual ~AdsBase() = default;
    virtual void Init() = 0;
    // A video is loaded and can be shown now.
    virtual bool CanShow() = 0;
    // Shows the loaded video; `onWatchFinished` runs only when the player earned the reward.
    virtual void Show(std::function<void()> callback) = 0;

    std::function<void()> onWatchFinished;

protected:
    static void MyLog(const std::string& message);
};

// The game's one door to rewarded videos: whether one is ready, and showing it. The screens offer the video
// only while CanShow() is true and the gem price otherwise. Lives on a persistent object of the first scene.
class AdsManager : public engine::Behaviour {
public:
    static AdsManager* Instance;

    // A provider exists, the debug settings allow videos and the provider has one loaded.
    static bool CanShow();
    // Shows a video; `callback` runs half a second after the reward was earned, never for a skipped video.
    // Without a video ready to show (CanShow) nothing happens.
    static void Show(std::function<void()> callback);

    // The provider in use; none until a provider for the configured type is installed.
    std::unique_ptr<AdsBase> ad;
    std::function<void()> onFinished;

    // Installs a provider and initialises it (the game's providers are chosen on the first frame).
    void SetProvider(std::unique_ptr<AdsBase> provider);
    // Where the sponsor clips of the Primary provider play (the screens); set by the program.
    std::function<bool(float seconds, std::function<void(bool watched)>)> clipPlayer;

    void Awake() override;
    // On the first frame: the Primary type gets the sponsor clips, unless a provider is installed already.
    void Start() override;
    void OnDestroy() override;

private:
    void OnShowFinish();
    engine::Coroutine FinishedLater();
};

}  // namespace cargame
