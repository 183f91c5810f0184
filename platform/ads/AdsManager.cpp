#include "platform/ads/AdsManager.h"

#include "engine/assets/ComponentRegistry.h"
#include "engine/core/Log.h"
#include "foundation/boot/GameDebug.h"
#include "platform/ads/VideoAdProvider.h"

namespace cargame {

ENGINE_REGISTER_COMPONENT(AdsManager);

AdsManager* AdsManager::Instance = nullptr;

namespace {

// The reward is handed over a moment after the video closed, when the game has its screen back.
constexpr double kFinishDelaySeconds = 0.5;

}  // namespace

void AdsBase::MyLog(const std::string& message) { engine::Log::Info("[ads] " + message); }

bool AdsManager::CanShow() {
    if (!Instance || !Instance->ad) return false;
    if (GameDebug::Instance && GameDebug::Instance->ADType == AdsType::None) return false;
    return Instance->ad->CanShow();
}

void AdsManager::Show(std::function<void()> callback) {
    // A video that cannot be shown now (one is playing) must not take over the caller of the one on screen.
    if (!CanShow()) return;
    Instance->onFinished = std::move(callback);
    Instance->ad->Show([] {
        if (Instance) Instance->OnShowFinish();
    });
}

void AdsManager::SetProvider(std::unique_ptr<AdsBase> provider) {
    ad = std::move(provider);
    if (ad) ad->Init();
}

void AdsManager::Awake() {
    if (Instance && Instance != this) {
        engine::Log::Error("a second AdsManager on '" + gameObject()->name() + "' is ignored");
        return;
    }
    Instance = this;
    gameObject()->DontDestroyOnLoad();
}

void AdsManager::Start() {
    if (ad || !GameDebug::Instance || GameDebug::Instance->ADType != AdsType::Primary) return;
    SetProvider(std::make_unique<VideoAdProvider>(
        [self = engine::Ref<AdsManager>(this)](const SponsorClip& clip, std::function<void(bool)> closed) {
            AdsManager* manager = self.get();
            return manager && manager->clipPlayer && manager->clipPlayer(clip.seconds, std::move(closed));
        }));
}

void AdsManager::OnDestroy() {
    if (Instance == this) Instance = nullptr;
}

void AdsManager::OnShowFinish() { StartCoroutine(FinishedLater()); }

engine::Coroutine AdsManager::FinishedLater() {
    co_await engine::WaitForSecondsRealtime{kFinishDelaySeconds};
    // Moved into a local first, so a callback that calls Show again does not overwrite the
    // function that is running.
    if (auto finished = std::move(onFinished)) finished();
}

}  // namespace cargame
