/*
 * Shows an object between its recorded steps instead of at the latest one. `record` adds a
 * placement and the path length so far to a ring, once per step; `correction` then asks
 * `drawnPosition` for the blended placement at `alpha` and builds the matrix that moves the object
 * there from where it stands. A transform changed after the last record restarts the history, so
 * the object does not glide in from its old place.
 */
#include "platform/render/Interpolate.h"

#include "platform/core/GameObject.h"

#include <algorithm>
#include <cmath>

namespace cs {

namespace {
float turnBetween(float from, float to) {
    // The remainder lies within -180 to 180, so the turn takes the short way: from 350 to 10 is
    // +20, not -340.
    return std::remainder(to - from, 360.0f);
}
} // namespace

const Interpolate::Placement& Interpolate::kept(int i) const {
    return ring_[static_cast<size_t>((first_ + i) % kKept)];
}

void Interpolate::record() {
    const Transform& t = transform();
    Placement p{t.position().xy(), t.rotation(), 0.0f};
    const int window = std::clamp(smoothSteps, 1, kMaxSmoothSteps);
    // The window reaches back from a point between the last two placements, so it needs two more
    // than its length: with 4 steps, 6 are kept and the window spans index alpha to 4 + alpha.
    const int keep = window + 2;
    if (count_ > 0) {
        const Placement& last = kept(count_ - 1);
        p.travelled = last.travelled + Vec2::distance(last.at, p.at);
    }
    if (count_ < keep) {
        ring_[static_cast<size_t>((first_ + count_) % kKept)] = p;
        ++count_;
    } else {
        ring_[static_cast<size_t>((first_ + count_) % kKept)] = p;
        // The count stays the same and the oldest placement drops out.
        first_ = (first_ + 1) % kKept;
        while (count_ > keep) { // the window was made smaller
            first_ = (first_ + 1) % kKept;
            --count_;
        }
    }
    // Keep the distances small so they stay exact over a long run.
    const float base = kept(0).travelled;
    // Only differences between distances affect the result, so taking the same amount from each
    // entry changes nothing drawn.
    if (base > 1000.0f) {
        for (int i = 0; i < count_; ++i) {
            ring_[static_cast<size_t>((first_ + i) % kKept)].travelled -= base;
        }
    }
}

bool Interpolate::movedSinceStep() const {
    const Transform& t = transform();
    const Vec2 now = t.position().xy();
    const Placement& last = kept(count_ - 1);
    // Exact comparison is meant: an untouched transform still holds the very values `record`
    // copied. At least one placement must exist, which callers check first.
    return now.x != last.at.x || now.y != last.at.y || t.rotation() != last.angle;
}

void Interpolate::restartAtCurrent() {
    const Transform& t = transform();
    first_ = 0;
    ring_[0] = {t.position().xy(), t.rotation(), 0.0f};
    // Two equal entries satisfy the checks for a pair, and blending them gives the current place.
    ring_[1] = ring_[0];
    count_ = 2;
}

void Interpolate::checkMoved() {
    if (count_ == 0) {
        return;
    }
    if (movedSinceStep()) {
        restartAtCurrent();
    }
}

float Interpolate::meanTravelled(float from, float to) const {
    // The path length grows linearly between two steps: integrate it piece by piece.
    float area = 0.0f;
    for (int j = static_cast<int>(std::floor(from)); j < count_ - 1 && j < to; ++j) {
        const float a = std::max(from, static_cast<float>(j));
        const float b = std::min(to, static_cast<float>(j + 1));
        if (b <= a) {
            continue;
        }
        const float s0 = kept(j).travelled;
        const float ds = kept(j + 1).travelled - s0;
        const float ua = a - static_cast<float>(j), ub = b - static_cast<float>(j);
        // Mean height of the piece times its length. With distances 0, 2 and 6 over the range 0 to
        // 2, the areas are 1 and 4 and the mean is 2.5.
        area += (b - a) * (s0 + ds * 0.5f * (ua + ub));
    }
    return to > from ? area / (to - from) : kept(count_ - 1).travelled;
}

Vec2 Interpolate::drawnPosition(float alpha, float* angle) {
    const Transform& t = transform();
    if (count_ < 2 || movedSinceStep()) {
        if (angle != nullptr) {
            *angle = t.rotation();
        }
        return t.position().xy();
    }
    const int window = std::clamp(smoothSteps, 1, kMaxSmoothSteps);
    const Placement& latest = kept(count_ - 1);
    const Placement& before = kept(count_ - 2);
    if (window == 1) {
        if (angle != nullptr) {
            *angle = before.angle + turnBetween(before.angle, latest.angle) * alpha;
        }
        return Vec2::lerp(before.at, latest.at, alpha);
    }
    // Drawn one step behind, as the plain blend is, at the mean distance of the window.
    const float head = static_cast<float>(count_ - 2) + alpha;
    // Early on there are fewer steps than the window needs, so it starts at the oldest one.
    const float tail = std::max(0.0f, head - static_cast<float>(window));
    const float s = meanTravelled(tail, head);
    for (int j = 0; j + 1 < count_; ++j) {
        const Placement& a = kept(j);
        const Placement& b = kept(j + 1);
        // Finds the first stretch that reaches distance s. Stretches without movement are skipped,
        // as they would divide by zero; if none has any, the latest placement is returned below.
        if (s <= b.travelled && b.travelled > a.travelled) {
            const float f = std::clamp((s - a.travelled) / (b.travelled - a.travelled), 0.0f, 1.0f);
            if (angle != nullptr) {
                *angle = a.angle + turnBetween(a.angle, b.angle) * f;
            }
            return Vec2::lerp(a.at, b.at, f);
        }
    }
    if (angle != nullptr) {
        *angle = latest.angle;
    }
    return latest.at;
}

bool Interpolate::correction(float alpha, Affine2& out) {
    if (count_ < 2) {
        return false;
    }
    if (movedSinceStep()) {
        // Moved since the last step (placed by a tween or by hand): show it where it is.
        restartAtCurrent();
        return false;
    }
    const Transform& t = transform();
    const Vec2 now = t.position().xy();
    float drawnAngle = 0.0f;
    // With the object at x = 10 and the blend at 9.5, the matrix slides it back by 0.5.
    const Vec2 at = drawnPosition(alpha, &drawnAngle);
    // Rotate about the object by the angle still to come, then slide back along the step.
    out = Affine2::translation(at) * Affine2::trs({}, drawnAngle - t.rotation(), {1, 1}) *
          Affine2::translation(-now);
    return true;
}

} // namespace cs
