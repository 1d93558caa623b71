/*
 * Moves a car along a road's curve points at a speed set by touch, and reacts to the lines and
 * cars it meets. Each fixed step first settles the speed, in drive() for the player's car or from
 * EnemyCarSpeed for a follower, and MoveTarget() then spends it along the points in m_list. When
 * those run out, the player's car loads the next road piece and a follower stops. Trigger lines
 * and crashes steer later steps through shared flags: m_running lets the car move, stopAction
 * overrides touch, pickUpAction and dropAction mark an order under way, and GameOver and
 * LevelComplete end the drive.
 */
#include "driving/TargetWalker.h"

#include "menus/CarChanger.h"

#include "driving/Cam.h"
#include "game/ProgressKeys.h"
#include "hud/AudioManager.h"
#include "hud/GameCanvasControl.h"
#include "hud/ProgresBarControl.h"
#include "hud/TimerManager.h"
#include "menus/MyGameManager.h"
#include "menus/SettingsPanelControl.h"
#include "platform/core/Engine.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Collision.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/render/TextMesh.h"
#include "platform/render/TrailRenderer.h"
#include "platform/services/Application.h"
#include "platform/services/Haptics.h"
#include "platform/store/KeyValueStore.h"
#include "road/FollowPath.h"
#include "road/GenerateRoad.h"
#include "road/LastDestinationControl.h"
#include "road/PathPoints.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace cs {

namespace {

constexpr float kPi = 3.14159265358979f;
// Multiplying by this turns radians into degrees; dividing turns degrees into radians.
constexpr float kDegrees = 180.0f / kPi;
// The skid mark trails 0.9 behind the car's centre.
constexpr Vec3 kSkidMarkAt{0.0f, -0.9f, 0.0f};
// A car that crosses the finish rolls on at no more than this.
constexpr float kFinishedSpeed = 3.0f;
// Distance into a leg after which the next order is offered.
constexpr float kOrderPanelAfter = 3.0f;
// Braking lays a skid mark only this fast.
constexpr float kSkidSpeed = 5.0f;
// Drawing order of the ring shown at a crash.
constexpr int kCarOrder = 7;

// Turning between two headings as unit quaternions do, normalised-linearly, the short way.
float nlerpHeading(float fromDegrees, float toDegrees, float t) {
    const float a = fromDegrees / kDegrees * 0.5f, b = toDegrees / kDegrees * 0.5f;
    float bw = std::cos(b), bz = std::sin(b);
    const float aw = std::cos(a), az = std::sin(a);
    // A quaternion and its negative are the same heading, so a negative dot product means the long
    // way round, and one end is negated. From 170 to -170 the halves are 85 and -85 degrees and
    // the dot is about -0.98; after the flip, t = 0.5 gives 180, where the unflipped blend would
    // give 0.
    if (aw * bw + az * bz < 0.0f) {
        bw = -bw;
        bz = -bz;
    }
    const float w = aw + (bw - aw) * t, z = az + (bz - az) * t;
    // The result can lie outside -180 to 180: the same turn at t = 1 gives 190, which is the
    // heading -170.
    return 2.0f * std::atan2(z, w) * kDegrees;
}

// The heading of a car at `from` facing `to`: its up axis turned towards the target.
float headingTowards(Vec3 from, Vec3 to) {
    Vec3 d = to - from;
    d.z = 0.0f;
    const float len = d.length();
    // With no distance there is no direction, and the division below would yield NaN.
    if (len <= 0.0f) {
        return 0.0f;
    }
    d = d / len;
    // acos gives only the size of the turn from straight up, so the sign comes from the side the
    // target is on. A target directly to the right has d.y = 0 and gives -90, one to the left +90.
    // The clamp keeps rounding from pushing d.y past 1, where acos returns NaN.
    const float a = std::acos(std::clamp(d.y, -1.0f, 1.0f)) * kDegrees;
    return from.x < to.x ? -a : a;
}

// Null both when nothing carries the tag and when the tagged object has no Cam, so callers test
// the result.
Cam* mainCam(const World& w) {
    GameObject* camera = w.findWithTag("MainCamera");
    return camera != nullptr ? camera->getComponent<Cam>() : nullptr;
}

} // namespace

