#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace cs {

/// A stored value: a 32-bit integer or a string.
using StoreValue = std::variant<int32_t, std::string>;

/// The persistent key/value store of player progress. Every write is durable before the
/// call returns. An absent key (or one holding the other type) reads as the default.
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
    /// Every key with its value, sorted by key.
    virtual std::vector<std::pair<std::string, StoreValue>> entries() const = 0;

    /// Told of every write (value) and delete (nullopt), for the trace.
    void setObserver(std::function<void(std::string_view, const std::optional<StoreValue>&)> fn) {
        observer_ = std::move(fn);
    }

protected:
    void notify(std::string_view key, const std::optional<StoreValue>& v) const {
        if (observer_) {
            observer_(key, v);
        }
    }

private:
    std::function<void(std::string_view, const std::optional<StoreValue>&)> observer_;
};

} // namespace cs
