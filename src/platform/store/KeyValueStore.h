#pragma once

#include "platform/store/ValueRule.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace cs {

/// The persistent key/value store of player progress. Every write is durable before the
/// call returns. An absent key reads as the default. A stored value that cannot be what its
/// key holds (by the rules given, or of the other type) is reported once and read as the
/// rule says.
class KeyValueStore {
public:
    virtual ~KeyValueStore() = default;

    int32_t getInt(std::string_view key) const { return getInt(key, 0); }
    virtual int32_t getInt(std::string_view key, int32_t fallback) const = 0;
    virtual void setInt(std::string_view key, int32_t value) = 0;
    std::string getString(std::string_view key) const { return getString(key, ""); }
    virtual std::string getString(std::string_view key, std::string_view fallback) const = 0;
    virtual void setString(std::string_view key, std::string_view value) = 0;
    virtual bool hasKey(std::string_view key) const = 0;
    virtual void deleteKey(std::string_view key) = 0;
    /// Adds `delta` to the integer at `key` (absent reads as 0) and returns what is stored
    /// now. The sum is held to the key's range (all 32-bit integers for a key without a
    /// rule): it stops at the top instead of wrapping round.
    virtual int32_t addInt(std::string_view key, int32_t delta);
    /// Runs `writes` as one change: either every write in it is kept or none is, whatever
    /// stops the game half-way. False (with the error reported) when it was not kept.
    virtual bool atomically(const std::function<void()>& writes);
    /// Why progress is not being saved (the last save failed, or the store cannot be
    /// written); empty while saves go through.
    virtual std::string saveProblem() const { return {}; }
    /// Every key with its value, sorted by key.
    virtual std::vector<std::pair<std::string, StoreValue>> entries() const = 0;

    /// The rule of a key, or null for a key without one (any 32-bit integer or text).
    using Rules = std::function<const ValueRule*(std::string_view key)>;
    void setRules(Rules rules) { rules_ = std::move(rules); }
    /// Where reports of unusable stored values go (standard error until set).
    void setReporter(std::function<void(const std::string&)> fn) { reporter_ = std::move(fn); }

    /// Told of every write (value) and delete (nullopt), for the trace.
    void setObserver(std::function<void(std::string_view, const std::optional<StoreValue>&)> fn) {
        observer_ = std::move(fn);
    }

protected:
    /// `value + delta` held to the key's range.
    int32_t bounded(std::string_view key, int64_t sum) const;
    const ValueRule* ruleFor(std::string_view key) const { return rules_ ? rules_(key) : nullptr; }
    /// The value a read of `key` uses for what the file holds, reporting once per key and
    /// stored value when it is not the stored one.
    StoreValue settle(std::string_view key, const StoredValue& stored, ValueRule::Kind kind,
                      const StoreValue& fallback) const;

    void notify(std::string_view key, const std::optional<StoreValue>& v) const {
        if (observer_) {
            observer_(key, v);
        }
    }

private:
    std::function<void(std::string_view, const std::optional<StoreValue>&)> observer_;
    Rules rules_;
    std::function<void(const std::string&)> reporter_;
    mutable std::vector<std::string> reported_;
};

} // namespace cs
