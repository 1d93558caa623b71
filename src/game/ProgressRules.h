#pragma once

#include "platform/store/ValueRule.h"

#include <string_view>

namespace cs {

/// What every progress key may hold, in one place: its type, what a read uses when the
/// stored value is of the wrong type or outside 32 bits (the key's absent value), and the
/// range a stored integer is clamped to. The store applies it on every read.
class ProgressRules {
public:
    /// The rule of a key the game keeps (per-car keys by their prefix), or null.
    static const ValueRule* ruleFor(std::string_view key);
};

} // namespace cs
