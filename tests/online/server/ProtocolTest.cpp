// The seven calls the game makes, answered byte for byte, and every kind of request the game never sends.
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "online/server/ServerFixture.h"
#include "server/protocol/Protocol.h"

namespace cargame::testing {
namespace {

using server::PublicCode;

// Pins down what the server sends back, from the exact text of good answers to the status and code
// of refused requests. A case starts a server, talks to it through a GameClient and compares
// either the raw body or the parsed code and data. In the raw comparisons the order of members and
// the quoting of numbers count as well. The time cannot be known beforehand, so T() copies it from
// the answer into the expected text. Calls that need a session use the uid and token that a
// registration in the same test returned.
class ServerProtocolTest : public ServerTest {};

// Takes the time out of the answer under test, so a raw comparison checks its place and form in
// the body while any value passes.
std::string T(const Answer& answer) {
    return std::to_string(AnswerTime(answer));
}

// Builds one ranking row as the server writes it: uid and point are bare numbers, while face and
// code are strings. RankEntry(1, 7, "Ann", 140) starts with {"rank":1,"uid":7,"nickname":"Ann".
// The nickname goes in unescaped, so it must not contain quotes or backslashes. The face is fixed
// at "0", which fits players registered with that face.
std::string RankEntry(int rank, int64_t uid, const std::string& nickname, int point) {
    return "{\"rank\":" + std::to_string(rank) + ",\"uid\":" + std::to_string(uid) + ",\"nickname\":\"" + nickname +
           "\",\"face\":\"0\",\"code\":\"" + PublicCode(uid) + "\",\"point\":" + std::to_string(point) +
           ",\"point_ext\":0}";
}

// The calls build on each other: registration gives the uid and token for the rest, and the upload
// of 140 is what the ranking shows.
TEST_P(ServerProtocolTest, TheSevenCallsAnswerWithTheExactBytesOfTheirRecords) {
    StartServer();
    GameClient& client = Client();

    Answer a = client.Call("/role/findByUserId", 0, "", {{"userId", "device-7"}});
    // A refusal is still HTTP 200; the code in the body carries the result.
    EXPECT_EQ(a.status, 200);
    EXPECT_EQ(a.body, "{\"code\":1,\"desc\":\"There is no player with this account.\",\"time\":" + T(a) + "}");

    a = client.Call("/role/registry", 0, "", {{"userId", "device-7"}, {"nickname", "玩家12"}, {"face", "0"}});
    ASSERT_EQ(a.Code(), 0) << a.body;
    const int64_t uid = a.Data()["uid"].get<int64_t>();
    const std::string token = a.Data()["token"].get<std::string>();
    EXPECT_GT(uid, 0);
    EXPECT_EQ(token.size(), 64u);
    // npos means that no character falls outside lowercase hex. An empty token would pass this
    // line too, which is why the length is checked first.
    EXPECT_EQ(token.find_first_not_of("0123456789abcdef"), std::string::npos);
    EXPECT_EQ(a.body, "{\"code\":0,\"desc\":\"\",\"time\":" + T(a) + ",\"data\":{\"uid\":" + std::to_string(uid) +
                          ",\"userId\":\"device-7\",\"code\":\"" + PublicCode(uid) +
                          "\",\"nickname\":\"玩家12\",\"face\":\"0\",\"userData\":\"\",\"token\":\"" + token + "\"}}");

    // To the server this is a string that happens to hold JSON. It must come back character by
    // character in the last answer.
    const std::string userData = R"({"level":1,"money":1000,"demond":0})";
    a = client.Call("/role/update", uid, token, {{"nickname", "玩家12"}, {"face", "0"}, {"userData", userData}});
    EXPECT_EQ(a.body, "{\"code\":0,\"desc\":\"\",\"time\":" + T(a) + "}");

    a = client.Call("/activity/list", uid, token, nlohmann::json::object());
    EXPECT_EQ(a.body, "{\"code\":0,\"desc\":\"\",\"time\":" + T(a) + ",\"data\":{\"arrayData\":[]}}");

    a = client.Call("/rank/uploadRank", uid, token, {{"rankType", 1}, {"point", 140}});
    EXPECT_EQ(a.body, "{\"code\":0,\"desc\":\"\",\"time\":" + T(a) + "}");

    a = client.Call("/rank/rankList", uid, token, {{"rankType", 1}});
    // The player is alone in the ranking, so the same row with rank 1 is expected both in the top
    // list and in the player's own list.
    const std::string entry = RankEntry(1, uid, "玩家12", 140);
    EXPECT_EQ(a.body, "{\"code\":0,\"desc\":\"\",\"time\":" + T(a) + ",\"data\":{\"top\":[" + entry + "],\"my\":[" +
                          entry + "]}}");

    a = client.Call("/msg/heartbeat", uid, token, nlohmann::json::object());
    EXPECT_EQ(a.body, "{\"code\":0,\"desc\":\"\",\"time\":" + T(a) + ",\"data\":{\"inTime\":[],\"world\":[]}}");

    // The lookup now finds the account with what was stored, and starts a new session.
    a = client.Call("/role/findByUserId", 0, "", {{"userId", "device-7"}});
    ASSERT_EQ(a.Code(), 0) << a.body;
    const std::string again = a.Data()["token"].get<std::string>();
    EXPECT_NE(again, token);
    // An ordered_json keeps the members in the order they are added, while a plain nlohmann::json
    // sorts them by name and would not match the server's text. dump() also escapes the quotes
    // inside userData, which would be error-prone by hand.
    nlohmann::ordered_json info;
    info["uid"] = uid;
    info["userId"] = "device-7";
    info["code"] = PublicCode(uid);
    info["nickname"] = "玩家12";
    info["face"] = "0";
    info["userData"] = userData;
    info["token"] = again;
    EXPECT_EQ(a.body, "{\"code\":0,\"desc\":\"\",\"time\":" + T(a) + ",\"data\":" + info.dump() + "}");
}

TEST_P(ServerProtocolTest, FirstStartThenSecondStartOfTheSameDevice) {
    StartServer();
    GameClient& client = Client();
    // First start: the lookup is refused, so the client registers, sends its new data, then lists activities.
    EXPECT_NE(client.Call("/role/findByUserId", 0, "", {{"userId", "3f2a9c"}}).Code(), 0);
    const Player player = Register(client, "3f2a9c", "玩家4821");
    ASSERT_GT(player.uid, 0);
    const std::string userData = R"({"level":1,"money":1000,"demond":0,"testData":{"i_test":1}})";
    EXPECT_EQ(client
                  .Call("/role/update", player.uid, player.token,
                        {{"nickname", "玩家4821"}, {"face", "0"}, {"userData", userData}})
                  .Code(),
              0);
    // Sent with the uid but an empty token: the activity list answers without a session.
    EXPECT_EQ(client.Call("/activity/list", player.uid, "", nlohmann::json::object()).Code(), 0);

    // Second start: the lookup succeeds with the same uid and what the first start stored; no registration.
    const Answer found = client.Call("/role/findByUserId", 0, "", {{"userId", "3f2a9c"}});
    ASSERT_EQ(found.Code(), 0) << found.body;
    EXPECT_EQ(found.Data()["uid"], player.uid);
    EXPECT_EQ(found.Data()["nickname"], "玩家4821");
    EXPECT_EQ(found.Data()["userData"], userData);

    // Registering an account id again gives the same player back unchanged, so a client that retries its
    // registration can never loop.
    const Answer twice =
        client.Call("/role/registry", 0, "", {{"userId", "3f2a9c"}, {"nickname", "玩家1"}, {"face", "0"}});
    ASSERT_EQ(twice.Code(), 0) << twice.body;
    EXPECT_EQ(twice.Data()["uid"], player.uid);
    // The second registration offered another nickname, and the stored one must win.
    EXPECT_EQ(twice.Data()["nickname"], "玩家4821");
}

TEST_P(ServerProtocolTest, PublishedActivitiesAndNoticesComeFromTheContentFile) {
    using namespace std::chrono;
    // The activity windows are set around the current time in milliseconds, so the test does not
    // depend on the day it runs. The server reads the same machine's clock.
    const int64_t now = duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
    const auto file = dir_ / "content.json";
    // One activity for each side of the window: 3 opened a second ago and closes in 86,400,000 ms,
    // which is one day; 4 closed a second ago; 5 opens tomorrow. The answer must list 3 alone.
    nlohmann::json content = {
        {"activities",
         {{{"activityId", 3},
           {"openTime", now - 1000},
           {"closeTime", now + 86'400'000},
           {"img", "puzzle"},
           {"name", "Spring cup"},
           {"info", "Race!"},
           {"awardMax", 5}},
          {{"activityId", 4}, {"openTime", now - 2000}, {"closeTime", now - 1000}},
          {{"activityId", 5}, {"openTime", now + 86'400'000}, {"closeTime", now + 2 * 86'400'000}}}},
        {"heartbeat", {{"inTime", {"Servers restart at 04:00"}}, {"world", nlohmann::json::array()}}}};
    // The temporary stream is destroyed at the end of this statement, which writes the file out
    // before the server starts and reads it.
    std::ofstream(file) << content.dump();
    StartServer({"--content", file.string()});

    Answer a = Client().Call("/activity/list", 0, "", nlohmann::json::object());
    // openTime and closeTime are numbers in the content file but strings in the answer.
    // completeCount and awardCount are not in the file at all; the server adds them as 0.
    EXPECT_EQ(a.body, "{\"code\":0,\"desc\":\"\",\"time\":" + T(a) +
                          ",\"data\":{\"arrayData\":[{\"activityId\":3,\"openTime\":\"" + std::to_string(now - 1000) +
                          "\",\"closeTime\":\"" + std::to_string(now + 86'400'000) +
                          "\",\"img\":\"puzzle\",\"name\":\"Spring cup\",\"info\":\"Race!\",\"awardMax\":5,"
                          "\"completeCount\":0,\"awardCount\":0}]}}");
    a = Client().Call("/msg/heartbeat", 0, "", nlohmann::json::object());
    EXPECT_EQ(a.body, "{\"code\":0,\"desc\":\"\",\"time\":" + T(a) +
                          ",\"data\":{\"inTime\":[\"Servers restart at 04:00\"],\"world\":[]}}");
}

TEST_P(ServerProtocolTest, MalformedEnvelopesAndMembersAreRefusedWithACode) {
    StartServer();
    GameClient& client = Client();
    const Player player = Register(client, "dev-malformed", "Ann");
    // Envelopes written by hand, so that each row can break one rule.
    const auto anonymous = [](const std::string& data) {
        return "{\"uid\":0,\"time\":1,\"sign\":\"\",\"data\":" + data + "}";
    };
    // Carries the registered player's real token, so these rows get past the session check and are
    // refused for their data.
    const auto withSession = [&](const std::string& data) {
        return "{\"uid\":" + std::to_string(player.uid) + ",\"time\":1,\"sign\":\"" + player.token +
               "\",\"data\":" + data + "}";
    };
    struct Case {
        const char* path;
        std::string body;
        int code;
    };
    // Code 2 stands for a request that cannot be read: bad JSON, a missing member, a wrong type or
    // a number too large for its type. Code 3 is for a readable value that is not allowed. So a
    // point of 3000000000, beyond a 32-bit integer, gives 2, while -1 and 100001 fit the type and
    // give 3. The bytes \xff\xfe are not valid UTF-8, which makes that body bad JSON.
    const std::vector<Case> cases = {
        {"/rank/rankList", "", 2},
        {"/rank/rankList", "nonsense", 2},
        {"/rank/rankList", anonymous("{\"rankType\":1"), 2},
        {"/rank/rankList", "[]", 2},
        {"/rank/rankList", "null", 2},
        {"/rank/rankList", "{\"uid\":\"1\",\"time\":1,\"sign\":\"\",\"data\":{\"rankType\":1}}", 2},
        {"/rank/rankList", "{\"uid\":-1,\"time\":1,\"sign\":\"\",\"data\":{\"rankType\":1}}", 2},
        {"/rank/rankList", "{\"uid\":1.5,\"time\":1,\"sign\":\"\",\"data\":{\"rankType\":1}}", 2},
        {"/rank/rankList", "{\"uid\":0,\"sign\":\"\",\"data\":{\"rankType\":1}}", 2},
        {"/rank/rankList", "{\"uid\":0,\"time\":1,\"data\":{\"rankType\":1}}", 2},
        {"/rank/rankList", "{\"uid\":0,\"time\":1,\"sign\":7,\"data\":{\"rankType\":1}}", 2},
        {"/rank/rankList", "{\"uid\":0,\"time\":1,\"sign\":\"\"}", 2},
        {"/rank/rankList", anonymous("[1]"), 2},
        {"/rank/rankList", anonymous("{}"), 2},
        {"/rank/rankList", anonymous("{\"rankType\":\"1\"}"), 2},
        {"/rank/rankList", anonymous("{\"rankType\":2}"), 3},
        {"/rank/rankList", "{\"uid\":99999999999999999999,\"time\":1,\"sign\":\"\",\"data\":{\"rankType\":1}}", 2},
        {"/role/registry", anonymous("{\"userId\":\"a\",\"face\":\"0\"}"), 2},
        {"/role/registry", anonymous("{\"userId\":5,\"nickname\":\"a\"}"), 2},
        {"/role/findByUserId", anonymous("{\"userId\":\"\"}"), 3},
        {"/role/findByUserId", anonymous("{\"userId\":\"\xff\xfe\"}"), 2},
        {"/rank/uploadRank", withSession("{\"rankType\":1}"), 2},
        {"/rank/uploadRank", withSession("{\"rankType\":1,\"point\":\"5\"}"), 2},
        {"/rank/uploadRank", withSession("{\"rankType\":1,\"point\":2.5}"), 2},
        {"/rank/uploadRank", withSession("{\"rankType\":1,\"point\":3000000000}"), 2},
        {"/rank/uploadRank", withSession("{\"rankType\":1,\"point\":-1}"), 3},
        {"/rank/uploadRank", withSession("{\"rankType\":1,\"point\":100001}"), 3},
        {"/rank/uploadRank", withSession("{\"rankType\":3,\"point\":10}"), 3},
        {"/role/update", withSession("{\"nickname\":null,\"face\":\"0\"}"), 2},
        {"/role/update", withSession("{\"nickname\":\"Ann\",\"face\":1}"), 2},
    };
    for (const Case& c : cases) {
        const Answer a = client.Post(c.path, c.body);
        EXPECT_EQ(a.status, 200) << c.path << " " << c.body;
        EXPECT_EQ(a.Code(), c.code) << c.path << " " << c.body << " -> " << a.body;
        // An assertion that ends the test, because the lookup of "desc" below needs an object.
        ASSERT_TRUE(a.json.is_object()) << a.body;
        EXPECT_FALSE(a.json["desc"].get<std::string>().empty()) << a.body;
        EXPECT_FALSE(a.json.contains("data")) << a.body;
    }
    // None of it changed the player or stopped the server.
    const Answer ranking = client.Call("/rank/rankList", player.uid, "", {{"rankType", 1}});
    ASSERT_EQ(ranking.Code(), 0) << ranking.body;
    // A player who never uploaded has a row with 0 points. If one of the refused points had been
    // stored or cut down to the limit, it would show here.
    EXPECT_EQ(ranking.Data()["my"][0]["point"], 0);
    EXPECT_EQ(client.Send("GET", "/health").status, 200);
}

TEST_P(ServerProtocolTest, UnknownPathsAndMethodsGetAJsonAnswerNotAPage) {
    StartServer();
    GameClient& client = Client();
    const std::string valid = Envelope(0, "", {{"rankType", 1}});
    // The last member is the expected Allow header, empty for the rows that give 404.
    struct Case {
        const char* method;
        const char* path;
        int status;
        int code;
        const char* allow;
    };
    // Paths must match exactly, so another case or a trailing slash gives 404 with code 6. A known
    // path with the wrong method gives 405 with code 7 and names the right method. /health shows
    // both: PUT gives 405, but POST gives 404.
    const Case cases[] = {
        {"GET", "/", 404, 6, ""},
        {"GET", "/index.html", 404, 6, ""},
        {"POST", "/rank/nothing", 404, 6, ""},
        {"POST", "/rank/rankList/", 404, 6, ""},
        {"POST", "/RANK/RANKLIST", 404, 6, ""},
        {"POST", "/health", 404, 6, ""},
        {"GET", "/rank/rankList", 405, 7, "POST"},
        {"PUT", "/rank/rankList", 405, 7, "POST"},
        {"DELETE", "/role/update", 405, 7, "POST"},
        {"OPTIONS", "/role/registry", 405, 7, "POST"},
        {"PUT", "/health", 405, 7, "GET"},
    };
    for (const Case& c : cases) {
        // The method is turned into a std::string because == on two char pointers would compare
        // addresses. The other methods carry a valid body, so the body cannot be the reason for
        // the refusal.
        const Answer a = client.Send(c.method, c.path, std::string(c.method) == "GET" ? "" : valid);
        EXPECT_EQ(a.status, c.status) << c.method << " " << c.path;
        EXPECT_EQ(a.Code(), c.code) << c.method << " " << c.path << " -> " << a.body;
        EXPECT_EQ(a.allow, c.allow) << c.method << " " << c.path;
        // An HTML error page would contain a '<', and none of the JSON answers here does.
        EXPECT_EQ(a.body.find('<'), std::string::npos) << a.body;
    }
    const Answer health = client.Send("GET", "/health");
    EXPECT_EQ(health.status, 200);
    EXPECT_EQ(health.body, "{\"code\":0,\"desc\":\"\",\"time\":" + T(health) + "}");
}

TEST_P(ServerProtocolTest, BodiesOverSixteenKibibytesAreRefused) {
    StartServer();
    GameClient& client = Client();
    // The same valid envelope padded with white space up to the limit, and one byte past it.
    const std::string envelope = Envelope(0, "", {{"rankType", 1}});
    // White space after a JSON value is allowed, so the padded body stays valid and its size is
    // the one thing that changes. The limit is 16 * 1024 = 16384 bytes. The envelope must be
    // shorter than that, or the unsigned subtraction would wrap around.
    const std::string atLimit = envelope + std::string(16 * 1024 - envelope.size(), ' ');
    const Answer fits = client.Post("/rank/rankList", atLimit);
    EXPECT_EQ(fits.status, 200);
    EXPECT_EQ(fits.Code(), 0) << fits.body;

    // 16385 bytes shows that the limit is exact. One mebibyte shows that a body far beyond it
    // still gets a JSON answer and not just a dropped connection.
    for (const size_t size : {size_t{16 * 1024 + 1}, size_t{1024 * 1024}}) {
        const Answer a = client.Post("/rank/rankList", envelope + std::string(size - envelope.size(), ' '));
        EXPECT_EQ(a.status, 413) << size;
        EXPECT_EQ(a.Code(), 8) << a.body;
    }
    // The same client is served again at once, so a refused body leaves nothing behind that spoils
    // the next request.
    EXPECT_EQ(client.Post("/rank/rankList", envelope).Code(), 0);
}

// Instantiates the cases above; as TEST_P cases they would not run without this line.
CARGAME_SERVER_TEST_SUITE(ServerProtocolTest);

}  // namespace
}  // namespace cargame::testing
