// The world ranking: positions, ties, and the player's own window, checked against a model of the table.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <map>
#include <random>
#include <string>
#include <thread>

#include "online/server/ServerFixture.h"

namespace cargame::testing {
namespace {

// A player in the model of the table: cups, and when (in upload order) that balance was reached.
struct Entry {
    int cups = 0;
    // A counter value rather than a time, so no two entries are equal and the sort in ModelOrder
    // has no undecided pairs.
    int reached = 0;
};

// One line of a ranking answer.
struct Expected {
    int rank;
    int64_t uid;
    int point;
};

bool operator==(const Expected& a, const Expected& b) {
    return a.rank == b.rank && a.uid == b.uid && a.point == b.point;
}

// Lets a failed comparison of two rankings print readable rows.
std::ostream& operator<<(std::ostream& out, const Expected& e) {
    return out << "{rank " << e.rank << ", uid " << e.uid << ", point " << e.point << "}";
}

class ServerRankingTest : public ServerTest {
protected:
    // GTEST_SKIP in the base SetUp returns only from that function, so the skip has to be checked
    // again here; without a database StartServer would dereference a null db_. The interval of 0
    // lets SetCups upload for the same player again within milliseconds.
    void SetUp() override {
        ServerTest::SetUp();
        if (IsSkipped()) return;
        StartServer({"--upload-interval-ms", "0"});
    }

    // Registration and every change of cups get distinct millisecond times, so the model can tell who was first.
    void NextMillisecond() { std::this_thread::sleep_for(std::chrono::milliseconds(2)); }

    // Registration counts as reaching 0 cups. Players who have not uploaded are therefore ordered
    // among themselves by when they joined.
    Player Join(const std::string& name) {
        NextMillisecond();
        Player player = Register(Client(), "dev-" + name, name);
        model_[player.uid] = {0, ++clock_};
        names_[player.uid] = name;
        return player;
    }

    // The model changes only after the server has accepted the upload. The assertion leaves just
    // this function on failure, so the calling test goes on with a model that still lacks the
    // refused value.
    void SetCups(const Player& player, int cups) {
        NextMillisecond();
        ASSERT_EQ(Upload(Client(), player, cups), 0);
        Entry& entry = model_[player.uid];
        // Uploading the balance a player already has keeps the old `reached`, and so the place
        // among equals. Going from 80 to 70 and back to 80 takes two new clock values and puts the
        // player behind everyone who already had 80.
        if (entry.cups != cups) entry = {cups, ++clock_};
    }

    // The whole table in ranking order with competition positions.
    std::vector<Expected> ModelOrder() const {
        // The map is sorted by uid, which means nothing for the ranking, so the rows are copied
        // and sorted by cups downwards and then by who got there first.
        std::vector<std::pair<int64_t, Entry>> rows(model_.begin(), model_.end());
        std::sort(rows.begin(), rows.end(), [](const auto& a, const auto& b) {
            if (a.second.cups != b.second.cups) return a.second.cups > b.second.cups;
            return a.second.reached < b.second.reached;
        });
        std::vector<Expected> order;
        for (size_t i = 0; i < rows.size(); ++i) {
            const bool tied = i > 0 && rows[i].second.cups == rows[i - 1].second.cups;
            // A tied row takes the rank of the row above; any other row takes its index plus one,
            // which leaves a gap after a tie. Cups of 100, 80, 80, 80, 50 give ranks 1, 2, 2, 2,
            // 5. `tied` is false for the first row, so back() is not called on an empty vector.
            order.push_back({tied ? order.back().rank : static_cast<int>(i + 1), rows[i].first, rows[i].second.cups});
        }
        return order;
    }

    static std::vector<Expected> Read(const nlohmann::json& list) {
        std::vector<Expected> rows;
        for (const auto& e : list) rows.push_back({e["rank"], e["uid"], e["point"]});
        return rows;
    }

