#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "GameProcess.h"
#include "ScreenShot.h"

namespace cargame::testing {
namespace {

// Controls of one screen that must all lie on screen and none of which may overlap another.
struct Group {
    std::string name;
    std::vector<std::string> paths;  // under Canvas/; a leading '/' names another root object
};

// A screen as a script reaches it: its picture and its groups of controls, written by "write-rects".
struct Checkpoint {
    std::string name;
    std::vector<Group> groups;
};

const std::string kMenu = "Panel_Main/";
const std::string kChests = kMenu + "ItemChests/";
const std::string kBar = "Item_TopBar/Root/Currencies/";

std::vector<std::string> Prefixed(const std::string& prefix, const std::vector<std::string>& names) {
    std::vector<std::string> out;
    for (const std::string& n : names) out.push_back(prefix + n);
    return out;
}

std::vector<std::string> Joined(std::vector<std::string> a, const std::vector<std::string>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

const std::vector<Checkpoint>& Checkpoints() {
    static const std::vector<Checkpoint> all = {
        {"splash", {{"title", {"Panel_Splash/Group/Logo", "Panel_Splash/Group/Footer"}}}},
        {"menu",
         {{"blocks",
           Joined(Prefixed(kMenu, {"PlayerInfo/Panel", "Functions/Item_Racing_Count", "Buttons/Button_Shop",
                                   "Buttons/Button_Team", "Buttons/Button_Mission", "Buttons/Button_SignReward",
                                   "ItemChests/Shelf", "Functions/Button_Lock", "Functions/Button_Rank",
                                   "Functions/Button_Garage", "Functions/Button_Play"}),
                  Prefixed(kBar, {"Coin", "Gem", "Power"}))},
          {"chest row",
           Joined(Prefixed(kChests, {"FreeChestRoot/Item_FreeChest", "0/Item_GeneralChest", "1/Item_GeneralChest",
                                     "2/Item_GeneralChest", "3/Item_GeneralChest", "DailyChestRoot/Item_RacerChest"}),
                  Prefixed(kMenu, {"Functions/Button_Play", "Buttons/Button_SignReward"}))},
          {"top bar",
           Joined(Prefixed(kBar, {"Coin/Icon", "Coin/Text_Number", "Coin/Button_Add", "Gem/Icon", "Gem/Text_Number",
                                  "Gem/Button_Add", "Power/Icon", "Power/Text_Number", "Power/Button_Add"}),
                  {kMenu + "PlayerInfo/Panel"})},
          {"player", Prefixed(kMenu, {"PlayerInfo/Item_RankIcon", "PlayerInfo/Cup", "Functions/Item_Racing_Count"})}}},
        {"team",
         {{"card", {"Popup_Team/Info"}},
          {"card content", Prefixed("Popup_Team/Info/", {"Text_Title", "Icon", "Name", "Role", "Tools", "Type",
                                                         "Thanks", "Button_Accept"})}}},
        {"search",
         {{"card", {"Popup_Search/Content"}},
          {"card content", {"Popup_Search/Content/Text", "Popup_Search/Content/Players"}}}},
        {"loading",
         {{"page", Prefixed("Panel_Loading/", {"Item_Loading", "Track", "Text_Loading", "Text_Progress"})},
          {"guide", Prefixed("Panel_Loading/Item_Loading/",
                             {"Image_BG", "Text_Left", "Text_Right", "Text_Nitro", "Gauge", "Text_Info"})}}},
        {"guide",
         {{"tips", Prefixed("Panel_Game/", {"Guide/ChangeLanes", "Guide/Boost", "Guide/NO2", "Guide/Button_Any/Check",
                                            "Buttons/Button_Back", "PlayersProgress"})}}},
        {"hud",
         {{"controls", Prefixed("Panel_Game/", {"PlayersProgress", "Buttons/Button_Back", "Speed",
                                                "Control/Button_AerialTrick", "Control/Button_Boost", "Sliders"})}}},
        {"finish",
         {{"card", {"Popup_Finish/Root"}},
          {"card content", Prefixed("Popup_Finish/Root/", {"CupAll", "Ranking/Text_Info", "Cup", "Coin", "Car",
                                                           "CupNext", "RaceCount", "Button_OK"})},
          {"rank progress", Prefixed("Popup_Finish/Root/CupNext/",
                                     {"Item_Rank_Now", "ProgressSlider", "Text_Next", "Item_Rank_Next"})}}},
        {"lottery",
         {{"wheel", {"Popup_Lottery/Lottery"}},
          {"cells", Prefixed("Popup_Lottery/Lottery/", {"Button_Play", "Items/0", "Items/1", "Items/2", "Items/3",
                                                        "Items/4", "Items/5", "Items/6", "Items/7", "Items/8"})}}},
        {"lottery-won",
         {{"card", {"Popup_Lottery/Upgrade/Info"}},
          {"card content", Prefixed("Popup_Lottery/Upgrade/Info/", {"Header", "Item_Chest", "Item_Chest/Text_Title",
                                                                    "Button_Upgrade", "Button_Close"})}}},
        {"chest-show", {{"card and hint", {"Popup_ChestShow/Text_Hint", "/ChestStage/CardCanvas/Card_Face"}}}},
        {"quick-open",
         {{"card", {"Popup_QuickOpenChest/Panel"}},
          {"card content", Prefixed("Popup_QuickOpenChest/", {"Text_Title", "Image_Chest", "Text_Name", "Countdown",
                                                              "Button_Gem", "Button_Video", "Button_Back"})}}},
        {"notice", {{"notice", {"Popup_Message/0"}}}},
    };
    return all;
}

const Checkpoint& Find(const std::string& name) {
    for (const Checkpoint& c : Checkpoints())
        if (c.name == name) return c;
    ADD_FAILURE() << "no checkpoint " << name;
    static const Checkpoint none;
    return none;
}

std::string FullPath(const std::string& path) {
    return path[0] == '/' ? path.substr(1) : "Canvas/" + path;
}

// A script with "@check NAME" lines expanded into the rectangles and the picture of that checkpoint.
std::string Expand(const std::string& script) {
    std::istringstream in(script);
    std::string out;
    for (std::string line; std::getline(in, line);) {
        if (line.rfind("@check ", 0) != 0) {
            out += line + "\n";
            continue;
        }
        const Checkpoint& c = Find(line.substr(7));
        out += "write-rects " + c.name + ".json";
        for (const Group& g : c.groups)
            for (const std::string& p : g.paths) out += " " + FullPath(p);
        out += "\nscreenshot " + c.name + ".png\n";
    }
    return out;
}

// Every screen built so far is played in a real window of each shape the game is played in: 4:3, 16:10, the
// reference, 16:9 and ultra-wide. At each checkpoint the game writes the screen rectangles of that screen's main
// controls and a picture; the controls must lie on the screen and none may overlap another of its group. Set
// CARGAME_KEEP_SHOTS to keep the pictures for a look (the folder is printed); a failing run keeps them anyway.

// The splash, the main menu, the credits, a race from the search to the result.
constexpr const char* kRaceSession = R"(wait-until-visible Canvas/Panel_Splash/Group/Logo 20
@check splash
wait-until-visible Canvas/Panel_Main/Functions/Button_Play 30
wait 1.5
@check menu
click Canvas/Panel_Main/Buttons/Button_Team
wait-until-visible Canvas/Popup_Team/Info/Button_Accept 10
wait 0.5
@check team
click Canvas/Popup_Team/Info/Button_Accept
wait-until-hidden Canvas/Popup_Team 10
click Canvas/Panel_Main/Functions/Button_Play
wait-until-visible Canvas/Popup_Search 20
wait 0.5
@check search
wait-until-visible Canvas/Panel_Loading 20
wait 0.3
@check loading
wait-until-visible Canvas/Panel_Game/Guide/Button_Any 60
frames 20
@check guide
press Space
wait-until-hidden Canvas/Panel_Game/Guide 20
wait 2
@check hud
autopilot on
wait-until-finished 300
wait-until-visible Canvas/Popup_Finish/Root/Button_OK 30
wait 1
@check finish
quit
)";

// Every chest ready and Play opening the lottery: the wheel, the won chest, a chest opened.
constexpr const char* kLotterySession = R"(wait-until-visible Canvas/Panel_Main/Functions/Button_Play 30
wait 1.5
click Canvas/Panel_Main/Functions/Button_Play
wait-until-visible Canvas/Popup_Lottery/Lottery/Button_Play 10
wait 0.5
@check lottery
click Canvas/Popup_Lottery/Lottery/Button_Play
wait-until-visible Canvas/Popup_Lottery/Upgrade/Info/Button_Close 20
wait 1
@check lottery-won
click Canvas/Popup_Lottery/Upgrade/Info/Button_Close
wait-until-hidden Canvas/Popup_Lottery 10
wait-until-visible Canvas/Panel_Main/ItemChests/FreeChestRoot/Item_FreeChest/Button_Open 10
wait 1
click Canvas/Panel_Main/ItemChests/FreeChestRoot/Item_FreeChest/Button_Open
wait-until-visible Canvas/Popup_ChestShow/Button_Any 20
wait 2.5
@check chest-show
quit
)";

// The won chest unlocking, offered for gems the player lacks.
constexpr const char* kQuickOpenSession =
    R"(wait-until-visible Canvas/Panel_Main/ItemChests/0/Item_GeneralChest/Button_Active 30
wait 1.5
click Canvas/Panel_Main/ItemChests/0/Item_GeneralChest/Button_Active
wait-until-visible Canvas/Panel_Main/ItemChests/0/Item_GeneralChest/Button_Quick 20
click Canvas/Panel_Main/ItemChests/0/Item_GeneralChest/Button_Quick
wait-until-visible Canvas/Popup_QuickOpenChest/Button_Gem 20
wait 0.5
@check quick-open
click Canvas/Popup_QuickOpenChest/Button_Gem
wait 0.6
@check notice
quit
)";

