/*
 * Opens a real system library and a missing one through SharedLibrary, and checks that opening
 * waits for the first symbol() call and that failures give null and an error line.
 */
#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Log.h"
#include "engine/platform/SharedLibrary.h"

namespace glintmoor {
namespace {

TEST(SharedLibraryTest, OpensAtTheFirstCallAndAMissingLibraryOrFunctionIsLoggedAndNull) {
    std::vector<std::string> errors;
    std::size_t id = Log::addListener([&](Log::Level level, std::string_view line) {
        if (level == Log::Level::Error) {
            errors.emplace_back(line);
        }
    });
    SharedLibrary math("libm.so.6");
    EXPECT_FALSE(math.loaded()) << "nothing is opened before the first call";
    // The address comes back untyped, so the cast must match the C signature exactly, here double
    // cos(double).
    auto* cosine = reinterpret_cast<double (*)(double)>(math.symbol("cos"));
    ASSERT_NE(cosine, nullptr);
    EXPECT_TRUE(math.loaded());
    EXPECT_DOUBLE_EQ(cosine(0.0), 1.0);
    EXPECT_EQ(math.symbol("no_such_function_here"), nullptr);

    SharedLibrary missing("libglintmoor-missing.so.9");
    EXPECT_EQ(missing.symbol("anything"), nullptr);
    // The failed opening is remembered, so this call logs nothing more and the total stays at two.
    EXPECT_EQ(missing.symbol("anything"), nullptr);
    EXPECT_FALSE(missing.loaded());
    Log::removeListener(id);
    ASSERT_EQ(errors.size(), 2u) << "the missing library is reported once";
    EXPECT_NE(errors[0].find("no_such_function_here"), std::string::npos) << errors[0];
    EXPECT_NE(errors[1].find("libglintmoor-missing.so.9"), std::string::npos) << errors[1];
}

}  // namespace
}  // namespace glintmoor
