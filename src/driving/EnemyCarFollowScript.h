#pragma once

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/math/Vec3.h"

#include <vector>

namespace cs {

class FollowPath;
class Rigidbody2D;

/// Moves a traffic car along a curved path instead of straight ahead, turning its nose
/// towards the next point as it goes.
class EnemyCarFollowScript : public Component {
public:
    float speed = 5.0f;
    /// The sampled curve.
    std::vector<Vec3> PointList;
    bool running = true;
    float currentDistance = 1.0f;
    /// Degrees of turn per second towards the next point, as an interpolation rate.
    float rotationSpeed = 25.0f;
    Ref<FollowPath> pathController;
    int currentNode = 0;
    Vec3 lastStartPoint;
    /// Progress from lastStartPoint to the current point, 0 to 1.
    float time = 0.0f;
    Ref<Rigidbody2D> rb;

protected:
    void start() override;
    void fixedUpdate() override;
};

} // namespace cs