void TargetWalker::awake() {
    // Traffic reuses this follower; only the player's car is the car.
    if (Character) {
        Inst = this;
    }
    if (Application* app = engine().services().application) {
        app->setTargetFrameRate(60);
    }
    thisCar = &gameObject();
    // Room for a road piece's path, so moving on to the next piece takes no allocation.
    m_list.reserve(kPathRoom);
}

// Inst is cleared only if it still points here, so a follower, or a car whose place another has
// taken, leaves the current one registered.
void TargetWalker::onDestroy() {
    if (Inst == this) {
        Inst = nullptr;
    }
}

// The player's car takes its path from the first road piece; a follower uses the path it was
// already given.
void TargetWalker::start() {
    if (Character) {
        turnOfflight();
        chooseNextRoad();
    } else {
        previousPosition = transform().position();
        // A follower keeps the point it was told to head for.
        if (m_pathController) {
            loadPath(false);
        }
    }
    physicBody = gameObject().getComponent<Rigidbody2D>();
    const KeyValueStore* store = engine().services().store;
    if (GameObject* driver = PlayerSprite.get(); driver != nullptr && store != nullptr) {
        CarChanger::placeDriver(driver->transform(), store->getInt(ProgressKeys::CarId));
    }
}

// Needs m_pathController set, as it is used unchecked; both callers test it first. The leg starts
// from where the car stands, not from the path's first point, so joining a path causes no jump. An
// empty path gets a length of 1, and MoveTarget() does not move along it.
void TargetWalker::loadPath(bool fromItsStart) {
    FollowPath* path = m_pathController.get();
    m_list = path->GetBerzierPoints(path->segmentsForCurve);
    m_time = 0.0f;
    m_lastStartPoint = transform().position();
    m_lastStartRotation = transform().rotation();
    m_currentDistance = m_list.empty() ? 1.0f : Vec3::distance(m_lastStartPoint, m_list.front());
    startTime = engine().time().time();
    if (fromItsStart) {
        m_currentNode = 0;
    }
}

// nextRoad is the index of the piece to take, and is one ahead of the piece being driven once
// taken. With three pieces, the first three calls take 0, 1 and 2, and the fourth finds none and
// stops the car.
void TargetWalker::chooseNextRoad() {
    GameObject* roads = Roads.get();
    const int count = roads != nullptr ? roads->childCount() : 0;
    if (nextRoad >= count) {
        m_running = false;
        return;
    }
    previousPosition = transform().position();
    const PathPoints* points = roads->child(nextRoad)->getComponent<PathPoints>();
    m_pathController = points != nullptr ? points->m_pathController.get() : nullptr;
    // The piece just left gives up its path only after m_pathController has moved on to the new
    // one.
    if (nextRoad > 0) {
        if (auto* left = roads->child(nextRoad - 1)->getComponent<PathPoints>()) {
            left->DestroyTheFollowPath();
        }
    }
    ++nextRoad;
    // Emptied first, so on a piece without a path MoveTarget() finds no points and the car stands
    // instead of following the old ones.
    m_list.clear();
    if (m_pathController) {
        loadPath(true);
    }
}

void TargetWalker::fixedUpdate() {
    // The speed must be settled before MoveTarget() uses it, and the trace comes last so that it
    // records the outcome of both.
    const float dt = static_cast<float>(engine().time().fixedDeltaTime());
    if (Character) {
        drive(dt);
    } else {
        m_speed = EnemyCarSpeed;
    }
    MoveTarget();
    if (traceSteps && Character) {
        traceStep(dt);
    }
}

