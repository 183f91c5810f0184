#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <utility>

#include "foundation/boot/GameDebug.h"
#include "platform/ads/AdsManager.h"

namespace cargame::testing {

// A rewarded-video provider the test controls: it has a video while `loaded`, and the test decides whether the
// player watched it to the reward.
class TestVideoProvider : public AdsBase {
public:
    bool loaded = true;
    int shown = 0;

    void Init() override {}
    bool CanShow() override { return loaded; }
    void Show(std::function<void()> callback) override {
        ++shown;
        onWatchFinished = std::move(callback);
    }
    void Reward() {
        if (auto finished = std::move(onWatchFinished)) finished();
    }
};

// Installs a test provider on the booted game's AdsManager and switches videos on; null (a failed expectation)
// without the manager or the debug settings. Put ADType back to None in the test's tear-down.
inline TestVideoProvider* InstallTestVideoProvider() {
    EXPECT_NE(AdsManager::Instance, nullptr);
    EXPECT_NE(GameDebug::Instance, nullptr);
    if (!AdsManager::Instance || !GameDebug::Instance) return nullptr;
    GameDebug::Instance->ADType = AdsType::Primary;
    auto owned = std::make_unique<TestVideoProvider>();
    TestVideoProvider* provider = owned.get();
    AdsManager::Instance->SetProvider(std::move(owned));
    return provider;
}

}  // namespace cargame::testing
