/*
 * Checks how the data folder is chosen: an override comes first, then an absolute XDG_DATA_HOME,
 * then the folder below HOME. Environment and override are both process-wide, so ScopedEnv and
 * TearDown put them back after use. DataDir::SetOverride also makes the next Get look at the
 * environment again, so it has to follow each change of a variable.
 */
#include "engine/os/DataDir.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

#include "engine/os/TempFolder.h"

namespace engine {
namespace {

// Sets or unsets an environment variable for the length of a test.
class ScopedEnv {
public:
    // The old value is copied into a string, because the pointer from getenv may go stale once
    // setenv runs.
    ScopedEnv(const char* name, std::optional<std::string> value) : name_(name) {
        if (const char* old = std::getenv(name)) old_ = old;
        Apply(value);
    }
    ~ScopedEnv() { Apply(old_); }

private:
    // No value means unset, which differs from an empty string. The destructor relies on this to
    // remove a variable that did not exist before.
    void Apply(const std::optional<std::string>& value) {
        if (value) {
            setenv(name_, value->c_str(), 1);
        } else {
            unsetenv(name_);
        }
    }
    // Kept as a pointer and not copied, so the name must outlive this object, as string literals
    // do.
    const char* name_;
    std::optional<std::string> old_;
};

class DataDirTest : public ::testing::Test {
protected:
    void TearDown() override { DataDir::SetOverride({}); }
    testing::TempFolder temp;
};

TEST_F(DataDirTest, OverrideWinsAndIsCreated) {
    // XDG_DATA_HOME gets a usable folder too, so the override has something to win against.
    ScopedEnv xdg("XDG_DATA_HOME", (temp / "xdg").string());
    const auto folder = temp / "custom" / "data";
    DataDir::SetOverride(folder);
    EXPECT_EQ(DataDir::Get(), folder);
    EXPECT_TRUE(std::filesystem::is_directory(folder));
}

TEST_F(DataDirTest, EnvironmentDecidesWithoutOverride) {
    // Only the absolute path is used. Unset, empty and relative values all fall back to HOME.
    const struct {
        const char* name;
        std::optional<std::string> xdg;
        std::filesystem::path expected;
    } cases[] = {
        {"xdg set", (temp / "xdg").string(), temp / "xdg" / "cargame"},
        {"xdg unset", std::nullopt, temp / "home" / ".local" / "share" / "cargame"},
        {"xdg empty", "", temp / "home" / ".local" / "share" / "cargame"},
        {"xdg relative", "relative/dir", temp / "home" / ".local" / "share" / "cargame"},
    };
    ScopedEnv home("HOME", (temp / "home").string());
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ScopedEnv xdg("XDG_DATA_HOME", c.xdg);
        DataDir::SetOverride({});  // re-reads the environment
        EXPECT_EQ(DataDir::Get(), c.expected);
        EXPECT_TRUE(std::filesystem::is_directory(c.expected));
    }
}

TEST_F(DataDirTest, ClearingOverrideFallsBackToEnvironment) {
    ScopedEnv xdg("XDG_DATA_HOME", (temp / "xdg").string());
    DataDir::SetOverride(temp / "first");
    EXPECT_EQ(DataDir::Get(), temp / "first");
    DataDir::SetOverride({});
    EXPECT_EQ(DataDir::Get(), temp / "xdg" / "cargame");
}

}  // namespace
}  // namespace engine