// Settles m_speed for this step: a finished level only caps it, touch without stopAction raises
// it, and otherwise the car brakes. m_speed is left alone when the car is already at rest.
void TargetWalker::drive(float dt) {
    if (!DontShowLocation && m_running && DistanceTraveled >= kOrderPanelAfter) {
        DontShowLocation = true;
        if (GameCanvasControl* hud = GameCanvasControl::Instance) {
            hud->showPickUpPanel(0.0f);
        }
    }
    if (AudioManager* sound = AudioManager::Instance) {
        if (TouchDetected && !stopAction && !pickUpAction && m_speed > m_MinSpeed && !GameOver &&
            !LevelComplete) {
            sound->OnCarSpeedUp();
        } else {
            sound->OnCarSpeedDown();
        }
    }
    if (LevelComplete) {
        // Only a cap: a car crossing at 8 drops to 3, one crossing at 2 keeps 2. The return skips
        // both touch and braking, so the car coasts until its road runs out.
        if (m_speed >= kFinishedSpeed) {
            m_speed = kFinishedSpeed;
        }
        return;
    }
    if (TouchDetected && !stopAction) {
        turnOfflight();
        // Done once while cityPanelShown stays set, so later touches do not restart a car whose
        // m_running a crash has cleared.
        if (!cityPanelShown) {
            cityPanelShown = true;
            // The first touch sets off a car that has stood since the level was laid.
            m_running = true;
            if (GameCanvasControl* hud = GameCanvasControl::Instance) {
                hud->HideCityPanel();
            }
        }
        m_speed += accelarateRate * dt;
        if (m_speed >= m_MaxSpeed) {
            m_speed = m_MaxSpeed;
        }
        // Runs on every accelerating step; marks already let go are skipped there. Clearing
        // skidSpwned lets the next braking lay a fresh mark.
        detachSkidMarks();
        skidSpwned = false;
        if (!pickUpAction) {
            skidForPickUp = false;
        }
    } else if (m_speed != 0.0f) {
        // A speed of exactly 0 never gets here. That keeps a car halted by StopActivity() at rest,
        // since the minimum below would otherwise lift it back to m_MinSpeed.
        turnONlight();
        // The loss has a part that grows with speed and a constant part. With a rate of 1, a floor
        // of 1 and dt 0.02, a car at 5 loses 0.12 in the step.
        m_speed -= dt * (decclerateRate * m_speed + kBrakeFloor);
        if (!skidSpwned && m_speed >= kSkidSpeed) {
            laySkidMark();
            skidSpwned = true;
        }
        if (m_speed <= m_MinSpeed) {
            detachSkidMarks();
            skidSpwned = false;
            m_speed = m_MinSpeed;
        }
    }
}

