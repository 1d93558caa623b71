#pragma once

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/math/Vec2.h"
#include "platform/render/Sprite.h"

#include <array>
#include <string>

namespace cs {

class AudioSource;
class CarSpawner;
class Rigidbody2D;
class TargetWalker;
class TrainSpwaner;

/// One traffic car or train: drives straight ahead at its own speed, keeps behind the car
/// ahead, leaves at the far side of its crossing and reports a crash with the player's car.
class EnemyCarControl : public Component {
public:
    float speed = 5.0f;
    /// The car's own cruising speed.
    float FixedSpeed = 5.0f;
    /// Looks of a train; one is shown at random each time it sets off.
    std::array<Sprite, 2> TrainSprite;
    /// The wagons' looks, matching TrainSprite (children named "Wagon").
    std::array<Sprite, 2> WagonSprite;
    Ref<Rigidbody2D> rb;
    /// It has touched the player's car and is no longer driven.
    bool hitByCar = false;
    /// Moved by its EnemyCarFollowScript instead.
    bool followPath = false;
    bool isTrain = false;
    /// The car released just before this one by the same spawner (the car ahead).
    ObjectRef PreviousCar;
    ObjectRef PreviousCarTransform;
    Ref<EnemyCarControl> previousCarEnemyControl;
    ObjectRef thisCar;
    Ref<CarSpawner> CS;
    Ref<TrainSpwaner> TS;
    /// The train's own sound source: its volume is loud near the player's car and fades
    /// away from it, also while the horn sounds.
    Ref<AudioSource> ASTrain;
    /// The train's horn.
    std::string TrainHorn = "TrainHorn";
    Ref<TargetWalker> Car;
    Vec2 directionVector{0.0f, 1.0f};

    void SetPreviousCar(GameObject* previousCar);
    /// Plays `TrainHorn` once on `ASTrain` (with sound on).
    void BlowHorn();

    /// The distance at which a car takes the speed of the car ahead.
    static constexpr float kFollowDistance = 2.5f;

protected:
    void awake() override;
    void onEnable() override;
    void start() override;
    void fixedUpdate() override;
    void onTriggerEnter(Collider& other) override;
    void onCollisionEnter(const Collision& collision) override;

private:
    int crossingNumber() const;
    int spawnerNumber() const;
};

} // namespace cs
