/*
 * Turns a table of named values into a running tween: the target is worked out from the object's
 * current transform, the manager makes the tween, configure adds ease and delay, and play starts
 * it and yields the handle.
 */
#include "platform/tween/TweenTable.h"

#include "platform/core/GameObject.h"

namespace cs {

double TweenTable::number(const std::string& key, double fallback) const {
    return valueOr<double>(key, fallback);
}

bool TweenTable::flag(const std::string& key, bool fallback) const {
    return valueOr<bool>(key, fallback);
}

Vec3 TweenTable::target(Vec3 current, bool relative) const {
    // Single axes override "position". From (1, 2, 3) with only x = 5, the absolute target is (5,
    // 2, 3) and the relative one (6, 2, 3), because missing relative axes count as 0.
    Vec3 out = valueOr<Vec3>("position", relative ? Vec3{} : current);
    out.x = static_cast<float>(number("x", out.x));
    out.y = static_cast<float>(number("y", out.y));
    out.z = static_cast<float>(number("z", out.z));
    return relative ? current + out : out;
}

void TweenTable::configure(Tween& t) const {
    Ease e = kDefaultTableEase;
    if (Ease named; easeFromName(valueOr<std::string>("easetype", ""), named)) {
        e = named;
    }
    t.ease(e).delay(number("delay", 0.0));
}

TweenHandle TweenTable::moveTo(TweenManager& tweens, GameObject* obj, const TweenTable& table) {
    if (obj == nullptr) {
        return {};
    }
    const bool local = table.flag("islocal", false);
    const double time = table.number("time", 1.0);
    // The start must be read in the same space as the tween chosen below, or absent axes would
    // drift.
    const Vec3 from = local ? obj->transform().localPosition() : obj->transform().position();
    const Vec3 to = table.target(from, false);
    Tween t = local ? tweens.localPosition(obj, to, time) : tweens.position(obj, to, time);
    table.configure(t);
    return t.play();
}

TweenHandle TweenTable::moveBy(TweenManager& tweens, GameObject* obj, const TweenTable& table) {
    if (obj == nullptr) {
        return {};
    }
    const double time = table.number("time", 1.0);
    // The destination is fixed at this call, before any delay, and is in local space whatever
    // "islocal" says.
    const Vec3 to = table.target(obj->transform().localPosition(), true);
    Tween t = tweens.localPosition(obj, to, time);
    table.configure(t);
    return t.play();
}

TweenHandle TweenTable::scaleTo(TweenManager& tweens, GameObject* obj, const TweenTable& table) {
    if (obj == nullptr) {
        return {};
    }
    const double time = table.number("time", 1.0);
    const Vec3 to = table.target(obj->transform().localScale(), false);
    Tween t = tweens.scale(obj, to, time);
    table.configure(t);
    return t.play();
}

} // namespace cs
