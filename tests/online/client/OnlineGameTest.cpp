#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <functional>
#include <memory>
#include <string>

#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"
#include "frontend/core/ItemBase.h"
#include "foundation/boot/GameDebug.h"
#include "frontend/main/MainMenuFixture.h"
#include "frontend/match/PopupFinish.h"
#include "frontend/rank/ItemRankingPlayer.h"
#include "frontend/rank/PanelRank.h"
#include "online/client/OnlineFixture.h"
#include "online/login/NetEngineManager.h"
#include "online/login/PlayerManager.h"
#include "online/overlay/WarningManager.h"

namespace cargame::testing {
namespace {

// The shipped game started online (as `--server URL` starts it) against a real server on a free loopback port,
// with the main menu up.
class OnlineGameTest : public MainMenuTest {
protected:
    void SetUp() override {
        serverDir_ = MakeUniqueFolder("cargame-online-game-");
        server_ = std::make_unique<ServerProcess>(serverDir_, ServerArgs());
        ASSERT_TRUE(server_->Started()) << server_->Log();
        Config::loginURL = BaseURL(server_->Port());
        GameDebug::SetOverrides({"NET=Online"});
        MainMenuTest::SetUp();
    }
    void TearDown() override {
        // The client's kept-alive connection goes first, so the server stops at once.
        if (Messager::Instance) engine::DestroyImmediate(Messager::Instance->gameObject());
        MainMenuTest::TearDown();
        GameDebug::SetOverrides({});
        Config::loginURL = Config::kDefaultLoginURL;
        if (server_) {
            EXPECT_EQ(server_->Stop(), 0) << server_->Log();
        }
        std::error_code ec;
        std::filesystem::remove_all(serverDir_, ec);
    }
    virtual std::vector<std::string> ServerArgs() const { return {"--db", (serverDir_ / "game.db").string()}; }

    bool StepUntil(const std::function<bool()>& done, double seconds = 15) {
        return StepFramesUntil([this] { Step(); }, done, seconds);
    }
    bool LoggedIn() const {
        return NetEngineManager::instance && NetEngineManager::instance->State() == NetEngineManager::LoginState::LoggedIn;
    }
    bool Idle() const { return Messager::Instance && Messager::Instance->Pending() == 0; }
    void OpenRanking() {
        ShowMenu();
        Tap(Menu("Functions/Button_Rank"));
        StepSeconds(1.5);
    }
    const PlayerInfo& Self() const { return PlayerManager::Instance->selfInfo; }
    // The world ranking as the server has it for this player.
    nlohmann::json RankingOf(int64_t uid) {
        GameClient client(server_->Port());
        return client.Call("/rank/rankList", uid, "", {{"rankType", 1}}).Data();
    }