    // Checks the answer to one player's ranking request against the model.
    void ExpectRanking(int64_t uid) {
        // The sign is empty: reading the ranking takes no session, and the uid only chooses whose
        // window comes back.
        const Answer a = Client().Call("/rank/rankList", uid, "", {{"rankType", 1}});
        ASSERT_EQ(a.Code(), 0) << a.body;
        const std::vector<Expected> order = ModelOrder();
        // The top list holds at most 50 rows. The smaller of the two sizes keeps the end iterator
        // inside a shorter table.
        const std::vector<Expected> top(order.begin(), order.begin() + std::min<size_t>(50, order.size()));
        EXPECT_EQ(Read(a.Data()["top"]), top) << "top for " << names_[uid];
        const auto me = std::find_if(order.begin(), order.end(), [&](const Expected& e) { return e.uid == uid; });
        // Has to stop here when the uid is not in the model, since the arithmetic below needs an
        // iterator to a real row.
        ASSERT_NE(me, order.end());
        // The window reaches two rows up and two rows down, cut off at the ends of the table. With
        // nine players, index 0 gives rows 0 to 2, index 4 gives rows 2 to 6, and index 7 gives
        // rows 5 to 8, because only one row follows it.
        const auto from = me - std::min<ptrdiff_t>(2, me - order.begin());
        const auto to = me + 1 + std::min<ptrdiff_t>(2, order.end() - me - 1);
        EXPECT_EQ(Read(a.Data()["my"]), std::vector<Expected>(from, to)) << "window of " << names_[uid];
        for (const auto& e : a.Data()["my"]) EXPECT_EQ(e["nickname"], names_[e["uid"].get<int64_t>()]);
    }

