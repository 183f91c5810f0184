/*
 * Checks folder layering rules at three levels: parsing them from a fenced block in a Markdown
 * document, applying them to a temporary tree of C++ sources, and picking the include lines out of
 * one source text. The two tests that apply rules write small files, run Check on the tree's root
 * and compare whole findings, so wording, line numbers and order are all pinned. Rules given to
 * Parse as text need no file on disk, yet their messages still name docs/layers.md. Rules that
 * cannot be used end in a RulesError with an exact text.
 */
#include "layout/LayerRules.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/os/TempFolder.h"

namespace cargame::layout {
namespace {

using engine::testing::TempFolder;

// Creates the parent folders first, because an ofstream does not make them. Binary mode keeps "\n"
// as one byte, and the temporary stream closes at the end of the statement, so the text is on disk
// before Check reads it.
void Write(const std::filesystem::path& file, const std::string& text) {
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << text;
}

std::string Block(const std::string& rules) {
    return "```layers\n" + rules + "```\n";
}

TEST(LayerRulesTest, AnUpwardIncludeIsReportedWithItsFileAndLine) {
    TempFolder root;
    // The prose ahead of the block and the trailing # comment must both be ignored. Naming engine
    // covers its subfolders: the line for foundation lists engine, and that admits
    // engine/core/Log.h.
    Write(root / "docs" / "layers.md", "# Layers\n\nFoundation sits on the engine.\n\n" +
                                           Block("engine/core:\n"
                                                 "foundation: engine  # and nothing of the game above it\n"
                                                 "race: engine foundation\n"
                                                 "unchecked tests\n"));
    Write(root / "engine" / "core" / "Log.h", "#pragma once\n");
    Write(root / "foundation" / "state" / "Save.h", "#pragma once\n");
    Write(root / "foundation" / "state" / "Save.cpp",
          "#include \"foundation/state/Save.h\"\n"
          "\n"
          "#include <string>\n"
          "\n"
          "#include \"engine/core/Log.h\"\n"
          "// #include \"race/session/Race.h\"\n"
          "#include \"race/session/Race.h\"\n");
    Write(root / "race" / "session" / "Race.h", "#pragma once\n#include \"foundation/state/Save.h\"\n");
    // Neither the tests nor a build tree configured inside the sources are checked.
    Write(root / "tests" / "RaceTest.cpp", "#include \"race/session/Race.h\"\n#include \"app/Main.h\"\n");
    Write(root / "build" / "CMakeCache.txt", "");
    // Reading this file would add a finding, since neither build nor app has a line in the rules.
    Write(root / "build" / "CMakeFiles" / "CompilerId.cpp", "#include \"app/Main.h\"\n");

    const CheckReport report = LayerRules::Load(root / "docs" / "layers.md").Check(root.path());

    EXPECT_EQ(report.findings, std::vector<std::string>{"foundation/state/Save.cpp:7: includes race/session/Race.h "
                                                        "(foundation may include only: engine)"});
    // The four are Log.h, Save.h, Save.cpp and Race.h. The count would show a skipped folder being
    // read even if it led to no finding.
    EXPECT_EQ(report.filesRead, 4);
}

TEST(LayerRulesTest, FoldersWithoutARuleAndExceptionsNoIncludeNeedsAreReported) {
    TempFolder root;
    const LayerRules rules =
        LayerRules::Parse(Block("engine/core:\n"
                                "engine/geometry: engine/core\n"
                                "engine/render: engine/core\n"
                                "    engine/geometry\n"
                                "engine/ui: engine/core\n"
                                "race: engine\n"
                                "unchecked tests\n"
                                "exception engine/render/gl/UiPass.cpp -> engine/ui: it draws the toolkit's widgets\n"
                                "exception engine/core/Old.cpp -> engine/ui: it used to build widgets\n"));
    // Log.h does not exist in this tree and still gives no finding, so an include is judged by its
    // path. The tests folder is unchecked as a source of includes, but a checked layer may not
    // include from it.
    Write(root / "engine" / "core" / "Old.cpp", "#include \"engine/core/Log.h\"\n#include \"tests/support/Fake.h\"\n");
    // The same include appears here and in Mesh.cpp. The exception names this one file, so
    // Mesh.cpp in the same layer is still reported.
    Write(root / "engine" / "render" / "gl" / "UiPass.cpp", "#include \"engine/ui/Canvas.h\"\n");
    Write(root / "engine" / "render" / "Mesh.cpp", "#include \"engine/ui/Canvas.h\"\n");
    // The missing line is reported as engine/audio/, because engine is split into subfolders in
    // the rules. Nothing under tools is, so tools/gen/Make.cpp is reported as tools/.
    Write(root / "engine" / "audio" / "Clip.cpp", "#include \"engine/core/Log.h\"\n");
    Write(root / "race" / "Race.cpp", "#include \"online/Client.h\"\n");
    Write(root / "tools" / "gen" / "Make.cpp", "int main() {}\n");

    // The vector comparison fixes the order too: include findings come first, then folders without
    // a line, then exceptions that no include needed.
    EXPECT_EQ(rules.Check(root.path()).findings,
              (std::vector<std::string>{
                  "engine/core/Old.cpp:2: includes tests/support/Fake.h (engine/core may include nothing outside "
                  "itself)",
                  "engine/render/Mesh.cpp:1: includes engine/ui/Canvas.h (engine/render may include only: "
                  "engine/core engine/geometry)",
                  "race/Race.cpp:1: includes online/Client.h, but online has no line in docs/layers.md",
                  "engine/audio/ holds C++ sources (engine/audio/Clip.cpp) but has no line in docs/layers.md",
                  "tools/ holds C++ sources (tools/gen/Make.cpp) but has no line in docs/layers.md",
                  "docs/layers.md:10: exception engine/core/Old.cpp -> engine/ui is needed by no include; remove it",
              }));
}

TEST(LayerRulesTest, RulesThatRunInACircleOrCannotBeReadAreRejected) {
    struct Case {
        const char* name;
        std::string document;
        std::string error;
    };
    const Case cases[] = {
        {"circle", Block("a: b\nb: c\nc: a\n"), "docs/layers.md:2: the layers run in a circle: a -> b -> c -> a"},
        {"circle through a split folder", Block("engine/core: engine\nengine/ui: engine/core\n"),
         "docs/layers.md:2: the layers run in a circle: engine/core -> engine/ui -> engine/core"},
        {"no block", "# Layers\n\nrace: engine\n",
         "docs/layers.md: no ```layers block: the order of the folders is written there and nowhere else"},
        {"block never closed", "```layers\nengine/core:\n", "docs/layers.md:1: the ```layers block is never closed"},
        {"empty block", Block("# nothing yet\n"), "docs/layers.md:1: the ```layers block declares no layer"},
        {"second block", Block("engine/core:\n") + Block("race: engine\n"),
         "docs/layers.md:4: a second ```layers block (the first opens on line 1); the order is written once"},
        {"line without a colon", Block("engine/core:\nrace engine\n"),
         "docs/layers.md:3: cannot read 'race engine': a line is 'LAYER: THE LAYERS IT MAY INCLUDE', 'unchecked "
         "FOLDERS' or 'exception FILE -> LAYER: the reason'"},
        {"exception without a reason", Block("engine/core:\nrace: engine\nexception race/x.cpp -> engine:\n"),
         "docs/layers.md:4: cannot read 'exception race/x.cpp -> engine:': a line is 'LAYER: THE LAYERS IT MAY "
         "INCLUDE', 'unchecked FOLDERS' or 'exception FILE -> LAYER: the reason'"},
        {"misspelt layer", Block("engine/core:\nrace: engine fundation\n"),
         "docs/layers.md:3: race may include fundation, which has no line of its own"},
        {"layer written twice", Block("engine/core:\nrace: engine\nrace: engine/core\n"),
         "docs/layers.md:4: a second line for race (the first is line 3)"},
        {"indented line under an exception",
         Block("engine/core:\nexception engine/core/A.cpp -> engine: why\n  race\n"),
         "docs/layers.md:4: an indented line goes on with the list of the layer above it, and 'race' cannot"},
        {"unchecked with a colon", Block("engine/core:\nunchecked: tests\n"),
         "docs/layers.md:3: 'unchecked' takes no colon after it"},
        {"exception from an unchecked folder",
         Block("engine/core:\nunchecked tests\nexception tests/x.cpp -> engine/core: why not\n"),
         "docs/layers.md:4: exception for tests/x.cpp, which lies in no checked layer"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        try {
            LayerRules::Parse(c.document);
            // ADD_FAILURE does not leave the test, so the remaining cases still run after a
            // document is wrongly accepted.
            ADD_FAILURE() << "the rules were accepted";
        } catch (const RulesError& e) {
            EXPECT_EQ(std::string(e.what()), c.error);
        }
    }
}

TEST(LayerRulesTest, IncludesAreReadOutsideCommentsAndStringLiteralsOnly) {
    struct Case {
        const char* name;
        const char* source;
        std::vector<Include> includes;
    };
    const Case cases[] = {
        {"plain and spaced", "#include \"a/b.h\"\n  #  include   \"c/d.h\"\n", {{1, "a/b.h"}, {2, "c/d.h"}}},
        {"system header", "#include <vector>\n#include_next \"a/b.h\"\n", {}},
        {"line comment", "// #include \"x/y.h\"\nint a;  // #include \"x/z.h\"\n", {}},
        {"block comment over lines", "/* before:\n#include \"x/y.h\"\n*/\n#include \"a/b.h\"\n", {{4, "a/b.h"}}},
        {"comment ahead of the directive", "/* why */ #include \"a/b.h\"\n", {{1, "a/b.h"}}},
        {"raw string over lines", "auto s = R\"(\n#include \"x/y.h\"\n)\";\n#include \"a/b.h\"\n", {{4, "a/b.h"}}},
        {"raw string with a delimiter",
         "auto s = R\"glsl(\n)\"\n#include \"x/y.h\"\n)glsl\";\n#include \"a/b.h\"\n",
         {{5, "a/b.h"}}},
        {"comment opener in a string", "auto p = \"/*\";\n#include \"a/b.h\"\n// */\n", {{2, "a/b.h"}}},
        {"digit separators and a quote character",
         "int n = 1'000;\nchar q = '\"';\n#include \"a/b.h\"\n",
         {{3, "a/b.h"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ReadIncludes(c.source), c.includes);
    }
}

}  // namespace
}  // namespace cargame::layout
