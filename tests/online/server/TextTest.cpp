// What a player may call themselves, and texts that look like SQL reaching the database as plain text.
#include <gtest/gtest.h>

#include <string>

#include "online/server/ServerFixture.h"

namespace cargame::testing {
namespace {

// Each TEST_P body below needs the suite to be instantiated, which the line at the end of the file
// is for.
class ServerTextTest : public ServerTest {};

// The nickname is a std::string, not a C string, so that the NUL case keeps all 7 of its bytes
// instead of ending after "Ann".
struct NicknameCase {
    const char* what;
    std::string nickname;
    bool accepted;
};

// Counts copies of the text, not bytes: 16 copies of a three-byte Chinese character make 48 bytes.
// Zero or fewer times gives an empty string.
std::string Repeat(const std::string& text, int times) {
    std::string out;
    for (int i = 0; i < times; ++i) out += text;
    return out;
}

const std::vector<NicknameCase>& NicknameCases() {
    // The 16 and 17 cases pin the limit to characters: 48 bytes of Chinese pass while 17 one-byte
    // letters do not. Some literals are split because a hex escape takes in every hex digit that
    // follows, so "\xAE" joined to "boB" would swallow the b.
    static const std::vector<NicknameCase> cases = {
        {"the generated kind", "玩家4821", true},
        {"one character", "a", true},
        {"16 letters", Repeat("a", 16), true},
        {"16 Chinese characters (48 bytes)", Repeat("车", 16), true},
        {"an emoji", "Speedy \xF0\x9F\x8F\x8E", true},
        {"an apostrophe and a space", "O'Brien Jr", true},
        {"empty", "", false},
        {"17 letters", Repeat("a", 17), false},
        {"17 Chinese characters", Repeat("车", 17), false},
        {"only spaces", "   ", false},
        {"an ideographic space only", "\xE3\x80\x80", false},
        {"a line break", "Ann\nBob", false},
        {"a tab", "Ann\tBob", false},
        {"NUL", std::string("Ann\0Bob", 7), false},
        {"DEL", "Ann\x7f", false},
        {"a C1 control (NEL)", "Ann\xC2\x85", false},
        {"right-to-left override",
         "Ann\xE2\x80\xAE"
         "boB",
         false},
        {"zero-width space",
         "A\xE2\x80\x8B"
         "nn",
         false},
        {"byte-order mark",
         "\xEF\xBB\xBF"
         "Ann",
         false},
    };
    return cases;
}

TEST_P(ServerTextTest, NicknamesAreCheckedOnRegistrationAndRename) {
    StartServer();
    GameClient& client = Client();
    // All renames go to this one account, so its nickname changes with each accepted case, while
    // registrations open an account of their own.
    const Player owner = Register(client, "dev-owner", "Owner");
    int device = 0;
    for (const NicknameCase& c : NicknameCases()) {
        // A new device id for each case keeps a registration from meeting an account left by an
        // earlier one, and lets the lookup below prove that a refused id was not stored.
        const std::string userId = "dev-nick-" + std::to_string(device++);
        const Answer registered =
            client.Call("/role/registry", 0, "", {{"userId", userId}, {"nickname", c.nickname}, {"face", "0"}});
        const Answer renamed = client.Call("/role/update", owner.uid, owner.token,
                                           {{"nickname", c.nickname}, {"face", "0"}, {"userData", ""}});
        if (c.accepted) {
            EXPECT_EQ(registered.Code(), 0) << c.what << ": " << registered.body;
            EXPECT_EQ(renamed.Code(), 0) << c.what << ": " << renamed.body;
            // EXPECT does not stop the test, so the answer's data is read only when registration
            // went through.
            if (registered.Code() == 0) {
                EXPECT_EQ(registered.Data()["nickname"], c.nickname) << c.what;
            }
        } else {
            EXPECT_EQ(registered.Code(), 3) << c.what << ": " << registered.body;
            EXPECT_EQ(renamed.Code(), 3) << c.what << ": " << renamed.body;
            // The description has to name the field, otherwise a refusal with the same code over
            // some other value would pass.
            EXPECT_NE(registered.json["desc"].get<std::string>().find("nickname"), std::string::npos)
                << registered.body;
            // A refused registration stores nothing.
            EXPECT_EQ(client.Call("/role/findByUserId", 0, "", {{"userId", userId}}).Code(), 1) << c.what;
        }
    }
}

TEST_P(ServerTextTest, InvalidUtf8AnywhereInTheBodyIsRefused) {
    StartServer();
    // A byte UTF-8 never uses, an overlong form, an encoded surrogate, and a three-byte sequence
    // cut short by the closing quote.
    for (const char* bad : {"\xff", "\xc0\xaf", "\xed\xa0\x80", "\xe8\xbd"}) {
        // The body is put together as raw text and posted as it is, so no JSON writer on this side
        // gets to reject or repair the bad bytes.
        const std::string body = "{\"uid\":0,\"time\":1,\"sign\":\"\",\"data\":{\"userId\":\"dev\",\"nickname\":\"A" +
                                 std::string(bad) + "\",\"face\":\"0\"}}";
        const Answer a = Client().Post("/role/registry", body);
        // Code 2, not the 3 of a refused nickname, although the bad bytes sit in the nickname: the
        // request fails as a whole.
        EXPECT_EQ(a.Code(), 2) << a.body;
    }
}

TEST_P(ServerTextTest, SqlMetacharactersInEveryTextAreStoredAndReturnedVerbatim) {
    StartServer({"--upload-interval-ms", "0"});
    GameClient& client = Client();
    // A witness whose row must survive everything below. Its 77 points stay above the 11 to 15 the
    // other players upload.
    const Player bystander = Register(client, "dev-bystander", "Bystander");
    ASSERT_EQ(Upload(client, bystander, 77), 0);

    struct Texts {
        std::string userId, nickname, face, userData;
    };
    // In turn these try single quotes, double quotes, backslashes with LIKE wildcards, parameter
    // placeholders and comment marks.
    const std::vector<Texts> cases = {
        {"x'; DROP TABLE players; --", "'; DROP TABLE--", "'--", "'); DELETE FROM sessions; --"},
        {"\" OR \"1\"=\"1", "\" OR 1=1 --", "\"", "{\"a\":\"' OR ''='\"}"},
        {"a\\b%_*?", "100% _wild_", "\\", "\\'\\\"\\\\ \n\t"},
        {"$1 $2 ?1 :name @x", "$1 ?2 :x @y", "$1", "SELECT * FROM players; $1"},
        {"dev;--/* comment */", "/* */ -- ;", "/*", "*/ UNION SELECT token_hash FROM sessions --"},
    };
    // Raised before each upload, so the five players get 11, 12, 13, 14 and 15 and a mixed-up row
    // shows in its points.
    int cups = 10;
    for (const Texts& t : cases) {
        const Answer registered =
            client.Call("/role/registry", 0, "", {{"userId", t.userId}, {"nickname", t.nickname}, {"face", t.face}});
        ASSERT_EQ(registered.Code(), 0) << registered.body;
        EXPECT_EQ(registered.Data()["userId"], t.userId);
        EXPECT_EQ(registered.Data()["nickname"], t.nickname);
        EXPECT_EQ(registered.Data()["face"], t.face);
        const Player player{registered.Data()["uid"].get<int64_t>(), registered.Data()["token"].get<std::string>(),
                            t.userId};
        // Registration takes no userData, so this update is what brings the fourth text into the
        // database.
        ASSERT_EQ(client
                      .Call("/role/update", player.uid, player.token,
                            {{"nickname", t.nickname}, {"face", t.face}, {"userData", t.userData}})
                      .Code(),
                  0);
        ASSERT_EQ(Upload(client, player, ++cups), 0);

        const Answer found = client.Call("/role/findByUserId", 0, "", {{"userId", t.userId}});
        ASSERT_EQ(found.Code(), 0) << found.body;
        EXPECT_EQ(found.Data()["uid"], player.uid);
        EXPECT_EQ(found.Data()["nickname"], t.nickname);
        EXPECT_EQ(found.Data()["face"], t.face);
        EXPECT_EQ(found.Data()["userData"], t.userData);
        const Answer ranking = client.Call("/rank/rankList", player.uid, "", {{"rankType", 1}});
        ASSERT_EQ(ranking.Code(), 0);
        // Without this flag a player missing from the list would pass unnoticed, since the loop
        // would then compare nothing.
        bool listed = false;
        for (const auto& entry : ranking.Data()["my"]) {
            if (entry["uid"] == player.uid) {
                listed = true;
                EXPECT_EQ(entry["nickname"], t.nickname);
                EXPECT_EQ(entry["face"], t.face);
                EXPECT_EQ(entry["point"], cups);
            }
        }
        EXPECT_TRUE(listed) << ranking.body;
    }
    // The other players and their sessions are untouched.
    const Answer found = client.Call("/role/findByUserId", 0, "", {{"userId", "dev-bystander"}});
    ASSERT_EQ(found.Code(), 0);
    EXPECT_EQ(found.Data()["nickname"], "Bystander");
    const Answer ranking = client.Call("/rank/rankList", bystander.uid, "", {{"rankType", 1}});
    // Five players from the cases and the bystander make 6 rows: none deleted, none added.
    EXPECT_EQ(ranking.Data()["top"].size(), cases.size() + 1);
    EXPECT_EQ(ranking.Data()["top"][0]["point"], 77);
}

CARGAME_SERVER_TEST_SUITE(ServerTextTest);

}  // namespace
}  // namespace cargame::testing
