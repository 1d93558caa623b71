#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace cs {

/// A stored value: a 32-bit integer or a string.
using StoreValue = std::variant<int32_t, std::string>;

/// A value as the file holds it, which need not be what its key may hold (a hand-edited
/// or foreign-written file can hold any SQLite type and any 64-bit integer).
struct StoredValue {
    enum class Type { Integer, Real, Text, Blob };
    Type type = Type::Integer;
    int64_t integer = 0;
    double real = 0.0;
    std::string bytes; ///< Text and Blob

    /// Printable: the number, or the text quoted and escaped, cut after maxChars.
    std::string describe(size_t maxChars = 40) const;
};

/// What one key may hold, and what a read uses when the stored value cannot be that: a
/// value of the wrong type, or an integer outside 32 bits, reads as the fallback; an
/// integer outside [min, max] is clamped; a text outside `texts` (when given) reads as the
/// fallback text.
struct ValueRule {
    enum class Kind { Integer, Text };
    Kind kind = Kind::Integer;
    int32_t min = INT32_MIN;
    int32_t max = INT32_MAX;
    int32_t fallbackInteger = 0;
    std::vector<std::string> texts;
    std::string fallbackText;

    static ValueRule integer(int32_t min, int32_t max, int32_t fallback = 0);
    static ValueRule text(std::vector<std::string> allowed = {}, std::string fallback = "");

    /// The value a read uses for `stored`; `why` says what is wrong with the stored one,
    /// empty when it is used as it is.
    StoreValue settle(const StoredValue& stored, std::string& why) const;
    static std::string describe(const StoreValue& v);
};

} // namespace cs