    std::filesystem::path serverDir_;
    std::unique_ptr<ServerProcess> server_;
};

TEST_F(OnlineGameTest, TheMainMenuShowsTheNicknameAndARenameReachesTheServer) {
    ASSERT_TRUE(StepUntil([&] { return LoggedIn() && Idle(); })) << server_->Log();
    auto* field = Menu("PlayerInfo/InputField")->GetComponent<engine::InputField>();
    ASSERT_NE(field, nullptr);
    EXPECT_TRUE(field->gameObject()->activeInHierarchy()) << "the name field is for online play";
    EXPECT_EQ(field->text(), Self().nickname);

    const size_t updates = ServerCallsTo(*server_, "role/update", 0).size();
    field->SetTextWithoutNotify("Speedy");
    field->onEndEdit.Invoke("Speedy");
    ASSERT_TRUE(StepUntil([&] { return Idle(); }));
    EXPECT_EQ(Self().nickname, "Speedy");
    const auto renamed = ServerCallsTo(*server_, "role/update", updates + 1);
    ASSERT_EQ(renamed.size(), updates + 1);
    EXPECT_EQ(renamed.back(), (Logged{"role/update", 0}));
    EXPECT_EQ(RankingOf(Self().uid)["my"][0]["nickname"], "Speedy");

    // A name the server refuses is not kept: the banner says why and the field shows the name the server has.
    field->SetTextWithoutNotify("   ");
    field->onEndEdit.Invoke("   ");
    ASSERT_TRUE(StepUntil([&] { return Idle(); }));
    Step();
    const auto refused = ServerCallsTo(*server_, "role/update", updates + 2);
    ASSERT_EQ(refused.size(), updates + 2);
    EXPECT_EQ(refused.back(), (Logged{"role/update", 3}));
    EXPECT_EQ(Self().nickname, "Speedy");
    EXPECT_EQ(field->text(), "Speedy");
    EXPECT_EQ(WarningManager::instance->BannerCount(), 1);

    // An unchanged name sends nothing.
    const size_t calls = ServerCalls(*server_).size();
    field->onEndEdit.Invoke("Speedy");
    StepSeconds(0.5);
    EXPECT_EQ(ServerCalls(*server_).size(), calls);
}

TEST_F(OnlineGameTest, ARaceResultUploadsTheCupBalance) {
    ASSERT_TRUE(StepUntil([&] { return LoggedIn() && Idle(); }));
    data->SetCurrency(CurrencyID::CUP, 120);
    const PopupFinish::Data first(0);  // first place: +30 cups
    ui->ShowPopup(UIConst::POPUP_FINISH, &first);
    ASSERT_TRUE(StepUntil([&] { return Idle(); }));
    const auto uploads = ServerCallsTo(*server_, "rank/uploadRank", 1);
    ASSERT_EQ(uploads.size(), 1u);
    EXPECT_EQ(uploads.back(), (Logged{"rank/uploadRank", 0}));
    EXPECT_EQ(RankingOf(Self().uid)["my"][0]["point"], 150);
}

TEST_F(OnlineGameTest, TheWorldRankingListsTheTopAndThePlayersNeighbourhoodWithItsOwnRow) {
    // Sixty others, so the player stands outside the top 50.
    {
        GameClient client(server_->Port());
        for (int i = 0; i < 60; ++i)
            Upload(client, Register(client, "other-" + std::to_string(i), "Rival" + std::to_string(i)), 1000 + i);
    }
    ASSERT_TRUE(StepUntil([&] { return LoggedIn() && Idle(); }));
    data->SetCurrency(CurrencyID::CUP, 500);
    Messager::Get().UploadRank(1, 500, {}, {});
    ASSERT_TRUE(StepUntil([&] { return Idle(); }));

    OpenRanking();
    auto* rank = dynamic_cast<PanelRank*>(ui->currentScreen());
    ASSERT_NE(rank, nullptr);
    ASSERT_TRUE(StepUntil([&] { return rank->itemRankingPlayers && !rank->itemRankingPlayers->empty(); }));
    EXPECT_FALSE(rank->ShowsOfflineNotice());
    const auto& rows = *rank->itemRankingPlayers;
    auto isLine = [](const ItemRankingPlayer* row) { return row->infoRoot && !row->infoRoot->activeSelf(); };
    auto isMine = [](const ItemRankingPlayer* row) { return row->imageBGMine && row->imageBGMine->activeSelf(); };
    auto info = [](const ItemBase* item) { return item && item->textInfo ? item->textInfo->text() : "?"; };
    // 50 of the top, one separator, then the player with two above (the player is last: nobody below).
    ASSERT_EQ(rows.size(), 50u + 1u + 3u);
    EXPECT_TRUE(isLine(rows[50].get()));
    int mine = 0;
    for (size_t i = 0; i < rows.size(); ++i) {
        if (isLine(rows[i].get()) || !isMine(rows[i].get())) continue;
        ++mine;
        EXPECT_EQ(i, 53u);
        EXPECT_EQ(info(rows[i]->itemCup), "500");
        EXPECT_EQ(info(rows[i]->itemRank), "61");
        EXPECT_EQ(rows[i]->textName->text(), Self().nickname);
    }
    EXPECT_EQ(mine, 1) << "the own row is found by uid";
    EXPECT_EQ(rows[0]->textName->text(), "Rival59");
    EXPECT_EQ(info(rows[0]->itemRank), "1");
}

// The server is down: the game plays on, the login ends without a word and the ranking page says it is offline.
TEST_F(OnlineGameTest, TheGamePlaysOnAndTheRankingPageSaysItIsOffline) {
    ASSERT_EQ(server_->Stop(), 0);
    server_.reset();
    // The login started at the splash against the running server; ask again with nobody listening.
    NetEngineManager::Get().Login();
    double clockSeconds = 0;
    Messager::Get().SetClock([&clockSeconds] { return clockSeconds; });
    OpenRanking();
    auto* rank = dynamic_cast<PanelRank*>(ui->currentScreen());
    ASSERT_NE(rank, nullptr);
    for (int i = 0; i < 40 && !Idle(); ++i) {
        StepSeconds(0.1);
        clockSeconds += 1;
    }
    EXPECT_TRUE(Idle()) << "every call gave up after its retries";
    EXPECT_TRUE(rank->ShowsOfflineNotice());
    EXPECT_EQ(WarningManager::instance->BannerCount(), 0) << "silently";
    EXPECT_FALSE(LoadingManager::NoHide);
    EXPECT_EQ(rank->gameObject()->activeInHierarchy(), true);
}

}  // namespace
}  // namespace cargame::testing
