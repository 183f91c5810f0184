// The garage as the player meets it in the booted game: the strip's tabs and their marks, the card's costs and
// buttons, upgrading and choosing the car, the showroom behind it, the strip's scrolling, and the keys.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/render/ParticleSystem.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "foundation/boot/GameConstData.h"
#include "foundation/strings/StrData.h"
#include "frontend/core/ItemProgressSlider.h"
#include "frontend/garage/GarageFixture.h"
#include "frontend/garage/InfoCar.h"
#include "frontend/garage/ItemCarAttribute.h"
#include "progression/cars/CarUpgradeData.h"

namespace cargame::testing {
namespace {

using engine::GameObject;
using engine::KeyCode;
using Status = TabIconItem::Status;

// Cups of Silver I: Sunset (Bronze II) and Pursuit (Silver I) are unlocked, Mercy (Silver III) is not.
constexpr int kSilverCups = 200;
// Must match the size of the car catalogue; the strip's expected scroll values are fractions of
// it.
constexpr int kCars = 15;
// The car a fresh player has in use, second in the strip at index 1.
const CarID kStart = CarID::DIBIAOZUIQIANG;

// Only the owned amount is coloured, the needed one follows plain: Green(10, 10) gives a green 10
// and then "/10".
std::string Green(int owned, int needed) {
    return "<color=#00ff00>" + std::to_string(owned) + "</color>/" + std::to_string(needed);
}
std::string Red(int owned, int needed) {
    return "<color=#ff0000>" + std::to_string(owned) + "</color>/" + std::to_string(needed);
}

// Reads the garage mostly through the objects the player sees, found by path, so the checks rest
// on what the page shows as well as on the stored player data.
class PanelGarageTest : public GarageTest {
protected:
    // A missing image reads as not grey.
    bool Grey(engine::Image* image) const { return image && image->material == engine::Image::MaterialKind::Grey; }
    bool UpgradeGreyed() const {
        GameObject* face = Garage(Buttons("Button_Upgrade"));
        return face && Grey(face->GetComponent<engine::Image>());
    }
    // Looks at the badge's own switch, whether or not the objects above it are shown.
    bool Badge(TabIconItem* tab) const { return tab && tab->itemRemind && tab->itemRemind->activeSelf(); }
    std::string Level() const { return GarageText("Root/InfoRoot/Info/Info_Car/Level/Text_Value"); }
    std::string FragmentCost() const { return GarageText("Root/InfoRoot/Upgrade/Items/Item_Base_Fragment/Text_Info"); }
    std::string PriceCost() const { return GarageText("Root/InfoRoot/Upgrade/Items/Item_Base_Price/Text_Info"); }
    // A hidden hint reads as empty, whatever text its object still holds, so "" in a test means
    // the player sees none.
    std::string Hint() const {
        return GarageShows("Root/InfoRoot/Upgrade/Text_Hint") ? GarageText("Root/InfoRoot/Upgrade/Text_Hint") : "";
    }
    // Which of Use, Upgrade and Max the card offers, as "U", "G", "M" in that order.
    std::string Offered() const {
        std::string offered;
        if (GarageShows(Buttons("Button_Use"))) offered += "U";
        if (GarageShows(Buttons("Button_Upgrade"))) offered += "G";
        if (GarageShows(Buttons("Button_Max"))) offered += "M";
        return offered;
    }
    // Row 0 of the card is the power attribute. The width comes from the layout as it stands, so
    // during a sweep it is an in-between value; -1 marks a missing bar.
    float PowerBarWidth() const {
        GameObject* fill = Garage("Root/InfoRoot/Info/Info_Car/0/ProgressSlider/FG");
        return fill ? static_cast<engine::RectTransform&>(fill->transform()).rect().width : -1;
    }
    // Must use activeSelf: the menu is inactive while the garage is open, and activeInHierarchy
    // would then be false whether the reminder is set or not.
    bool MenuBadgeShown() const {
        GameObject* badge = Menu("Functions/Button_Garage/Item_Remind");
        return badge && badge->activeSelf();
    }
    // Gives the cost of the next upgrade from the car's present level, so a call after an upgrade
    // answers with the following level's cost.
    const DBCarUpgrade& NextCost(CarID id) const {
        const DBCarUpgrade* row = MyGame::upgrades->GetData(id);
        EXPECT_NE(row, nullptr);
        return *row;
    }
    // What a tap on the tab would do, for a tab that may lie outside the strip's view.
    void Select(CarID id) {
        garage->tabGroupItem->SetSelected(IndexOf(id));
        Step();
    }
};

TEST_F(PanelGarageTest, TheMenusGarageButtonOpensTheGarageOnTheCarInUseFramedFromTheRight) {
    EnterGarage();
    EXPECT_FALSE(panel->gameObject()->activeSelf()) << "the main menu is put away";
    EXPECT_TRUE(ui->topBar()->gameObject()->activeInHierarchy()) << "the currencies stay in view";
    const ModelShowCamera& camera = *Showroom().showCamera.get();
    // The garage frames the car from the right; going back to the menu sets the target to LEFT_POS
    // again.
    EXPECT_EQ(camera.targetPos, camera.RIGHT_POS);
    EXPECT_EQ(GarageText("Root/Top/Title/Text_Title"), "Garage");
    EXPECT_EQ(GarageText("Root/InfoRoot/Info/Info_Car/Name/Text"), MyGame::cars->GetCarName(kStart));
    // The card counts from 1 and the player data from 0, so a stored level of 0 reads "1".
    EXPECT_EQ(Level(), "1");
    EXPECT_EQ(garage->carIndex, IndexOf(kStart));
    EXPECT_TRUE(Tab(IndexOf(kStart))->IsSelected());
    EXPECT_EQ(garage->tabGroupItem->GetItemCount(), kCars) << "every car of the catalogue has its tab";
    EXPECT_TRUE(Showroom().IsShowing(kStart));
}

TEST_F(PanelGarageTest, EachTabAndTheCardShowWhetherTheCarIsLockedNotOwnedOwnedOrInUse) {
    data->AddCurrency(CurrencyID::CUP, kSilverCups);
    // One fragment is enough to own a car, provided its rank has been reached.
    data->AddCarFragment(CarID::XIEYANG, 1);
    data->AddCarFragment(CarID::YUANLIANG, 1);  // owned, but its rank is still ahead
    ShowMenu();
    EnterGarage();
    // The same sentence stands on the locked car's tab and in the card's hint.
    const std::string mercyUnlock = "Unlocks at " + StrData::GetStr(STR::SILVERiii);
    struct Case {
        CarID car;
        Status status;
        bool grey, lock, owned, inUse;
        std::string info;
        std::string offered;
        std::string hint;
    };
    // The rows go through owned, in use, not owned and locked. The last car has a fragment too,
    // yet it shows as locked and without the owned mark: the missing rank outweighs the fragment.
    // The third has its rank but no fragment, so it is grey without a lock.
    const Case cases[] = {
        {CarID::XIEYANG, Status::Owned, false, false, true, false, "", "U",
         StrData::GetStr(STR::GARAGE_USE_TO_UPGRADE)},
        {kStart, Status::Using, false, false, true, true, "", "G", ""},
        {CarID::ZHUIBU, Status::NotOwn, true, false, false, false, "", "", StrData::GetStr(STR::GARAGE_NOT_OWNED)},
        {CarID::YUANLIANG, Status::Locked, true, true, false, false, mercyUnlock, "", mercyUnlock},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(engine::EnumToName(c.car));
        TabIconItem* tab = Tab(IndexOf(c.car));
        ASSERT_NE(tab, nullptr);
        EXPECT_EQ(tab->GetStatus(), c.status);
        EXPECT_EQ(Grey(tab->imageIcon), c.grey);
        EXPECT_EQ(tab->imageLock->gameObject()->activeSelf(), c.lock);
        EXPECT_EQ(tab->imageOwned->gameObject()->activeSelf(), c.owned);
        // This mark follows the car in use, not the tab that is selected. When the second row is
        // read, the first row's car is still selected, yet the mark is on kStart.
        EXPECT_EQ(tab->imageSelected->gameObject()->activeSelf(), c.inUse);
        EXPECT_EQ(tab->textInfo->text(), c.info);
        // The tab's marks are read before this; the card's buttons and hint describe the selected
        // car, so it has to be selected first.
        Select(c.car);
        EXPECT_EQ(Offered(), c.offered);
        EXPECT_EQ(Hint(), c.hint);
        EXPECT_EQ(GarageShows("Root/InfoRoot/Upgrade/Items"), c.status == Status::Using)
            << "costs only for the car in use";
    }
    EXPECT_EQ(PartText(Tab(IndexOf(kStart))->gameObject(), "Image_Selected/Text"), "In use");
}

TEST_F(PanelGarageTest, TheCarInUseAtItsTopLevelOffersOnlyMaxAndNoCosts) {
    // Levels are stored from 0, so the top one is OPEN_LEVEL - 1 and is shown as OPEN_LEVEL.
    const int top = MyGame::consts->GetData()->OPEN_LEVEL - 1;
    for (int i = 0; i < top; ++i) data->AddCarLevel(kStart);
    // Fragments and coins are handed out so that the missing badge comes from the level and not
    // from an empty purse.
    data->AddCarFragment(kStart, 50);
    data->AddCurrency(CurrencyID::COIN, 100000);
    EnterGarage();
    EXPECT_EQ(Offered(), "M");
    EXPECT_FALSE(GarageShows("Root/InfoRoot/Upgrade/Items"));
    EXPECT_EQ(Hint(), "");
    EXPECT_EQ(GarageText(Buttons("Button_Max/Text")), "Max level");
    EXPECT_EQ(Level(), std::to_string(top + 1));
    EXPECT_FALSE(Badge(Tab(IndexOf(kStart))));
}

TEST_F(PanelGarageTest, CostsAreGreenWhenTheyAreCoveredExactlyAndRedWhenOneShort) {
    const DBCarUpgrade& cost = NextCost(kStart);
    // The cases vary the coins, which only means something if this upgrade is paid in coins.
    ASSERT_EQ(cost.currencyID, CurrencyID::COIN);
    struct Case {
        int fragments, coins;
        std::string fragmentText, priceText;
        bool upgradable;
    };
    // Exactly enough of both, then one fragment short, then one coin short. A shortage reddens
    // only its own cost, but either one greys the button and takes the badge away. For a cost of 5
    // fragments the second row would read a red 4 and then "/5".
    const Case cases[] = {
        {cost.fragment, cost.currencyCount, Green(cost.fragment, cost.fragment),
         Green(cost.currencyCount, cost.currencyCount), true},
        {cost.fragment - 1, cost.currencyCount, Red(cost.fragment - 1, cost.fragment),
         Green(cost.currencyCount, cost.currencyCount), false},
        {cost.fragment, cost.currencyCount - 1, Green(cost.fragment, cost.fragment),
         Red(cost.currencyCount - 1, cost.currencyCount), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fragmentText + " " + c.priceText);
        // Adding fragments builds on what is there, so the last row's are taken away first; coins
        // can simply be set.
        data->MinusCarFragment(kStart, data->GetCarFragmentCount(kStart));
        data->AddCarFragment(kStart, c.fragments);
        data->SetCurrency(CurrencyID::COIN, c.coins);
        ShowMenu();
        EnterGarage();
        EXPECT_EQ(FragmentCost(), c.fragmentText);
        EXPECT_EQ(PriceCost(), c.priceText);
        EXPECT_EQ(UpgradeGreyed(), !c.upgradable);
        EXPECT_EQ(Badge(Tab(IndexOf(kStart))), c.upgradable);
        // Back to the menu, because EnterGarage starts from the menu's garage button.
        Tap(Garage("Root/Top/Button_Back"));
    }
}

TEST_F(PanelGarageTest, CoinsBoughtWhileTheGarageIsOpenRecolourThePriceAtOnce) {
    const DBCarUpgrade& cost = NextCost(kStart);
    data->AddCarFragment(kStart, cost.fragment);
    data->SetCurrency(CurrencyID::COIN, cost.currencyCount - 1);
    EnterGarage();
    ASSERT_EQ(PriceCost(), Red(cost.currencyCount - 1, cost.currencyCount));
    // One coin arrives (bought in the shop over the garage) while the garage stays open.
    data->AddCurrency(CurrencyID::COIN, 1);
    // The page is not opened again: a single frame after the change, price, button and badge must
    // all be up to date.
    Step();
    EXPECT_EQ(PriceCost(), Green(cost.currencyCount, cost.currencyCount));
    EXPECT_FALSE(UpgradeGreyed());
    EXPECT_TRUE(Badge(Tab(IndexOf(kStart))));
}

TEST_F(PanelGarageTest, AnUpgradePaysRaisesTheLevelCountsItAndClearsTheBadgesWhenNothingMoreCanBeUpgraded) {
    // Copied before the upgrade, because the price paid is still needed below, when NextCost
    // already answers for the following level.
    const DBCarUpgrade cost = NextCost(kStart);
    // Exactly one upgrade's worth, so that no fragments are left afterwards.
    data->AddCarFragment(kStart, cost.fragment);
    ShowMenu();
    // The reminder has to be on beforehand, or its clearing at the end would prove nothing.
    ASSERT_TRUE(MenuBadgeShown());
    const int coins = data->GetCurrency(CurrencyID::COIN);
    EnterGarage();
    ASSERT_TRUE(Badge(Tab(IndexOf(kStart))));

    Tap(Garage(Buttons("Button_Upgrade")));
    // The stored level goes from 0 to 1 while the card goes from "1" to "2".
    EXPECT_EQ(data->GetCarLevel(kStart), 1);
    EXPECT_EQ(Level(), "2");
    EXPECT_EQ(data->GetCurrency(CurrencyID::COIN), coins - cost.currencyCount);
    EXPECT_EQ(data->GetCarFragmentCount(kStart), 0);
    EXPECT_EQ(data->GetStatisticsValue(StatisticsID::DailyUpgradeCount), 1);
    EXPECT_TRUE(SoundPlaying(SoundType::LevelUp));
    EXPECT_TRUE(Showroom().particleLevelUp->isPlaying()) << "the burst over the car";

    // The next level wants more fragments than are left: nothing can be upgraded any more.
    const DBCarUpgrade& next = NextCost(kStart);
    EXPECT_EQ(FragmentCost(), Red(0, next.fragment));
    // The coins left still cover the next price, so the greyed button and the cleared badges come
    // from the fragments alone.
    EXPECT_EQ(PriceCost(), Green(coins - cost.currencyCount, next.currencyCount));
    EXPECT_TRUE(UpgradeGreyed());
    EXPECT_FALSE(Badge(Tab(IndexOf(kStart))));
    EXPECT_FALSE(MenuBadgeShown()) << "the main menu's reminder is cleared at once";
}

TEST_F(PanelGarageTest, AnUpgradeToLevelFiveRaisesTheCountOfCarsAtLevelFive) {
    // Three added levels make the stored level 3, shown as 4; the one upgrade below then reaches
    // the level shown as 5.
    for (int i = 0; i < 3; ++i) data->AddCarLevel(kStart);
    const DBCarUpgrade& cost = NextCost(kStart);
    data->AddCarFragment(kStart, cost.fragment);
    data->SetCurrency(CurrencyID::COIN, cost.currencyCount);
    EnterGarage();
    // At the level shown as 4 the car is not counted yet, so the 1 below comes from this upgrade.
    ASSERT_EQ(data->GetStatisticsValue(StatisticsID::FiveLevelCarsCount), 0);
    Tap(Garage(Buttons("Button_Upgrade")));
    EXPECT_EQ(Level(), "5");
    EXPECT_EQ(data->GetStatisticsValue(StatisticsID::FiveLevelCarsCount), 1);
    EXPECT_EQ(data->GetCurrency(CurrencyID::COIN), 0);
}

TEST_F(PanelGarageTest, ARefusedUpgradeCostsNothingAndChangesNothing) {
    // Coins enough, fragments none.
    const int coins = data->GetCurrency(CurrencyID::COIN);
    EnterGarage();
    ASSERT_TRUE(UpgradeGreyed());
    Tap(Garage(Buttons("Button_Upgrade")));
    // Enter presses the same action as the button and must be refused just like the tap.
    Key(KeyCode::Return);
    EXPECT_EQ(data->GetCarLevel(kStart), 0);
    EXPECT_EQ(Level(), "1");
    EXPECT_EQ(data->GetCurrency(CurrencyID::COIN), coins);
    EXPECT_EQ(data->GetStatisticsValue(StatisticsID::DailyUpgradeCount), 0);
    EXPECT_FALSE(SoundPlaying(SoundType::LevelUp));
    EXPECT_FALSE(Showroom().particleLevelUp->isPlaying());
    // The press has its own sound, played even when the upgrade is refused; only LevelUp is kept
    // for success.
    EXPECT_TRUE(SoundPlaying(SoundType::Pickup)) << "the button still answers";
}

TEST_F(PanelGarageTest, UseOnACarThePlayerCannotRaceChangesNothing) {
    data->AddCurrency(CurrencyID::CUP, kSilverCups);
    data->AddCarFragment(CarID::YUANLIANG, 1);
    EnterGarage();
    for (const CarID car : {CarID::ZHUIBU, CarID::YUANLIANG}) {  // not owned; owned but locked
        SCOPED_TRACE(engine::EnumToName(car));
        Select(car);
        ASSERT_EQ(Offered(), "");
        // The card offers no button to tap for these cars, so OnUse is called directly: it has to
        // check for itself that the car can be raced. Enter is then tried as well.
        garage->OnUse();
        Step();
        Key(KeyCode::Return);
        EXPECT_EQ(data->GetUsedCarID(), kStart);
        EXPECT_EQ(Tab(IndexOf(kStart))->GetStatus(), Status::Using);
    }
}

TEST_F(PanelGarageTest, UseChoosesTheCarTheMenuShowsAndTheNextRaceDrives) {
    data->AddCurrency(CurrencyID::CUP, kSilverCups);
    data->AddCarFragment(CarID::XIEYANG, 1);
    EnterGarage();
    Select(CarID::XIEYANG);
    // Selecting a tab already changes the model in the showroom, but the car in use changes only
    // with the Use button.
    EXPECT_TRUE(Showroom().IsShowing(CarID::XIEYANG));
    Tap(Garage(Buttons("Button_Use")));
    EXPECT_EQ(data->GetUsedCarID(), CarID::XIEYANG);
    EXPECT_EQ(Tab(IndexOf(CarID::XIEYANG))->GetStatus(), Status::Using);
    EXPECT_EQ(Tab(IndexOf(kStart))->GetStatus(), Status::Owned);
    EXPECT_EQ(Offered(), "G") << "the car in use may now be upgraded";

    Tap(Tab(IndexOf(CarID::ZHUIBU))->gameObject());  // a last look at another car
    Tap(Garage("Root/Top/Button_Back"));
    // Leaving must also swap the showroom's model, because the car looked at last is not the one
    // in use.
    EXPECT_EQ(ui->currentScreen(), panel);
    EXPECT_TRUE(SoundPlaying(SoundType::Back));
    EXPECT_TRUE(Showroom().IsShowing(CarID::XIEYANG)) << "the menu shows the car that races";
    const ModelShowCamera& camera = *Showroom().showCamera.get();
    EXPECT_EQ(camera.targetPos, camera.LEFT_POS);
}

TEST_F(PanelGarageTest, ACarWonWhileTheGarageWasClosedShowsAsOwnedWhenItOpens) {
    data->AddCurrency(CurrencyID::CUP, kSilverCups);
    EnterGarage();
    ASSERT_EQ(Tab(IndexOf(CarID::ZHUIBU))->GetStatus(), Status::NotOwn);
    Tap(Garage("Root/Top/Button_Back"));
    data->AddCarFragment(CarID::ZHUIBU, 2);  // a chest's cards
    // The tabs were already filled on the first visit, so this entry has to read each car's state
    // again.
    EnterGarage();
    EXPECT_EQ(Tab(IndexOf(CarID::ZHUIBU))->GetStatus(), Status::Owned);
    EXPECT_FALSE(Grey(Tab(IndexOf(CarID::ZHUIBU))->imageIcon));
}

TEST_F(PanelGarageTest, TheStripGlidesToTheSelectedCar) {
    EnterGarage();
    // The strip scrolls from 0 to 1, and a tab's place is its index over the number of cars: 1/15,
    // about 0.067, for index 1.
    EXPECT_NEAR(garage->tabGroupItem->ScrollValue(), 1.0f / kCars, 1e-3f) << "the car in use, on entering";
    // Each row starts from the car the row before ended on. Index 2 gives 2/15 and index 13 gives
    // 13/15, about 0.867, but the last car, index 14, goes to the very end at 1 rather than 14/15.
    struct Case {
        int index;
        float value;
    };
    // From the car in use (index 1) along the strip with the arrow keys.
    const Case cases[] = {{2, 2.0f / kCars}, {kCars - 1, 1.0f}, {kCars - 2, (kCars - 2.0f) / kCars}, {0, 0.0f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.index);
        while (garage->carIndex != c.index) Key(garage->carIndex < c.index ? KeyCode::RightArrow : KeyCode::LeftArrow);
        // Gives the glide time to finish before the position is read.
        StepSeconds(0.3);
        EXPECT_NEAR(garage->tabGroupItem->ScrollValue(), c.value, 1e-3f);
    }
}

TEST_F(PanelGarageTest, EnteringWithTheCarInUseAlreadyShownKeepsItsModel) {
    // Kept only to compare addresses: the same object after entering means that no new model was
    // made.
    const GameObject* splashModel = Showroom().currentCar.get();
    ASSERT_NE(splashModel, nullptr);
    EnterGarage();
    EXPECT_EQ(Showroom().currentCar.get(), splashModel);

    Key(KeyCode::RightArrow);
    EXPECT_TRUE(Showroom().IsShowing(CarID::ZHUIBU));
    Key(KeyCode::Escape);
    ASSERT_EQ(ui->currentScreen(), panel);
    EXPECT_TRUE(Showroom().IsShowing(kStart));
    // Read again, since the detour to another car replaced the model seen at the start.
    const GameObject* menuModel = Showroom().currentCar.get();
    EnterGarage();
    EXPECT_EQ(Showroom().currentCar.get(), menuModel) << "the strip comes back to the car in use without a new model";
    // The strip was left on another car; a new visit starts at the car in use.
    EXPECT_EQ(garage->carIndex, IndexOf(kStart));
}

TEST_F(PanelGarageTest, KeysMoveAlongTheStripPressTheShownActionAndGoBack) {
    data->AddCurrency(CurrencyID::CUP, kSilverCups);
    data->AddCarFragment(CarID::XIEYANG, 1);
    // Enough fragments for one upgrade, which the last Enter on this car needs.
    data->AddCarFragment(kStart, NextCost(kStart).fragment);
    EnterGarage();

    Key(KeyCode::LeftArrow);
    EXPECT_EQ(garage->carIndex, IndexOf(CarID::XIEYANG));
    EXPECT_TRUE(Tab(IndexOf(CarID::XIEYANG))->IsSelected());
    EXPECT_TRUE(Showroom().IsShowing(CarID::XIEYANG));
    EXPECT_TRUE(SoundPlaying(SoundType::Pickup));
    // A further step left at the first car does not wrap round to the last.
    Key(KeyCode::LeftArrow);
    EXPECT_EQ(garage->carIndex, 0) << "the strip's first car stays selected";

    // Enter presses whichever button the card offers: Use here, and Upgrade once the shown car is
    // the one in use.
    Key(KeyCode::Return);
    EXPECT_EQ(data->GetUsedCarID(), CarID::XIEYANG) << "Enter uses the shown car";
    Key(KeyCode::GamepadRightShoulder);
    EXPECT_EQ(garage->carIndex, IndexOf(kStart));
    // The car in use is now the other one, so the keypad's Enter chooses kStart again rather than
    // upgrading it.
    Key(KeyCode::KeypadEnter);
    EXPECT_EQ(data->GetUsedCarID(), kStart);
    Key(KeyCode::Return);
    EXPECT_EQ(data->GetCarLevel(kStart), 1) << "then Enter upgrades the car in use";
    Key(KeyCode::GamepadLeftShoulder);
    EXPECT_EQ(garage->carIndex, IndexOf(CarID::XIEYANG));

    Key(KeyCode::Escape);
    EXPECT_EQ(ui->currentScreen(), panel);
    EXPECT_TRUE(SoundPlaying(SoundType::Back));
}

TEST_F(PanelGarageTest, AKeyAndAClickInTheSameFrameActOnce) {
    data->AddCarFragment(kStart, 10);
    data->AddCurrency(CurrencyID::COIN, 10000);
    EnterGarage();
    // The pointer is driven by hand so that its release, which completes the click, falls in the
    // same frame as the key press.
    const engine::Rect r =
        static_cast<engine::RectTransform&>(Garage(Buttons("Button_Upgrade"))->transform()).screenRect();
    const engine::Vector2 centre{r.x + r.width / 2, r.y + r.height / 2};
    engine::Input::InjectPointerDown(0, centre);
    Step();
    engine::Input::InjectPointerUp(0, centre);
    engine::Input::InjectKey(KeyCode::Return, true);
    Step();
    engine::Input::InjectKey(KeyCode::Return, false);
    Step();
    // One upgrade and one count: the click and the key together must not pay twice.
    EXPECT_EQ(data->GetCarLevel(kStart), 1);
    EXPECT_EQ(data->GetStatisticsValue(StatisticsID::DailyUpgradeCount), 1);
}

TEST_F(PanelGarageTest, TheAttributeBarsSweepFromThePreviousCarsValues) {
    data->AddCurrency(CurrencyID::CUP, kSilverCups);
    EnterGarage();
    // The bar's scale runs from 0 to this maximum, so the bars of different cars can be compared.
    const float maxPower = MyGame::cars->GetAttributeMax(CarAttributeID::POWER);
    const float before = PowerBarWidth();
    const float full = static_cast<float>(garage->info->items[0]->progress->defaultWidth);
    // The expected width is the full width times a whole percent: a bar 200 wide at 50 percent
    // would be 100.
    EXPECT_NEAR(
        before,
        full *
            ItemCarAttribute::Percentage(MyGame::cars->GetAttributeValue(kStart, CarAttributeID::POWER), 0, maxPower) /
            100,
        0.5f);

    Key(KeyCode::RightArrow);  // Pursuit, a stronger car
    const float after = full *
                        ItemCarAttribute::Percentage(
                            MyGame::cars->GetAttributeValue(CarID::ZHUIBU, CarAttributeID::POWER), 0, maxPower) /
                        100;
    // The two cars must differ clearly in width, or a sweep could not be told from a jump.
    ASSERT_GT(after, before + 5);
    EXPECT_EQ(GarageText("Root/InfoRoot/Info/Info_Car/0/Text_Value"),
              ItemCarAttribute::FormatValue(MyGame::cars->GetAttributeValue(CarID::ZHUIBU, CarAttributeID::POWER)))
        << "the number changes at once";
    // Only the two frames of the key press have passed, so the bar is still on its way while the
    // number is already final.
    const float early = PowerBarWidth();
    EXPECT_GE(early, before - 0.5f) << "the bar starts where it stood, never from empty";
    EXPECT_LT(early, after);
    // By now the sweep must be over and the bar at the new car's width.
    StepSeconds(0.3);
    EXPECT_NEAR(PowerBarWidth(), after, 0.5f);
}

TEST_F(PanelGarageTest, TheStripScrollsWithTheWheelAndByDragging) {
    EnterGarage();
    GameObject* view = Garage("Root/Tabs/Scroll View");
    const engine::Rect r = static_cast<engine::RectTransform&>(view->transform()).screenRect();
    const engine::Vector2 centre{r.x + r.width / 2, r.y + r.height / 2};
    const float start = garage->tabGroupItem->ScrollValue();

    // The pointer is put over the strip first, because the wheel acts on what lies under it.
    engine::Input::InjectPointerMove(0, centre);
    engine::Input::InjectScroll({0, -3});
    Step();
    const float wheeled = garage->tabGroupItem->ScrollValue();
    EXPECT_GT(wheeled, start + 0.01f) << "turned down, the strip shows the cars further on";

    engine::Input::InjectPointerDown(0, centre);
    Step();
    // Six moves of 40 to the left, one in each frame, 240 in all, so that the strip sees a drag
    // and not one jump.
    for (int i = 1; i <= 6; ++i) {
        engine::Input::InjectPointerMove(0, centre + engine::Vector2(-40.0f * static_cast<float>(i), 0));
        Step();
    }
    engine::Input::InjectPointerUp(0, centre + engine::Vector2(-240, 0));
    // Lets the strip settle after the release before its position is read.
    StepSeconds(1);
    EXPECT_GT(garage->tabGroupItem->ScrollValue(), wheeled + 0.01f) << "dragged to the left, on it goes";
    EXPECT_EQ(garage->carIndex, IndexOf(kStart)) << "a drag over a tab is no tap on it";
}

TEST_F(PanelGarageTest, TheStripLaysItsTabsInOneRowAndStopsAtItsEndsWithFourTabsOrFewer) {
    EnterGarage();
    TabGroupItem& strip = *garage->tabGroupItem;
    // Returns the whole position, so comparing it with a y of 0 also checks that the tabs stand in
    // one row.
    auto x = [&](int index) {
        return static_cast<engine::RectTransform&>(Tab(index)->gameObject()->transform()).anchoredPosition();
    };
    // Tabs stand one width step apart from 0, so index 4 is at four steps.
    EXPECT_EQ(x(4), engine::Vector2(4 * PanelGarage::kTabWidthDelta, 0));
    EXPECT_EQ(strip.scrollRect->movementType, engine::ScrollRect::MovementType::Elastic) << "fifteen cars: springy";

    strip.HideIcon(3);
    Step();
    EXPECT_FALSE(Tab(3)->gameObject()->activeSelf());
    EXPECT_EQ(strip.itemCount, kCars - 1);
    // Indexes stay as they were when a tab is hidden: tab 4 is still asked for as 4 but now stands
    // at three steps.
    EXPECT_EQ(x(4), engine::Vector2(3 * PanelGarage::kTabWidthDelta, 0)) << "the next tab closes the gap";

    // With four tabs there is nothing to scroll, so the springy ends give way to fixed ones.
    strip.Refresh(4);
    EXPECT_FALSE(strip.isMoveItem());
    EXPECT_EQ(strip.scrollRect->movementType, engine::ScrollRect::MovementType::Clamped);
}

TEST(ItemCarAttributeTest, ABarIsTheWholePercentOfItsScaleAndTheValueReadsWithoutTrailingZeros) {
    struct Case {
        float value, min, max;
        int percent;
    };
    // The percent is cut, not rounded: 1199 of 1200 is 99.9 and gives 99. Values outside the scale
    // stop at 0 and 100. A scale may start above 0: 30 between 20 and 40 is 10 of 20, so 50. When
    // both ends are equal the result is 0, with no division by the empty range.
    const Case bars[] = {{600, 0, 1200, 50}, {1199, 0, 1200, 99}, {1300, 0, 1200, 100},
                         {-5, 0, 100, 0},    {30, 20, 40, 50},    {7, 7, 7, 0}};
    for (const Case& c : bars)
        EXPECT_EQ(ItemCarAttribute::Percentage(c.value, c.min, c.max), c.percent) << c.value << " of " << c.max;
    EXPECT_EQ(ItemCarAttribute::FormatValue(1250), "1250");
    EXPECT_EQ(ItemCarAttribute::FormatValue(0.5f), "0.5");
    // Seven digits must be written out in full; the usual six significant digits would turn this
    // into exponent form.
    EXPECT_EQ(ItemCarAttribute::FormatValue(1234567), "1234567");
}

}  // namespace
}  // namespace cargame::testing
