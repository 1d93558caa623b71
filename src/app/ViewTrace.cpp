/*
 * Writes trace events for the traffic, trains and lowered railway barriers that come into view,
 * and for the bodies that hit the car. The constructor registers the object with the engine, and
 * frameEnd does its work when physics time has moved on. A pass rebuilds the map of bodies in
 * view, then checks the barriers, then reports new hits; hits come last because they look their
 * body up in the map just rebuilt. The engine must outlive this object, since the destructor
 * unregisters from it.
 */
#include "app/ViewTrace.h"

#include "autopilot/Autopilot.h"
#include "autopilot/Sight.h"
#include "driving/CarSpawner.h"
#include "driving/EnemyCarControl.h"
#include "driving/TargetWalker.h"
#include "game/GameManager.h"
#include "platform/core/GameObject.h"
#include "platform/math/Angles.h"
#include "platform/render/Camera2D.h"
#include "platform/trace/Trace.h"
#include "platform/ui/Canvas.h"
#include "road/CrossingBarrier.h"
#include "road/CrossingControl.h"
#include "road/GenerateRoad.h"
#include "road/TrainSpwaner.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace cs {

namespace {

// The crossing a body drives at and its spawner there (a train's counts as 0).
void placeOf(const GameObject& o, int& crossing, int& spawner) {
    // Both stay -1 when the body has no EnemyCarControl, or has one with neither a train spawner
    // nor a car spawner set.
    crossing = -1;
    spawner = -1;
    const auto* control = o.getComponent<EnemyCarControl>();
    if (control == nullptr) {
        return;
    }
    // The train spawner is tested first, so it wins if both are set. Without a crossing of its own
    // it gives crossing -1 with spawner 0.
    if (const TrainSpwaner* trains = control->TS.get()) {
        const CrossingControl* c = trains->CC.get();
        crossing = c != nullptr ? c->number : -1;
        spawner = 0;
    } else if (const CarSpawner* s = control->CS.get()) {
        crossing = s->crossingNumber();
        spawner = s->spawnerNumber();
    }
}

} // namespace

ViewTrace::ViewTrace(Engine& engine) : engine_(engine) {
    engine_.addSystem(this);
}

ViewTrace::~ViewTrace() {
    engine_.removeSystem(this);
}

void ViewTrace::frameEnd() {
    Trace& trace = engine_.trace();
    Camera2D* camera = camera_.get();
    // An empty camera reference is taken as a new scene. Bodies are keyed by address, and a new
    // scene's objects may reuse old addresses, so the old times must go.
    if (camera == nullptr) {
        camera = Camera2D::main(engine_.world());
        camera_ = camera;
        inView_.clear();
        loweredInView_.clear();
        hitsSeen_ = 0;
    }
    const GameManager* manager = GameManager::Instance;
    const GenerateRoad* builder = manager != nullptr ? manager->RG.get() : nullptr;
    GameObject* cars = builder != nullptr ? builder->EnemyCarsContainer.get() : nullptr;
    if (!trace.enabled() || camera == nullptr || cars == nullptr || TargetWalker::Inst == nullptr) {
        return;
    }
    // Nothing moves between physics steps.
    const double stepTime = engine_.time().fixedTime();
    // An exact comparison is enough: the clock's value is compared with an earlier copy of itself.
    // The stored time starts at -1, so a first step at time 0 is still looked at.
    if (stepTime == lookedAt_) {
        return;
    }
    lookedAt_ = stepTime;

    // One body at a time through the sight the autopilot drives by: in view if any of it
    // shows.
    Sight sight;
    Sight::Scene scene;
    scene.time = stepTime;
    const Vec3 eye = camera->transform().position();
    scene.eye = {eye.x, eye.y};
    scene.halfHeight = camera->orthographicSize;
    scene.canvasHeight = Canvas::height();
    scene.bodies.resize(1);
    std::map<std::uintptr_t, double> now;
    for (GameObject* o : cars->children()) {
        if (!o->activeInHierarchy() || !o->compareTag("EnemyCar")) {
            continue;
        }
        Sight::Thing& t = scene.bodies[0];
        // A body that bodyOf turns down is left out of the new map too, so it counts as out of
        // view even if it was in view a step ago.
        if (!Autopilot::bodyOf(*o, t)) {
            continue;
        }
        sight.look(scene);
        if (sight.bodies.empty()) {
            continue;
        }
        // A body already in view keeps its first time and gives no second event.
        const auto seen = inView_.find(t.id);
        if (seen != inView_.end()) {
            now[t.id] = seen->second;
            continue;
        }
        now[t.id] = engine_.time().time(); // the trace's time of this frame
        int crossing = 0;
        int spawner = 0;
        placeOf(*o, crossing, spawner);
        trace.emit("view", TraceEvent()
                               .str("what", "in")
                               .integer("crossing", crossing)
                               .integer("spawner", spawner));
    }
    // Bodies not met in this pass drop out here. One that leaves and comes back gets a new time
    // and another event.
    inView_ = std::move(now);

    // A railway's lowered barrier counts while its hinge is in view, as the autopilot's do.
    const Sight::Area area = Sight::visibleArea(scene.eye, scene.halfHeight, scene.canvasHeight);
    for (int k = 0; k < GenerateRoad::kSegmentCount; ++k) {
        for (const Ref<CrossingControl>& ref : *builder->segmentCrossings(k)) {
            const CrossingControl* crossing = ref.get();
            const TrainSpwaner* trains = crossing != nullptr ? crossing->TS.get() : nullptr;
            if (trains == nullptr) {
                continue;
            }
            bool lowered = false;
            for (const Ref<CrossingBarrier>& b : trains->Barriers) {
                if (const CrossingBarrier* arm = b.get()) {
                    const Vec3 a = arm->transform().position();
                    // An arm within one degree of its open angle counts as up: 0.5 degrees off is
                    // up, 5 degrees off is lowered.
                    const bool up = std::fabs(turnDegrees(arm->transform().localRotation(),
                                                          arm->openAngle)) < 1.0f;
                    lowered = lowered || (!up && area.contains({a.x, a.y}));
                }
            }
            // A crossing not met before starts as false. The event goes out on the change from
            // false to true, so a barrier that stays down in view is reported once.
            bool& was = loweredInView_[crossing->number];
            if (lowered && !was) {
                trace.emit(
                    "view",
                    TraceEvent().str("what", "lowered").integer("crossing", crossing->number));
            }
            was = lowered;
        }
    }

    // A body that hit the car: since when it had been in view, or null if it was not.
    const std::vector<ObjectRef>& hits = manager->HitByCarEnemy;
    hitsSeen_ = std::min(hitsSeen_, hits.size()); // a second chance clears the list
    // With 2 hits seen and 3 in the list, the loop starts at index 2 and writes one event. Entries
    // whose object is gone are counted as seen but not written.
    for (; hitsSeen_ < hits.size(); ++hitsSeen_) {
        const GameObject* o = hits[hitsSeen_].get();
        if (o == nullptr) {
            continue;
        }
        int crossing = 0;
        int spawner = 0;
        placeOf(*o, crossing, spawner);
        TraceEvent e;
        e.str("what", "hit").integer("crossing", crossing).integer("spawner", spawner);
        // The id must come from the same GameObject address that bodyOf used, or the lookup would
        // miss.
        if (const auto seen = inView_.find(Autopilot::idOf(o)); seen != inView_.end()) {
            e.num("seen", seen->second);
        } else {
            e.null("seen");
        }
        trace.emit("view", e);
    }
}

} // namespace cs