// m_time is the share of the current leg already covered, from 0 to 1, and the position is
// interpolated from it. At speed 5 with dt 0.02, a leg 0.5 long advances by 0.2 a step and takes
// five steps.
void TargetWalker::MoveTarget() {
    const float dt = static_cast<float>(engine().time().fixedDeltaTime());
    const Vec3 position = transform().position();
    // Counted before the early return, so it adds the movement that earlier steps really produced,
    // whatever caused it.
    DistanceTraveled += Vec3::distance(position, previousPosition);
    previousPosition = position;
    if ((waitTime != 0.0f && engine().time().time() < startTime + waitTime) || !m_running ||
        m_list.empty()) {
        return;
    }
    const int last = static_cast<int>(m_list.size()) - 1;
    if (m_currentNode < 0 || m_currentNode > last) {
        // Told to head for a point the path does not have: the path is done with.
        endOfPath();
        return;
    }
    // A car standing on the very point it heads for has no distance to divide by: it is
    // there at once if it moves at all.
    const float advance = m_currentDistance > 0.0f ? dt * m_speed / m_currentDistance
                                                   : (m_speed > 0.0f ? 1.0f : 0.0f);
    m_time = std::clamp(advance + m_time, 0.0f, 1.0f);
    Rigidbody2D* body = physicBody.get();
    // The exact comparison holds because clamp returns exactly 1 for anything at or above it.
    // Whatever overshoots the leg is dropped, and the next leg starts from the car's real
    // position.
    if (m_time == 1.0f) {
        m_time = 0.0f;
        m_lastStartPoint = position;
        m_lastStartRotation = transform().rotation();
        // A stop requested at a chosen node takes effect on arrival. The flag is cleared so it
        // works once, and the rest of this step still runs.
        if (manualNextNode == m_currentNode && manualMoveNode) {
            manualMoveNode = false;
            m_running = false;
        }
        const FollowPath* path = m_pathController.get();
        // m_list holds segmentsForCurve points for each curve, so only multiples of it are real
        // path nodes. With 10 per curve, point 20 is node 2, and points 21 to 29 leave the node at
        // 2. The fallback of 1 avoids a division by zero.
        const int per = path != nullptr && path->segmentsForCurve > 0 ? path->segmentsForCurve : 1;
        if (m_currentNode % per == 0) {
            actualRealNode = m_currentNode / per;
        }
        if (m_currentNode == last && path != nullptr && path->loop()) {
            actualRealNode = 0;
        }
        waitTime = 0.0f;
        // tmpRealNode remembers the last node announced, so the in-between points of a curve do
        // not announce it again.
        if (actualRealNode != tmpRealNode && path != nullptr && actualRealNode >= 0 &&
            actualRealNode < static_cast<int>(path->points.size())) {
            GameObject* node = path->points[static_cast<size_t>(actualRealNode)].get();
            if (node != nullptr) {
                if (OnChangeNode) {
                    OnChangeNode(actualRealNode, node);
                }
                tmpRealNode = actualRealNode;
                const Vec3 at = node->transform().position();
                moveTo({at.x, at.y});
            }
        }
        ++m_currentNode;
        // The index is now past the list, or the list has been replaced by the next piece's, so
        // this step must not go on to read a target.
        if (m_currentNode > last) {
            endOfPath();
            return;
        }
        // Measuring each leg makes m_speed world units a second. Without it the old length stays
        // in use: after a leg of 0.5, one of 1.0 would take the same number of steps, at twice the
        // real speed.
        if (m_constantGlobalSpeed) {
            m_currentDistance =
                Vec3::distance(m_lastStartPoint, m_list[static_cast<size_t>(m_currentNode)]);
        }
    }
    const Vec3 target = m_list[static_cast<size_t>(m_currentNode)];
    if (!m_keepRotation) {
        // Blended from the rotation held when the leg began, so the turn spreads over the whole
        // leg; at m_time 0 the car keeps its old heading.
        const float heading =
            nlerpHeading(m_lastStartRotation, headingTowards(position, target), m_time);
        if (body != nullptr) {
            body->MoveRotation(heading);
        } else {
            transform().setRotation(heading);
        }
    }
    const Vec3 to = Vec3::lerp({m_lastStartPoint.x, m_lastStartPoint.y, 0.0f},
                               {target.x, target.y, 0.0f}, m_time);
    moveTo({to.x, to.y});
}

void TargetWalker::endOfPath() {
    if (Character) {
        chooseNextRoad();
    } else {
        m_running = false;
    }
}

// Without a body the transform is set directly, keeping its own z because paths steer only x and
// y.
void TargetWalker::moveTo(Vec2 at) {
    if (Rigidbody2D* body = physicBody.get()) {
        body->MovePosition(at);
    } else {
        transform().setPosition({at.x, at.y, transform().position().z});
    }
}

// Callers check skidSpwned first and set it afterwards. A second mark laid before the first was
// let go would overwrite leftSkidMark, and detachSkidMarks() could no longer reach the first.
void TargetWalker::laySkidMark() {
    GameObject* mark = engine().templates().spawn(SkidMark);
    if (mark == nullptr) {
        return;
    }
    leftSkidMark = mark;
    if (auto* trail = mark->getComponent<TrailRenderer>()) {
        trail->colorOverAge = SkidMarkColor;
    }
    mark->setParent(&gameObject(), false);
    mark->transform().setLocalPosition(kSkidMarkAt);
    mark->transform().setLocalRotation(0.0f);
    Trace& trace = engine().trace();
    if (trace.enabled()) {
        trace.emit("skid", TraceEvent().str("mark", "laid"));
    }
}

void TargetWalker::detachSkidMarks() {
    for (ObjectRef* ref : {&leftSkidMark, &RightSkidMark}) {
        GameObject* mark = ref->get();
        // Skips a slot with no mark and a mark no longer parented to this car, which makes
        // repeated calls harmless.
        if (mark == nullptr || mark->parent() != &gameObject()) {
            continue;
        }
        mark->setParent(nullptr, true);
        // It stays on the road as laid; it no longer follows anything.
        if (auto* trail = mark->getComponent<TrailRenderer>()) {
            trail->emitting = false;
        }
        Trace& trace = engine().trace();
        if (trace.enabled()) {
            trace.emit("skid", TraceEvent().str("mark", "detached"));
        }
    }
}

