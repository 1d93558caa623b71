/*
 * Drives one traffic vehicle, a car or a train, from its activation until it leaves the road or is
 * hit by the player's car. start() turns its heading into a direction, and fixedUpdate() gives the
 * body its velocity, slowing to the pace of a vehicle close ahead. Trigger zones retire the
 * vehicle or switch its box between trigger and solid, and a collision with the player's car marks
 * it as hit, after which it is no longer driven. A train also sounds a horn whose volume depends
 * on its distance from the player.
 */
#include "driving/EnemyCarControl.h"

#include "platform/math/Angles.h"

#include "driving/CarSpawner.h"
#include "driving/EnemyCarFollowScript.h"
#include "driving/TargetWalker.h"
#include "driving/TrafficTrace.h"
#include "game/GameManager.h"
#include "menus/SettingsPanelControl.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/physics/BoxCollider2D.h"
#include "platform/physics/Collision.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/render/SpriteRenderer.h"
#include "road/CrossingControl.h"
#include "road/TrainSpwaner.h"

#include <algorithm>
#include <cmath>

namespace cs {

namespace {
// Seconds from a train becoming active to its horn.
constexpr float kHornDelay = 0.75f;
// A train is heard loud within this distance of the player's car, and fades away beyond.
constexpr float kTrainNear = 13.0f;
constexpr float kTrainLoud = 0.75f;
// From kTrainLoud, 0.75, the horn takes 1.5 seconds to fade to silence.
constexpr float kTrainFadePerSecond = 0.5f;

} // namespace

void EnemyCarControl::awake() {
    thisCar = &gameObject();
}

// Sets up a train each time it becomes active, so one that is switched on again gets a fresh look,
// a trigger box and another horn.
void EnemyCarControl::onEnable() {
    if (!isTrain) {
        return;
    }
    // One index serves both lists, so the wagons match the engine.
    const size_t look = static_cast<size_t>(engine().random().range(0, 2));
    if (auto* sprite = gameObject().getComponent<SpriteRenderer>()) {
        sprite->sprite = TrainSprite[look];
    }
    for (GameObject* part : gameObject().children()) {
        auto* sprite = part->getComponent<SpriteRenderer>();
        if (sprite != nullptr && part->name() == "Wagon" && !WagonSprite[look].empty()) {
            sprite->sprite = WagonSprite[look];
        }
    }
    if (auto* box = gameObject().getComponent<BoxCollider2D>()) {
        // As a trigger the train causes no collisions; it becomes solid only on entering a
        // "TrainCollisionEnabler" zone.
        box->setTrigger(true);
    }
    invoke("BlowHorn", kHornDelay, [this] { BlowHorn(); });
    if (GameManager* manager = GameManager::Instance) {
        Car = manager->Car;
    }
}

void EnemyCarControl::start() {
    rb = gameObject().getComponent<Rigidbody2D>();
    // The car drives along its own up axis: the four road directions exactly, and any
    // other heading along its nose too. The placement is the spawner's (the body takes it
    // up at the next step).
    const float a = foldDegrees(transform().rotation());
    // Exact directions keep rounding in the rotated axis from giving a car a slow sideways drift.
    // Angles run counter-clockwise from up, so 90 points to negative x.
    if (a == -90.0f) {
        directionVector = {1.0f, 0.0f};
    } else if (a == 90.0f) {
        directionVector = {-1.0f, 0.0f};
    } else if (a == 180.0f) {
        directionVector = {0.0f, -1.0f};
    } else if (a == 0.0f) {
        directionVector = {0.0f, 1.0f};
    } else {
        directionVector = transform().up();
    }
    // The vehicle's own pace, to which fixedUpdate returns when the road ahead is clear. `speed`
    // must therefore be set before start(): off a path, a later change is overwritten at the next
    // step.
    FixedSpeed = speed;
}

// Sets the vehicle to keep behind. Null clears all three references, and the car then drives at
// its own speed.
void EnemyCarControl::SetPreviousCar(GameObject* previousCar) {
    PreviousCar = previousCar;
    PreviousCarTransform = previousCar;
    previousCarEnemyControl =
        previousCar != nullptr ? previousCar->getComponent<EnemyCarControl>() : nullptr;
}

void EnemyCarControl::BlowHorn() {
    // The horn is the train's own sound, not one of the sound player's effects.
    AudioSource* source = ASTrain.get();
    // The sound setting is read when the horn is due, so a train that comes while sound is off
    // gets no horn, even if sound is turned on afterwards.
    if (source != nullptr && SettingsPanelControl::soundOn(engine())) {
        source->clip = TrainHorn;
        source->Play();
    }
}

// One physics step: horn volume, then speed, then velocity. Speed has to be settled before the
// velocity, which is built from it.
void EnemyCarControl::fixedUpdate() {
    const float dt = static_cast<float>(engine().time().fixedDeltaTime());
    if (AudioSource* source = isTrain ? ASTrain.get() : nullptr) {
        const TargetWalker* car = Car.get();
        if (!SettingsPanelControl::soundOn(engine())) {
            // Muting acts at once, without the fade.
            source->setVolume(0.0f);
        } else if (car != nullptr &&
                   (car->transform().position() - transform().position()).length() < kTrainNear) {
            source->setVolume(kTrainLoud);
        } else {
            // With a step of 0.02 s this takes 0.01 off the volume. A train without a known
            // player's car only ever fades.
            source->setVolume(std::max(0.0f, source->volume() - kTrainFadePerSecond * dt));
        }
    }
    if (!followPath) {
        const GameObject* ahead = PreviousCarTransform.get();
        const EnemyCarControl* aheadControl = previousCarEnemyControl.get();
        // The distance is between the two origins, not bumper to bumper. The speed copied may
        // itself have been copied from the next vehicle, so a slow car's pace passes back along a
        // queue.
        if (ahead != nullptr && aheadControl != nullptr &&
            (ahead->transform().position() - transform().position()).length() < kFollowDistance) {
            speed = aheadControl->speed;
        } else {
            speed = FixedSpeed;
        }
    }
    // A vehicle that was hit, or one that follows a path, does not get its velocity from here.
    if (!hitByCar && !followPath) {
        if (Rigidbody2D* body = rb.get()) {
            body->setVelocity(directionVector * speed);
        }
    }
}

// The crossing's number for the trace, from the train spawner if there is one, else from the car
// spawner; -1 when neither leads to a crossing.
int EnemyCarControl::crossingNumber() const {
    if (const TrainSpwaner* trains = TS.get()) {
        const CrossingControl* crossing = trains->CC.get();
        return crossing != nullptr ? crossing->number : -1;
    }
    const CarSpawner* spawner = CS.get();
    return spawner != nullptr ? spawner->crossingNumber() : -1;
}

// A train reports place 0; a car without a spawner reports -1.
int EnemyCarControl::spawnerNumber() const {
    if (TS) {
        return 0;
    }
    const CarSpawner* spawner = CS.get();
    return spawner != nullptr ? spawner->spawnerNumber() : -1;
}

void EnemyCarControl::onTriggerEnter(Collider& other) {
    GameObject& o = other.gameObject();
    if (o.compareTag("EnemyCarDestroyer")) {
        // A car on a path is destroyed, while any other vehicle is only switched off and its
        // object stays for reuse.
        if (followPath) {
            TrafficTrace::emit(engine(), "destroyed", crossingNumber(), spawnerNumber());
            world().destroy(&gameObject());
        } else {
            TrafficTrace::emit(engine(), "pooled", crossingNumber(), spawnerNumber());
        }
        gameObject().setActive(false);
    } else if (o.compareTag("TrainCollisionEnabler")) {
        if (auto* box = gameObject().getComponent<BoxCollider2D>()) {
            box->setTrigger(false);
        }
    } else if (o.compareTag("TrainCollisionDisabler")) {
        if (auto* box = gameObject().getComponent<BoxCollider2D>()) {
            box->setTrigger(true);
        }
    }
}

void EnemyCarControl::onCollisionEnter(const Collision& collision) {
    if (collision.gameObject == nullptr || !collision.gameObject->compareTag("Car")) {
        return;
    }
    GameManager* manager = GameManager::Instance;
    TrainSpwaner* trains = TS.get();
    CarSpawner* spawner = CS.get();
    TargetWalker* trainCar = trains != nullptr ? trains->Car.get() : nullptr;
    TargetWalker* spawnerCar = spawner != nullptr ? spawner->Car.get() : nullptr;
    // The first crash decides the crossing: the flag sits on the player's car, so a later
    // collision with another vehicle does not replace DeadCrossing.
    if (trainCar != nullptr && !trainCar->DeadCrossingSet) {
        trainCar->DeadCrossingSet = true;
        if (manager != nullptr) {
            manager->DeadCrossing = trains->CC;
        }
    } else if (spawnerCar != nullptr && !spawnerCar->DeadCrossingSet) {
        spawnerCar->DeadCrossingSet = true;
        if (manager != nullptr) {
            manager->DeadCrossing = spawner->CC;
        }
    }
    if (!isTrain) {
        // Path following is halted on every contact with the player's car, not just the first.
        if (auto* follow = gameObject().getComponent<EnemyCarFollowScript>()) {
            follow->running = false;
        }
    }
    // Repeated contacts with the same vehicle stop here, so it enters HitByCarEnemy and the trace
    // once.
    if (!hitByCar) {
        hitByCar = true;
        if (isTrain && trains != nullptr) {
            trains->StopSpawnTrain();
        }
        if (manager != nullptr) {
            manager->HitByCarEnemy.emplace_back(&gameObject());
        }
        // A car that stops being driven stops where it was hit.
        if (Rigidbody2D* body = rb.get()) {
            // With hitByCar set, fixedUpdate leaves the velocity alone, so without this the body
            // would keep its last one and drive on.
            body->setVelocity({});
        }
        TrafficTrace::emit(engine(), "hit", crossingNumber(), spawnerNumber());
    }
}

} // namespace cs
