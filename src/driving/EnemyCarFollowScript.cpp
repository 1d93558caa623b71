/*
 * Drives a body along sampled points at a steady speed. start() takes the points from the path and
 * measures the way to the first one. fixedUpdate() then raises time from 0 to 1 over each stretch,
 * places the body by it and goes on to the next point at 1. lastStartPoint, currentDistance and
 * currentNode describe the same stretch and have to change together.
 */
#include "driving/EnemyCarFollowScript.h"

#include "platform/math/Angles.h"

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/physics/Rigidbody2D.h"
#include "road/FollowPath.h"

#include <algorithm>
#include <cmath>

namespace cs {

namespace {
constexpr float kDegrees = 180.0f / 3.14159265f;

// From `from` towards `to` by t of the shorter way round.
float lerpAngle(float from, float to, float t) {
    return from + turnDegrees(from, to) * std::clamp(t, 0.0f, 1.0f);
}
} // namespace

void EnemyCarFollowScript::start() {
    rb = gameObject().getComponent<Rigidbody2D>();
    if (FollowPath* path = pathController.get()) {
        PointList = path->GetBerzierPoints(path->segmentsForCurve);
    }
    lastStartPoint = transform().position();
    if (!PointList.empty()) {
        currentDistance = Vec3::distance(lastStartPoint, PointList.front());
    }
}

void EnemyCarFollowScript::fixedUpdate() {
    if (!running || PointList.empty()) {
        return;
    }
    const float dt = static_cast<float>(engine().time().fixedDeltaTime());
    Rigidbody2D* body = rb.get();
    const Vec3 here = transform().position();
    // A car standing on its point is there already.
    time = currentDistance > 1e-6f ? std::clamp(dt * speed / currentDistance + time, 0.0f, 1.0f)
                                   : 1.0f;
    // The clamp yields exactly 1, so comparing for equality works. At speed 5 with steps of 0.1 s,
    // a stretch of length 2 gains 0.25 per step and takes about four.
    if (time == 1.0f) {
        time = 0.0f;
        lastStartPoint = here;
        const Vec3 reached = PointList[static_cast<size_t>(currentNode)];
        if (body != nullptr) {
            body->MovePosition({reached.x, reached.y});
        }
        ++currentNode;
        if (currentNode >= static_cast<int>(PointList.size())) {
            running = false;
            return;
        }
        currentDistance =
            Vec3::distance(lastStartPoint, PointList[static_cast<size_t>(currentNode)]);
    }
    const Vec3 target = PointList[static_cast<size_t>(currentNode)];
    const Vec3 to = Vec3{target.x - here.x, target.y - here.y, 0.0f}.normalized();
    // Unsigned angle from world up, turned to the side the point lies on.
    const float a = std::acos(std::clamp(to.y, -1.0f, 1.0f)) * kDegrees;
    // Rotation grows anticlockwise: a point straight to the right gives a = 90 and a heading of
    // -90.
    const float heading = here.x < target.x ? -a : a;
    const float current = body != nullptr ? body->rotation() : transform().rotation();
    // With steps of 0.02 s and a rate of 25, each step makes half of the remaining turn.
    const float turned = lerpAngle(current, heading, dt * rotationSpeed);
    const Vec3 at = Vec3::lerp(lastStartPoint, target, time);
    if (body != nullptr) {
        body->MoveRotation(turned);
        body->MovePosition({at.x, at.y});
    } else {
        transform().setRotation(turned);
        transform().setPosition(at);
    }
}

} // namespace cs
