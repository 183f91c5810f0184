/*
 * Runs CheckUIPaths over a small set of templates and a table of object paths, both written to a
 * temporary folder that becomes the resource root. The fixture supplies the templates, and each
 * case supplies its own table or none. The check returns the number of errors and writes its
 * findings to a stream, and the test compares both. Teardown drops cached resources and puts the
 * old root back for the tests that follow.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "engine/assets/Resources.h"
#include "engine/os/TempFolder.h"
#include "frontend/core/UIPathsCheck.h"

namespace cargame::testing {
namespace {

using ::testing::HasSubstr;

// A popup with a nested badge whose "Text" the popup renames to "Label": the check has to see the tree with
// nested templates and overrides applied, not as the files spell it.
class UIPathsCheckTest : public ::testing::Test {
protected:
    // With the template and its override applied, the tree is Popup_Card with Info (Button_OK,
    // Text_Title), Slots (0, 1) and Badge (Label, Image_Icon). Badge/Label therefore exists and
    // Badge/Text does not, although the badge's own file says Text.
    void SetUp() override {
        previousRoot = engine::Resources::Root();
        folder.Write("UI/Items/Item_Badge.json",
                     R"({"name": "Item_Badge", "children": [{"name": "Text"}, {"name": "Image_Icon"}]})");
        folder.Write("UI/Popups/Popup_Card.json", R"({
            "name": "Popup_Card",
            "children": [
                {"name": "Info", "children": [{"name": "Button_OK"}, {"name": "Text_Title"}]},
                {"name": "Slots", "children": [{"name": "0"}, {"name": "1"}]},
                {"template": "UI/Items/Item_Badge", "name": "Badge", "overrides": {"Text": {"name": "Label"}}}
            ]
        })");
        // From here on both the templates and the table are looked up in the temporary folder.
        engine::Resources::SetRoot(folder.path());
    }
    void TearDown() override {
        // The cache is emptied so that templates loaded from the temporary folder are not handed
        // to a later test under the shipped root.
        engine::Resources::ClearCache();
        engine::Resources::SetRoot(previousRoot);
    }

    std::filesystem::path previousRoot;
    // As a member, the folder outlives TearDown, so the root does not point at a destroyed one.
    engine::testing::TempFolder folder;
};

struct Case {
    const char* what;
    const char* table;  // null: no table at all
    // The expected return value of the check, which is 0 when every listed object is found.
    int errors;
    std::vector<std::string> report;
};

TEST_F(UIPathsCheckTest, ReportsEveryListedObjectTheTemplateLacks) {
    // Paths are relative to the screen's "at" object, so Text_Title at Info means Info/Text_Title.
    // The first case counts 3 paths and 2 array entries for Popup_Card and 1 path for Card_Info,
    // which gives the 6 in its summary.
    const std::vector<Case> cases = {
        {"every object there",
         R"({"templates": {"UI/Popups/Popup_Card": [
             {"screen": "Popup_Card", "at": "", "arrays": {"Slots": ["Slots/0", "Slots/1"]},
              "paths": {"Info": "Info", "Info_Button_OK": "Info/Button_OK", "Badge_Label": "Badge/Label"}},
             {"screen": "Card_Info", "at": "Info", "paths": {"Text_Title": "Text_Title"}, "arrays": {}}]}})",
         0,
         {"screen paths: 6 paths in 1 templates"}},
        {"objects missing, one renamed by an override",
         R"({"templates": {"UI/Popups/Popup_Card": [
             {"screen": "Popup_Card", "at": "", "arrays": {"Slots": ["Slots/0", "Slots/1", "Slots/2"]},
              "paths": {"Info_Button_OK_Text": "Info/Button_OK/Text", "Badge_Text": "Badge/Text"}}]}})",
         3,
         {"error: UI/Popups/Popup_Card.json: Popup_Card/Info/Button_OK/Text: no such object "
          "(ui::Popup_Card::Info_Button_OK_Text)\n",
          "error: UI/Popups/Popup_Card.json: Popup_Card/Badge/Text: no such object (ui::Popup_Card::Badge_Text)\n",
          "error: UI/Popups/Popup_Card.json: Popup_Card/Slots/2: no such object (ui::Popup_Card::Slots[2])\n"}},
        {"a screen's root missing is one error, not one per object below it",
         R"({"templates": {"UI/Popups/Popup_Card": [
             {"screen": "Card_Footer", "at": "Footer", "paths": {"Text": "Text", "Button_Close": "Button_Close"},
              "arrays": {}}]}})",
         1,
         {"error: UI/Popups/Popup_Card.json: Popup_Card/Footer: no such object (ui::Card_Footer)\n"}},
        {"a template that is gone",
         R"({"templates": {"UI/Popups/Popup_Gone": [
             {"screen": "Popup_Gone", "at": "", "paths": {"Info": "Info"}, "arrays": {}}]}})",
         1,
         {"error: UI/Popups/Popup_Gone.json: cannot be found (UI/Screens.paths.json lists objects in it)\n"}},
        {"a malformed table",
         R"({"templates": {"UI/Popups/Popup_Card": [{"screen": "Popup_Card", "paths": {}}]}})",
         1,
         {"error: UI/Screens.paths.json: ", "'at'"}},
        {"no table", nullptr, 1, {"error: UI/Screens.paths.json: missing"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The folder is shared by all cases. Without the removal, the last case, which has no
        // table, would find the malformed one left by the case before it.
        std::filesystem::remove(folder / kUIPathsTable);
        if (c.table) folder.Write(kUIPathsTable, c.table);
        std::ostringstream report;
        EXPECT_EQ(CheckUIPaths(report), c.errors) << report.str();
        // Each expected piece only has to occur somewhere in the report; neither the order nor the
        // surrounding text is checked.
        for (const std::string& line : c.report) EXPECT_THAT(report.str(), HasSubstr(line));
    }
}

}  // namespace
}  // namespace cargame::testing
