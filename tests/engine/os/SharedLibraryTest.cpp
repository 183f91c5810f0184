/*
 * Loads tables of function pointers from shared libraries by name and checks both outcomes: a
 * filled table, or null with the reason in the error string. A table struct goes with an X-macro
 * listing the same names, and the binder macro hands both to the load call.
 */
#include "engine/os/SharedLibrary.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>

namespace engine {
namespace {

// Tables of functions of the C library, as the engine binds SDL's: one that it has, one with a name it lacks.
#define CARGAME_TEST_C_FUNCTIONS(X) X(strlen) X(atoi)
#define CARGAME_TEST_MISSING_FUNCTIONS(X) X(strlen) X(no_such_function_here)

struct CLibrary {
    decltype(&::strlen) strlen = nullptr;
    decltype(&::atoi) atoi = nullptr;
};
struct PartialLibrary {
    decltype(&::strlen) strlen = nullptr;
    // Borrows the type of strlen, since there is no declaration of this name to take one from.
    decltype(&::strlen) no_such_function_here = nullptr;
};
struct AbsentLibrary {
    decltype(&::strlen) strlen = nullptr;
};
#define CARGAME_TEST_ABSENT_FUNCTIONS(X) X(strlen)

TEST(SharedLibrary, ATableIsBoundOnceFromTheLibraryItNames) {
    std::string error;
    const CLibrary* c =
        LoadSharedLibrary<CLibrary>("libc.so.6", CARGAME_SHARED_LIBRARY_BINDER(CLibrary, "", CARGAME_TEST_C_FUNCTIONS),
                                    &error);
    // Stops the test on a failed load, because the next lines call through the table.
    ASSERT_NE(c, nullptr) << error;
    EXPECT_EQ(c->strlen("lane"), 4u);
    EXPECT_EQ(c->atoi("250"), 250);
}

TEST(SharedLibrary, AMissingLibraryOrFunctionIsNamedAndBindsNothing) {
    std::string error;
    const auto* partial = LoadSharedLibrary<PartialLibrary>(
        "libc.so.6", CARGAME_SHARED_LIBRARY_BINDER(PartialLibrary, "", CARGAME_TEST_MISSING_FUNCTIONS), &error);
    EXPECT_EQ(partial, nullptr);
    EXPECT_EQ(error, "libc.so.6 has no no_such_function_here");

    // Emptied so that the last check can match only text from the second load.
    error.clear();
    const auto* absent = LoadSharedLibrary<AbsentLibrary>(
        "libcargame-no-such-library.so.0", CARGAME_SHARED_LIBRARY_BINDER(AbsentLibrary, "", CARGAME_TEST_ABSENT_FUNCTIONS),
        &error);
    EXPECT_EQ(absent, nullptr);
    EXPECT_NE(error.find("cannot load libcargame-no-such-library.so.0"), std::string::npos) << error;
}

}  // namespace
}  // namespace engine
