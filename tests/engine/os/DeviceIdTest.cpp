/*
 * Checks that a device id is made on first use, stored in the given Preferences under "device_id",
 * and kept as long as it is 32 lower-case hex digits. Each store has its own id, and a stored
 * value of another form is replaced.
 */
#include "engine/os/DeviceId.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/os/Preferences.h"
#include "engine/os/TempFolder.h"

namespace engine {
namespace {

// The length check is needed as well, since the character search alone would accept an empty
// string.
bool IsLowerHex32(const std::string& id) {
    return id.size() == 32 && id.find_first_not_of("0123456789abcdef") == std::string::npos;
}

TEST(DeviceIdTest, StableAcrossCallsAndReloads) {
    testing::TempFolder temp;
    const auto file = temp / "preferences.json";
    std::string id;
    {
        Preferences prefs(file);
        id = DeviceId::Get(prefs);
        EXPECT_TRUE(IsLowerHex32(id)) << id;
        EXPECT_EQ(DeviceId::Get(prefs), id);
        EXPECT_EQ(prefs.GetString("device_id"), id);
    }
    // The test does not call Save, so the id matches here only if it reached the file without the
    // caller's help.
    Preferences reloaded(file);
    EXPECT_EQ(DeviceId::Get(reloaded), id);
}

TEST(DeviceIdTest, SeparateInstallationsGetDifferentIds) {
    testing::TempFolder temp;
    Preferences first(temp / "one.json");
    Preferences second(temp / "two.json");
    EXPECT_NE(DeviceId::Get(first), DeviceId::Get(second));
}

TEST(DeviceIdTest, MalformedStoredIdIsReplaced) {
    testing::TempFolder temp;
    // Empty, too short with wrong letters, right length but upper case, and 31 digits instead of
    // 32.
    for (const char* stored : {"", "XYZ", "0123456789ABCDEF0123456789ABCDEF", "0123456789abcdef0123456789abcde"}) {
        SCOPED_TRACE(stored);
        Preferences prefs(temp / "preferences.json");
        prefs.SetString("device_id", stored);
        const std::string id = DeviceId::Get(prefs);
        EXPECT_TRUE(IsLowerHex32(id)) << id;
        EXPECT_NE(id, stored);
        EXPECT_EQ(Preferences(temp / "preferences.json").GetString("device_id"), id);
    }
}

}  // namespace
}  // namespace engine
