/*
 * Checks the text lookup of StrData against the real game database and against altered copies of
 * it. A test copies the database, picks a language or replaces texts, hands it to StrData::init
 * and then reads through GetStr, Format or getAllCharacters. StrData is used through static calls
 * and keeps its table between tests, so the fixture puts the real one back after each test. The
 * fixture also captures the log, because several rules are about reporting a problem only once.
 * Two tests look at the content itself, in English and Chinese.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Log.h"
#include "foundation/db/GameDB.h"
#include "foundation/db/RealGameData.h"
#include "foundation/strings/StrData.h"

namespace cargame {
namespace {

// Loaded on first use and shared by the tests. It is handed out as const, so a test that needs
// other texts or another language works on a copy.
const GameDB& RealDB() {
    static const std::shared_ptr<GameDB> db = testing::LoadRealGameDB();
    return *db;
}

// The indices of the {n} placeholders of a text ({{ and }} are not placeholders).
std::multiset<int> Placeholders(std::string_view text) {
    // A multiset, so repeats count: "{0}{0}" gives 0 twice and does not match a translation with a
    // single "{0}".
    std::multiset<int> found;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '{' && i + 1 < text.size() && text[i + 1] == '{') {
            // Steps over the second brace of an escaped pair. "{{0}}" therefore yields nothing,
            // while "{{{0}}}" yields 0: the first two braces are skipped and the third opens a
            // placeholder.
            ++i;
        } else if (text[i] == '{') {
            size_t end = i + 1;
            while (end < text.size() && std::isdigit(static_cast<unsigned char>(text[end]))) ++end;
            // Needs at least one digit and a closing brace right after the digits, so "{}", "{x}"
            // and an unfinished "{0" are not counted.
            if (end > i + 1 && end < text.size() && text[end] == '}')
                found.insert(std::stoi(std::string(text.substr(i + 1, end - i - 1))));
        }
    }
    return found;
}

// Replaces the first occurrence only and returns the text unchanged when there is none.
std::string ReplaceFirst(std::string text, std::string_view what, std::string_view with) {
    const size_t at = text.find(what);
    if (at != std::string::npos) text.replace(at, what.size(), with);
    return text;
}

class StrDataTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Log::SetSink([this](engine::LogLevel, std::string_view line) { logLines.emplace_back(line); });
    }
    void TearDown() override {
        // The sink holds a pointer to this fixture, so it must be removed before the fixture is
        // destroyed.
        engine::Log::SetSink(nullptr);
        StrData::init(RealDB());
    }

    // The real database with some texts of the selected table replaced.
    static GameDB WithTexts(std::initializer_list<std::pair<STR, std::string>> texts) {
        // strTable is the table of the selected language. Changing it in a copy leaves RealDB as
        // it was for the other tests.
        GameDB db = RealDB();
        for (const auto& [key, text] : texts) db.strTable[static_cast<size_t>(key)] = text;
        return db;
    }

    // Counts the log lines that contain the text, not its occurrences, so a line naming a key
    // twice counts once.
    size_t LogCount(std::string_view text) const {
        return static_cast<size_t>(std::count_if(logLines.begin(), logLines.end(), [&](const std::string& line) {
            return line.find(text) != std::string::npos;
        }));
    }

    std::vector<std::string> logLines;
};

TEST_F(StrDataTest, EveryKeyHasATextInBothLanguages) {
    for (const LanguageType language : {LanguageType::English, LanguageType::Chinese}) {
        const std::vector<std::string>& table = RealDB().StrTableOf(language);
        // An assertion that stops the test, because the loop below indexes the table by key value
        // and would run past the end of a shorter one.
        ASSERT_EQ(table.size(), static_cast<size_t>(kStrCount)) << engine::EnumToName(language);
        for (const auto& [key, name] : engine::EnumNames<STR>::entries) {
            if (key == STR::NONE) continue;  // the empty key
            EXPECT_FALSE(table[static_cast<size_t>(key)].empty()) << engine::EnumToName(language) << " " << name;
        }
    }
}

TEST_F(StrDataTest, BothLanguagesUseTheSamePlaceholdersAndEveryTextIsWellFormed) {
    // Two values fill {0} and {1}. A text asking for {2} would have no value and count as
    // malformed.
    const std::vector<std::string> values{"A", "B"};
    const std::vector<std::string>& english = RealDB().StrTableOf(LanguageType::English);
    const std::vector<std::string>& chinese = RealDB().StrTableOf(LanguageType::Chinese);
    int withPlaceholders = 0;
    for (const auto& [key, name] : engine::EnumNames<STR>::entries) {
        const auto k = static_cast<size_t>(key);
        // Compares which indices occur and how often, not their order, so a translation may put
        // {1} before {0}.
        EXPECT_EQ(Placeholders(english[k]), Placeholders(chinese[k])) << name;
        withPlaceholders += Placeholders(english[k]).empty() ? 0 : 1;
        for (const std::string* text : {&english[k], &chinese[k]}) {
            bool wellFormed = false;
            StrData::Format(*text, values, &wellFormed);
            EXPECT_TRUE(wellFormed) << name << ": " << *text;
        }
    }
    // Keeps the test from passing on tables in which no placeholder is found at all.
    EXPECT_GT(withPlaceholders, 0);
}

TEST_F(StrDataTest, LooksUpTheTextOfTheSelectedLanguageByKeyValue) {
    for (const LanguageType language : {LanguageType::English, LanguageType::Chinese}) {
        GameDB db = RealDB();
        db.SelectLanguage(language);
        StrData::init(db);
        const std::vector<std::string>& table = RealDB().StrTableOf(language);
        // The literal 68 pins the key's number to its place in the table. A key inserted before it
        // would shift the number and fail here, which a comparison through the enum alone would
        // not show.
        EXPECT_EQ(StrData::GetStr(STR::CHEST_LEGENDAY), table[68]);
        EXPECT_EQ(StrData::GetStr(STR::TAP_TO_CONTINUE), table[static_cast<size_t>(STR::TAP_TO_CONTINUE)]);
        EXPECT_EQ(StrData::GetStr(static_cast<STR>(kStrCount - 1)), table.back()) << "the last key, the last text";
        EXPECT_EQ(StrData::GetStr(STR::CURRENCY_COIN), table[1]);
        EXPECT_EQ(StrData::Count(), kStrCount);
    }
    // The loop proves the language switch only if the two tables differ at this key.
    EXPECT_NE(RealDB().StrTableOf(LanguageType::English)[68], RealDB().StrTableOf(LanguageType::Chinese)[68]);
}

TEST_F(StrDataTest, FillsANumberIntoTheNextRankText) {
    for (const LanguageType language : {LanguageType::English, LanguageType::Chinese}) {
        GameDB db = RealDB();
        db.SelectLanguage(language);
        StrData::init(db);
        const std::string raw = db.strTable[static_cast<size_t>(STR::NEXT_RANK)];
        // Without this check a text lacking {0} would pass unnoticed, since ReplaceFirst returns
        // it unchanged and GetStr has nothing to fill in.
        ASSERT_NE(raw.find("{0}"), std::string::npos);
        EXPECT_EQ(StrData::GetStr(STR::NEXT_RANK, 25), ReplaceFirst(raw, "{0}", "25"));
    }
    StrData::init(RealDB());
    EXPECT_EQ(StrData::GetStr(STR::NEXT_RANK, 25), "25 cups to the next rank");
}

TEST_F(StrDataTest, ValuesAreIntegersInDecimalOrTextAsItStands) {
    // The database passed here is a temporary that ends with this statement, so the lookups below
    // cannot lean on it.
    StrData::init(WithTexts({{STR::NEXT_RANK, "[{0}|{1}]"}}));
    EXPECT_EQ(StrData::GetStr(STR::NEXT_RANK, -42, std::string("GOLDi")), "[-42|GOLDi]");
    // 3000000000 is above the largest 32-bit signed value, 2147483647, so a conversion through int
    // would show a different number.
    EXPECT_EQ(StrData::GetStr(STR::NEXT_RANK, 3000000000LL, "x"), "[3000000000|x]");
    EXPECT_EQ(StrData::GetStr(STR::NEXT_RANK, std::string_view("a"), 0u), "[a|0]");
    // A text is filled only when values are given: the plain lookup returns it as it stands.
    EXPECT_EQ(StrData::GetStr(STR::NEXT_RANK), "[{0}|{1}]");
}

// One row of the formatting table: values are addressed by their index, and wellFormed is the flag
// that Format must report for the text.
struct FormatCase {
    std::string text;
    std::vector<std::string> values;
    std::string expected;
    bool wellFormed;
};

// The rules are one pass from left to right, doubled braces giving one brace, and {n} giving value
// n. "{{{0}}}" with 7 becomes "{", "7", "}". Whatever fits no rule is copied as it stands and
// clears the flag, including an index too large for an integer.
TEST_F(StrDataTest, CompositeFormatting) {
    const std::vector<FormatCase> cases = {
        {"no placeholders", {"a"}, "no placeholders", true},
        {"", {"a"}, "", true},
        {"{0} cups", {"25"}, "25 cups", true},
        {"{0} and {1}", {"a", "b"}, "a and b", true},
        {"{1} before {0}", {"a", "b"}, "b before a", true},
        {"{0}{0}", {"ab"}, "abab", true},
        {"{{0}}", {"x"}, "{0}", true},
        {"{{{0}}}", {"7"}, "{7}", true},
        {"}}{{", {}, "}{", true},
        {"{0}", {"{1}"}, "{1}", true},  // values are not formatted again
        // Slips in the content stay visible instead of failing the screen.
        {"{1} left", {"a"}, "{1} left", false},
        {"open { brace", {"a"}, "open { brace", false},
        {"close } brace", {"a"}, "close } brace", false},
        {"{x}", {"a"}, "{x}", false},
        {"{0", {"a"}, "{0", false},
        {"{}", {"a"}, "{}", false},
        {"{99999999999999999999}", {"a"}, "{99999999999999999999}", false},
    };
    for (const FormatCase& c : cases) {
        // Starts as the opposite of the expected flag, so a Format that never sets it fails every
        // case.
        bool wellFormed = !c.wellFormed;
        EXPECT_EQ(StrData::Format(c.text, c.values, &wellFormed), c.expected) << c.text;
        EXPECT_EQ(wellFormed, c.wellFormed) << c.text;
    }
}

TEST_F(StrDataTest, AMalformedTextIsShownAsItStandsAndReportedOncePerKey) {
    StrData::init(WithTexts({{STR::NEXT_RANK, "{0} of {1}"}}));
    // One value for two placeholders: {0} is filled with 5, and {1} stays visible because there is
    // nothing to put there.
    for (int i = 0; i < 3; ++i) EXPECT_EQ(StrData::GetStr(STR::NEXT_RANK, 5), "5 of {1}");
    EXPECT_EQ(LogCount("NEXT_RANK"), 1u);
}

TEST_F(StrDataTest, AKeyBeyondTheTableShowsItsNameAndIsReportedOnce) {
    GameDB db = RealDB();
    // Cuts the table so that PROGRESS is the first key without a text: its value equals the new
    // size, one past the last index. STAFF lies below the cut and still has its text.
    db.strTable.resize(static_cast<size_t>(STR::PROGRESS));
    StrData::init(db);
    EXPECT_EQ(StrData::GetStr(STR::PROGRESS), "PROGRESS");
    EXPECT_EQ(StrData::GetStr(STR::PROGRESS, 3), "PROGRESS");
    EXPECT_EQ(StrData::GetStr(STR::STAFF), db.strTable[static_cast<size_t>(STR::STAFF)]);
    // The lookup with a value and the one without share a single report.
    EXPECT_EQ(LogCount("PROGRESS"), 1u);
}

// Splits UTF-8 text into its characters.
std::vector<std::string> Characters(std::string_view text) {
    std::vector<std::string> out;
    for (size_t i = 0; i < text.size();) {
        const auto lead = static_cast<unsigned char>(text[i]);
        // The lead byte gives the length: "a" is below 0x80 and takes 1 byte, "é" starts with 0xC3
        // and takes 2, "中" starts with 0xE4 and takes 3. The text must be valid UTF-8, since
        // continuation bytes are not checked.
        const size_t n = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
        out.emplace_back(text.substr(i, n));
        i += n;
    }
    return out;
}

TEST_F(StrDataTest, CharacterSetListsTheTableFirstThenTheFixedCharactersEachOnce) {
    GameDB db = RealDB();
    // Read in order with repeats dropped, these texts give b, a, 中, é and !. The fixed characters
    // follow, starting with the digits, and must not list the "!" again.
    db.strTable = {"ba", "a中b", "é中!"};
    StrData::init(db);
    // A reference into StrData, not a copy. The address check below needs that, and it is not read
    // again after the second init.
    const std::string& set = StrData::getAllCharacters();
    // rfind with position 0 tests for a prefix: it can match only at the very start.
    EXPECT_EQ(set.rfind("ba中é!0123456789", 0), 0u) << set;
    const std::vector<std::string> chars = Characters(set);
    EXPECT_EQ(std::set<std::string>(chars.begin(), chars.end()).size(), chars.size());
    for (const std::string_view expected : {"z", "Z", "~", "\\", "，", "。", "！", "？", "（", "）"})
        EXPECT_NE(std::find(chars.begin(), chars.end(), expected), chars.end()) << expected;

    // Built once and logged once; a new table builds it anew.
    EXPECT_EQ(&StrData::getAllCharacters(), &set);
    EXPECT_EQ(LogCount(">>>ba中é!"), 1u);
    db.strTable = {"x"};
    StrData::init(db);
    // The set starts over with the new table: x comes first and the digits follow at once, with
    // nothing left of the old texts.
    EXPECT_EQ(StrData::getAllCharacters().rfind("x0", 0), 0u);
}

TEST_F(StrDataTest, CharacterSetCoversEveryTextOfTheRealTable) {
    for (const LanguageType language : {LanguageType::English, LanguageType::Chinese}) {
        GameDB db = RealDB();
        db.SelectLanguage(language);
        StrData::init(db);
        const std::vector<std::string> set = Characters(StrData::getAllCharacters());
        const std::set<std::string> lookup(set.begin(), set.end());
        // Equal sizes mean that no character is listed twice, checked here with the real texts of
        // each language.
        EXPECT_EQ(lookup.size(), set.size());
        for (const std::string& text : db.strTable)
            for (const std::string& c : Characters(text)) EXPECT_TRUE(lookup.count(c)) << c << " of " << text;
    }
}

}  // namespace
}  // namespace cargame