void TargetWalker::turnONlight() {
    // Once the level is complete the brake lights are not switched on again; turning them off has
    // no such limit.
    if (LevelComplete) {
        return;
    }
    if (SpriteRenderer* body = SR.get()) {
        body->sprite = LightOnSprite;
    }
    if (GameObject* glow = CarLightShadow.get()) {
        glow->setActive(true);
    }
}

void TargetWalker::turnOfflight() {
    if (SpriteRenderer* body = SR.get()) {
        body->sprite = LightOffSprite;
    }
    if (GameObject* glow = CarLightShadow.get()) {
        glow->setActive(false);
    }
}

// Lays its mark whatever the speed, unlike braking. skidForPickUp limits this to one mark per
// order: drive() may clear skidSpwned while pickUpAction is set, but keeps skidForPickUp until it
// ends.
void TargetWalker::PickUpActivity() {
    turnONlight();
    if (!skidSpwned && !skidForPickUp) {
        laySkidMark();
        skidSpwned = true;
        skidForPickUp = true;
    }
}

// Halts the car and then sets the current passenger walking. One already in the car leaves for the
// drop point if this is a drop, and one not yet picked up is sent through links.walk. A passenger
// in the car at a stop that is no drop gets no call.
void TargetWalker::StopActivity() {
    turnONlight();
    m_speed = 0.0f;
    detachSkidMarks();
    skidSpwned = false;
    const int p = currentManIndex;
    if (p < 0 || p >= static_cast<int>(MenToPickUpList.size()) || !links.PickedByCar) {
        return;
    }
    const bool picked = links.PickedByCar(p);
    if (dropAction && picked) {
        if (links.walkTowardsDropPoint) {
            links.walkTowardsDropPoint(p);
        }
        dropAction = false;
    } else if (!picked) {
        if (links.walk) {
            links.walk(p);
        }
    }
}

void TargetWalker::onTriggerEnter(Collider& other) {
    lineReactions(other);
}

