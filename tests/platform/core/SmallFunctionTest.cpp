#include "platform/core/SmallFunction.h"

#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <memory>
#include <string>

namespace cs {
namespace {

// A callable of a few captures lives inside the function (std::function would put a capture
// like these on the heap); a larger one lives on the heap. Either way copies and moves call
// the same thing, and what it holds goes with the last of them.
TEST(SmallFunctionTest, KeepsSmallCallablesInsideAndLargeOnesWorkAlike) {
    auto held = std::make_shared<int>(7);
    const std::string word = "seven";
    auto small = [held, n = 3](int x) { return *held * x + n; };
    std::array<int, 32> many{};
    many[5] = 1;
    auto large = [held, many](int x) { return *held * x + 3 + many[5] - 1; };
    static_assert(SmallFunction<int(int)>::fitsInside<decltype(small)>());
    static_assert(!SmallFunction<int(int)>::fitsInside<decltype(large)>());
    static_assert(SmallFunction<int(int)>::fitsInside<std::function<int(int)>>());
    {
        SmallFunction<int(int)> a = small;
        SmallFunction<int(int)> b = large;
        SmallFunction<int(int)> c = std::function<int(int)>(small);
        for (SmallFunction<int(int)>* f : {&a, &b, &c}) {
            EXPECT_EQ((*f)(2), 17);
            SmallFunction<int(int)> copy = *f;
            SmallFunction<int(int)> moved = std::move(*f);
            EXPECT_FALSE(static_cast<bool>(*f));
            EXPECT_EQ(copy(1), 10);
            EXPECT_EQ(moved(1), 10);
            *f = std::move(copy);
            EXPECT_EQ((*f)(0), 3);
        }
        EXPECT_GT(held.use_count(), 2);
        a = nullptr;
        EXPECT_FALSE(static_cast<bool>(a));
    }
    // Two lambdas above, and nothing left in any function.
    EXPECT_EQ(held.use_count(), 3);
    SmallFunction<std::string()> empty;
    EXPECT_FALSE(static_cast<bool>(empty));
    empty = [word] { return word + "!"; };
    EXPECT_EQ(empty(), "seven!");
}

} // namespace
} // namespace cs
