// Who may change a player: only the holder of that player's live session, and not too often.
#include <gtest/gtest.h>

#include <chrono>
#include <regex>
#include <sstream>
#include <string>
#include <thread>

#include "online/server/ServerFixture.h"

namespace cargame::testing {
namespace {

// Adds nothing to the fixture, but gives these tests a suite name of their own.
class ServerSessionTest : public ServerTest {};

nlohmann::json Profile(const std::string& nickname) {
    return {{"nickname", nickname}, {"face", "0"}, {"userData", "{}"}};
}

TEST_P(ServerSessionTest, ChangesNeedTheLiveSessionOfTheSamePlayer) {
    // Without a minimum interval, the uploads below cannot be refused for coming too soon, which
    // has a code of its own (5).
    StartServer({"--upload-interval-ms", "0"});
    GameClient& client = Client();
    const Player ann = Register(client, "dev-ann", "Ann");
    const Player bob = Register(client, "dev-bob", "Bob");
    struct Case {
        const char* what;
        int64_t uid;
        std::string sign;
    };
    // The first five rows pair Ann's uid with a wrong token; Bob's is a live one, so being valid
    // for somebody is not enough. The last two turn it around, with Ann's real token under a uid
    // that is not hers.
    const Case refused[] = {
        {"no token", ann.uid, ""},
        {"another player's token", ann.uid, bob.token},
        {"a made-up token", ann.uid, std::string(64, 'a')},
        {"SQL in the token", ann.uid, "' OR '1'='1"},
        {"the token with one character changed", ann.uid, std::string(ann.token).replace(0, 1, "x")},
        {"the token with a uid of 0", 0, ann.token},
        {"the token of a uid that does not exist", ann.uid + bob.uid + 100, ann.token},
    };
    for (const Case& c : refused) {
        // A profile change and a cup upload are both tried, since each route has to check the
        // session itself or through something shared.
        EXPECT_EQ(client.Call("/role/update", c.uid, c.sign, Profile("Mallory")).Code(), 4) << c.what;
        EXPECT_EQ(client.Call("/rank/uploadRank", c.uid, c.sign, {{"rankType", 1}, {"point", 999}}).Code(), 4)
            << c.what;
    }
    // Nothing of the refused calls arrived.
    Answer ranking = client.Call("/rank/rankList", ann.uid, "", {{"rankType", 1}});
    ASSERT_EQ(ranking.Code(), 0) << ranking.body;
    // Ann and Bob both have 0 cups and Ann registered first, so she is the first row of her own
    // window.
    EXPECT_EQ(ranking.Data()["my"][0]["nickname"], "Ann");
    EXPECT_EQ(ranking.Data()["my"][0]["point"], 0);

    // The same two requests succeed with the right pair of uid and token, which shows that the
    // refusals above came from the session and not from the request.
    EXPECT_EQ(client.Call("/role/update", ann.uid, ann.token, Profile("Annie")).Code(), 0);
    EXPECT_EQ(Upload(client, ann, 120), 0);
    ranking = client.Call("/rank/rankList", ann.uid, "", {{"rankType", 1}});
    EXPECT_EQ(ranking.Data()["my"][0]["nickname"], "Annie");
    EXPECT_EQ(ranking.Data()["my"][0]["point"], 120);
}

TEST_P(ServerSessionTest, ALoginEndsThePreviousSessionOfThatPlayer) {
    StartServer({"--upload-interval-ms", "0"});
    GameClient& client = Client();
    const Player first = Register(client, "dev-cat", "Cat");
    // Logging in with the same device id gives the existing player a new token.
    const Answer login = client.Call("/role/findByUserId", 0, "", {{"userId", "dev-cat"}});
    ASSERT_EQ(login.Code(), 0) << login.body;
    const std::string second = login.Data()["token"].get<std::string>();
    // The first token has not run out; it is refused because the login replaced it.
    EXPECT_EQ(Upload(client, first, 10), 4);
    EXPECT_EQ(client.Call("/rank/uploadRank", first.uid, second, {{"rankType", 1}, {"point", 10}}).Code(), 0);
}

TEST_P(ServerSessionTest, AnExpiredSessionIsRefused) {
    StartServer({"--session-ttl", "1"});
    GameClient& client = Client();
    const Player dan = Register(client, "dev-dan", "Dan");
    // The session lasts one second; the extra 300 ms leaves some room past its end.
    std::this_thread::sleep_for(std::chrono::milliseconds(1300));
    const Answer a = client.Call("/role/update", dan.uid, dan.token, Profile("Dan"));
    EXPECT_EQ(a.Code(), 4);
    // Code 4 also stands for wrong tokens, so the text is checked to see that expiry was the
    // reason.
    EXPECT_NE(a.json["desc"].get<std::string>().find("expired"), std::string::npos) << a.body;
    EXPECT_EQ(Upload(client, dan, 5), 4);
    // Logging in again gives a fresh session.
    const Answer login = client.Call("/role/findByUserId", 0, "", {{"userId", "dev-dan"}});
    ASSERT_EQ(login.Code(), 0);
    // Keeps the old uid and changes only the token, so the accepted upload also shows that the
    // login led back to the same player.
    Player again = dan;
    again.token = login.Data()["token"].get<std::string>();
    EXPECT_EQ(Upload(client, again, 5), 0);
}

TEST_P(ServerSessionTest, UploadsOfOnePlayerAreSpacedOutAcrossServerProcesses) {
    // Both servers get the same interval and the same database, so the time of the last upload has
    // to be shared through that database for the test to pass.
    StartServer({"--upload-interval-ms", "1500"});
    StartServer({"--upload-interval-ms", "1500"});
    const Player eve = Register(Client(0), "dev-eve", "Eve");
    const Player fay = Register(Client(1), "dev-fay", "Fay");

    EXPECT_EQ(Upload(Client(0), eve, 30), 0);
    // At once again, on this server or on the other one sharing the database: too soon.
    EXPECT_EQ(Upload(Client(0), eve, 31), 5);
    EXPECT_EQ(Upload(Client(1), eve, 32), 5);
    // Another player is not held up.
    EXPECT_EQ(Upload(Client(0), fay, 40), 0);

    // 100 ms more than the interval, counted from after the refused attempts.
    std::this_thread::sleep_for(std::chrono::milliseconds(1600));
    // Eve registered through the first server, so success on the second also shows that it accepts
    // sessions made by the other.
    EXPECT_EQ(Upload(Client(1), eve, 33), 0);
    const Answer ranking = Client(0).Call("/rank/rankList", eve.uid, "", {{"rankType", 1}});
    ASSERT_EQ(ranking.Code(), 0);
    // Fay leads with 40 cups, which puts Eve's 33 in the second row.
    EXPECT_EQ(ranking.Data()["my"][1]["point"], 33) << ranking.body;
}

TEST_P(ServerSessionTest, TheLogHasALinePerRequestAndNoSecrets) {
    ServerProcess& server = StartServer();
    GameClient& client = Client();
    // The device id is an unusual string, so that finding it in the log could not be chance.
    const Player gus = Register(client, "secret-device-id-4711", "Gus");
    EXPECT_EQ(client.Call("/role/update", gus.uid, gus.token, Profile("Gus")).Code(), 0);
    EXPECT_EQ(client.Call("/role/update", gus.uid, "wrong-token-0815", Profile("Gus")).Code(), 4);
    // A line break in the path (sent encoded) cannot start a forged line of its own.
    EXPECT_EQ(client.Send("GET", "/no/such%0A2026-01-01T00:00:00.000Z%20GET%20/forged").status, 404);
    // Stopped before the log is read, so that the log is complete. TearDown passes over this
    // server afterwards.
    ASSERT_EQ(server.Stop(), 0);

    const std::string log = server.Log();
    EXPECT_NE(log.find(" POST /role/registry 200 code=0 "), std::string::npos) << log;
    EXPECT_NE(log.find(" POST /role/update 200 code=0 "), std::string::npos) << log;
    // A refused session is still HTTP 200; only the code inside the answer tells it from a
    // success.
    EXPECT_NE(log.find(" POST /role/update 200 code=4 "), std::string::npos) << log;
    // Neither the valid token, nor the rejected one, nor the device id may appear, whether the
    // request succeeded or not.
    EXPECT_EQ(log.find(gus.token), std::string::npos) << log;
    EXPECT_EQ(log.find("wrong-token-0815"), std::string::npos) << log;
    EXPECT_EQ(log.find("secret-device-id-4711"), std::string::npos) << log;
    // The decoded line break and spaces are written as \x0a and \x20, so the path stays a single
    // word on a single line.
    EXPECT_NE(log.find(" GET /no/such\\x0a2026-01-01T00:00:00.000Z\\x20GET\\x20/forged 404 code=6 "), std::string::npos)
        << log;
    // Every request has a line of its own that ends with the time it took.
    const std::regex requestLine("^[0-9-]+T[0-9:.]+Z [A-Z]+ /[^ ]* [0-9]{3} code=-?[0-9]+ [0-9]+\\.[0-9]{2}ms$");
    size_t requests = 0;
    std::istringstream lines(log);
    for (std::string line; std::getline(lines, line);) {
        // The server's own messages start with its name and are not requests.
        if (line.starts_with("cargame-server: ")) continue;
        EXPECT_TRUE(std::regex_match(line, requestLine)) << line;
        ++requests;
    }
    // One registration, two profile changes and the unknown path. A forged line in the right
    // format would pass the pattern but make the count five.
    EXPECT_EQ(requests, 4u);
}

CARGAME_SERVER_TEST_SUITE(ServerSessionTest);

}  // namespace
}  // namespace cargame::testing
