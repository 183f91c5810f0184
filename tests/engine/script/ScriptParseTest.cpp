/*
 * Checks the parsing half of the script engine: text goes in with a set of commands, and either a
 * list of steps with their line numbers comes out or a single error message. Nothing is run here,
 * so a bad command, argument or key name has to be caught by the parser itself. The command set is
 * passed in by the caller, which is how a game command becomes known to one parse and not to
 * another.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/script/Script.h"

namespace engine {
namespace {

// Parses text that must fail and returns the message. The check inside is a non-fatal EXPECT
// because gtest's ASSERT macros only work in functions returning void; if the text parses after
// all, the test is marked failed and goes on with whatever the error holds.
std::string ParseError(const std::string& text) {
    std::string error;
    const auto script = ParseScript(text, "s.txt", ScriptCommands::Standard(), error);
    EXPECT_FALSE(script.has_value()) << text;
    return error;
}

TEST(ScriptParseTest, CommentsAndBlankLinesAreSkippedAndStepsKeepTheirLines) {
    std::string error;
    const auto script = ParseScript(
        "# a comment\n\nwait 2.5   # seconds of game time\n  frames\t30\r\n"
        "click Canvas/Panel_Main/Btn_Play\n#wait 1\nquit",
        "s.txt", ScriptCommands::Standard(), error);
    ASSERT_TRUE(script) << error;
    // Fatal on a wrong count, since the loop below indexes the lines by the expected ones.
    ASSERT_EQ(script->lines.size(), 4u);
    const std::vector<std::pair<int, std::string>> expected = {
        {3, "wait 2.5"}, {4, "frames 30"}, {5, "click Canvas/Panel_Main/Btn_Play"}, {7, "quit"}};
    for (size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(script->lines[i].line, expected[i].first);
        EXPECT_EQ(script->lines[i].text, expected[i].second);
        EXPECT_NE(script->lines[i].step, nullptr);
    }
}

TEST(ScriptParseTest, AnUnknownCommandFailsAtLoadNamingItsLine) {
    EXPECT_EQ(ParseError("wait 1\n\njump Canvas/Button\nwait 1\n"), "script s.txt:3: unknown command 'jump'");
}

TEST(ScriptParseTest, BadArgumentsFailAtLoadWithTheLineAndTheUsage) {
    struct Case {
        const char* line;
        const char* why;
    };
    const Case cases[] = {
        {"wait", "missing argument (usage: wait SECONDS)"},
        {"wait soon", "'soon' is not a number of seconds"},
        {"wait -1", "'-1' is not a number of seconds"},
        {"wait 1 2", "too many arguments"},
        {"frames 1.5", "'1.5' is not a number of frames"},
        {"click", "missing argument (usage: click PATH)"},
        {"press NoSuchKey", "unknown key 'NoSuchKey'"},
        {"press Space 1", "too many arguments"},
        {"hold Up long", "'long' is not a number of seconds"},
        {"release", "missing argument"},
        {"expect-visible", "missing argument"},
        {"wait-until-visible Canvas/A", "missing argument (usage: wait-until-visible PATH TIMEOUT)"},
        {"wait-until-hidden Canvas/A never", "'never' is not a timeout in seconds"},
        {"screenshot", "missing argument"},
        {"write-rects menu.json", "missing argument (usage: write-rects FILE PATH...)"},
        {"quit 300", "'300' is not an exit code (0-255)"},
    };
    for (const Case& c : cases) {
        const std::string error = ParseError(std::string("# first\n") + c.line);
        EXPECT_EQ(error.rfind("script s.txt:2: ", 0), 0u) << c.line << " -> " << error;
        EXPECT_NE(error.find(c.why), std::string::npos) << c.line << " -> " << error;
    }
}

TEST(ScriptParseTest, KeysGoByTheirNamesInAnyCaseOrByShortNames) {
    for (const char* key : {"Space", "space", "UpArrow", "Up", "left", "Enter", "Esc", "7", "a", "F5", "GamepadA"}) {
        std::string error;
        EXPECT_TRUE(ParseScript(std::string("press ") + key, "s.txt", ScriptCommands::Standard(), error)) << error;
    }
}

class NoStep : public ScriptStep {
public:
    // The parser only needs a non-null step to accept a line; this one would finish in its first
    // frame.
    StepStatus Tick(std::string&) override { return StepStatus::Done; }
};

TEST(ScriptParseTest, AGameCommandIsKnownOnceAdded) {
    EXPECT_NE(ParseError("autopilot on").find("unknown command 'autopilot'"), std::string::npos);
    // The command is added to this set alone; the ParseError call above used the standard one and
    // did not know it.
    ScriptCommands commands = ScriptCommands::Standard();
    int made = 0;
    commands.Add("autopilot", "autopilot on|off",
                 [&](const std::vector<std::string>& args, std::string& error) -> std::unique_ptr<ScriptStep> {
                     ++made;
                     // The arguments come without the command's name: "autopilot on" gives one,
                     // "autopilot" none. Returning null with an error rejects the line, and the
                     // parser adds the file, the line and the usage around that text.
                     if (args.size() == 1) return std::make_unique<NoStep>();
                     error = "one word";
                     return nullptr;
                 });
    std::string error;
    EXPECT_TRUE(ParseScript("autopilot on", "s.txt", commands, error)) << error;
    EXPECT_FALSE(ParseScript("autopilot", "s.txt", commands, error));
    EXPECT_EQ(error, "script s.txt:1: one word (usage: autopilot on|off)");
    // The factory ran once for the accepted line and once for the rejected one.
    EXPECT_EQ(made, 2);
}

TEST(ScriptParseTest, LoadScriptReadsAFileAndReportsOneThatIsMissing) {
    // The process id keeps test processes that run at the same time out of each other's folder.
    const auto dir = std::filesystem::temp_directory_path() / ("cargame-script-parse-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    const auto file = dir / "steps.txt";
    // The temporary stream is destroyed at the end of the statement, which flushes and closes the
    // file before LoadScript opens it.
    std::ofstream(file) << "frames 2\nexpect-visible Canvas\n";
    std::string error;
    const auto script = LoadScript(file, ScriptCommands::Standard(), error);
    ASSERT_TRUE(script) << error;
    EXPECT_EQ(script->file, file.string());
    EXPECT_EQ(script->lines.size(), 2u);

    EXPECT_FALSE(LoadScript(dir / "none.txt", ScriptCommands::Standard(), error));
    // No line was read, so the message names the file without a line number.
    EXPECT_EQ(error, "script " + (dir / "none.txt").string() + ": cannot be read");
    std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace engine
