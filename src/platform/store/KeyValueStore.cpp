/*
 * Holds the store logic that needs no storage of its own: addition limited to a key's range, and
 * the step that turns a raw stored value into the one a read returns. The base addInt goes through
 * the virtual getInt and setInt, so it works over whatever backend implements them.
 */
#include "platform/store/KeyValueStore.h"

#include <algorithm>
#include <cstdio>

namespace cs {

int32_t KeyValueStore::bounded(std::string_view key, int64_t sum) const {
    const ValueRule* rule = ruleFor(key);
    const bool ranged = rule != nullptr && rule->kind == ValueRule::Kind::Integer;
    const int64_t lo = ranged ? rule->min : INT32_MIN;
    const int64_t hi = ranged ? rule->max : INT32_MAX;
    return static_cast<int32_t>(std::clamp(sum, lo, hi));
}

int32_t KeyValueStore::addInt(std::string_view key, int32_t delta) {
    // Widened to 64 bits before adding: 2147483647 + 1 becomes 2147483648, which bounded() brings
    // down to the key's maximum, where a 32-bit sum would overflow.
    const int32_t sum = bounded(key, int64_t{getInt(key)} + delta);
    setInt(key, sum);
    return sum;
}

bool KeyValueStore::atomically(const std::function<void()>& writes) {
    writes();
    return true;
}

StoreValue KeyValueStore::settle(std::string_view key, const StoredValue& stored,
                                 ValueRule::Kind kind, const StoreValue& fallback) const {
    const ValueRule* rule = ruleFor(key);
    ValueRule plain;
    // A rule of the other kind is set aside for a plain one carrying the caller's fallback.
    if (rule == nullptr || rule->kind != kind) {
        plain.kind = kind;
        if (const int32_t* i = std::get_if<int32_t>(&fallback)) {
            plain.fallbackInteger = *i;
        } else {
            plain.fallbackText = std::get<std::string>(fallback);
        }
        rule = &plain;
    }
    std::string why;
    StoreValue used = rule->settle(stored, why);
    if (!why.empty()) {
        const std::string line = "progress store: \"" + std::string(key) + "\" holds " +
                                 stored.describe() + ", " + why + "; using " +
                                 ValueRule::describe(used);
        if (std::find(reported_.begin(), reported_.end(), line) == reported_.end()) {
            reported_.push_back(line);
            if (reporter_) {
                reporter_(line);
            } else {
                std::fprintf(stderr, "%s\n", line.c_str());
            }
        }
    }
    return used;
}

} // namespace cs
