/*
 * Checks the currency catalogue and its affordability test against the real database. Rows, icons,
 * text sprites and names are looked up by currency id in the database, while IsEnough reads the
 * player's balance from the game data. The object therefore needs both at construction, and names
 * also need StrData to be initialised first.
 */
#include <gtest/gtest.h>

#include <memory>

#include "engine/assets/Reflect.h"
#include "foundation/db/RealGameData.h"
#include "foundation/state/GameDataTestSupport.h"
#include "foundation/strings/StrData.h"
#include "progression/items/CurrencyData.h"

namespace cargame {
namespace {

// Members are destroyed in reverse order, so currencys goes before the game data and database it
// was built from. Keep that order when adding fields.
class CurrencyDataTest : public testing::GameDataFolderTest {
protected:
    // The base class prepares the folder first, and data must exist before currencys is built on
    // it.
    void SetUp() override {
        GameDataFolderTest::SetUp();
        db = testing::LoadRealGameDB();
        data = Start();
        currencys = std::make_unique<CurrencyData>(*db, *data);
    }

    std::shared_ptr<GameDB> db;
    std::unique_ptr<GameData> data;
    std::unique_ptr<CurrencyData> currencys;
};

TEST_F(CurrencyDataTest, TheCatalogueOfTheDatabase) {
    EXPECT_EQ(currencys->GetCurrencyCount(), static_cast<int>(db->DBCurrencys.size()));
    EXPECT_EQ(currencys->GetCurrencyCount(), 5);
    for (const DBCurrency& row : db->DBCurrencys) {
        EXPECT_EQ(currencys->GetCurrencyByID(row.id).name, row.name);
        EXPECT_EQ(currencys->GetIcon(row.id), row.icon);
        EXPECT_EQ(currencys->GetCurrencyTextSprite(row.id), row.textsprite);
    }
    EXPECT_EQ(currencys->GetIcon(CurrencyID::GEM), "icon_gem");
}

// A row's name is an index into the string table, not a text. The second check keeps two empty
// strings from passing as a match.
TEST_F(CurrencyDataTest, TheNameIsTheLocalisedText) {
    StrData::init(*db);
    const DBCurrency& coin = currencys->GetCurrencyByID(CurrencyID::COIN);
    EXPECT_EQ(currencys->GetCurrencyName(CurrencyID::COIN), db->strTable[static_cast<size_t>(coin.name)]);
    EXPECT_FALSE(currencys->GetCurrencyName(CurrencyID::COIN).empty());
}

// The catalogue holds just the rows it was given: with only the first one present, asking for CUP
// throws instead of returning a blank row.
TEST_F(CurrencyDataTest, ACurrencyWithoutARowIsAContentError) {
    GameDB partial;
    partial.DBCurrencys = {db->DBCurrencys.front()};
    const CurrencyData few(partial, *data);
    EXPECT_EQ(few.GetCurrencyCount(), 1);
    EXPECT_NO_THROW(few.GetCurrencyByID(partial.DBCurrencys.front().id));
    EXPECT_THROW(few.GetCurrencyByID(CurrencyID::CUP), engine::ContentError);
}

// A balance equal to the price is enough, and a price of 0 is met even with nothing. Taking 1 from
// 100 coins leaves 99, so the same question then gets a different answer.
TEST_F(CurrencyDataTest, EnoughMeansAtLeastThePrice) {
    struct Case {
        int balance;
        int price;
        bool enough;
    };
    for (const Case& c :
         std::vector<Case>{{0, 0, true}, {5, 0, true}, {30, 30, true}, {30, 31, false}, {0, 1, false}}) {
        data->SetCurrency(CurrencyID::GEM, c.balance);
        EXPECT_EQ(currencys->IsEnough(CurrencyID::GEM, c.price), c.enough) << c.balance << " for " << c.price;
    }
    // The answer follows the balance as it changes.
    data->SetCurrency(CurrencyID::COIN, 100);
    EXPECT_TRUE(currencys->IsEnough(CurrencyID::COIN, 100));
    ASSERT_TRUE(data->ConsumeCurrency(CurrencyID::COIN, 1));
    EXPECT_FALSE(currencys->IsEnough(CurrencyID::COIN, 100));
}

}  // namespace
}  // namespace cargame
