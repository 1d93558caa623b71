#include "platform/tween/TweenTable.h"

#include "platform/core/GameObject.h"

namespace cs {

double TweenTable::number(const std::string& key, double fallback) const {
    auto it = values_.find(key);
    if (it == values_.end()) {
        return fallback;
    }
    if (const double* d = std::get_if<double>(&it->second)) {
        return *d;
    }
    return fallback;
}

bool TweenTable::flag(const std::string& key, bool fallback) const {
    auto it = values_.find(key);
    if (it == values_.end()) {
        return fallback;
    }
    if (const bool* b = std::get_if<bool>(&it->second)) {
        return *b;
    }
    return fallback;
}

Vec3 TweenTable::target(Vec3 current, bool relative) const {
    Vec3 out = relative ? Vec3{} : current;
    if (auto it = values_.find("position"); it != values_.end()) {
        if (const Vec3* v = std::get_if<Vec3>(&it->second)) {
            out = *v;
        }
    }
    out.x = static_cast<float>(number("x", out.x));
    out.y = static_cast<float>(number("y", out.y));
    out.z = static_cast<float>(number("z", out.z));
    return relative ? current + out : out;
}

void TweenTable::configure(Tween& t) const {
    Ease e = kDefaultTableEase;
    if (auto it = values_.find("easetype"); it != values_.end()) {
        if (const std::string* name = std::get_if<std::string>(&it->second)) {
            Ease named;
            if (easeFromName(*name, named)) {
                e = named;
            }
        }
    }
    t.ease(e).delay(number("delay", 0.0));
}

TweenHandle TweenTable::moveTo(TweenManager& tweens, GameObject* obj, const TweenTable& table) {
    if (obj == nullptr) {
        return {};
    }
    const bool local = table.flag("islocal", false);
    const double time = table.number("time", 1.0);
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
