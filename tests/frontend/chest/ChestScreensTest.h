#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Clock.h"
#include "engine/core/Random.h"
#include "engine/ui/Text.h"
#include "foundation/boot/GameDebug.h"
#include "foundation/boot/MyGame.h"
#include "foundation/state/GameData.h"
#include "frontend/chest/ChestShowManager.h"
#include "frontend/chest/PopupChestShow.h"
#include "frontend/chest/PopupQuickOpenChest.h"
#include "frontend/core/UIConst.h"
#include "frontend/loading/BootedGameTest.h"
#include "platform/ads/AdsManager.h"
#include "support/TestVideoProvider.h"
#include "progression/chests/ChestData.h"

namespace cargame::testing {

// The shipped game booted on a fresh player with the chest screens and the chest stage at hand.
class ChestScreensTest : public BootedGameTest {
protected:
    void SetUp() override {
        BootedGameTest::SetUp();
        if (HasFatalFailure()) return;
        stage = ChestShowManager::Instance;
        ASSERT_NE(stage, nullptr) << "the first scene has no chest stage";
        chests = MyGame::chests;
        data = MyGame::data;
        ASSERT_NE(chests, nullptr);
    }

    // Slot 0 holds `id`, set opening, and the clock stands `minutesLeft` minutes before it is ready.
    void OpeningChest(ChestID id, int minutesLeft) {
        ASSERT_EQ(data->AddGeneralChest(id), id);
        ASSERT_TRUE(data->SetGeneralChestOpenning(0));
        const int wait = chests->GetChestByID(id).time;
        engine::Clock::Set(engine::Clock::Now().AddSeconds((wait - minutesLeft) * 60.0));
        ASSERT_EQ(chests->GetRemainingMinutes(id), minutesLeft);
    }

    // What the main menu does when the popup opens the chest: empty the slot, start the presentation. Each
    // call is recorded with the gems the player held at that moment.
    struct Opening {
        int index = -1;
        ChestID id = ChestID::NONE;
        int gemsAtOpening = -1;
    };
    PopupQuickOpenChest* ShowQuickOpen(ChestID id) {
        const PopupQuickOpenChest::Data request(0, id, [this](int index, ChestID opened) {
            openings.push_back({index, opened, data->GetCurrency(CurrencyID::GEM)});
            data->ResetGeneralChest(index);
            const PopupChestShow::Data show(opened);
            ui->ShowPopup(UIConst::POPUP_CHEST_SHOW, &show);
        });
        ui->ShowPopup(UIConst::POPUP_QUICK_OPEN_CHEST, &request);
        Step();
        return dynamic_cast<PopupQuickOpenChest*>(ui->loadScreen(UIConst::POPUP_QUICK_OPEN_CHEST));
    }

    TestVideoProvider* InstallVideoProvider() { return InstallTestVideoProvider(); }

    void SetGems(int gems) {
        data->ConsumeCurrency(CurrencyID::GEM, data->GetCurrency(CurrencyID::GEM));
        data->AddCurrency(CurrencyID::GEM, gems);
        ASSERT_EQ(data->GetCurrency(CurrencyID::GEM), gems);
    }

    std::string TextAt(const std::string& path) const {
        const engine::GameObject* go = Find(path);
        const engine::Text* text = go ? go->GetComponent<engine::Text>() : nullptr;
        return text ? text->text() : std::string("<no text at ") + path + ">";
    }

    // A seed after which one opening of `id` gives `count` rewards; the generator is left seeded with it.
    void SeedForRewardCount(ChestID id, size_t count) {
        for (std::uint64_t seed = 1; seed < 500; ++seed) {
            engine::Random::Global().Seed(seed);
            if (chests->GetRewards(id).size() != count) continue;
            engine::Random::Global().Seed(seed);
            return;
        }
        FAIL() << "no seed gives " << count << " rewards";
    }

    // The tap area over the stage.
    void Tap() { Click(Find("Popup_ChestShow/Button_Any")); }

    ChestShowManager* stage = nullptr;
    ChestData* chests = nullptr;
    GameData* data = nullptr;
    std::vector<Opening> openings;
};

}  // namespace cargame::testing
