#pragma once

#include "platform/math/Vec3.h"
#include "platform/tween/TweenManager.h"

#include <map>
#include <string>
#include <variant>

namespace cs {

class GameObject;

/// The parameter-table tween style: a table of named values ("x", "y", "z", "position",
/// "time", "delay", "easetype", "islocal") drives a move or scale; the ease defaults to
/// exponential-out. Unknown names are ignored, as are values of the wrong kind.
class TweenTable {
public:
    using Value = std::variant<double, Vec3, std::string, bool>;

    TweenTable& set(const std::string& key, Value v) {
        values_[key] = std::move(v);
        return *this;
    }
    bool has(const std::string& key) const { return values_.count(key) != 0; }
    double number(const std::string& key, double fallback) const;
    bool flag(const std::string& key, bool fallback) const;

    /// Moves obj to the table's target position (absent axes keep their value).
    static TweenHandle moveTo(TweenManager& tweens, GameObject* obj, const TweenTable& table);
    /// Moves obj by the table's amounts.
    static TweenHandle moveBy(TweenManager& tweens, GameObject* obj, const TweenTable& table);
    /// Scales obj to the table's target scale.
    static TweenHandle scaleTo(TweenManager& tweens, GameObject* obj, const TweenTable& table);

private:
    /// The value under key if it is a T, else fallback.
    template <class T> T valueOr(const std::string& key, T fallback) const {
        auto it = values_.find(key);
        const T* v = it != values_.end() ? std::get_if<T>(&it->second) : nullptr;
        return v != nullptr ? *v : fallback;
    }
    Vec3 target(Vec3 current, bool relative) const;
    void configure(Tween& t) const;
    std::map<std::string, Value> values_;
};

} // namespace cs