struct Size {
    int width, height;
};

void PrintTo(const Size& s, std::ostream* out) {
    *out << s.width << "x" << s.height;
}

struct Box {
    double x0, y0, x1, y1;
};

// Overlaps of less than a pixel are rounding, not a layout fault.
constexpr double kSlack = 1.0;

class LayoutShotTest : public ::testing::TestWithParam<Size> {
protected:
    void SetUp() override {
        if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no display (scripts/test starts Xvfb)";
        const auto [w, h] = GetParam();
        dir_ = ScratchDir("layout-" + std::to_string(w) + "x" + std::to_string(h));
    }

    void TearDown() override {
        if (dir_.empty()) return;
        if (HasFailure() || std::getenv("CARGAME_KEEP_SHOTS")) {
            std::cout << "screens at this size: " << dir_.string() << "\n";
        } else {
            std::filesystem::remove_all(dir_);
        }
    }

    // Plays one session in the window at the test's size; its pictures and rectangles land in the scratch folder.
    void Play(const std::string& name, const char* script, std::vector<std::string> args) {
        const auto file = dir_ / (name + ".txt");
        std::ofstream(file) << Expand(script);
        const auto [w, h] = GetParam();
        args.insert(args.end(), {"--size", std::to_string(w) + "x" + std::to_string(h), "--script", file.string(),
                                 "--data-dir", "data"});
        const GameRun run = RunGame(dir_, args);
        ASSERT_EQ(run.status, 0) << run.output;
    }

