/*
 * Stands between the screens and one replaceable video provider. Show stores the caller's callback
 * and gives the provider a small lambda; when the provider runs it, a coroutine waits briefly and
 * then calls the stored callback. A provider must be installed first, or CanShow returns false and
 * Show drops the callback.
 */
#include "platform/ads/AdsManager.h"

#include "engine/assets/ComponentRegistry.h"
#include "engine/core/Log.h"
#include "foundation/boot/GameDebug.h"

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
    if (!Instance || !Instance->ad) return;
    Instance->onFinished = std::move(callback);
    // The lambda captures nothing and looks Instance up again when it runs, so a manager destroyed
    // during the video is not touched.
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
