/*
 * Plays the game by holding or releasing the scripted input. When physics time has moved on,
 * frameEnd gathers the road ahead, nearby bodies and nearby crossings into one scene, passes it to
 * the sight, and lets the planner decide from what the sight found. The scene's buffers are kept
 * between steps to save allocations. bodyOf and idOf are also used by the view trace, so a change
 * to either alters what that trace reports.
 */
#include "autopilot/Autopilot.h"

#include "autopilot/Planner.h"
#include "driving/TargetWalker.h"
#include "game/GameManager.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/input/InputSystem.h"
#include "platform/math/Angles.h"
#include "platform/physics/BoxCollider2D.h"
#include "platform/render/Camera2D.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/ui/Canvas.h"
#include "road/CrossingBarrier.h"
#include "road/CrossingControl.h"
#include "road/FollowPath.h"
#include "road/GenerateRoad.h"
#include "road/PathPoints.h"
#include "road/TrainSpwaner.h"

#include <cmath>

namespace cs {

namespace {

// Bodies drawn over a fly-over's deck pass above the road.
constexpr int kAboveTheRoad = 11;
// The scene handed to the sight: what lies this near the screen or nearer.
constexpr float kNear = 20.0f;

} // namespace

std::uintptr_t Autopilot::idOf(const void* object) {
    // The address serves as identity, so it holds while the object lives. Pass the same pointer
    // type for the same thing: a component's address differs from its GameObject's.
    return reinterpret_cast<std::uintptr_t>(object);
}

bool Autopilot::bodyOf(const GameObject& car, Sight::Thing& body) {
    const auto* box = car.getComponent<BoxCollider2D>();
    const auto* sprite = car.getComponent<SpriteRenderer>();
    // A sorting order of 10 keeps the body, 11 drops it. A body without a sprite is kept, one
    // without a box is not. On false, the caller's body is left untouched.
    if (box == nullptr || (sprite != nullptr && sprite->sortingOrder >= kAboveTheRoad)) {
        return false;
    }
    const Vec3 p = car.transform().position();
    body.id = idOf(&car);
    body.at = {p.x, p.y};
    body.nose = car.transform().up();
    // The y scale is used for both sides, which assumes even scaling: a 2 by 4 box at scale 0.5
    // becomes 1 by 2.
    const float scale = car.transform().lossyScale().y;
    body.size = {box->size().x * scale, box->size().y * scale};
    // The box's y offset alone is taken, scaled like its size; a sideways offset is ignored.
    body.offset = box->offset().y * scale;
    return true;
}

Autopilot::Autopilot(Engine& engine, InputSystem& input) : engine_(engine), input_(input) {
    scene_.road.reserve(512);
    scene_.bodies.reserve(128);
    scene_.crossings.reserve(32);
    spareCrossings_.reserve(32);
    engine_.addSystem(this);
}

Autopilot::~Autopilot() {
    // The engine holds a pointer to this object and would otherwise go on calling it after it is
    // gone.
    engine_.removeSystem(this);
}

void Autopilot::frameEnd() {
    TargetWalker* car = TargetWalker::Inst;
    World& world = engine_.world();
    // The main camera, found once per scene; what was seen in the last scene goes with it.
    Camera2D* camera = camera_.get();
    if (camera == nullptr) {
        camera = Camera2D::main(world);
        camera_ = camera;
        sight_.forget();
        planner_.forget();
    }
    // Tested before the step time, so the hold is let go even on a frame with no new physics step.
    if (car == nullptr || camera == nullptr || car->GameOver || car->LevelComplete) {
        input_.setScriptHold(false);
        return;
    }
    // Nothing on screen moves between physics steps: the last decision stands.
    const double stepTime = engine_.time().fixedTime();
    if (stepTime == plannedAt_) {
        return;
    }
    plannedAt_ = stepTime;
    Sight::Scene& scene = scene_;
    // The buffers of the last step's scene are kept; a crossing's arms go back to the
    // spares with it.
    scene.road.clear();
    scene.bodies.clear();
    // Clearing a vector keeps its memory, and moving the place hands that memory to the spares for
    // a later crossing.
    for (Sight::Place& p : scene.crossings) {
        p.arms.clear();
        spareCrossings_.push_back(std::move(p));
    }
    scene.crossings.clear();
    scene.time = stepTime;
    const Vec3 eye = camera->transform().position();
    scene.eye = {eye.x, eye.y};
    scene.halfHeight = camera->orthographicSize;
    scene.canvasHeight = Canvas::height();
    scene.speed = car->m_speed;
    scene.step = static_cast<float>(engine_.time().fixedDeltaTime());
    // The same reach serves both axes, measured from the camera: a half height of 5 gives 25 units
    // each way.
    const float nearX = scene.halfHeight + kNear;
    const auto near = [&](Vec2 p) {
        return std::fabs(p.x - eye.x) <= nearX && std::fabs(p.y - eye.y) <= nearX;
    };

    // The road ahead, as laid, until it is well off the screen.
    const Vec3 here = car->transform().position();
    scene.road.push_back({here.x, here.y});
    // Adds points up to and including the first one out of reach, then returns false, so the road
    // runs past the reach instead of stopping short of it.
    const auto addPoints = [&](const std::vector<Vec3>& points, size_t from) {
        for (size_t i = from; i < points.size(); ++i) {
            const Vec2 p{points[i].x, points[i].y};
            scene.road.push_back(p);
            if (!near(p)) {
                return false;
            }
        }
        return true;
    };
    // A negative node index counts as 0; cast directly to size_t it would become huge and skip the
    // whole list.
    bool open = addPoints(car->m_list, static_cast<size_t>(std::max(car->m_currentNode, 0)));
    if (GameObject* roads = car->Roads.get()) {
        // Goes on with the roads after the current one while the points are still within reach.
        // Children without a path are passed over and do not end the road.
        for (int i = car->nextRoad; open && i < roads->childCount(); ++i) {
            const PathPoints* pp = roads->child(i)->getComponent<PathPoints>();
            FollowPath* path = pp != nullptr ? pp->m_pathController.get() : nullptr;
            if (path == nullptr) {
                continue;
            }
            // Starts at index 1, leaving out the first point of each further path.
            open = addPoints(path->GetBerzierPoints(path->segmentsForCurve), 1);
        }
    }

    // Traffic and trains drive under the road's container of traffic.
    const GameManager* manager = GameManager::Instance;
    const GenerateRoad* builder = manager != nullptr ? manager->RG.get() : nullptr;
    GameObject* cars = builder != nullptr ? builder->EnemyCarsContainer.get() : nullptr;
    static const std::vector<GameObject*> kNone;
    // With no traffic container the loop runs over the empty list, and the scene simply has no
    // bodies.
    for (GameObject* o : cars != nullptr ? cars->children() : kNone) {
        if (!o->activeInHierarchy() || !o->compareTag("EnemyCar")) {
            continue;
        }
        const Vec3 p = o->transform().position();
        if (!near({p.x, p.y})) {
            continue;
        }
        Sight::Thing t;
        if (bodyOf(*o, t)) {
            scene.bodies.push_back(t);
        }
    }

    // Every crossing near the screen, what it carries and its barrier arms.
    if (builder != nullptr) {
        for (int k = 0; k < GenerateRoad::kSegmentCount; ++k) {
            for (const Ref<CrossingControl>& ref : *builder->segmentCrossings(k)) {
                const CrossingControl* crossing = ref.get();
                if (crossing == nullptr) {
                    continue;
                }
                const Vec3 c = crossing->transform().position();
                if (!near({c.x, c.y})) {
                    continue;
                }
                const GameObject& o = crossing->gameObject();
                Sight::Place place;
                // A spare still holds an earlier crossing's id, position and kind, which are
                // overwritten below; its arms were emptied when it was put aside.
                if (!spareCrossings_.empty()) {
                    place = std::move(spareCrossings_.back());
                    spareCrossings_.pop_back();
                }
                place.id = idOf(crossing);
                place.middle = {c.x, c.y};
                place.across = o.transform().right();
                // The first match wins: a crossing with a Bridge child is a bridge even if it also
                // has Rails, and multiSpawner matters when it has neither.
                place.kind = o.findChild("Bridge") != nullptr  ? Sight::Place::Kind::Bridge
                             : o.findChild("Rails") != nullptr ? Sight::Place::Kind::Rails
                             : crossing->multiSpawner          ? Sight::Place::Kind::TwoWayRoad
                                                               : Sight::Place::Kind::Road;
                if (const TrainSpwaner* trains = crossing->TS.get()) {
                    for (const Ref<CrossingBarrier>& b : trains->Barriers) {
                        if (const CrossingBarrier* arm = b.get()) {
                            const Vec3 a = arm->transform().position();
                            const bool up = std::fabs(turnDegrees(arm->transform().localRotation(),
                                                                  arm->openAngle)) < 1.0f;
                            // The flag is true for an arm one degree or more from its open angle,
                            // so one still moving counts as lowered until it is almost fully open.
                            place.arms.push_back({{a.x, a.y}, !up});
                        }
                    }
                }
                scene.crossings.push_back(std::move(place));
            }
        }
    }

    // The look must come first, as the planner reads its result. A planned value of exactly 0 sets
    // the hold and any other value releases it; this stands until the next physics step unless the
    // run ends.
    sight_.look(scene);
    input_.setScriptHold(planner_.next(sight_) == 0.0f);
}

} // namespace cs
