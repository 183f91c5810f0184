/*
 * Applies the rules in docs/layers.md to the real source tree at CARGAME_SOURCE_ROOT, and fails
 * with the full list of findings or the text of a rules error.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "layout/LayerRules.h"

namespace cargame::layout {
namespace {

TEST(SourceTreeLayersTest, EveryIncludeKeepsToTheOrderOfDocsLayers) {
    const std::filesystem::path root = CARGAME_SOURCE_ROOT;
    CheckReport report;
    try {
        report = LayerRules::Load(root / "docs" / "layers.md").Check(root);
    } catch (const RulesError& e) {
        FAIL() << e.what();
    }
    // A wrong root could yield no findings for lack of sources; this keeps an empty check from
    // passing.
    ASSERT_GT(report.includesRead, 0) << "no includes found under " << root;
    std::string listing;
    for (const std::string& finding : report.findings) listing += finding + "\n";
    EXPECT_TRUE(report.findings.empty()) << report.findings.size() << " findings:\n" << listing;
}

}  // namespace
}  // namespace cargame::layout
