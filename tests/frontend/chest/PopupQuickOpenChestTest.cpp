/*
 * Tests the offer to finish an opening chest early, for gems or by watching a video. The fixture
 * puts a chest in slot 0 and sets the clock to a given number of minutes before it is ready; the
 * popup then calls back when it opens the chest, and the callback records the gems held, empties
 * the slot and starts the presentation. The tests read that record, the gem balance and the
 * screens. The remaining wait follows the clock, while the popup's texts are refreshed by the
 * once-per-second tick, so a test that moves the clock must also step frames.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "engine/core/GameObject.h"
#include "foundation/strings/StrData.h"
#include "foundation/time/TimerManager.h"
#include "frontend/chest/ChestScreensTest.h"
#include "frontend/popups/PopupMessage.h"

namespace cargame::testing {
namespace {

class PopupQuickOpenChestTest : public ChestScreensTest {
protected:
    static constexpr const char* kPopup = "Popup_QuickOpenChest";
    engine::GameObject* Named(const std::string& path) const { return Find(std::string(kPopup) + "/" + path); }
    std::string TextOf(const std::string& path, const std::string& child = "") const {
        return TextAt(std::string(kPopup) + "/" + path + (child.empty() ? "" : "/" + child));
    }
    bool PopupShown() const { return Shown(kPopup); }
};

TEST_F(PopupQuickOpenChestTest, TheVideoButtonOpensAtSixtyMinutesOrLessAndSkipsAnHourAbove) {
    struct Case {
        int minutesLeft;
        STR videoCaption;
        std::string countdown;
        std::string price;
    };
    // Both sides of the 60-minute limit are covered. The price does not rise with each minute: 60
    // and 61 minutes both cost 12, and the last four cost nothing.
    const Case cases[] = {
        {60, STR::OPEN_NOW, "1" + StrData::GetStr(STR::TIME_HOUR) + "0" + StrData::GetStr(STR::TIME_MINUTE), "12"},
        {61, STR::SKIP1H, "1" + StrData::GetStr(STR::TIME_HOUR) + "1" + StrData::GetStr(STR::TIME_MINUTE), "12"},
        {4, STR::OPEN_NOW, "4" + StrData::GetStr(STR::TIME_MINUTE) + "0" + StrData::GetStr(STR::TIME_SECOND), "0"},
    };
    // Installed before the popup is shown, because without a video the Cancel button takes the
    // place of the video button.
    InstallVideoProvider();
    OpeningChest(ChestID::GOLD, cases[0].minutesLeft);
    // A fixed ready time lets each case set the clock from the same point, also backwards, as from
    // 60 to 61 minutes left.
    const engine::DateTime ready = engine::Clock::Now().AddSeconds(cases[0].minutesLeft * 60.0);
    ShowQuickOpen(ChestID::GOLD);
    EXPECT_EQ(TextOf("Text_Title"), StrData::GetStr(STR::SPEEDUP));
    EXPECT_EQ(TextOf("Button_Gem", "Text"), StrData::GetStr(STR::OPEN_NOW));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.minutesLeft);
        engine::Clock::Set(ready.AddSeconds(-c.minutesLeft * 60.0));
        // 63 frames, just over the 60 that make a tick. The texts expect the clock to stay where
        // it was set: a single second less would turn the first case into 59 minutes and 59
        // seconds.
        StepSeconds(1.05);  // the once-per-second refresh
        EXPECT_EQ(TextOf("Button_Video", "Text"), StrData::GetStr(c.videoCaption));
        EXPECT_EQ(TextOf("Countdown", "Text_Time"), c.countdown);
        EXPECT_EQ(TextOf("Button_Gem", "Text_Gem"), c.price);
    }
}

TEST_F(PopupQuickOpenChestTest, WithoutAVideoCancelTakesItsPlaceAndClosesThePopupSpendingNothing) {
    OpeningChest(ChestID::GOLD, 90);
    const int gems = data->GetCurrency(CurrencyID::GEM);
    ShowQuickOpen(ChestID::GOLD);
    ASSERT_TRUE(PopupShown());
    // No provider was installed in this test.
    EXPECT_FALSE(Named("Button_Video")->activeSelf());
    ASSERT_TRUE(Named("Button_Cancel")->activeSelf());
    EXPECT_EQ(TextOf("Button_Cancel", "Text"), StrData::GetStr(STR::CANCEL));
    Click(Named("Button_Cancel"));
    EXPECT_FALSE(PopupShown());
    EXPECT_TRUE(openings.empty());
    EXPECT_EQ(data->GetCurrency(CurrencyID::GEM), gems);
    EXPECT_EQ(data->GetOpeningGeneralChestID(), ChestID::GOLD) << "the chest keeps opening";
}

TEST_F(PopupQuickOpenChestTest, EnoughGemsOpenTheChestAndThePriceIsTakenOnceThePresentationIsUnderWay) {
    OpeningChest(ChestID::GOLD, 60);
    SetGems(50);
    ShowQuickOpen(ChestID::GOLD);
    ASSERT_FALSE(data->IsChestQuickOpenOnce());
    Click(Named("Button_Gem"));

    // Must hold before the entry is read below.
    ASSERT_EQ(openings.size(), 1u);
    EXPECT_EQ(openings[0].index, 0);
    EXPECT_EQ(openings[0].id, ChestID::GOLD);
    // The callback ran while all 50 gems were still there; the price of 12 for 60 minutes is taken
    // after it.
    EXPECT_EQ(openings[0].gemsAtOpening, 50) << "nothing was taken before the slot was emptied";
    EXPECT_EQ(data->GetCurrency(CurrencyID::GEM), 50 - 12);
    EXPECT_TRUE(ChestData::IsNone(data->GetGeneralChestQueue()[0]));
    EXPECT_FALSE(PopupShown());
    EXPECT_TRUE(stage->IsShowing());
    EXPECT_TRUE(Shown("Popup_ChestShow"));
    EXPECT_TRUE(data->IsChestQuickOpenOnce());
}

TEST_F(PopupQuickOpenChestTest, TooFewGemsShowTheNoticeSpendNothingKeepThePopupAndRecordTheFirstUse) {
    OpeningChest(ChestID::GOLD, 60);
    // One gem short of the price of 12.
    SetGems(11);
    PopupQuickOpenChest* popup = ShowQuickOpen(ChestID::GOLD);
    ASSERT_NE(popup, nullptr);
    EXPECT_NE(popup->effectHint.get(), nullptr) << "the glow draws the eye before the first quick open";
    Click(Named("Button_Gem"));

    EXPECT_TRUE(PopupShown());
    EXPECT_TRUE(openings.empty());
    EXPECT_EQ(data->GetCurrency(CurrencyID::GEM), 11);
    EXPECT_EQ(data->GetOpeningGeneralChestID(), ChestID::GOLD);
    EXPECT_FALSE(stage->IsShowing());
    ASSERT_NE(ui->popupMessage(), nullptr);
    EXPECT_EQ(ui->popupMessage()->SlotText(0), StrData::GetStr(STR::INSUFFICIENT_GEM));
    // The attempt itself counts as the first use, even though no chest was opened.
    EXPECT_TRUE(data->IsChestQuickOpenOnce());

    // Shown again: the glow has gone.
    Click(Named("Button_Back"));
    EXPECT_FALSE(PopupShown());
    // popup is still used after the popup was closed, so closing has to hide the screen and
    // showing it again has to reuse it.
    ShowQuickOpen(ChestID::GOLD);
    Step();  // the glow's destruction is deferred to the end of the frame
    EXPECT_EQ(popup->effectHint.get(), nullptr);
}

TEST_F(PopupQuickOpenChestTest, AnOfferWhoseChestHasGoneClosesAndCostsNothing) {
    OpeningChest(ChestID::GOLD, 60);
    // Far more than the price, so a lack of gems cannot be what stops the opening.
    SetGems(500);
    ASSERT_NE(ShowQuickOpen(ChestID::GOLD), nullptr);
    // Opened another way while the offer was up.
    data->ResetGeneralChest(0);
    // The popup still holds the request for slot 0, so it has to look at the slot again before it
    // opens or charges anything.
    Click(Named("Button_Gem"));

    EXPECT_FALSE(PopupShown());
    EXPECT_TRUE(openings.empty());
    EXPECT_EQ(data->GetCurrency(CurrencyID::GEM), 500);
    EXPECT_FALSE(stage->IsShowing());
}

TEST_F(PopupQuickOpenChestTest, AVideoOpensTheChestWhenNoMoreThanItsMinutesRemainAndShortensTheWaitOtherwise) {
    // Taken from the chest data so that the cases stay on the boundary if the value changes:
    // exactly this many minutes left opens the chest, one more does not.
    const int minus = chests->WatchVideoMinusMinutes();
    ASSERT_GT(minus, 0);
    struct Case {
        int minutesLeft;
        bool opens;
    };
    for (const Case c : {Case{minus, true}, Case{minus + 1, false}, Case{minus + 60, false}, Case{minus - 1, true}}) {
        SCOPED_TRACE(c.minutesLeft);
        TestVideoProvider* provider = InstallVideoProvider();
        // Needs slot 0 empty. The callback empties it in the cases that open, and the other branch
        // does so at its end.
        OpeningChest(ChestID::GOLD, c.minutesLeft);
        const int gems = data->GetCurrency(CurrencyID::GEM);
        openings.clear();
        ShowQuickOpen(ChestID::GOLD);
        ASSERT_TRUE(Named("Button_Video")->activeSelf());
        EXPECT_FALSE(Named("Button_Cancel")->activeSelf());
        // Starts the video only; the reward comes when the test calls Reward.
        Click(Named("Button_Video"));
        ASSERT_EQ(provider->shown, 1);
        StepSeconds(1.0);
        EXPECT_TRUE(openings.empty()) << "a video not watched to its reward changes nothing";
        provider->Reward();
        StepSeconds(0.6);  // the reward arrives half a second after the video
        if (c.opens) {
            ASSERT_EQ(openings.size(), 1u);
            EXPECT_EQ(openings[0].gemsAtOpening, gems) << "a video costs no gems";
            EXPECT_FALSE(PopupShown());
            EXPECT_TRUE(stage->IsShowing());
            // Through the presentation, so the next case starts on an empty stage.
            for (int tap = 0; tap < 10 && stage->IsShowing(); ++tap) {
                StepSeconds(1.0);
                if (stage->IsShowing()) Tap();
            }
            StepSeconds(1.5);
            ASSERT_FALSE(stage->IsShowing());
        } else {
            EXPECT_TRUE(openings.empty());
            EXPECT_EQ(data->GetCurrency(CurrencyID::GEM), gems);
            EXPECT_TRUE(PopupShown());
            // With 60 minutes more than the video takes off, exactly 60 remain, which still counts
            // as the open-now range.
            EXPECT_EQ(chests->GetRemainingMinutes(ChestID::GOLD), c.minutesLeft - minus);
            const STR caption = c.minutesLeft - minus <= 60 ? STR::OPEN_NOW : STR::SKIP1H;
            EXPECT_EQ(TextOf("Button_Video", "Text"), StrData::GetStr(caption));
            // Closes the popup and empties the slot, so the next case starts as the first did.
            Click(Named("Button_Back"));
            data->ResetGeneralChest(0);
        }
    }
}

TEST_F(PopupQuickOpenChestTest, AGoneScreenIsNoLongerCalledByTheOncePerSecondClock) {
    OpeningChest(ChestID::GOLD, 60);
    PopupQuickOpenChest* popup = ShowQuickOpen(ChestID::GOLD);
    ASSERT_NE(popup, nullptr);
    TimerManager* clock = TimerManager::Instance;
    ASSERT_NE(clock, nullptr);
    // Counted while the popup is alive, so its own subscription is included.
    const size_t subscribers = clock->subscriberCount();
    const std::int64_t ticks = clock->tickCount();
    // Destruction is deferred, so a frame has to run before the count drops by one.
    engine::Destroy(popup);
    Step();
    EXPECT_EQ(clock->subscriberCount(), subscribers - 1);
    // 123 frames cover two whole seconds. A subscription left behind would be called here on a
    // destroyed screen.
    StepSeconds(2.05);
    EXPECT_GE(clock->tickCount(), ticks + 2) << "the clock goes on for the others";
}

}  // namespace
}  // namespace cargame::testing
