#pragma once

#include <functional>
#include <memory>
#include <string>

#include "platform/ads/AdsManager.h"

namespace cargame {

// The clip the player is shown: how long it runs before the reward is earned.
struct SponsorClip {
    float seconds = 5;
};

// Plays a clip on screen and answers once when it closes: true when it was watched to the end, false when it
// was skipped. False from the player itself when no clip can be shown now.
using SponsorClipPlayer = std::function<bool(const SponsorClip&, std::function<void(bool watched)>)>;

// The desktop's rewarded videos: short sponsor clips played inside the game. One clip is kept "loaded"; after
// each close the next one takes a moment to load, and no video can be shown meanwhile.
class VideoAdProvider : public AdsBase {
public:
    static constexpr const char* appId = "cargame-desktop";
    static constexpr const char* adUnitId = "sponsor-clips";
    static constexpr float kLoadSeconds = 2.0f;

    explicit VideoAdProvider(SponsorClipPlayer player, SponsorClip clip = {});
    ~VideoAdProvider() override;

    void Init() override;
    void RequestRewardBasedVideo();
    // A clip is loaded, none is showing and there is a screen to play it on.
    bool CanShow() override;
    void Show(std::function<void()> callback) override;

    void HandleRewardBasedVideoRewarded();
    void HandleRewardBasedVideoClosed();

    bool loading() const;
    bool showing() const { return showing_; }

private:
    SponsorClipPlayer player;
    SponsorClip clip;
    float loadedAt = 0;  // realtime at which the requested clip is ready
    bool requested = false;
    bool showing_ = false;
    // A clip closing after the provider is gone reports to nobody.
    std::shared_ptr<VideoAdProvider*> self;
};

}  // namespace cargame