void TargetWalker::lineReactions(Collider& other) {
    GameObject& line = other.gameObject();
    Engine& e = engine();
    KeyValueStore* store = e.services().store;
    Cam* camera = mainCam(world());
    if (line.compareTag("Finish") && Character) {
        traceLine("Finish");
        if (TimerManager* timer = TimerManager::Instance) {
            timer->IncreaseTime();
        }
        playSound("Finish", 0.5f);
        GameObject* last = world().findWithTag("LastDestination");
        const LastDestinationControl* destination =
            last != nullptr ? last->getComponent<LastDestinationControl>() : nullptr;
        if (destination != nullptr && destination->FinalorNormal == 0 && store != nullptr) {
            // Steps to the next name and wraps: with five names a stored 3 becomes 4 and a stored
            // 4 becomes 0. The sum is made in 64 bits so that the largest stored value cannot
            // overflow.
            const int64_t next = int64_t{store->getInt(ProgressKeys::NormalLocationCount)} + 1;
            const auto count = static_cast<int64_t>(destination->NormalMonumentName.size());
            store->setInt(ProgressKeys::NormalLocationCount,
                          next < count ? static_cast<int32_t>(next) : 0);
        }
        if (ProgresBarControl* bar = ProgresBarControl::Instance) {
            bar->startEndControl(false);
        }
        if (camera != nullptr) {
            camera->followCamera = false;
        }
        // This line's collider is not disabled as the others are, so the flag keeps a second entry
        // from raising the level again.
        if (!LevelComplete) {
            LevelComplete = true;
            if (store != nullptr) {
                store->addInt(ProgressKeys::CurrentLevel, 1);
            }
            lightPulse(false);
            if (AudioManager* sound = AudioManager::Instance) {
                sound->BGMusicActivity();
            }
        }
        e.log().line("===>>> Game Over panel show ===>>> " + line.name() + "  ===>>>  " +
                     (Character ? "True" : "False"));
        if (GameCanvasControl* hud = GameCanvasControl::Instance) {
            hud->CarDieOrFinishActivity();
        }
        const GameCanvasControl* hud = GameCanvasControl::Instance;
        if (hud != nullptr && hud->cityInfoIndex == 0 && store != nullptr) {
            // Flips the stored value on each pass: 1 becomes 0, anything else becomes 1.
            store->setInt(ProgressKeys::NewYorkShown,
                          store->getInt(ProgressKeys::NewYorkShown) == 1 ? 0 : 1);
        }
    }
    if (line.compareTag("Start")) {
        traceLine("Start");
        // A disabled collider cannot trigger again, so each such line acts once.
        other.setEnabled(false);
        lightPulse(false);
        if (camera != nullptr) {
            camera->StartFollowCamera();
        }
        if (ProgresBarControl* bar = ProgresBarControl::Instance) {
            bar->startEndControl(true);
        }
    }
    const bool pickUp = line.compareTag("PickUp");
    if ((pickUp || line.compareTag("Drop")) && !GameOver) {
        traceLine(pickUp ? "PickUp" : "Drop");
        pickUpAction = true;
        other.setEnabled(false);
        if (!pickUp) {
            dropAction = true;
        } else if (GameObject* roads = Roads.get()) {
            if (GenerateRoad* builder = roads->getComponent<GenerateRoad>()) {
                // Traffic is started one segment ahead and stopped one behind: with two passengers
                // dropped, segment 3 starts and segment 1 stops. With none picked up yet nothing
                // is stopped, which at the first order avoids asking for segment -1.
                builder->SpawnCarForSegment(MenDropped + 1);
                if (menPicked >= 1) {
                    builder->StopSpawnCarForSegment(MenDropped - 1);
                }
            }
        }
        PickUpActivity();
    }
    if (line.compareTag("Stop") && !GameOver) {
        traceLine("Stop");
        // The sound has to be chosen before StopActivity(), which can clear dropAction.
        if (dropAction) {
            playSound("DropOff", 0.25f);
        } else {
            playSound("PickUp", 0.5f);
        }
        // While this is set drive() ignores touch, so the car stays at the line.
        stopAction = true;
        other.setEnabled(false);
        StopActivity();
    }
}

// Only the player's car crashes, and only into an enemy car. GameOver, set by the first crash,
// makes later contacts do nothing.
void TargetWalker::onCollisionEnter(const Collision& collision) {
    if (!Character || collision.gameObject == nullptr ||
        !collision.gameObject->compareTag("EnemyCar") || ContinueState || GameOver) {
        return;
    }
    crash(collision);
}

void TargetWalker::crash(const Collision& collision) {
    if (MyGameManager* menus = MyGameManager::Inst) {
        menus->hidePController();
    }
    if (TimerManager* timer = TimerManager::Instance) {
        timer->IncreaseTime();
    }
    GameOver = true;
    if (GameCanvasControl* hud = GameCanvasControl::Instance) {
        hud->HidePickUpPanel(0.0f);
    }
    if (GameObject* popUp = lastLocationPopUp.get()) {
        popUp->setActive(false);
    }
    const Vec2 at = collision.point();
    Trace& trace = engine().trace();
    if (trace.enabled()) {
        trace.emit("crash",
                   TraceEvent().num("x", at.x).num("y", at.y).boolean("running", m_running));
    }
    // Must be read before m_running is cleared below. A car hit while not running still ends the
    // game, but without the vibration, sound or ring.
    if (m_running) {
        lightPulse(true);
        playSound("CarCrash", 0.5f);
        GameObject* ring = world().createObject("CollisionCircle");
        auto* sprite = ring->addComponent<SpriteRenderer>();
        sprite->sprite = collisoinSprite;
        sprite->sortingOrder = kCarOrder;
        ring->transform().setPosition({at.x, at.y, 0.0f});
        ring->transform().setLocalScale({});
        TweenManager& tweens = engine().tweens();
        tweens.scale(ring, Vec3::one(), 0.75);
        // The tween can outlive the sprite, so it holds a Ref and looks the sprite up on each call
        // instead of keeping a raw pointer.
        Ref<SpriteRenderer> ringSprite = sprite;
        tweens
            .value([ringSprite] { return ringSprite ? ringSprite->alpha() : 0.0f; },
                   [ringSprite](float a) {
                       if (SpriteRenderer* s = ringSprite.get()) {
                           s->setAlpha(a);
                       }
                   },
                   0.0f, 0.75)
            .target(ring);
    }
    if (GameCanvasControl* hud = GameCanvasControl::Instance) {
        hud->CarDieOrFinishActivity();
    }
    m_running = false;
    if (Cam* camera = mainCam(world())) {
        camera->followCamera = false;
    }
    if (AudioManager* sound = AudioManager::Instance) {
        sound->BGMusicActivity();
    }
}