    std::map<int64_t, Entry> model_;
    std::map<int64_t, std::string> names_;
    int clock_ = 0;
};

TEST_P(ServerRankingTest, EqualCupsShareAPositionAndAreListedByWhoReachedThemFirst) {
    // Declarators are initialised from left to right, so the players register in the order A to F.
    // F does not upload and stays at 0 cups, at the bottom.
    const Player a = Join("A"), b = Join("B"), c = Join("C"), d = Join("D"), e = Join("E"), f = Join("F");
    SetCups(b, 80);
    SetCups(c, 80);
    SetCups(a, 100);
    // D reaches 80 after B and C, with A's upload in between, so the three equals are expected in
    // the order B, C, D.
    SetCups(d, 80);
    SetCups(e, 50);
    const Answer first = Client().Call("/rank/rankList", f.uid, "", {{"rankType", 1}});
    ASSERT_EQ(first.Code(), 0);
    EXPECT_EQ(Read(first.Data()["top"]),
              (std::vector<Expected>{
                  {1, a.uid, 100}, {2, b.uid, 80}, {2, c.uid, 80}, {2, d.uid, 80}, {5, e.uid, 50}, {6, f.uid, 0}}));
    // The same balance again keeps its place; leaving and coming back puts a player last among the equals.
    SetCups(b, 80);
    // C drops out of the tie and returns to it after D got there. All three still share position
    // 2, but the order becomes B, D, C.
    SetCups(c, 70);
    SetCups(c, 80);
    const Answer second = Client().Call("/rank/rankList", f.uid, "", {{"rankType", 1}});
    EXPECT_EQ(Read(second.Data()["top"]),
              (std::vector<Expected>{
                  {1, a.uid, 100}, {2, b.uid, 80}, {2, d.uid, 80}, {2, c.uid, 80}, {5, e.uid, 50}, {6, f.uid, 0}}));
    for (const Player& p : {a, b, c, d, e, f}) ExpectRanking(p.uid);
}

TEST_P(ServerRankingTest, TheOwnWindowAtTheTopInTheMiddleAndAtTheBottom) {
    std::vector<Player> players;
    for (int i = 0; i < 9; ++i) players.push_back(Join("P" + std::to_string(i)));
    // Balances run from 900 down to 100 without ties, so a player's index is also the row in the
    // table and the expected windows can be written as indices.
    for (int i = 0; i < 9; ++i) SetCups(players[static_cast<size_t>(i)], 900 - 100 * i);
    const auto window = [&](size_t who) {
        const Answer a = Client().Call("/rank/rankList", players[who].uid, "", {{"rankType", 1}});
        std::vector<int64_t> uids;
        for (const auto& e : a.Data()["my"]) uids.push_back(e["uid"]);
        return uids;
    };
    const auto uids = [&](std::initializer_list<size_t> indices) {
        std::vector<int64_t> out;
        for (size_t i : indices) out.push_back(players[i].uid);
        return out;
    };
    EXPECT_EQ(window(0), uids({0, 1, 2}));
    EXPECT_EQ(window(1), uids({0, 1, 2, 3}));
    EXPECT_EQ(window(4), uids({2, 3, 4, 5, 6}));
    EXPECT_EQ(window(7), uids({5, 6, 7, 8}));
    EXPECT_EQ(window(8), uids({6, 7, 8}));
    for (const Player& p : players) ExpectRanking(p.uid);

    // A uid that is not a player, or none, has no window.
    for (const int64_t uid : {int64_t{0}, players.back().uid + 1000}) {
        const Answer a = Client().Call("/rank/rankList", uid, "", {{"rankType", 1}});
        ASSERT_EQ(a.Code(), 0);
        EXPECT_TRUE(a.Data()["my"].empty()) << a.body;
        // Such a caller still gets the full top list, and asking has not added a row to it.
        EXPECT_EQ(a.Data()["top"].size(), 9u);
    }
}

TEST_P(ServerRankingTest, PositionsFollowEveryUploadOfALargerTable) {
    // More players than the top list holds, few distinct values (many ties), and values on both sides of the
    // count blocks' edges.
    const std::vector<int> values = {0, 10, 20, 30, 127, 128, 129, 255, 256, 1000, 5050, 99999};
    // A fixed seed makes the sequence of uploads the same on each run, so a failure can be
    // repeated.
    std::mt19937 random(20240611);
    std::vector<Player> players;
    for (int i = 0; i < 64; ++i) players.push_back(Join("R" + std::to_string(i)));
    for (int round = 0; round < 3; ++round) {
        for (int i = 0; i < 80; ++i) {
            const Player& p = players[random() % players.size()];
            SetCups(p, values[random() % values.size()]);
        }
        // Each round starts one player later and steps by three: 0, 3, 6, then 1, 4, 7, then 2, 5,
        // 8 and so on. Over the three rounds each of the 64 players is checked once, at a third of
        // the requests a full check after each round would need.
        for (size_t i = round; i < players.size(); i += 3) ExpectRanking(players[i].uid);
    }
}

// Many clients on two server processes at once: the counts behind the positions stay exact.
TEST_P(ServerRankingTest, ConcurrentUploadsOnTwoServersKeepThePositionsRight) {
    // SetUp has already started servers_[0]; this adds servers_[1] on the same database.
    StartServer({"--upload-interval-ms", "0"});
    constexpr int kThreads = 8;
    constexpr int kPlayersEach = 6;
    std::vector<std::vector<Player>> players(kThreads);
    for (int t = 0; t < kThreads; ++t) {
        for (int i = 0; i < kPlayersEach; ++i) {
            // Registers without Join, because the model needs a known order of uploads and threads
            // running side by side have none. Only cups and positions are compared below.
            players[t].push_back(Register(Client(), "dev-c" + std::to_string(t) + "-" + std::to_string(i), "C"));
        }
    }
    // Both vectors have their full size before a thread starts, and each thread writes only to its
    // own element, so no lock is needed.
    std::vector<std::map<int64_t, int>> finalCups(kThreads);
    std::vector<int> failures(kThreads, 0);
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([&, t] {
            std::mt19937 random(static_cast<unsigned>(t) + 1);
            // Each thread has a client of its own; even threads talk to the first server and odd
            // ones to the second.
            GameClient client(servers_[static_cast<size_t>(t % 2)]->Port());
            for (int i = 0; i < 40; ++i) {
                // A thread uploads only for its own six players, one request after the other. The
                // last accepted value is therefore that player's final balance, however the
                // threads interleave.
                const Player& p = players[t][random() % kPlayersEach];
                const int cups = static_cast<int>(random() % 400);
                if (Upload(client, p, cups) == 0) {
                    finalCups[t][p.uid] = cups;
                } else {
                    ++failures[t];
                }
            }
        });
    }
    for (std::thread& thread : threads) thread.join();
    std::map<int64_t, int> cups;
    for (int t = 0; t < kThreads; ++t) {
        EXPECT_EQ(failures[t], 0);
        // A player the random choice passed over has no entry and keeps the 0 cups of
        // registration.
        for (const Player& p : players[t]) cups[p.uid] = finalCups[t].count(p.uid) ? finalCups[t][p.uid] : 0;
    }
    for (const auto& [uid, mine] : cups) {
        int better = 0;
        // Only strictly higher balances count, so equal players get the same position: with 300,
        // 200, 200 both players at 200 have one better and are expected at rank 2.
        for (const auto& [other, theirs] : cups) better += theirs > mine ? 1 : 0;
        const Answer a = Client(uid % 2).Call("/rank/rankList", uid, "", {{"rankType", 1}});
        ASSERT_EQ(a.Code(), 0);
        bool found = false;
        for (const auto& e : a.Data()["my"]) {
            // The window also holds neighbours; only the player's own row is compared, and `found`
            // makes sure there was one.
            if (e["uid"] != uid) continue;
            found = true;
            EXPECT_EQ(e["point"], mine);
            EXPECT_EQ(e["rank"], better + 1);
        }
        EXPECT_TRUE(found) << a.body;
    }
}

CARGAME_SERVER_TEST_SUITE(ServerRankingTest);

}  // namespace
}  // namespace cargame::testing
