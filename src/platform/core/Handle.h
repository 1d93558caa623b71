#pragma once

#include <cstdint>
#include <functional>

namespace cs {

/// A generation-checked reference to a slot in a pool. Generation 0 is the null handle;
/// a handle whose slot has been reused or freed resolves to nothing.
struct Handle {
    uint32_t index = 0;
    uint32_t generation = 0;

    constexpr bool isNull() const { return generation == 0; }
    constexpr explicit operator bool() const { return generation != 0; }
    constexpr bool operator==(const Handle&) const = default;
};

} // namespace cs