void TargetWalker::GiveMoney(Vec3 moneytransform, int cash) {
    playSound("Money", 0.25f);
    Engine& e = engine();
    e.templates().spawn(MoneyParticle, transform().position(), 0.0f);
    if (GameCanvasControl* hud = GameCanvasControl::Instance) {
        hud->updateCashAmount(cash);
    }
    GameObject* label = e.templates().spawn(CashText);
    if (label != nullptr) {
        Ref<TextMesh> text = label->getComponent<TextMesh>();
        if (TextMesh* t = text.get()) {
            t->text = "+" + std::to_string(cash);
        }
        label->transform().setPosition(moneytransform);
        TweenManager& tweens = e.tweens();
        tweens.position(label, moneytransform + Vec3{0.0f, 1.0f, 0.0f}, 0.5).target(label);
        ObjectRef labelRef = label;
        tweens.scale(label, Vec3::one(), 0.5).target(label).onComplete([&tweens, labelRef, text] {
            GameObject* l = labelRef.get();
            if (l == nullptr) {
                return;
            }
            // The shrink is set for 1 second but the fade beside it takes 0.25 and then destroys
            // the label, so the label goes before it has fully shrunk.
            tweens.scale(l, Vec3{}, 1.0).delay(1.0).target(l);
            tweens
                .value([text] { return text ? text->alpha() : 0.0f; },
                       [text](float a) {
                           if (TextMesh* t = text.get()) {
                               t->setAlpha(a);
                           }
                       },
                       0.0f, 0.25)
                .delay(1.0)
                .target(l)
                .onComplete([labelRef] {
                    if (GameObject* gone = labelRef.get()) {
                        gone->world().destroy(gone);
                    }
                });
        });
    }
    lightPulse(false);
}

// A short vibration of the device, medium or light; it has nothing to do with the car's lights.
// Does nothing without a haptics service or with vibration switched off in the settings.
void TargetWalker::lightPulse(bool medium) {
    Engine& e = engine();
    Haptics* haptics = e.services().haptics;
    if (haptics == nullptr || !SettingsPanelControl::vibrationOn(e)) {
        return;
    }
    if (medium) {
        haptics->medium();
    } else {
        haptics->light();
    }
}

// Silent when there is no AudioManager, so callers need no check of their own.
void TargetWalker::playSound(const char* name, float volume) {
    if (AudioManager* sound = AudioManager::Instance) {
        sound->playSFX(name, volume);
    }
}

void TargetWalker::traceLine(const char* tag) {
    Trace& trace = engine().trace();
    if (trace.enabled()) {
        trace.emit("line", TraceEvent().str("tag", tag));
    }
}

void TargetWalker::traceStep(float dt) {
    Trace& trace = engine().trace();
    // Checked before the event is built, so a disabled trace costs next to nothing on each fixed
    // step.
    if (!trace.enabled()) {
        return;
    }
    const Vec3 p = transform().position();
    trace.emit("car", TraceEvent()
                          .num("dt", dt)
                          .num("speed", m_speed)
                          .num("x", p.x)
                          .num("y", p.y)
                          .num("rot", transform().rotation())
                          .integer("piece", piece())
                          .integer("node", m_currentNode)
                          .boolean("running", m_running)
                          .boolean("touch", TouchDetected)
                          .boolean("stop", stopAction)
                          .boolean("pickup", pickUpAction)
                          .boolean("over", GameOver)
                          .boolean("complete", LevelComplete));
}

} // namespace cs
