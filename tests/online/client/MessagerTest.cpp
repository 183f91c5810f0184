/*
 * Tests the online client from the bytes of a request up to login, retries and the overlays that
 * show a call's state. The OnlineClientTest cases run it against real server processes over
 * loopback: stepping frames lets answers arrive in real time, while retry waits follow clock_,
 * which moves when a test moves it. Requests are seen from both ends, as bodies collected in sent_
 * and as lines in the server's log. Log lines can lag behind answers, so those checks wait for an
 * expected count. The plain tests need no server and cover the envelope, banner width, busy flag
 * and server clock.
 */
#include <gtest/gtest.h>

#include <csignal>
#include <fstream>
#include <nlohmann/json.hpp>
#include <regex>
#include <string>
#include <vector>

#include "engine/assets/ProjectSettings.h"
#include "engine/assets/Resources.h"
#include "engine/core/GameObject.h"
#include "engine/os/Preferences.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Text.h"
#include "online/client/OnlineFixture.h"
#include "online/login/NetEngineManager.h"
#include "online/login/PlayerManager.h"
#include "online/net/DateTimeUtils.h"
#include "online/overlay/WarningManager.h"
#include "support/ShippedGame.h"

namespace cargame::testing {
namespace {

using nlohmann::json;

// Compares exact bytes, so member order, spacing and escapes all count, not just the parsed value.
TEST(EnvelopeTest, IsCompactJsonWithItsMembersInOrder) {
    struct Case {
        const char* what;
        int64_t uid;
        int64_t time;
        std::string sign;
        json data;
        std::string bytes;
    };
    // The large uid is 2^53 + 1, which a double cannot hold: passing through one would turn the
    // final 3 into 2. The last case matters because nlohmann's dump throws on invalid UTF-8 by
    // default; here the byte ff must become the three bytes ef bf bd.
    const Case cases[] = {
        {"before login: uid 0, empty sign, no parameters", 0, 7, "", json::object(),
         R"({"uid":0,"time":7,"sign":"","data":{}})"},
        {"a 64-bit uid and a session", 9007199254740993, 999, "ab12", json{{"rankType", 1}},
         R"({"uid":9007199254740993,"time":999,"sign":"ab12","data":{"rankType":1}})"},
        {"texts as UTF-8 with standard escapes", 3, 0, "", json{{"nickname", "玩家\"7\"\n"}},
         "{\"uid\":3,\"time\":0,\"sign\":\"\",\"data\":{\"nickname\":\"玩家\\\"7\\\"\\n\"}}"},
        {"an absent value is null", 3, 0, "", json{{"userData", nullptr}},
         R"({"uid":3,"time":0,"sign":"","data":{"userData":null}})"},
        {"bytes that are not UTF-8 are replaced, never dropped", 1, 0, "", json{{"nickname", "a\xff"}},
         "{\"uid\":1,\"time\":0,\"sign\":\"\",\"data\":{\"nickname\":\"a\xef\xbf\xbd\"}}"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(Messager::RequestGameMsg(c.uid, c.time, c.sign, c.data), c.bytes);
    }
}

// A default nlohmann object sorts its keys, which would put face before userId and point before
// rankType. The exact text shows that the order of declaration survives.
TEST(EnvelopeTest, MembersOfACallKeepTheOrderTheGameDeclares) {
    engine::World world;
    std::string body;
    Messager& messager = Messager::Get();
    Config::loginURL = "http://127.0.0.1:9/";  // nothing answers: the envelope is all this looks at
    // The hook runs before the sending call returns, so body can be checked without stepping a
    // frame. A later request overwrites it.
    messager.onRequestSent = [&](const std::string&, const std::string& b) { body = b; };
    messager.RoleRegistry("id-1", "Ace", "0", {}, {});
    EXPECT_NE(body.find(R"(,"sign":"","data":{"userId":"id-1","nickname":"Ace","face":"0"}})"), std::string::npos)
        << body;
    // The time varies from run to run, so the text before it and the text after it are checked
    // separately.
    EXPECT_TRUE(body.starts_with(R"({"uid":0,"time":)")) << body;
    messager.UploadRank(1, 250, {}, {});
    EXPECT_TRUE(body.ends_with(R"("data":{"rankType":1,"point":250}})")) << body;
    // The URL is global and this test has no fixture to restore it, so later tests would otherwise
    // inherit the dead address.
    Config::loginURL = Config::kDefaultLoginURL;
}

TEST_F(OnlineClientTest, AFirstStartLooksUpRegistersSendsItsDataAndFetchesTheActivities) {
    ServerProcess& server = StartServer();
    NewWorld();
    NetEngineManager& login = NetEngineManager::Get();
    bool loggedIn = false;
    login.Login([&] { loggedIn = true; });
    // Being logged in is not enough: the update and the activity list may still be under way.
    // Waiting for no pending calls makes all four requests part of the checks below.
    ASSERT_TRUE(StepUntil([&] { return loggedIn && Messager::Instance->Pending() == 0; })) << server.Log();

    // The lookup answers 1 because the new database holds no such player, and that leads to the
    // registration. On a second start the same lookup answers 0.
    const std::vector<Logged> expected = {
        {"role/findByUserId", 1}, {"role/registry", 0}, {"role/update", 0}, {"activity/list", 0}};
    EXPECT_EQ(ServerCallsTo(server, "", expected.size()), expected);

    const PlayerInfo& self = PlayerManager::Instance->selfInfo;
    EXPECT_GT(self.uid, 0);
    EXPECT_TRUE(std::regex_match(self.nickname, std::regex("玩家[0-9]{1,4}"))) << self.nickname;
    EXPECT_EQ(self.face, "0");
    ASSERT_TRUE(self.d_userData.has_value());
    EXPECT_EQ(self.d_userData->money, 1000);
    EXPECT_EQ(login.State(), NetEngineManager::LoginState::LoggedIn);

    // The account id is this installation's random id, now kept under key_Imei; never the machine's id.
    const std::string stored = engine::Preferences::Default().GetString(NetEngineManager::KEY_IMEI);
    EXPECT_TRUE(std::regex_match(stored, std::regex("[0-9a-f]{32}"))) << stored;
    std::string machineId;
    // A missing or empty machine-id file skips the check. Searching for an empty string would find
    // it at position 0 and fail the test.
    if (std::ifstream in("/etc/machine-id"); in >> machineId) {
        EXPECT_EQ(stored.find(machineId), std::string::npos);
    }

    // Fatal, because the lines below index into sent_ by position.
    ASSERT_EQ(sent_.size(), 4u);
    for (size_t i = 0; i < sent_.size(); ++i) {
        SCOPED_TRACE(sent_[i].path);
        const json envelope = json::parse(sent_[i].body);
        // The lookup and the registration go out before there is a player; from the third call on, its uid and
        // session travel along.
        EXPECT_EQ(envelope["uid"], i < 2 ? 0 : self.uid);
        EXPECT_EQ(envelope["sign"], i < 2 ? "" : self.token);
    }
    EXPECT_EQ(json::parse(sent_[0].body)["data"]["userId"], stored);
    // userData travels as a string that itself holds JSON, so parsing the envelope once leaves
    // this exact text, not an object.
    EXPECT_EQ(json::parse(sent_[2].body)["data"]["userData"],
              R"({"level":1,"money":1000,"demond":0,"testData":{"i_test":1,"l_test":999999,"s_test":"test","b_test":false}})");
    // Every answer set the server clock.
    EXPECT_GT(DateTimeUtils::getCurrentDateTimeLong(), 1'600'000'000'000);
}

TEST_F(OnlineClientTest, ASecondStartLogsInWithTheStoredIdAndRegistersNothing) {
    ServerProcess& server = StartServer();
    NewWorld();
    bool loggedIn = false;
    NetEngineManager::Get().Login([&] { loggedIn = true; });
    ASSERT_TRUE(StepUntil([&] { return loggedIn; }));
    const int64_t uid = PlayerManager::Instance->selfInfo.uid;
    const std::string nickname = PlayerManager::Instance->selfInfo.nickname;
    // The login callback can come before the last calls are answered. They must be finished before
    // the log is counted and the world is replaced.
    ASSERT_TRUE(StepUntil([&] { return Messager::Instance->Pending() == 0; }));
    const size_t before = ServerCallsTo(server, "", 4).size();  // the first start's four calls

    // Only the world is replaced. The server keeps its database and the preferences keep the
    // account id, which is how the same player is found again.
    NewWorld();  // the game starts again on the same preferences
    EXPECT_EQ(PlayerManager::Instance, nullptr);
    loggedIn = false;
    NetEngineManager::Get().Login([&] { loggedIn = true; });
    ASSERT_TRUE(StepUntil([&] { return loggedIn && Messager::Instance->Pending() == 0; }));
    // Waits for six lines, the first four from the earlier start, and then cuts those off so that
    // the second start is compared alone.
    const std::vector<Logged> calls = ServerCallsTo(server, "", before + 2);
    const std::vector<Logged> second(calls.begin() + static_cast<long>(before), calls.end());
    const std::vector<Logged> expected = {{"role/findByUserId", 0}, {"activity/list", 0}};
    EXPECT_EQ(second, expected);
    EXPECT_EQ(PlayerManager::Instance->selfInfo.uid, uid);
    EXPECT_EQ(PlayerManager::Instance->selfInfo.nickname, nickname);
}

// The suffix is added to the id on its way out, in the lookup and in the registration alike, while
// the preferences keep the bare id.
TEST_F(OnlineClientTest, WithTheTestAccountTheSuffixIsSentButNotStored) {
    StartServer();
    NewWorld();
    NetEngineManager& login = NetEngineManager::Get();
    login.useTestAccount = true;
    login.testAccount = "-test";
    bool loggedIn = false;
    login.Login([&] { loggedIn = true; });
    ASSERT_TRUE(StepUntil([&] { return loggedIn; }));
    const std::string stored = engine::Preferences::Default().GetString(NetEngineManager::KEY_IMEI);
    EXPECT_EQ(json::parse(sent_[0].body)["data"]["userId"], stored + "-test");
    EXPECT_EQ(json::parse(sent_[1].body)["data"]["userId"], stored + "-test");
    EXPECT_EQ(stored.find("-test"), std::string::npos);
}

TEST_F(OnlineClientTest, ARefusedRegistrationIsTriedAFewTimesWithGrowingWaitsThenThePlayerStaysOffline) {
    ServerProcess& server = StartServer();
    NewWorld();
    NetEngineManager& login = NetEngineManager::Get();
    // The server takes account ids of up to 128 characters: this one is refused every time.
    login.useTestAccount = true;
    // 200 characters are over the limit even before the stored id is counted, so repeating the
    // registration cannot succeed.
    login.testAccount = std::string(200, 'x');
    login.Login();
    ASSERT_TRUE(StepUntil([&] { return login.State() == NetEngineManager::LoginState::WaitingToRegister; }));
    std::vector<double> waits;
    double waitingSince = clock_;
    while (login.State() != NetEngineManager::LoginState::GaveUp) {
        ASSERT_LT(clock_ - waitingSince, 60) << "the registration is never given up";
        if (login.State() == NetEngineManager::LoginState::WaitingToRegister) {
            // Half-second steps are exact in a double and divide the waits evenly, so the measured
            // waits can be compared with == below.
            clock_ += 0.5;
            Step();
            if (login.State() == NetEngineManager::LoginState::Registering) {
                waits.push_back(clock_ - waitingSince);
                // Stays here until the attempt is answered, then restarts the measurement, so that
                // a wait runs from one refusal to the next attempt.
                ASSERT_TRUE(StepUntil([&] { return login.State() != NetEngineManager::LoginState::Registering; }));
                waitingSince = clock_;
            }
        } else {
            Step();
        }
    }
    EXPECT_EQ(login.RegistrationAttempts(), NetEngineManager::kRegistrationTries);
    // The first attempt is made before the loop, so three waits mean four attempts in all. The
    // wait doubles from one to the next.
    EXPECT_EQ(waits, (std::vector<double>{2, 4, 8}));
    int registrations = 0;
    for (const Logged& call : ServerCallsTo(server, "role/registry", NetEngineManager::kRegistrationTries))
        registrations += call.path == "role/registry";
    EXPECT_EQ(registrations, NetEngineManager::kRegistrationTries);
    EXPECT_FALSE(PlayerManager::Get().LoggedIn());
    EXPECT_EQ(Messager::Instance->Pending(), 0u);
    EXPECT_FALSE(LoadingManager::NoHide) << "the busy indicator went with the last call";
}

TEST_F(OnlineClientTest, ThreeTransportFailuresThenASuccessDeliverTheAnswerOnceAfter18Seconds) {
    // The server's port, with nobody listening on it for the first three attempts.
    const int port = [&] {
        // Starts a server just to learn a free port. The number is copied out before
        // servers_.clear() destroys the object that first refers to, and clearing also keeps
        // TearDown from stopping it a second time.
        ServerProcess& first = StartServer();
        const int p = first.Port();
        EXPECT_EQ(first.Stop(), 0);
        servers_.clear();
        return p;
    }();
    Messager& messager = NewWorld();
    // NewWorld leaves the URL alone, so the port that now has no listener is set here.
    Config::loginURL = BaseURL(port);
    int successes = 0;
    int failures = 0;
    std::string answer = "unset";
    const double start = clock_;
    messager.ActivityList(
        [&](const std::string& data) {
            ++successes;
            answer = data;
        },
        [&](const std::string&) { ++failures; });
    EXPECT_TRUE(LoadingManager::NoHide) << "the call shows the busy indicator";

    // Each failure waits 3, 6 and 9 seconds of the clock before the same envelope goes out again.
    for (const double wait : {3.0, 6.0, 9.0}) {
        const size_t attempts = sent_.size();
        // Real time passes while clock_ stands still, so the failure is recorded at a known time
        // and the wait starts from there.
        StepFor(0.3);  // the refused connection is reported
        clock_ += wait - 0.1;
        // At 0.1 s before the wait is over, three frames must not send anything. Adding the last
        // 0.1 s and one more frame must.
        Step(3);
        EXPECT_EQ(sent_.size(), attempts) << "not sent again before " << wait << " s";
        // Started before the third wait ends, so the fourth attempt is the first to find a
        // listener.
        if (wait == 9.0) StartServer({"--port", std::to_string(port)});
        clock_ += 0.1;
        Step();
        ASSERT_EQ(sent_.size(), attempts + 1) << "sent again after " << wait << " s";
        // Equal bodies mean that even the time member is kept from the first attempt, not renewed.
        EXPECT_EQ(sent_.back().body, sent_.front().body) << "the same envelope";
    }
    ASSERT_TRUE(StepUntil([&] { return successes > 0; }));
    // Half a second of further frames gives a second delivery the chance to show up before the
    // count is checked.
    Step(30);
    EXPECT_EQ(successes, 1);
    EXPECT_EQ(failures, 0);
    // 3 + 6 + 9 seconds of waiting; the frames and the real time spent do not move this clock.
    EXPECT_EQ(clock_ - start, 18);
    EXPECT_EQ(json::parse(answer), json::parse(R"({"arrayData":[]})"));
    EXPECT_FALSE(LoadingManager::NoHide);
    EXPECT_EQ(messager.Pending(), 0u);
}

TEST_F(OnlineClientTest, AServerThatNeverAnswersEndsTheCallSilentlyAfterTheFourthFailure) {
    Messager& messager = NewWorld();
    Config::loginURL = "http://127.0.0.1:9/";  // discard port: refused at once
    // Both callbacks raise the same counter, so zero below means that neither success nor failure
    // was reported.
    int heard = 0;
    messager.RankList(1, [&](const std::string&) { ++heard; }, [&](const std::string&) { ++heard; });
    // A turn adds one second to the clock, so the 18 seconds of waits fit well within 40 turns.
    // The bound ends the loop if the call never finishes.
    for (int i = 0; i < 40 && messager.Pending() > 0; ++i) {
        StepFor(0.05);
        clock_ += 1;
    }
    EXPECT_EQ(messager.Pending(), 0u);
    EXPECT_EQ(sent_.size(), 4u) << "the first attempt and three retries";
    EXPECT_EQ(heard, 0);
    EXPECT_FALSE(LoadingManager::NoHide);
}

TEST_F(OnlineClientTest, AHungServerIsATransportFailure) {
    // A socket that accepts and never answers.
    ServerProcess& server = StartServer();
    // A stopped process keeps its listening socket, and the kernel still accepts connections for
    // it, so the client connects and then hears nothing. It has to be continued before TearDown,
    // which expects it to stop with code 0.
    ASSERT_EQ(::kill(server.Pid(), SIGSTOP), 0);
    Messager& messager = NewWorld();
    // Short limits in real time, so the full second of stepping below outlasts them. The retry
    // wait is separate and needs clock_ to move by 3.
    messager.SetTimeouts(0.3, 0.5);
    messager.ActivityList([](const std::string&) {}, {});
    ASSERT_TRUE(StepUntil([&] { return sent_.size() == 1 && messager.Pending() == 1; }));
    StepFor(1.0);
    clock_ += 3;
    Step();
    // Not fatal, so the server is still continued below when the count is wrong.
    EXPECT_EQ(sent_.size(), 2u) << "retried after the timeout";
    ::kill(server.Pid(), SIGCONT);
}

TEST_F(OnlineClientTest, ARefusalWithoutAFailureCallbackShowsTheServersTextInABanner) {
    ServerProcess& server = StartServer();
    ShippedAssets assets;
    NewWorld();
    ASSERT_TRUE(engine::LoadProjectSettings(*world_));
    engine::GameObject* canvas = engine::GameObject::CreateUI("Canvas");
    canvas->AddComponent<engine::Canvas>();
    // The tagged canvas is in place before the warning manager is fetched; the banners are then
    // looked up under its warning object.
    canvas->SetTag(LoadingManager::kCanvasTag);
    WarningManager& warnings = WarningManager::Get();
    ASSERT_NE(warnings.warning, nullptr);

    // No login: no session, so the server refuses the upload.
    bool succeeded = false;
    Messager::Get().UploadRank(1, 10, [&](const std::string&) { succeeded = true; }, {});
    ASSERT_TRUE(StepUntil([&] { return warnings.BannerCount() == 1; })) << server.Log();
    EXPECT_FALSE(succeeded);
    // Code 4 is an answer from the server, so it counts as a refusal and not as a transport
    // failure: the log holds one call and no retries.
    EXPECT_EQ(ServerCallsTo(server, "", 1), (std::vector<Logged>{{"rank/uploadRank", 4}}));
    engine::GameObject* banner = warnings.warning->FindChildPath("Banners")->GetChild(0);
    const std::string text = banner->FindChild("text_warning")->GetComponent<engine::Text>()->text();
    EXPECT_FALSE(text.empty());

    // A second refusal gives a second banner; each goes at the end of its own animation.
    Messager::Get().UploadRank(1, 10, {}, {});
    ASSERT_TRUE(StepUntil([&] { return warnings.BannerCount() == 2; }));
    // Turns the length of the animation into frames at 60 per second, with 30 to spare. Counting
    // from the second banner covers the first as well, since that one is older.
    Step(static_cast<int>((Panel_Pop_Warning::kInSeconds + Panel_Pop_Warning::kHoldSeconds +
                           Panel_Pop_Warning::kOutSeconds) * 60) + 30);
    EXPECT_EQ(warnings.BannerCount(), 0);

    // A failure callback hears the refusal instead.
    std::string desc;
    Messager::Get().UploadRank(1, 10, {}, [&](const std::string& d) { desc = d; });
    ASSERT_TRUE(StepUntil([&] { return !desc.empty(); }));
    // One more frame, so that a banner made alongside the callback would be there to count.
    Step();
    EXPECT_EQ(desc, text);
    EXPECT_EQ(warnings.BannerCount(), 0);
}

// The width is 60 plus 30 per character: ten give 360, none gives 60 and two give 120. Counting
// the six UTF-8 bytes of the last text would give 240.
TEST(WarningBannerTest, TheBackgroundFitsTheText) {
    EXPECT_EQ(Panel_Pop_Warning::BackgroundWidth("0123456789"), 360);
    EXPECT_EQ(Panel_Pop_Warning::BackgroundWidth(""), 60);
    EXPECT_EQ(Panel_Pop_Warning::BackgroundWidth("玩家"), 120) << "characters, not bytes";
}

// NoHide is a flag and not a count of shows, so the first hide clears it however many shows came
// before. It is static and outlives a world, hence the reset at the start.
TEST(LoadingIndicatorTest, AHideWithoutAShowDoesNothingAndOneHideUndoesTwoShows) {
    engine::World world;
    LoadingManager::NoHide = false;
    LoadingManager::HideLoading();
    EXPECT_FALSE(LoadingManager::NoHide);
    LoadingManager::ShowLoading();
    LoadingManager::ShowLoading();
    EXPECT_TRUE(LoadingManager::NoHide);
    LoadingManager::HideLoading();
    EXPECT_FALSE(LoadingManager::NoHide);
}

TEST(ServerClockTest, RunsOnFromTheLastAnswerInWholeSeconds) {
    engine::World world;
    DateTimeUtils::initDefaultDateTime(1'777'000'000'999);
    // The 999 milliseconds are cut off, not rounded up to the next second.
    EXPECT_EQ(DateTimeUtils::getCurrentDateTimeLong(), 1'777'000'000'000);
    for (int i = 0; i < 60; ++i) world.Frame(1.0 / 60.0);
    // Sixty frames of 1/60 s move the clock on by one second. The 20 ms margin absorbs the
    // rounding of the summed frame times.
    EXPECT_NEAR(static_cast<double>(DateTimeUtils::getCurrentDateTimeLong()), 1'777'000'001'000, 20);
    // The end time is given in milliseconds and the distance in seconds: 1777000091000 less
    // 1777000001000 is 90000 ms, or 90 s.
    EXPECT_EQ(DateTimeUtils::DistanceEndTime("1777000091000"), 90);
    // 90,000,000 ms are 25 hours, written as one day and one hour.
    EXPECT_EQ(DateTimeUtils::DistanceEndTime_To_String0(std::to_string(1'777'000'001'000 + 90'000'000)), "1天1小时");
    // Text that is not a number gives 0, the same as no time left, and does not throw.
    EXPECT_EQ(DateTimeUtils::DistanceEndTime("soon"), 0);
}

}  // namespace
}  // namespace cargame::testing