    void Check(const std::string& name) {
        SCOPED_TRACE(name);
        const auto [w, h] = GetParam();
        const Shot shot(dir_ / (name + ".png"));
        ASSERT_TRUE(shot.loaded());
        EXPECT_EQ(shot.width, w);
        EXPECT_EQ(shot.height, h);

        std::ifstream in(dir_ / (name + ".json"));
        const nlohmann::json rects = nlohmann::json::parse(in, nullptr, false);
        ASSERT_TRUE(rects.is_object());
        ASSERT_EQ(rects["screen"], nlohmann::json::array({w, h}));
        for (const Group& group : Find(name).groups) {
            std::vector<Box> boxes;
            for (const std::string& path : group.paths) {
                const nlohmann::json entry = rects["objects"].value(FullPath(path), nlohmann::json::object());
                ASSERT_TRUE(entry.contains("rect")) << group.name << ": " << path << " " << entry.dump();
                const auto& r = entry["rect"];
                const Box b{r[0], r[1], r[0].get<double>() + r[2].get<double>(),
                            r[1].get<double>() + r[3].get<double>()};
                EXPECT_TRUE(b.x0 >= -kSlack && b.y0 >= -kSlack && b.x1 <= w + kSlack && b.y1 <= h + kSlack)
                    << group.name << ": " << path << " leaves the screen: " << r.dump();
                boxes.push_back(b);
            }
            for (size_t i = 0; i < boxes.size(); ++i)
                for (size_t j = i + 1; j < boxes.size(); ++j) {
                    const double dx = std::min(boxes[i].x1, boxes[j].x1) - std::max(boxes[i].x0, boxes[j].x0);
                    const double dy = std::min(boxes[i].y1, boxes[j].y1) - std::max(boxes[i].y0, boxes[j].y0);
                    EXPECT_FALSE(dx > kSlack && dy > kSlack) << group.name << ": " << group.paths[i] << " and "
                                                             << group.paths[j] << " overlap by " << dx << " x " << dy;
                }
        }
    }

    std::filesystem::path dir_;
};

// The splash, the main menu, the credits, the search, the loading page, the race HUD with its guide and the
// result, laid out at this window size.
TEST_P(LayoutShotTest, TheRaceLoopLaysOutOnScreenWithoutOverlaps) {
    ASSERT_NO_FATAL_FAILURE(Play("race", kRaceSession, {"--seed", "5"}));
    for (const char* name : {"splash", "menu", "team", "search", "loading", "guide", "hud", "finish"}) Check(name);
}

// The lottery, the chest opening, the quick-open offer and a notice, at this window size.
TEST_P(LayoutShotTest, TheChestScreensLayOutOnScreenWithoutOverlaps) {
    ASSERT_NO_FATAL_FAILURE(Play("lottery", kLotterySession, {"--seed", "5", "--debug", "CHEST_INFINITE=true"}));
    ASSERT_NO_FATAL_FAILURE(Play("quick-open", kQuickOpenSession, {"--seed", "5"}));
    for (const char* name : {"lottery", "lottery-won", "chest-show", "quick-open", "notice"}) Check(name);
}

INSTANTIATE_TEST_SUITE_P(Sizes, LayoutShotTest,
                         ::testing::Values(Size{800, 600}, Size{1280, 800}, Size{1136, 640}, Size{1920, 1080},
                                           Size{2560, 1080}),
                         [](const auto& info) {
                             return std::to_string(info.param.width) + "x" + std::to_string(info.param.height);
                         });

}  // namespace
}  // namespace cargame::testing
