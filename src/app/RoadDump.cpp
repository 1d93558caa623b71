/*
 * Turns a laid level into one line of JSON. The write step gathers the scene's objects with
 * levelOf, stops if there is no road builder, and passes the rest to describe, which dereferences
 * the builder without a check. describe goes through the road pieces first, because the path
 * points collected there give the crossings their direction later. Pickups, drops and crossings
 * refer to a piece by its place among the builder's children, which is also its place in the
 * "pieces" array.
 */
#include "app/RoadDump.h"

#include "driving/ManSpawner.h"
#include "game/GameManager.h"
#include "game/LevelGenerator.h"
#include "game/ProgressKeys.h"
#include "hud/GameCanvasControl.h"
#include "platform/core/Engine.h"
#include "platform/store/KeyValueStore.h"
#include "road/CrossingControl.h"
#include "road/DropLineControl.h"
#include "road/FollowPath.h"
#include "road/GenerateRoad.h"
#include "road/LastDestinationControl.h"
#include "road/LocationControl.h"
#include "road/LocationGenerator.h"
#include "road/PathPoints.h"
#include "road/PickUpLineControl.h"
#include "road/RoadSurface.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <iostream>

namespace cs {

namespace {

using nlohmann::json;

// The builder's child nearest to a point: the piece an object was put on.
int pieceAt(const GenerateRoad& roads, Vec3 at) {
    // -1 doubles as "none yet" and as the result for a builder without children. The distance is
    // measured to a piece's own position, not to its road, and on a tie the earlier piece stays.
    int best = -1;
    float bestDistance = 0.0f;
    const auto& pieces = roads.gameObject().children();
    for (size_t i = 0; i < pieces.size(); ++i) {
        const float d = Vec3::distance(pieces[i]->transform().position(), at);
        if (best < 0 || d < bestDistance) {
            best = static_cast<int>(i);
            bestDistance = d;
        }
    }
    return best;
}

// Finds which entry of roads.crossings a crossing was cloned from by comparing names, so renaming
// a clone after it is made would turn its result into -1.
int crossingTemplate(const GenerateRoad& roads, const GameObject& crossing) {
    const TemplateRegistry& registry = roads.engine().templates();
    for (size_t i = 0; i < roads.crossings.size(); ++i) {
        if (registry.name(roads.crossings[i]) + "(Clone)" == crossing.name()) {
            return static_cast<int>(i);
        }
    }
    return -1; // a decoration's or a piece's own crossing
}

// Describes the children of a pickup or drop container. A container reference that is empty gives
// an empty array, and a child without the Line component is still listed, with index -1.
template <class Line> json lines(const GenerateRoad& roads, const ObjectRef& container) {
    json out = json::array();
    if (const GameObject* parent = container.get()) {
        for (const GameObject* o : parent->children()) {
            const Line* line = o->getComponent<Line>();
            const Vec3 p = o->transform().position();
            out.push_back({{"index", line ? line->IndexNumber : -1},
                           {"piece", pieceAt(roads, p)},
                           {"x", p.x},
                           {"y", p.y}});
        }
    }
    return out;
}

// What a crossing carries across the road.
const char* crossingKind(const CrossingControl& c) {
    // The order of the tests decides: a crossing with both a Bridge and a Rails child counts as a
    // fly-over, and multiSpawner matters only when neither is there.
    const GameObject& o = c.gameObject();
    if (o.findChild("Bridge") != nullptr) {
        return "fly-over";
    }
    if (o.findChild("Rails") != nullptr) {
        return "railway";
    }
    return c.multiSpawner ? "two-way" : "one-way";
}

// Which way the car drives on the screen where the road passes nearest to `at`.
const char* directionAt(const std::vector<Vec2>& road, Vec2 at) {
    // A negative best means no stretch has been measured yet. With fewer than two distinct points
    // the starting direction stands and the answer is "up".
    float best = -1.0f;
    Vec2 way{0.0f, 1.0f};
    for (size_t i = 0; i + 1 < road.size(); ++i) {
        const Vec2 d = road[i + 1] - road[i];
        const float len2 = d.x * d.x + d.y * d.y;
        // Neighbouring points that coincide, as where one piece ends and the next begins, have no
        // direction and would make the division below divide by zero.
        if (len2 < 1e-10f) {
            continue;
        }
        const Vec2 r = at - road[i];
        // t is how far along the stretch the nearest point lies. For a stretch from (0,0) to
        // (0,10) and a point at (2,4), t is 40 / 100 = 0.4, the nearest point is (0,4) and the
        // distance 2. The clamp keeps that point on the stretch; without it a distant stretch
        // could win because its extended line passes close by.
        const float t = std::clamp((r.x * d.x + r.y * d.y) / len2, 0.0f, 1.0f);
        const float dist = (road[i] + d * t - at).length();
        if (best < 0.0f || dist < best) {
            best = dist;
            way = d;
        }
    }
    // The larger component names the direction, and an exact diagonal counts as vertical: (3,3) is
    // "up".
    if (std::fabs(way.y) >= std::fabs(way.x)) {
        return way.y > 0.0f ? "up" : "down";
    }
    return way.x > 0.0f ? "right" : "left";
}

} // namespace

// Takes plain pointers out of the manager's references, so the result is for use while the scene
// lives. The start and finish lines are found by tag instead of through the manager.
RoadDump::Level RoadDump::levelOf(const GameManager& manager) {
    Level level;
    level.catalogue = manager.LG.get();
    level.roads = manager.RG.get();
    level.destination = manager.LDC.get();
    level.locations = manager.LoGe.get();
    level.hud = manager.GCC.get();
    level.spawner = manager.MS.get();
    World& w = manager.world();
    level.startLine = w.findWithTag("Start");
    level.finishLine = w.findWithTag("Finish");
    return level;
}

json RoadDump::describe(const Level& level) {
    const GenerateRoad& roads = *level.roads;
    Engine& engine = roads.engine();
    const KeyValueStore* store = engine.services().store;
    json j;
    j["stored_level"] = store ? store->getInt(ProgressKeys::CurrentLevel) : 0;
    // 0 stands for a missing catalogue; a LevelNumber of 4 gives 4 / 2 + 1 = 3.
    j["catalogue_level"] = level.catalogue ? level.catalogue->LevelNumber / 2 + 1 : 0;
    j["city"] = roads.GetCityInfoIndex();
    j["final"] = roads.GetLastLoctionIndex();
    j["placement"] = roads.finalPlacement();

    json pieces = json::array();
    // The path points of the pieces joined in child order. It has to be complete before the
    // crossings are described, since a crossing is compared with the whole road.
    std::vector<Vec2> road;
    for (GameObject* piece : roads.gameObject().children()) {
        const RoadSurface* surface = piece->getComponent<RoadSurface>();
        const Vec3 p = piece->transform().position();
        json path = json::array();
        const PathPoints* pp = piece->getComponent<PathPoints>();
        // A piece without path points or a path controller stays in the list with an empty path,
        // so the piece indexes used elsewhere still match.
        if (FollowPath* follow = pp ? pp->m_pathController.get() : nullptr) {
            for (const Vec3& s : follow->GetBerzierPoints(follow->segmentsForCurve)) {
                path.push_back({s.x, s.y});
                road.push_back({s.x, s.y});
            }
        }
        pieces.push_back({{"kind", surface ? surface->kind : -1},
                          {"name", piece->name()},
                          {"x", p.x},
                          {"y", p.y},
                          {"path", path}});
    }
    j["pieces"] = pieces;
    j["pickups"] = lines<PickUpLineControl>(roads, roads.PickUpPoints);
    j["drops"] = lines<DropLineControl>(roads, roads.DropOffPoints);

    json crossings = json::array();
    for (int s = 0; s < GenerateRoad::kSegmentCount; ++s) {
        for (const Ref<CrossingControl>& ref : *roads.segmentCrossings(s)) {
            const CrossingControl* c = ref.get();
            // The reference may no longer lead to a crossing; such an entry is left out.
            if (c == nullptr) {
                continue;
            }
            // A crossing without a sign is written with 0, the same as a sign that is not turned.
            const GameObject* sign = c->Sign.get();
            const Vec3 at = c->transform().position();
            crossings.push_back({{"template", crossingTemplate(roads, c->gameObject())},
                                 {"piece", pieceAt(roads, at)},
                                 {"segment", s},
                                 {"sign", sign ? sign->transform().localRotation() : 0.0f},
                                 {"number", c->number},
                                 {"kind", crossingKind(*c)},
                                 {"x", at.x},
                                 {"y", at.y},
                                 {"direction", directionAt(road, {at.x, at.y})}});
        }
    }
    j["crossings"] = crossings;

    json markers = json::array();
    if (level.locations != nullptr) {
        for (const GameObject* m : level.locations->gameObject().children()) {
            // A child without a plate is still listed, with alignment 0 and empty text.
            const LocationControl* plate = m->getComponent<LocationControl>();
            const Vec3 p = m->transform().position();
            markers.push_back({{"x", p.x},
                               {"y", p.y},
                               {"align", plate ? static_cast<int>(plate->textAllignMent) : 0},
                               {"text", plate ? plate->text() : std::string()}});
        }
    }
    j["markers"] = markers;

    // Looked up by tag here, so the result does not depend on level.finishLine. The key is written
    // either way, with null when there is no finish.
    if (const GameObject* finish = engine.world().findWithTag("Finish")) {
        const Vec3 p = finish->transform().position();
        j["finish"] = {{"x", p.x}, {"y", p.y}, {"rotation", finish->transform().rotation()}};
    } else {
        j["finish"] = nullptr;
    }
    if (const LastDestinationControl* d = level.destination) {
        const Vec3 p = d->transform().position();
        j["destination"] = {
            {"entry", d->entry()}, {"name", d->destinationName()}, {"x", p.x}, {"y", p.y}};
    } else {
        j["destination"] = nullptr;
    }
    return j;
}

bool RoadDump::write(const GameManager& manager, const std::string& target, std::string& error) {
    const Level level = levelOf(manager);
    if (level.roads == nullptr) {
        error = "the game scene has no road to describe";
        return false;
    }
    const std::string text = describe(level).dump() + "\n";
    if (target == "-") {
        // Flushed before the stream is tested, so that a failed write shows up in its state.
        std::cout << text << std::flush;
        if (!std::cout) {
            error = "cannot write the road dump to standard output";
            return false;
        }
        return true;
    }
    std::ofstream out(target, std::ios::binary | std::ios::trunc);
    if (out) {
        out << text;
        out.flush();
    }
    // One test covers a file that did not open and a write or flush that failed. Leaving the flush
    // to the destructor would lose such an error.
    if (!out) {
        error = "cannot write the road dump to " + target;
        return false;
    }
    return true;
}

} // namespace cs
