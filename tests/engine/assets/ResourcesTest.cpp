/*
 * Checks how Resources finds, loads, caches and lists assets under a root folder, and how the
 * default root is chosen. The fixture registers a loader for the small Note type, fills a
 * temporary folder with files and makes it the root. Note::reads counts loader runs, which tells a
 * cached answer from a fresh read. The loader table, cache and root are static, so the fixture
 * clears the cache after a test and guards the root with a scoped object.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fstream>
#include <thread>

#include "engine/assets/TestComponents.h"
#include "engine/os/TempFolder.h"

namespace engine::testing {
namespace {

using ::testing::ElementsAre;

// A text asset type of the test's own, to see the loader and cache rules without templates.
struct Note {
    std::string text;
    std::string path;
    static inline std::atomic<int> reads{0};
};

void WriteFile(const std::filesystem::path& file, const std::string& text) {
    std::filesystem::create_directories(file.parent_path());
    // The temporary stream closes at the end of the statement, so the text is on disk before a
    // test reads it.
    std::ofstream(file) << text;
}

class ContentResources : public ::testing::Test {
protected:
    void SetUp() override {
        // Extensions are accepted with or without the leading dot. The loader gets the file on
        // disk and the resource path as separate arguments.
        Resources::RegisterLoader<Note>({".txt", "note"}, [](const std::filesystem::path& file, std::string_view path) {
            ++Note::reads;
            std::ifstream in(file);
            auto note = std::make_shared<Note>();
            std::getline(in, note->text);
            note->path = std::string(path);
            return note;
        });
        Note::reads = 0;
        WriteFile(folder / "Notes/A.txt", "alpha");
        WriteFile(folder / "Notes/Deep/B.note", "beta");
        WriteFile(folder / "Notes/Deep/.hidden.txt", "hidden");
        WriteFile(folder / "Notes/C.png", "not a note");
        Resources::SetRoot(folder.path());
    }
    void TearDown() override { Resources::ClearCache(); }

    // Built from the root in force before SetUp replaces it. Declared ahead of the folder, it is
    // also destroyed after it.
    ScopedAssetsRoot keepRoot{Resources::Root()};
    TempFolder folder;
};

TEST_F(ContentResources, LoadsByPathWithoutExtensionAndCachesPerTypeAndPath) {
    auto a = Resources::Load<Note>("Notes/A");
    ASSERT_TRUE(a);
    EXPECT_EQ(a->text, "alpha");
    EXPECT_EQ(a->path, "Notes/A");
    EXPECT_EQ(Resources::Load<Note>("Notes/A"), a);
    // The extension and a leading slash are dropped before the cache lookup, so all three
    // spellings share one entry and the file is read once.
    EXPECT_EQ(Resources::Load<Note>("Notes/A.txt"), a);
    EXPECT_EQ(Resources::Load<Note>("/Notes/A"), a);
    EXPECT_EQ(Note::reads, 1);
    EXPECT_EQ(Resources::Load<Note>("Notes/Deep/B")->text, "beta");
    EXPECT_EQ(Resources::Load<Note>("Notes/Missing"), nullptr);
    EXPECT_EQ(Resources::Locate<Note>("Notes/Deep/B"), folder / "Notes/Deep/B.note");
    // The file exists, but .png is not an extension the Note loader takes.
    EXPECT_EQ(Resources::Locate<Note>("Notes/C"), std::nullopt);

    Resources::ClearCache();
    // The old note is still held by `a`, so its address cannot be reused and the comparison proves
    // a new object.
    EXPECT_NE(Resources::Load<Note>("Notes/A"), a);
    // A, then B, then A again after the clearing. The missing path and the Locate calls ran no
    // loader.
    EXPECT_EQ(Note::reads, 3);
}

TEST_F(ContentResources, ListsWhatTheLoaderTakes) {
    // The hidden file and the .png are left out, extensions are stripped, and the order is fixed.
    EXPECT_THAT(Resources::List<Note>(), ElementsAre("Notes/A", "Notes/Deep/B"));
    // A listing of a subfolder still gives paths from the root, ready to pass to Load.
    EXPECT_THAT(Resources::List<Note>("Notes/Deep"), ElementsAre("Notes/Deep/B"));
    EXPECT_TRUE(Resources::List<Note>("Nowhere").empty());
}

TEST_F(ContentResources, ANewRootForgetsTheOldAssets) {
    auto a = Resources::Load<Note>("Notes/A");
    TempFolder other;
    WriteFile(other / "Notes/A.txt", "other alpha");
    Resources::SetRoot(other.path());
    EXPECT_EQ(Resources::Root(), other.path());
    EXPECT_EQ(Resources::Load<Note>("Notes/A")->text, "other alpha");
    // Dropping the cache does not touch an asset somebody still holds.
    EXPECT_EQ(a->text, "alpha");
}

TEST_F(ContentResources, ThreadsLoadingTheSameTemplateShareOneCopy) {
    RegisterTestComponents();
    Resources::SetRoot(TemplateFixtures());
    std::vector<std::shared_ptr<Template>> loaded(4);
    std::vector<std::thread> threads;
    // Each thread writes only its own slot of a vector that never resizes, so no lock is needed;
    // the joins come before any slot is read.
    for (size_t i = 0; i < loaded.size(); ++i)
        threads.emplace_back([&loaded, i] { loaded[i] = Template::LoadAsset("Car"); });
    for (auto& t : threads) t.join();
    ASSERT_TRUE(loaded[0]);
    for (const auto& t : loaded) EXPECT_EQ(t, loaded[0]);
    EXPECT_EQ(Template::LoadAsset("Car"), loaded[0]);
    EXPECT_GE(loaded[0]->FindNode("Body/Front/Left/Rim/Cap"), 0);
}

TEST_F(ContentResources, DefaultRootIsBesideTheProgramElseTheSourceTree) {
    WriteFile(folder / "bin/cargame", "");
    EXPECT_EQ(Resources::FindDefaultRoot(folder / "bin/cargame"), std::filesystem::path(CARGAME_SOURCE_ASSETS));
    // The same call now answers differently, because a folder beside the program goes ahead of the
    // source tree.
    std::filesystem::create_directories(folder / "bin/assets");
    EXPECT_EQ(Resources::FindDefaultRoot(folder / "bin/cargame"), folder / "bin/assets");
}

// The layout `cmake --install` makes: bin/cargame and the content under the prefix's data folder.
TEST_F(ContentResources, InstalledProgramReadsTheInstalledContentNotTheSourceTree) {
    WriteFile(folder / "bin/cargame", "");
    // Resolves any ".." by text alone, as the folder does not exist yet.
    const std::filesystem::path installed = (folder / "bin" / CARGAME_INSTALLED_ASSETS).lexically_normal();
    // Guards the create_directories below: an absolute CARGAME_INSTALLED_ASSETS would replace the
    // left side of the path and lead out of the temporary folder.
    ASSERT_TRUE(installed.string().starts_with(folder.path().string())) << installed;
    // The source tree's content is there too; the installed one wins.
    ASSERT_TRUE(std::filesystem::is_directory(CARGAME_SOURCE_ASSETS));
    std::filesystem::create_directories(installed);
    EXPECT_EQ(Resources::FindDefaultRoot(folder / "bin/cargame"), installed);
}

}  // namespace
}  // namespace engine::testing
