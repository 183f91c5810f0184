/*
 * Plays the chest presentation in the booted game, from the popup opening to the stage switching
 * itself off. Opening the popup credits the rewards and hands them to the stage, whose cardIndex
 * counts the cards dealt so far; taps on the popup then deal the rest and finally close the chest.
 * Some tests call Show and Next on the stage directly to choose the rewards themselves. Animations
 * advance only with stepped frames, so the waits between checks are part of each scenario.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "frontend/chest/CameraController.h"
#include "frontend/chest/CardController.h"
#include "frontend/chest/ChestController.h"
#include "frontend/chest/ChestScreensTest.h"
#include "frontend/chest/LightController.h"
#include "platform/analytics/AnalyticsManager.h"

namespace cargame::testing {
namespace {

class ChestShowTest : public ChestScreensTest {
protected:
    void OpenChest(ChestID id) {
        const PopupChestShow::Data request(id);
        ui->ShowPopup(UIConst::POPUP_CHEST_SHOW, &request);
    }
    CardController& Card() const { return *stage->cardController; }
    // The face counts as shown when both icon and count are active, which tells a landed card from
    // one still in flight.
    bool CardFaceShown() const {
        return Card().imageIcon->gameObject()->activeSelf() && Card().textCount->gameObject()->activeSelf();
    }
    bool Playing(SoundType type) const { return SoundPlaying(type); }

    // What the player holds of every kind a chest can give.
    struct Holdings {
        std::map<CurrencyID, int> currencies;
        std::map<CarID, int> fragments;
    };
    // Takes a snapshot by value, with an entry for each car even at zero, so comparing two
    // snapshots also catches fragments that should not have changed. A reward in a currency
    // outside this list would add a key to the expected map that no snapshot has, so the list must
    // cover what chests give.
    Holdings Hold() const {
        Holdings h;
        for (CurrencyID c : {CurrencyID::COIN, CurrencyID::GEM, CurrencyID::POWER})
            h.currencies[c] = data->GetCurrency(c);
        for (int i = 0; i < static_cast<int>(CarID::Count); ++i)
            h.fragments[static_cast<CarID>(i)] = data->GetCarFragmentCount(static_cast<CarID>(i));
        return h;
    }
};

TEST_F(ChestShowTest, TheRewardsAreOwnedAsSoonAsThePopupOpensBeforeAnyCardShows) {
    const Holdings before = Hold();
    OpenChest(ChestID::GOLD);
    ASSERT_TRUE(stage->IsShowing());
    // The chest is not seeded here, so the expected holdings are built from whatever it rolled.
    ASSERT_GE(stage->rewards.size(), 3u);
    Holdings expected = before;
    for (const CommonItemData& item : stage->rewards) {
        if (item.itemType == ItemType::Currency) expected.currencies[item.currencyID] += item.count;
        if (item.itemType == ItemType::CarFragment) expected.fragments[item.carID] += item.count;
    }
    const Holdings now = Hold();
    EXPECT_EQ(now.currencies, expected.currencies);
    EXPECT_EQ(now.fragments, expected.fragments);
    // The holdings have already changed although no card has been dealt, so leaving the
    // presentation early cannot lose a reward.
    EXPECT_EQ(stage->cardIndex, 0);
    EXPECT_FALSE(CardFaceShown());

    std::ifstream analytics(AnalyticsManager::FilePath());
    std::stringstream lines;
    lines << analytics.rdbuf();
    // Matches raw text, so the order and spacing of the JSON fields matter. The event must already
    // be in the file, since it is read through a separate stream.
    EXPECT_NE(lines.str().find("\"event\":\"OpenChest\",\"label\":\"GOLD\""), std::string::npos) << lines.str();
}

TEST_F(ChestShowTest, AChestOfThreeRewardsDealsTheFirstCardByItselfThenOnePerTapAndClosesOnTheThirdTap) {
    // The generator is left at the seed that gave three rewards, so the next roll repeats them.
    // Nothing may draw from it between this call and the opening.
    SeedForRewardCount(ChestID::GOLD, 3);
    OpenChest(ChestID::GOLD);
    ASSERT_EQ(stage->rewards.size(), 3u);
    EXPECT_TRUE(Playing(SoundType::OpenBox));
    // While the chest arrives no card is dealt.
    StepSeconds(1.2);
    EXPECT_EQ(stage->cardIndex, 0);
    // At the end of its arrival the chest opens and deals the first card, untouched.
    ASSERT_TRUE(stage->currentChest);
    // Waits for the animation state instead of a fixed time, but for at most 60 frames, so a chest
    // that never opens fails the checks below and does not hang.
    for (int frame = 0; frame < 60 && !stage->currentChest->animator->IsInState("OpenOnce"); ++frame) Step();
    EXPECT_TRUE(Playing(SoundType::CardFly));
    StepSeconds(0.4);
    EXPECT_EQ(stage->cardIndex, 1);
    StepSeconds(1.0);
    EXPECT_TRUE(CardFaceShown()) << "the card shows its icon and count once it has landed";

    Tap();
    StepSeconds(0.4);
    EXPECT_EQ(stage->cardIndex, 2);
    Tap();
    StepSeconds(0.4);
    EXPECT_EQ(stage->cardIndex, 3);
    StepSeconds(1.0);
    EXPECT_TRUE(Shown("Popup_ChestShow")) << "the last card stays until the player taps";
    EXPECT_TRUE(stage->IsShowing());
    EXPECT_TRUE(CardFaceShown());

    // All three rewards are dealt, so this tap finds no further card and closes the chest.
    Tap();
    ASSERT_TRUE(stage->currentChest);
    EXPECT_TRUE(stage->currentChest->animator->IsInState("Close"));
    EXPECT_FALSE(CardFaceShown()) << "the last card goes as the chest closes";
    Tap();  // taps while it closes change nothing
    // Lets the closing animation run out; the stage and the popup go only after it.
    StepSeconds(1.2);
    EXPECT_FALSE(stage->IsShowing());
    EXPECT_FALSE(stage->gameObject()->activeSelf()) << "the stage switches itself off";
    EXPECT_FALSE(Shown("Popup_ChestShow"));
}

TEST_F(ChestShowTest, EachCardIsScaledByItsKindAndWearsTheMaterialOfItsQuality) {
    SeedForRewardCount(ChestID::GOLD, 3);
    OpenChest(ChestID::GOLD);
    // Long enough for the chest to arrive and deal its first card, but the card's landing is
    // awaited separately in the loop.
    StepSeconds(1.9);
    for (size_t card = 0; card < stage->rewards.size(); ++card) {
        SCOPED_TRACE(card);
        ASSERT_EQ(stage->cardIndex, static_cast<int>(card) + 1);
        const CommonItemData& item = stage->rewards[card];
        // Fragment cards use the smaller icon scale, currency cards the larger.
        const float scale = item.itemType == ItemType::CarFragment ? 0.5f : 0.6f;
        EXPECT_FLOAT_EQ(Card().imageIcon->transform().localScale().x, scale);
        EXPECT_FLOAT_EQ(Card().imageIcon->transform().localScale().y, scale);
        EXPECT_EQ(Card().textCount->text(), std::to_string(item.count));
        // The quality serves as an index into the materials, so its range is checked before the
        // lookup.
        ASSERT_LT(static_cast<size_t>(item.itemQuality), Card().materials.size());
        EXPECT_EQ(Card().mesh->sharedMaterial(), Card().materials[static_cast<size_t>(item.itemQuality)]);
        ASSERT_NE(Card().imageIcon->sprite, nullptr);
        // The card lands within this second. A car sound from an earlier card must have ended by
        // now too, or a currency card following it would fail the check.
        StepSeconds(1.0);
        // A car's fragments are announced with the car sound when their card lands.
        EXPECT_EQ(Playing(SoundType::GetCar), item.itemType == ItemType::CarFragment);
        // No tap follows the last card, as it would close the chest.
        if (card + 1 < stage->rewards.size()) {
            Tap();
            StepSeconds(0.4);
        }
    }
}

TEST_F(ChestShowTest, TheCardWearsTheMaterialOfEveryQuality) {
    const ItemQualityID qualities[] = {ItemQualityID::GREEN, ItemQualityID::BLUE, ItemQualityID::PURPLE};
    ASSERT_EQ(Card().materials.size(), 3u);
    for (ItemQualityID quality : qualities) {
        // Opening the card directly covers each quality without depending on what a chest rolls.
        Card().Open(nullptr, 0.6f, quality, 5, false);
        EXPECT_EQ(Card().mesh->sharedMaterial(), Card().materials[static_cast<size_t>(quality)]);
        EXPECT_FALSE(CardFaceShown());
    }
    // If neighbouring qualities shared a material, the loop above could pass without telling them
    // apart.
    EXPECT_NE(Card().materials[0], Card().materials[1]);
    EXPECT_NE(Card().materials[1], Card().materials[2]);
}

TEST_F(ChestShowTest, EveryKindThatCanBeOpenedHasItsModelOnTheShippedStageAndPlaysThrough) {
    const ChestID kinds[] = {ChestID::FREE, ChestID::DAILY,  ChestID::SILVER, ChestID::GOLD,
                             ChestID::EPIC, ChestID::LEGEND, ChestID::RAINBOW};
    // Together with the lookup of each kind below, the equal size shows that the map holds these
    // kinds and no others.
    EXPECT_EQ(stage->chestMap.size(), std::size(kinds));
    for (ChestID id : kinds) {
        SCOPED_TRACE(std::string(engine::EnumToName(id)));
        // Checked first because operator[] would insert an empty entry for a missing kind.
        ASSERT_TRUE(stage->chestMap.count(id));
        ASSERT_TRUE(stage->chestMap[id]);
        EXPECT_EQ(stage->chestMap[id]->id, id);
        EXPECT_FALSE(stage->chestMap[id]->gameObject()->activeInHierarchy()) << "models stay off stage";

        bool finished = false;
        // Two fixed rewards give each kind the same script: one card by itself, one after Next,
        // then the close.
        const std::vector<CommonItemData> rewards{CommonItemData(CurrencyID::COIN, 100),
                                                  CommonItemData(CurrencyID::GEM, 3)};
        // The callback refers to a local of this pass, so the presentation is played to its end
        // before the next kind starts.
        stage->Show(id, rewards, [&finished] { finished = true; });
        ASSERT_TRUE(stage->currentChest);
        EXPECT_EQ(stage->currentChest->id, id);
        EXPECT_EQ(stage->currentChest->gameObject()->parent(), stage->chestRoot.get());
        EXPECT_FALSE(stage->currentChest->effectShow->activeSelf());
        StepSeconds(1.0);
        EXPECT_TRUE(stage->currentChest->effectShow->activeSelf()) << "shown when the chest lands";
        EXPECT_TRUE(stage->currentChest->effectStar->activeSelf());
        StepSeconds(1.5);
        EXPECT_EQ(stage->cardIndex, 1);
        stage->Next();
        StepSeconds(1.0);
        EXPECT_EQ(stage->cardIndex, 2);
        // Both rewards are dealt, so this call closes the chest.
        stage->Next();
        StepSeconds(0.2);
        EXPECT_FALSE(stage->currentChest->effectStar->activeSelf()) << "the sparkles stop as the chest closes";
        StepSeconds(1.0);
        EXPECT_TRUE(finished);
        EXPECT_FALSE(stage->IsShowing());
    }
}

TEST_F(ChestShowTest, TheStageLightAndCameraFollowTheChest) {
    OpenChest(ChestID::EPIC);
    StepSeconds(0.1);
    EXPECT_TRUE(stage->lightController->animator->IsInState("light1"));
    EXPECT_TRUE(stage->cameraController->animator->IsInState("Camera1"));
    // The number of rewards is not fixed here, so the loop taps until all cards are dealt and
    // makes the closing tap inside the branch. The limit of ten keeps a stuck stage from looping
    // forever.
    for (int tap = 0; tap < 10 && stage->IsShowing(); ++tap) {
        StepSeconds(1.2);
        if (stage->cardIndex >= static_cast<int>(stage->rewards.size())) {
            Tap();
            StepSeconds(0.1);
            EXPECT_TRUE(stage->lightController->animator->IsInState("light2"));
            EXPECT_TRUE(stage->cameraController->animator->IsInState("Camera2"));
            break;
        }
        Tap();
    }
    StepSeconds(1.2);
    EXPECT_FALSE(stage->IsShowing());
}

TEST_F(ChestShowTest, AKindWithoutAModelStillDealsItsCardsAndEnds) {
    // Removing the entry stands for a stage that has no model for this kind.
    stage->chestMap.erase(ChestID::SILVER);
    bool finished = false;
    stage->Show(ChestID::SILVER, {CommonItemData(CurrencyID::COIN, 10)}, [&finished] { finished = true; });
    EXPECT_FALSE(stage->currentChest);
    // With no model there is no arrival to wait for, so Show deals the card before any frame runs.
    EXPECT_EQ(stage->cardIndex, 1) << "the first card comes at once";
    StepSeconds(1.0);
    stage->Next();
    // Likewise there is no closing animation: Next ends the presentation within the call.
    EXPECT_TRUE(finished);
    EXPECT_FALSE(stage->IsShowing());
}

}  // namespace
}  // namespace cargame::testing
