/*
 * Keeps one sponsor clip ready at a time and plays it through a player function supplied from
 * outside. A requested clip counts as loaded once kLoadSeconds of real time have passed. Show
 * hands it to the player, whose answer pays the reward if the clip was watched and then requests
 * the next one.
 */
#include "platform/ads/VideoAdProvider.h"

#include <utility>

#include "engine/core/Time.h"

namespace cargame {

VideoAdProvider::VideoAdProvider(SponsorClipPlayer clipPlayer, SponsorClip sponsorClip)
    : player(std::move(clipPlayer)), clip(sponsorClip), self(std::make_shared<VideoAdProvider*>(this)) {}

VideoAdProvider::~VideoAdProvider() { *self = nullptr; }

void VideoAdProvider::Init() {
    MyLog(std::string("sponsor clips for ") + appId);
    RequestRewardBasedVideo();
}

void VideoAdProvider::RequestRewardBasedVideo() {
    requested = true;
    loadedAt = engine::Time::realtimeSinceStartup() + kLoadSeconds;
}

bool VideoAdProvider::loading() const { return requested && engine::Time::realtimeSinceStartup() < loadedAt; }

bool VideoAdProvider::CanShow() { return requested && !loading() && !showing_ && player; }

void VideoAdProvider::Show(std::function<void()> callback) {
    if (!CanShow()) return;
    onWatchFinished = std::move(callback);
    showing_ = true;
    // The callback may outlive the provider: the destructor nulls the shared pointer's target, and
    // both cases are checked before use.
    std::weak_ptr<VideoAdProvider*> alive = self;
    const bool started = player(clip, [alive](bool watched) {
        const auto provider = alive.lock();
        if (!provider || !*provider) return;
        // The reward comes first because closing clears onWatchFinished.
        if (watched) (*provider)->HandleRewardBasedVideoRewarded();
        (*provider)->HandleRewardBasedVideoClosed();
    });
    // The player refused, so the state is undone; the clip stays loaded and can be offered again
    // without a wait.
    if (!started) {
        showing_ = false;
        onWatchFinished = nullptr;
    }
}

void VideoAdProvider::HandleRewardBasedVideoRewarded() {
    MyLog("HandleRewardBasedVideoRewarded event received for 1 sponsor reward");
    if (auto finished = std::move(onWatchFinished)) finished();
    onWatchFinished = nullptr;
}

void VideoAdProvider::HandleRewardBasedVideoClosed() {
    if (!showing_) return;
    showing_ = false;
    onWatchFinished = nullptr;
    // The next offer needs a clip of its own.
    RequestRewardBasedVideo();
}

}  // namespace cargame
