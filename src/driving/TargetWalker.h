#pragma once

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/Templates.h"
#include "platform/math/Color.h"
#include "platform/math/Vec3.h"
#include "platform/render/ColorGradient.h"
#include "platform/render/Sprite.h"

#include <array>
#include <cstddef>
#include <functional>
#include <string>
#include <vector>

#include <vector>

namespace cs {

class Collider;
class FollowPath;
class ParticleSystem;
class Rigidbody2D;
class SpriteRenderer;
struct Collision;

/// The player's car: follows the sampled centre line of the road pieces under `Roads`,
/// speeding up while the finger is down and braking to a creep when it is lifted; stops at
/// the road's lines for passengers, crashes into traffic and completes the level at the
/// finish. With `Character` off it is a plain path follower at `EnemyCarSpeed` (traffic).
class TargetWalker : public Component {
public:
    /// Raised with the path node index and its object when the car passes a new node.
    using ChangeNode = std::function<void(int node, GameObject* nodeObject)>;

    /// The display, progress bar, timer, menu and passenger calls the car makes. Each is
    /// wired by the part of the game that owns the callee; an unwired call does nothing.
    struct Links {
        /// Passenger `index` of `MenToPickUpList` has boarded.
        std::function<bool(int index)> PickedByCar;
        /// The pick-up walk of passenger `index`.
        std::function<void(int index)> walk;
        /// Shows passenger `index`'s order box and walks it to its drop point.
        std::function<void(int index)> walkTowardsDropPoint;
    };

    static inline TargetWalker* Inst = nullptr;
    /// Writes a "car" trace event every fixed step (--trace-car).
    static inline bool traceSteps = false;

    /// The car's driving: the finger adds `kGas` a second up to `kTopSpeed`; lifting brakes by
    /// `kBrakeRate` v + `kBrakeFloor` a second down to a creep of `kCreep`. The autopilot
    /// plans with the same figures.
    static constexpr float kTopSpeed = 20.0f;
    static constexpr float kCreep = 2.0f;
    static constexpr float kGas = 10.0f;
    static constexpr float kBrakeRate = 2.0f;
    static constexpr float kBrakeFloor = 20.0f;

    float m_speed = 5.0f;
    float m_MaxSpeed = kTopSpeed;
    float m_MinSpeed = kCreep;
    Ref<FollowPath> m_pathController;
    bool m_running = true;
    bool m_keepRotation = false;
    bool m_constantGlobalSpeed = true;
    int m_currentNode = 0;
    std::vector<Vec3> m_list;
    static constexpr size_t kPathRoom = 512;
    Vec3 m_lastStartPoint;
    /// Heading in degrees about z (the car's only rotation).
    float m_lastStartRotation = 0.0f;
    float m_currentDistance = 1.0f;
    float m_time = 0.0f;
    int manualNextNode = 0;
    ChangeNode OnChangeNode;
    bool manualMoveNode = false;
    int actualRealNode = 0;
    int tmpRealNode = 0;
    float waitTime = 0.0f;
    double startTime = 0.0;
    Ref<Rigidbody2D> physicBody;
    TemplateId SkidMark;
    ObjectRef leftSkidMark;
    ObjectRef RightSkidMark;
    bool skidSpwned = false;
    bool Character = true;
    float EnemyCarSpeed = 5.0f;
    bool LevelComplete = false;
    TemplateId CarDestroyParticle;
    float DistanceTraveled = 0.0f;
    float TotalDistance = 0.0f;
    Vec3 previousPosition;
    bool pickUpAction = false;
    bool stopAction = false;
    bool dropAction = false;
    /// The level's passengers by pick-up line; their objects (the passenger code reaches
    /// them through `links`).
    std::vector<ObjectRef> MenToPickUpList;
    int currentManIndex = 0;
    TemplateId MoneyParticle;
    int menPicked = 0;
    int MenDropped = 0;
    Sprite collisoinSprite;
    bool DontShowLocation = false;
    bool DontShowTexting = false;
    ObjectRef lastLocationPopUp;
    ObjectRef CarLight;
    std::array<Sprite, 2> CarLightSprite;
    std::array<Color, 2> carLightCOlor;
    ObjectRef CarShadow;
    ObjectRef CarLightShadow;
    Sprite LightOnSprite;
    Sprite LightOffSprite;
    ObjectRef Roads;
    int nextRoad = 0;
    float accelarateRate = kGas;
    float decclerateRate = kBrakeRate;
    bool cityPanelShown = false;
    bool GameOver = false;
    bool skidForPickUp = false;
    bool DeadCrossingSet = false;
    bool TouchDetected = false;
    bool ContinueState = false;
    Ref<ParticleSystem> CarSmoke;
    TemplateId CashText;
    ColorGradient SkidMarkColor;
    ObjectRef thisCar;
    Ref<SpriteRenderer> SR;
    ObjectRef PlayerSprite;
    ObjectRef FoodBoxOnCar;

    Links links;

    int CurrentNode() const { return actualRealNode; }
    void chooseNextRoad();
    void PickUpActivity();
    void StopActivity();
    void MoveTarget();
    void Run() { m_running = true; }
    void Stop() { m_running = false; }
    void GiveMoney(Vec3 moneytransform, int cash);
    void turnOfflight();
    void turnONlight();

    /// The road piece being driven (its index under `Roads`), -1 before the first.
    int piece() const { return nextRoad - 1; }

protected:
    void awake() override;
    void start() override;
    void fixedUpdate() override;
    void onCollisionEnter(const Collision& collision) override;
    void onTriggerEnter(Collider& other) override;
    void onDestroy() override;

private:
    /// The driving step of the player car, before path following.
    void drive(float dt);
    /// Loads the path in `m_pathController` as the one to follow, heading for its first
    /// point or for `m_currentNode` as it stands.
    void loadPath(bool fromItsStart);
    /// The player's car goes on to the next piece, a follower stops.
    void endOfPath();
    /// A move request to the body, or a plain move for a follower without one.
    void moveTo(Vec2 at);
    void laySkidMark();
    void detachSkidMarks();
    void lineReactions(Collider& other);
    void crash(const Collision& collision);
    void lightPulse(bool medium);
    void playSound(const char* name, float volume);
    void traceStep(float dt);
    void traceLine(const char* tag);
};

} // namespace cs
