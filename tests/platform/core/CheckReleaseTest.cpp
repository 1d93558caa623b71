// The release form of a check, whichever form the rest of this build uses.
#include <string>
#include <string_view>

#ifdef CURBSIDE_CHECKS
#undef CURBSIDE_CHECKS
#endif
#ifndef NDEBUG
#define NDEBUG
#define CURBSIDE_TEST_SET_NDEBUG
#endif
#include "platform/core/Check.h"
#ifdef CURBSIDE_TEST_SET_NDEBUG
#undef NDEBUG
#endif

#include <gtest/gtest.h>

namespace cs::test {
namespace {

TEST(CheckTest, InReleaseAFailedCheckIsLoggedAndTheCallerTakesItsFallback) {
    int messagesMade = 0;
    auto message = [&messagesMade](const char* text) {
        ++messagesMade;
        return std::string(text);
    };
    testing::internal::CaptureStderr();
    const bool failed = CURBSIDE_CHECK(1 + 1 == 3, message("sums are off"));
    const bool held = CURBSIDE_CHECK(1 + 1 == 2, message("never made"));
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_FALSE(failed);
    EXPECT_TRUE(held);
    EXPECT_EQ(messagesMade, 1); // a message is built only for a failure
    EXPECT_NE(err.find("error: "), std::string::npos) << err;
    EXPECT_NE(err.find("CheckReleaseTest.cpp:"), std::string::npos) << err;
    EXPECT_NE(err.find(": sums are off\n"), std::string::npos) << err;
}

} // namespace
} // namespace cs::test
