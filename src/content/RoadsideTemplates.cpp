#include "content/RoadsideTemplates.h"
#include "content/DestinationTemplates.h"

#include "content/RoadPictures.h"
#include "content/RoadShapes.h"
#include "content/TrafficTemplates.h"
#include "driving/CarSpawner.h"
#include "driving/SpriteDisabler.h"
#include "platform/core/Engine.h"
#include "platform/core/World.h"
#include "platform/physics/BoxCollider2D.h"
#include "platform/render/TextMesh.h"
#include "road/CrossingBarrier.h"
#include "road/CrossingControl.h"
#include "road/DropLineControl.h"
#include "road/FollowPath.h"
#include "road/IndexControl.h"
#include "road/NodePath.h"
#include "road/PickUpLineControl.h"
#include "road/RoadPainter.h"
#include "road/RoadSurface.h"
#include "road/RoadVocabulary.h"
#include "road/RoadsideClearance.h"
#include "road/TrainSpwaner.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <utility>
#include <vector>

namespace cs {

namespace {

// TurnAway: from the left, bending a quarter turn down the far side once across the road.
enum class Traffic { FromRight, FromLeft, TwoWay, Consecutive, Rail, Bridge, Truck, TurnAway };

namespace K = RoadKind;

// Per crossing template: the kind it sits on in the catalogue (templates 5, 11 and 36 are
// never laid) and the traffic it carries.
struct CrossingRow {
    int host;
    Traffic traffic;
};

constexpr std::array<CrossingRow, CrossingTemplate::kCount> kCrossingRows = {{
    {K::StraightUp, Traffic::FromRight},            // 0
    {K::StraightUp, Traffic::FromLeft},             // 1
    {K::StraightRight, Traffic::FromRight},         // 2
    {K::StraightRight, Traffic::FromLeft},          // 3
    {K::BendLeftRightViaTop, Traffic::TwoWay},      // 4
    {K::BendRightLeftViaTop, Traffic::TwoWay},      // 5
    {K::BendRightLeftViaBottom, Traffic::Rail},     // 6
    {K::BendRightLeftViaTop, Traffic::TwoWay},      // 7
    {K::BendLeftRightViaTop, Traffic::Consecutive}, // 8
    {K::BendUpDownViaRight, Traffic::Bridge},       // 9
    {K::BendUpDownViaLeft, Traffic::Truck},         // 10
    {K::StraightUp, Traffic::FromLeft},             // 11
    {K::BendDownUpViaRight, Traffic::FromRight},    // 12
    {K::BendLeftRightViaTop, Traffic::Rail},        // 13
    {K::BendLeftRightViaBottom, Traffic::TwoWay},   // 14
    {K::BendRightLeftViaTop, Traffic::Consecutive}, // 15
    {K::BendRightLeftViaBottom, Traffic::Bridge},   // 16
    {K::BendUpDownViaRight, Traffic::Truck},        // 17
    {K::BendUpDownViaLeft, Traffic::FromLeft},      // 18
    {K::OpenCurveUpRight, Traffic::FromRight},      // 19
    {K::OpenCurveUpLeft, Traffic::Rail},            // 20
    {K::OpenCurveRightUp, Traffic::TwoWay},         // 21
    {K::OpenCurveLeftUp, Traffic::Consecutive},     // 22
    {K::OpenBendUpDownViaRight, Traffic::Bridge},   // 23
    {K::OpenBendRightLeft, Traffic::Truck},         // 24
    {K::OpenBendLeftRight, Traffic::FromLeft},      // 25
    {K::CrowdingCurveUpLeft, Traffic::FromRight},   // 26
    {K::CrowdingCurveUpRight, Traffic::Rail},       // 27
    {K::StraightUp, Traffic::TwoWay},               // 28
    {K::StraightUp, Traffic::Consecutive},          // 29
    {K::StraightUp, Traffic::Bridge},               // 30
    {K::StraightRight, Traffic::Truck},             // 31
    {K::StraightLeft, Traffic::FromLeft},           // 32
    {K::StraightUp, Traffic::TurnAway},             // 33
    {K::StraightDown, Traffic::Rail},               // 34
    {K::StraightRight, Traffic::TwoWay},            // 35
    {K::StraightRight, Traffic::Consecutive},       // 36
    {K::StraightUp, Traffic::Rail},                 // 37
    {K::StraightUp, Traffic::Bridge},               // 38
    {K::StraightUp, Traffic::Rail},                 // 39
    {K::StraightUp, Traffic::TwoWay},               // 40
    {K::StraightLeft, Traffic::Rail},               // 41
    {K::StraightLeft, Traffic::Consecutive},        // 42
}};

Traffic trafficOf(int index) {
    return index >= 0 && index < CrossingTemplate::kCount
               ? kCrossingRows[static_cast<size_t>(index)].traffic
               : Traffic::FromRight;
}

// Spawners and destroyers sit outside the view, which reaches about 14 units ahead of the
// car (the camera follows it low on the screen) and 4.5 to either side.
constexpr float kOffScreen = 16.0f;
constexpr float kLane = 0.8f;
constexpr float kKerbEdge = RoadPictures::kRoadEdge;
constexpr float kTile = RoadShapes::kStraightLength;
constexpr float kRailTile = 16.0f;

GameObject* part(World& w, GameObject* parent, const std::string& name, Vec3 at,
                 const char* tag = nullptr, float rotation = 0.0f) {
    GameObject* o = w.createObject(name, parent);
    o->transform().setLocalPosition(at);
    o->transform().setLocalRotation(rotation);
    if (tag != nullptr) {
        o->setTag(tag);
    }
    return o;
}

// The car kinds of the run, the truck last (none in a world without templates).
TrafficTemplates::Set trafficSet(World& w) {
    return w.engine() != nullptr ? TrafficTemplates::find(w.engine()->templates())
                                 : TrafficTemplates::Set{};
}

// A trigger strip across a lane or the rails that traffic meets as it passes.
GameObject* strip(World& w, GameObject* root, const char* name, Vec2 at, const char* tag,
                  Vec2 size) {
    GameObject* o = part(w, root, name, {at.x, at.y}, tag);
    auto* box = o->addComponent<BoxCollider2D>();
    box->setTrigger(true);
    box->setSize(size);
    return o;
}

struct LaneOptions {
    bool truck = false;
    bool flyOver = false;
};

// Cars drive along the spawner's own "up"; 90 sends them to -x, -90 to +x. The spawner
// sits beyond the edge of the view and the destroyer beyond the far one, so cars appear
// and vanish out of sight.
void carLane(World& w, GameObject* root, const char* spawner, float fromX, float laneY,
             LaneOptions options = {}) {
    const float rotation = fromX > 0.0f ? 90.0f : -90.0f;
    GameObject* o = part(w, root, spawner, {fromX, laneY}, nullptr, rotation);
    auto* cars = o->addComponent<CarSpawner>();
    cars->EnemmyCars = trafficSet(w).cars;
    cars->spawnTruck = options.truck;
    cars->isFlyOver = options.flyOver;
    if (auto* control = root->getComponent<CrossingControl>()) {
        if (control->CarSpawners.size() == 1 && !control->CarSpawners.front()) {
            control->CarSpawners.clear();
        }
        control->CarSpawners.emplace_back(cars);
    }
    strip(w, root, "Car Destroyer", {-fromX - (fromX > 0.0f ? 2.0f : -2.0f), laneY},
          "EnemyCarDestroyer", {0.5f, 1.0f});
}

// Trains run along the crossing's x axis from its -x side. The spawner sets them off a
// lead away from itself along a world axis, so it stands that lead behind the start.
void railLine(World& w, GameObject* root, CrossingControl& control) {
    // The engine's nose is out of view as it sets off.
    const Vec2 start{-kOffScreen - 2.5f, 0.0f};
    const float turn = root->transform().rotation() * 3.14159265f / 180.0f;
    const Vec2 along{std::cos(turn), std::sin(turn)}; // the crossing's x axis in the world
    int from = 45;                                    // any other value: the train sets off at +6 x
    Vec2 lead{TrainSpwaner::kLead, 0.0f};
    const auto near = [&along](float x, float y) {
        return std::fabs(along.x - x) < 1e-3f && std::fabs(along.y - y) < 1e-3f;
    };
    if (near(1.0f, 0.0f)) {
        from = 90;
    } else if (near(0.0f, 1.0f)) {
        from = 180;
        lead = {0.0f, TrainSpwaner::kLead};
    } else if (near(0.0f, -1.0f)) {
        from = 0;
        lead = {0.0f, -TrainSpwaner::kLead};
    } else if (near(-1.0f, 0.0f)) {
        from = -90;
        lead = {-TrainSpwaner::kLead, 0.0f};
    }
    // The lead in the crossing's own axes.
    const Vec2 leadHere{lead.x * std::cos(turn) + lead.y * std::sin(turn),
                        -lead.x * std::sin(turn) + lead.y * std::cos(turn)};
    GameObject* o = part(w, root, "Train Spawner", {start.x - leadHere.x, start.y - leadHere.y},
                         nullptr, -90.0f);
    auto* trains = o->addComponent<TrainSpwaner>();
    trains->train = trafficSet(w).train;
    trains->rotation = from;
    // Two trains in turn: each is off the far side before its turn comes again.
    trains->spawnRateMin = 8.0f;
    trains->SpawnRateMax = 12.0f;
    control.TS = trains;
    control.CarSpawners.clear();
    const Vec2 across{0.5f, 2.0f};
    strip(w, root, "Train Collision Enabler", {-6.0f, 0.0f}, "TrainCollisionEnabler", across);
    // Beyond the road by the train's length, so the last wagon is solid while it crosses
    // and out of view when the train leaves.
    const float beyond = kOffScreen + TrafficTemplates::kTrainLength;
    strip(w, root, "Train Collision Disabler", {beyond - 1.5f, 0.0f}, "TrainCollisionDisabler",
          across);
    strip(w, root, "Train Destroyer", {beyond, 0.0f}, "EnemyCarDestroyer", across);
}

// The piece kinds a crossing is laid on in the catalogue; its layout follows the first.
struct Hosts {
    std::vector<int> kinds;
    /// How far the builder may move the crossing off the piece's position.
    float shift = 0.0f;
};

Hosts hostsOfCrossing(int index) {
    switch (index) {
    case CrossingTemplate::VerticalFirst:
    case CrossingTemplate::VerticalSecond:
        return {{K::StraightUp, K::StraightDown}};
    case CrossingTemplate::HorizontalFirst:
    case CrossingTemplate::HorizontalSecond:
        return {{K::StraightRight, K::StraightLeft, K::ConnectorRight}};
    case CrossingTemplate::Bend:
        // The builder moves a bend crossing 0.7 off the apex.
        return {{K::BendLeftRightViaTop, K::BendRightLeftViaTop}, 0.7f};
    default:
        return {{RoadsideTemplates::crossingHostKind(index)}};
    }
}

// How far a point given in a crossing's axes is from the asphalt of the pieces it may be
// laid on (negative: on it). The crossing keeps the turn of the piece it is laid out for.
float roomOnHosts(const Hosts& hosts, Vec2 p) {
    const float layout = RoadShapes::shape(hosts.kinds.front()).headingAtOrigin();
    float room = 1e9f;
    for (const int kind : hosts.kinds) {
        const PieceShape& host = RoadShapes::shape(kind);
        const float turn = (layout - host.rotation()) * 3.14159265f / 180.0f;
        const Vec2 q{p.x * std::cos(turn) - p.y * std::sin(turn),
                     p.x * std::sin(turn) + p.y * std::cos(turn)};
        room = std::min(room, RoadPictures::roomBeside(host.centreLine(16), q) - hosts.shift);
    }
    return room;
}

Vec2 rotated(Vec2 v, float degrees) {
    const float r = degrees * 3.14159265f / 180.0f;
    return {v.x * std::cos(r) - v.y * std::sin(r), v.x * std::sin(r) + v.y * std::cos(r)};
}

// A lane that runs straight in from the left along the crossing's x axis, over the road,
// and only once the whole car is across bends a quarter turn down the far side, back the
// way the player came. The turn takes the car out past the edge of the view, where its
// destroyer stands on the way out; the side road is painted along the same line. Laid where
// the road comes in from the left, so nothing else runs below the far side.
constexpr float kTurnFrom = 2.7f; // the car's tail is off the road's kerb here
constexpr float kTurnRadius = 3.6f;
constexpr float kTurnLeg = 3.0f; // on beyond the turn, out of view
// A Bezier handle this share of the radius makes a quarter circle.
constexpr float kQuarterHandle = 0.5523f;

// The side road's centre line from the junction's middle round the turn.
std::vector<Vec2> turnAwayLine() {
    std::vector<Vec2> line = {{0.0f, 0.0f}, {kTurnFrom, 0.0f}};
    constexpr int steps = 12;
    for (int i = 1; i <= steps; ++i) {
        const float a = 1.5707963f * static_cast<float>(i) / steps;
        line.push_back({kTurnFrom + kTurnRadius * std::sin(a), kTurnRadius * (std::cos(a) - 1.0f)});
    }
    line.push_back({kTurnFrom + kTurnRadius, -kTurnRadius - kTurnLeg});
    return line;
}

// A path node at `at` (crossing axes) with handles `in` and `out` beside it.
void pathNode(World& w, GameObject* root, FollowPath& path, Vec2 at, Vec2 in, Vec2 out) {
    GameObject* node =
        part(w, &path.gameObject(), "Node " + std::to_string(path.points.size()), {at.x, at.y});
    // Handles are kept in world axes, relative to the path object.
    const float turn = root->transform().rotation();
    auto* handles = node->addComponent<NodePath>();
    const Vec2 i = rotated(at + in, turn);
    const Vec2 o = rotated(at + out, turn);
    handles->handler1 = {i.x, i.y, 0.0f};
    handles->handler2 = {o.x, o.y, 0.0f};
    path.points.emplace_back(node);
}

void turnAwayLane(World& w, GameObject* root, RoadsideClearance& clearance) {
    GameObject* o = part(w, root, "Car Spawner", {-kOffScreen, 0.0f}, nullptr, -90.0f);
    auto* cars = o->addComponent<CarSpawner>();
    cars->EnemmyCars = trafficSet(w).cars;
    cars->followPath = true;
    auto* path = part(w, root, "Car Path", {})->addComponent<FollowPath>();
    path->setLoop(false);
    // Few samples: each costs the car a step's pause at its point.
    path->segmentsForCurve = 6;
    const float straight = (kTurnFrom + kOffScreen) / 3.0f;
    const float handle = kTurnRadius * kQuarterHandle;
    const Vec2 out{kTurnFrom + kTurnRadius, -kTurnRadius};
    const Vec2 end{out.x, out.y - kTurnLeg};
    const float third = kTurnLeg / 3.0f;
    pathNode(w, root, *path, {-kOffScreen, 0.0f}, {-straight, 0.0f}, {straight, 0.0f});
    pathNode(w, root, *path, {kTurnFrom, 0.0f}, {-straight, 0.0f}, {handle, 0.0f});
    pathNode(w, root, *path, out, {0.0f, handle}, {0.0f, -third});
    pathNode(w, root, *path, end, {0.0f, third}, {0.0f, -third});
    cars->m_pathController = path;
    if (auto* control = root->getComponent<CrossingControl>()) {
        control->CarSpawners.clear();
        control->CarSpawners.emplace_back(cars);
    }
    // Taken off the road halfway along the way out, before the path ends.
    strip(w, root, "Car Destroyer", {out.x, out.y - kTurnLeg * 0.5f}, "EnemyCarDestroyer",
          {1.0f, 0.5f});

    GameObject* bend = part(w, root, "Side Road Bend", {}, "RoadForColor");
    auto* paint = bend->addComponent<RoadPainter>();
    paint->sortingOrder = RoadPictures::kSideRoad;
    paint->ownWidth = RoadShapes::kRoadWidth;
    paint->ownLine = turnAwayLine();
    // The bend clears the scenery off its asphalt, a square about each of its points.
    for (const Vec2& p : paint->ownLine) {
        clearance.areas.push_back({p, {kKerbEdge + 0.1f, kKerbEdge + 0.1f}});
    }
}

// The cross road: a whole tile of side road over the junction and half tiles either way out
// past the spawners and destroyers (all tinted with the road), and a plain patch where it
// meets the main road so neither road's kerb or dashes run through the junction. Where the
// half tiles meet another crossing's side road or another piece's road they go under the
// road (RoadsideClearance).
void layCrossRoad(World& w, GameObject* root, GameObject* crossRoad, bool junction,
                  RoadsideClearance& clearance, bool bendsAway = false) {
    const float across = kKerbEdge * 2.0f;
    clearance.underRoadOrder = RoadPictures::kRoad - 1;
    // Tiles overlap a hair so no seam shows between them.
    constexpr float seam = 0.04f;
    if (bendsAway) {
        // Only the left half is straight; the right is the bend, drawn on its own.
        RoadPictures::add(w, crossRoad, "Cross Road Tile", "road/cross-road-half",
                          {-kTile * 0.25f, 0.0f}, {kTile * 0.5f + seam, across},
                          RoadPictures::kSideRoad)
            ->setTag("RoadForColor");
    } else {
        RoadPictures::dress(crossRoad, "road/cross-road", {kTile + seam, across},
                            RoadPictures::kSideRoad);
    }
    // Out past the spawners and destroyers: traffic drives on asphalt all the way.
    for (const float x : {0.75f, 1.25f, 1.75f, 2.25f}) {
        for (const float side : {-1.0f, 1.0f}) {
            if (bendsAway && side > 0.0f) {
                continue;
            }
            GameObject* t = RoadPictures::add(
                w, crossRoad, "Cross Road Tile", "road/cross-road-half", {side * x * kTile, 0.0f},
                {kTile * 0.5f + seam, across}, RoadPictures::kSideRoad);
            t->setTag("RoadForColor");
            clearance.outerTiles.emplace_back(t);
        }
    }
    if (junction) {
        GameObject* patch = RoadPictures::add(w, root, "Junction", "road/junction", {},
                                              {across, across}, RoadPictures::kJunction);
        patch->setTag("RoadForColor");
    }
}

// The sign pivots on the crossing's middle. The road builder turns crossings 0 to 3 by a
// quarter either way (`builderTurn` on the piece they are laid out for, the opposite on a
// road running the other way), which swings the sign to the driver's right before the
// crossing and turns it to face the driver. Where a bend runs through that spot, the sign
// stands at the first free corner of the crossing instead.
void dressSign(World& w, GameObject* sign, bool rail, const Hosts& hosts, float builderTurn,
               RoadsideClearance& clearance) {
    constexpr Vec2 approach{2.6f, -3.2f};
    // Beyond a U-turn's apex is free whichever way the U opens.
    const std::array<Vec2, 6> spots = {approach,
                                       Vec2{-approach.x, approach.y},
                                       Vec2{approach.x, -approach.y},
                                       approach * -1.0f,
                                       Vec2{0.0f, -6.0f},
                                       Vec2{0.0f, 6.0f}};
    Vec2 spot = approach;
    float best = -1e9f;
    for (const Vec2& c : spots) {
        const float room = roomOnHosts(hosts, c);
        if (room > best + 0.01f) {
            best = room;
            spot = c;
        }
        if (room > 0.6f) {
            break;
        }
    }
    const Vec2 offset = rotated(spot, -builderTurn);
    RoadPictures::add(w, sign, "Sign Picture",
                      rail ? "scenery/sign-railway" : "scenery/sign-crossing", {offset.x, offset.y},
                      {0.94f, 1.0f}, RoadPictures::kSign, -builderTurn);
    const Vec2 room{0.5f, 0.55f};
    clearance.areas.push_back({spot, room});
    if (builderTurn != 0.0f) {
        clearance.areas.push_back({spot * -1.0f, room});
    }
}

// An open barrier lies beside the road, hinged next to the rails: along the kerb away from
// the rails, or along the rails away from the road. On a bend it takes the first corner
// where it is clear of the asphalt, or stays out of the picture.
void barrier(World& w, GameObject* root, Vec2 at, const Hosts& hosts, std::vector<Vec2>& taken,
             RoadsideClearance& clearance, TrainSpwaner& trains) {
    GameObject* b = part(w, root, "Barrier", {at.x, at.y});
    constexpr float length = 2.0f;
    // The hinge is 24 px into the 448 px arm.
    const float centre = length * (0.5f - 24.0f / 448.0f);
    const std::array<Vec2, 4> hinges = {at, Vec2{-at.x, at.y}, Vec2{at.x, -at.y}, at * -1.0f};
    for (const Vec2& hinge : hinges) {
        if (std::find(taken.begin(), taken.end(), hinge) != taken.end()) {
            continue;
        }
        for (const Vec2 way : {Vec2{0.0f, hinge.y < 0.0f ? -1.0f : 1.0f},
                               Vec2{hinge.x < 0.0f ? -1.0f : 1.0f, 0.0f}}) {
            bool clear = true;
            for (float along = 0.0f; along <= length; along += 0.25f) {
                clear = clear && roomOnHosts(hosts, hinge + way * along) > 0.25f;
            }
            if (!clear) {
                continue;
            }
            const Vec2 mid = hinge + way * centre;
            // The arm turns about the hinge: lowered, it lies across its half of the road.
            const float open = std::atan2(way.y, way.x) * 180.0f / 3.14159265f;
            b->transform().setLocalPosition({hinge.x, hinge.y});
            b->transform().setLocalRotation(open);
            RoadPictures::add(w, b, "Arm", "scenery/barrier", {centre, 0.0f}, {length, 0.22f},
                              RoadPictures::kSign);
            auto* arm = b->addComponent<CrossingBarrier>();
            arm->openAngle = open;
            arm->closedAngle = hinge.x < 0.0f ? 0.0f : 180.0f;
            trains.Barriers.emplace_back(arm);
            clearance.areas.push_back({mid,
                                       {std::fabs(way.x) * length * 0.5f + 0.2f,
                                        std::fabs(way.y) * length * 0.5f + 0.2f}});
            taken.push_back(hinge);
            return;
        }
    }
}

// Lays a crossing in the root's axes: the main road along y, the cross road along x.
void dress(World& w, GameObject* root, Traffic traffic, const Hosts& hosts, float signTurn = 0.0f) {
    auto* control = root->addComponent<CrossingControl>();
    auto* clearance = root->addComponent<RoadsideClearance>();
    GameObject* crossRoad = part(w, root, "Cross Road", {}, "RoadForColor");
    if (traffic != Traffic::Rail) {
        // A fly-over's deck hides the meeting, so it needs no patch.
        layCrossRoad(w, root, crossRoad, traffic != Traffic::Bridge, *clearance,
                     traffic == Traffic::TurnAway);
        clearance->areas.push_back({{}, {kTile * 0.5f, kKerbEdge + 0.1f}});
    }
    control->Sign = part(w, root, "Sign", {});
    dressSign(w, control->Sign.get(), traffic == Traffic::Rail, hosts, signTurn, *clearance);
    switch (traffic) {
    case Traffic::FromRight:
        carLane(w, root, "Car Spawner", kOffScreen, 0.0f);
        break;
    case Traffic::FromLeft:
        carLane(w, root, "Car Spawner", -kOffScreen, 0.0f);
        break;
    case Traffic::TwoWay:
    case Traffic::Consecutive:
        carLane(w, root, "Car Spawner", -kOffScreen, -kLane);
        carLane(w, root, "Car Spawner", kOffScreen, kLane);
        control->multiSpawner = true;
        control->consecutiveSpawner = traffic == Traffic::Consecutive;
        break;
    case Traffic::Bridge: {
        // Cross traffic runs over a fly-over above the road and never meets the car.
        GameObject* bridge = part(w, root, "Bridge", {});
        RoadPictures::dress(bridge, "road/bridge", {6.5f, 3.6f}, RoadPictures::kBridge);
        clearance->areas.push_back({{}, {3.25f, 1.8f}});
        carLane(w, root, "Car Spawner", -kOffScreen, -kLane, {false, true});
        carLane(w, root, "Car Spawner", kOffScreen, kLane, {false, true});
        control->multiSpawner = true;
        break;
    }
    case Traffic::Truck:
        carLane(w, root, "Truck Spawner", kOffScreen, kLane, {true, false});
        break;
    case Traffic::TurnAway:
        turnAwayLane(w, root, *clearance);
        break;
    case Traffic::Rail: {
        GameObject* rails = part(w, root, "Rails", {});
        // The rails at the road, then on to where a train sets off and past its destroyer.
        const std::array<std::pair<float, float>, 3> railTiles = {
            {{0.0f, kRailTile}, {-14.0f, 12.0f}, {18.0f, 20.0f}}};
        for (const auto& [x, length] : railTiles) {
            RoadPictures::add(w, rails, "Rail Tile", "road/rail", {x, 0.0f}, {length + 0.02f, 1.5f},
                              RoadPictures::kJunction);
        }
        clearance->areas.push_back({{4.0f, 0.0f}, {24.0f, 0.85f}});
        railLine(w, root, *control);
        std::vector<Vec2> taken;
        barrier(w, root, {2.4f, -2.4f}, hosts, taken, *clearance, *control->TS.get());
        barrier(w, root, {-2.4f, 2.4f}, hosts, taken, *clearance, *control->TS.get());
        break;
    }
    }
}

struct LineLayout {
    const char* name;
    Heading heading;
    float side; // -1: the platform or bench on the piece's left, +1 on its right
};

constexpr std::array<LineLayout, PickUpTemplate::kCount> kPickUps = {{
    {"PickUpLineLeft", Heading::Up, -1.0f},
    {"PickUpLineRight", Heading::Up, 1.0f},
    {"PickUpLineLeftward", Heading::Left, 1.0f},
    {"PickUpLineRightward", Heading::Right, -1.0f},
    {"PickUpLineDownward", Heading::Down, 1.0f},
}};

constexpr std::array<LineLayout, DropTemplate::kCount> kDrops = {{
    {"DropOffLeft", Heading::Up, -1.0f},
    {"DropOffRight", Heading::Up, 1.0f},
    {"DropLineTop", Heading::Right, -1.0f},
    {"DropLineDownWard", Heading::Down, 1.0f},
    {"DropLineTopLeft", Heading::Left, 1.0f},
}};

constexpr std::array<const char*, DecorationTemplate::kCount> kDecoNames = {
    "Deco Park", "Deco Shops", "Deco Fountain", "Deco Playground", "Deco Side Street"};

template <size_t N> const LineLayout& layoutAt(const std::array<LineLayout, N>& list, int entry) {
    return list[static_cast<size_t>(entry < 0 || entry >= static_cast<int>(N) ? 0 : entry)];
}

// The car brakes on the first area and stops on the second, just past the line's middle.
constexpr float kBrakeAt = -2.0f;
constexpr float kStopAt = 1.0f;
constexpr float kAreaDepth = 0.25f;
const Color kLabelColour = Color::rgb(0x2b3347);

// Street furniture turns its front (the bottom of its picture) to the road on its side.
float facingRoad(float side) {
    return -90.0f * side;
}

// A strip across the road that the car meets as it drives over it.
GameObject* area(World& w, GameObject* root, const char* name, float y, const char* tag) {
    GameObject* o = part(w, root, name, {0.0f, y}, tag);
    auto* box = o->addComponent<BoxCollider2D>();
    box->setTrigger(true);
    box->setSize({RoadShapes::kRoadWidth, kAreaDepth});
    return o;
}

// What pick-up and drop lines share: turned to the layout's heading, the line's control,
// the area the car brakes in (named and tagged for the line's kind), the stop area and the
// line painted across the road where the car stops.
template <class Control>
Control* stopLine(World& w, const LineLayout& l, const char* brakeArea, const char* brakeTag,
                  const char* paint) {
    GameObject* root = w.createObject(l.name);
    root->transform().setRotation(RoadShapes::headingRotation(l.heading));
    auto* line = root->addComponent<Control>();
    area(w, root, brakeArea, kBrakeAt, brakeTag);
    area(w, root, "StopArea", kStopAt, "Stop");
    RoadPictures::add(w, root, "Line", paint, {0.0f, kStopAt + 0.3f},
                      {RoadShapes::kRoadWidth, 0.75f}, RoadPictures::kPaint);
    return line;
}

// The marker showing the line's number, on the kerb side of the road; the passenger stands
// there turned as the marker is.
IndexControl* indexMarker(World& w, GameObject* root, float x, float side, float rotation) {
    auto* index = part(w, root, "IndexMarker", {side * x, kStopAt}, nullptr, rotation)
                      ->addComponent<IndexControl>();
    index->right = side > 0.0f;
    return index;
}

// A trigger area only the passenger figures look for.
void figureArea(GameObject* o, Vec2 size) {
    auto* box = o->addComponent<BoxCollider2D>();
    box->setTrigger(true);
    box->setSize(size);
}

// A ring painted where the car stops; it shrinks and fades as the car reaches it.
void popMarker(World& w, GameObject* root) {
    GameObject* ring = RoadPictures::add(w, root, "Stop Marker", "ui/ring", {0.0f, kStopAt},
                                         {1.0f, 1.0f}, RoadPictures::kPaint);
    ring->transform().setLocalScale({0.8f, 0.8f, 1.0f});
    auto* box = ring->addComponent<BoxCollider2D>();
    box->setTrigger(true);
    box->setSize({RoadShapes::kRoadWidth / 0.8f, kAreaDepth});
    ring->addComponent<SpriteDisabler>()->disableOnColllide = true;
}

} // namespace

int RoadsideTemplates::crossingHostKind(int index) {
    return (index >= 0 && index < CrossingTemplate::kCount)
               ? kCrossingRows[static_cast<size_t>(index)].host
               : K::StraightUp;
}

const char* RoadsideTemplates::pickUpLineName(int entry) {
    return layoutAt(kPickUps, entry).name;
}

const char* RoadsideTemplates::dropLineName(int entry) {
    return layoutAt(kDrops, entry).name;
}

const char* RoadsideTemplates::decorationName(int entry) {
    return kDecoNames[static_cast<size_t>(
        entry < 0 || entry >= DecorationTemplate::kCount ? 0 : entry)];
}

GameObject* RoadsideTemplates::buildCrossing(World& w, int index) {
    GameObject* root = w.createObject("Crossing " + std::to_string(index));
    const int host = crossingHostKind(index);
    // Across the host piece at its position, whatever way the road runs there.
    root->transform().setRotation(RoadShapes::shape(host).headingAtOrigin());
    // The turn the road builder gives the sign of the crossings it lays in turns (the first
    // of each pair one way, the second the other) on their host kinds.
    const bool inTurns =
        index >= CrossingTemplate::VerticalFirst && index <= CrossingTemplate::HorizontalSecond;
    const float signTurn = inTurns ? (index % 2 == 0 ? -90.0f : 90.0f) : 0.0f;
    dress(w, root, trafficOf(index), hostsOfCrossing(index), signTurn);
    return root;
}

void RoadsideTemplates::dressOwnCrossing(World& w, GameObject* piece) {
    const RoadSurface* surface = piece->getComponent<RoadSurface>();
    dress(w, piece, Traffic::TwoWay,
          Hosts{{surface != nullptr ? surface->kind : K::CrossingStraightUp}});
}

GameObject* RoadsideTemplates::buildPickUpLine(World& w, int entry) {
    const LineLayout& l = layoutAt(kPickUps, entry);
    const float s = l.side;
    auto* line = stopLine<PickUpLineControl>(w, l, "PickUpArea", "PickUp", "road/pickup-line");
    GameObject* root = &line->gameObject();
    // The passenger waits on a paved strip along the kerb, the bench behind it.
    RoadPictures::add(w, root, "Pavement", "scenery/footpath", {s * 2.3f, kStopAt}, {0.8f, 2.8f},
                      RoadPictures::kGround);
    // The passenger waits here facing the road (figures face up their picture).
    line->IC = indexMarker(w, root, 2.4f, s, -facingRoad(s));
    popMarker(w, root);
    // Tinted with the passenger's colour when the line starts.
    line->Banch = part(w, root, "Bench", {s * 3.2f, kStopAt}, nullptr, facingRoad(s));
    RoadPictures::dress(line->Banch.get(), "scenery/bench", {1.25f, 0.5f}, RoadPictures::kStreet);
    // Three of these grow when the line starts: one of the first four (behind the stop),
    // one of the next two (beside the bench) and one of the last two (ahead).
    struct TreeSpot {
        float x, y, size;
    };
    constexpr std::array<TreeSpot, 8> trees = {{{3.3f, -1.4f, 1.3f},
                                                {2.9f, -2.4f, 1.2f},
                                                {3.5f, -2.9f, 1.3f},
                                                {3.0f, -0.6f, 1.1f},
                                                {3.8f, -0.1f, 0.95f},
                                                {3.8f, 2.1f, 0.95f},
                                                {3.2f, 3.1f, 1.3f},
                                                {2.8f, 2.9f, 1.1f}}};
    for (size_t j = 0; j < trees.size(); ++j) {
        const TreeSpot& t = trees[j];
        // Picture 2 is a bush cluster, wider than deep.
        const float depth = j % 4 == 2 ? t.size * 160.0f / 224.0f : t.size;
        GameObject* tree =
            RoadPictures::add(w, root, "Tree", "scenery/tree-" + std::to_string(j % 4),
                              {s * t.x, t.y}, {t.size, depth}, RoadPictures::kTree);
        tree->setActive(false);
        line->Treeassets.emplace_back(tree);
    }
    root->addComponent<RoadsideClearance>()->areas = {{{s * 2.95f, 0.1f}, {1.25f, 3.4f}}};
    return root;
}

GameObject* RoadsideTemplates::buildDropLine(World& w, int entry) {
    const LineLayout& l = layoutAt(kDrops, entry);
    const float s = l.side;
    auto* line = stopLine<DropLineControl>(w, l, "DropArea", "Drop", "road/drop-line");
    GameObject* root = &line->gameObject();
    // A paved strip along the kerb, long enough to reach the platform on either end.
    line->joiningPath = part(w, root, "JoiningPath", {s * 1.9f, kStopAt});
    RoadPictures::dress(line->joiningPath.get(), "scenery/footpath", {0.4f, 3.6f},
                        RoadPictures::kGround);
    // The platform runs along the road, its yellow edge (the top of its picture) to the
    // kerb; the line moves it a little ahead or back.
    line->Platfrom = part(w, root, "Platform", {s * 2.4f, kStopAt}, nullptr, -facingRoad(s));
    RoadPictures::dress(line->Platfrom.get(), "scenery/platform", {2.5f, 0.875f},
                        RoadPictures::kGround);
    // Its picture is chosen and tinted when the line is made.
    line->Shade = part(w, root, "Shade", {s * 3.4f, kStopAt}, nullptr, facingRoad(s));
    RoadPictures::dress(line->Shade.get(), "scenery/shelter-0", {2.0f, 1.25f},
                        RoadPictures::kStreet);
    line->shadeSprites = {"scenery/shelter-0", "scenery/shelter-1", "scenery/hut-1",
                          "scenery/hut-2"};
    line->DropPoint = part(w, root, "DropPoint", {s * 3.0f, kStopAt});
    // The passenger pays as it crosses the detector, a strip along the kerb side of the
    // platform, and turns back at the drop point.
    figureArea(part(w, root, "ManDropDetector", {s * 2.6f, kStopAt}, "ManDropDetector"),
               {0.2f, 2.4f});
    figureArea(part(w, root, "ManDropPoint", {s * 3.0f, kStopAt}, "ManDropPoint"), {0.2f, 0.2f});
    // It walks there facing away from the road.
    line->IG = indexMarker(w, root, 3.0f, s, facingRoad(s));
    popMarker(w, root);
    // The final destination's picture and its name under it, both set while the level runs
    // and shown only on the final line. The picture stands upright whichever way the road
    // runs; the name hangs under it, so it hides and moves with it.
    GameObject* monument = part(w, root, "LastMonument", {s * 4.5f, kStopAt}, nullptr,
                                -RoadShapes::headingRotation(l.heading));
    RoadPictures::dress(monument, "", {}, RoadPictures::kMonument);
    monument->setActive(false);
    line->LastMonumentSprite = monument;
    // Under a picture four units tall, at the scale the final line gives it (0.5 to 1.1).
    line->Ltext = part(w, monument, "LocationText", {0.0f, -2.5f});
    auto* label = line->Ltext->addComponent<TextMesh>();
    label->fontSize = 0.8f;
    label->color = kLabelColour;
    label->alignment = Alignment::UpperCenter;
    label->sortingOrder = RoadPictures::kText;
    DestinationTemplates::keepReadable(*label);
    // Garden 0 grows just ahead of a platform moved back (to -0.65, reaching 0.6), garden 1
    // just behind one moved ahead.
    for (int g = 0; g < 2; ++g) {
        const float y = g == 0 ? 1.4f : -1.4f;
        GameObject* garden = RoadPictures::add(
            w, root, "Garden " + std::to_string(g), "scenery/garden-" + std::to_string(g),
            {s * 2.75f, y}, {1.6f, 1.0f}, RoadPictures::kGround, facingRoad(s));
        garden->setActive(false);
        line->GardenList.emplace_back(garden);
    }
    auto* clearance = root->addComponent<RoadsideClearance>();
    clearance->areas = {{{s * 2.95f, kStopAt - 0.15f}, {1.25f, 3.1f}}};
    clearance->extra = monument;
    clearance->extraRadius = 2.4f;
    return root;
}

GameObject* RoadsideTemplates::buildDecoration(World& w, int entry) {
    GameObject* root = w.createObject(decorationName(entry));
    // Laid out on the right of a road heading up; the builder turns it to either side.
    const float front = facingRoad(1.0f);
    switch (entry) {
    case DecorationTemplate::VerticalFirst:
        RoadPictures::add(w, root, "Lawn", "scenery/lawn", {3.0f, 0.0f}, {2.1f, 2.8f},
                          RoadPictures::kGround);
        RoadPictures::add(w, root, "Pond", "scenery/deco-2", {3.15f, 0.35f}, {1.7f, 1.2f},
                          RoadPictures::kStreet, 90.0f);
        RoadPictures::add(w, root, "Tree", "scenery/tree-0", {3.2f, -2.5f}, {1.3f, 1.3f},
                          RoadPictures::kTree);
        RoadPictures::add(w, root, "Tree", "scenery/tree-3", {3.3f, 2.55f}, {1.3f, 1.3f},
                          RoadPictures::kTree);
        RoadPictures::add(w, root, "Bench", "scenery/bench", {2.2f, -1.0f}, {1.0f, 0.4f},
                          RoadPictures::kStreet, -front);
        break;
    case DecorationTemplate::VerticalSecond:
        RoadPictures::add(w, root, "Shop", "scenery/shop-0", {3.0f, -1.25f}, {2.25f, 2.0f},
                          RoadPictures::kStreet, front);
        RoadPictures::add(w, root, "Cafe", "scenery/shop-1", {3.0f, 1.25f}, {2.25f, 2.0f},
                          RoadPictures::kStreet, front);
        RoadPictures::add(w, root, "Tree", "scenery/tree-1", {3.4f, 3.1f}, {1.1f, 1.1f},
                          RoadPictures::kTree);
        break;
    case DecorationTemplate::HorizontalFirst:
        RoadPictures::add(w, root, "Plaza", "scenery/footpath", {2.95f, 0.0f}, {2.2f, 3.0f},
                          RoadPictures::kGround);
        RoadPictures::add(w, root, "Fountain", "scenery/deco-0", {3.0f, 0.0f}, {1.8f, 1.8f},
                          RoadPictures::kStreet);
        for (const float y : {-1.85f, 1.85f}) {
            RoadPictures::add(w, root, "Hedge", "scenery/hedge", {3.0f, y}, {0.45f, 2.2f},
                              RoadPictures::kStreet, 90.0f);
        }
        RoadPictures::add(w, root, "Flower Bed", "scenery/deco-1", {3.0f, -2.75f}, {1.6f, 1.0f},
                          RoadPictures::kStreet);
        break;
    case DecorationTemplate::HorizontalSecond:
        RoadPictures::add(w, root, "Playground", "scenery/deco-4", {3.05f, 0.6f}, {2.0f, 2.0f},
                          RoadPictures::kGround);
        RoadPictures::add(w, root, "Fence", "scenery/fence", {1.95f, 0.6f}, {0.3f, 2.4f},
                          RoadPictures::kStreet);
        RoadPictures::add(w, root, "Picnic", "scenery/deco-3", {3.0f, -1.7f}, {1.4f, 1.4f},
                          RoadPictures::kStreet);
        RoadPictures::add(w, root, "Tree", "scenery/tree-2", {3.2f, 2.75f}, {1.3f, 0.93f},
                          RoadPictures::kTree);
        break;
    default: {
        // A side street with traffic of its own crossing the road.
        dress(w, root, Traffic::FromRight, Hosts{{K::StraightUp, K::StraightDown}});
        RoadPictures::add(w, root, "Corner Shop", "scenery/shop-1", {3.05f, 2.9f}, {2.0f, 1.8f},
                          RoadPictures::kStreet, front);
        root->getComponent<RoadsideClearance>()->areas.push_back({{3.05f, 2.9f}, {1.0f, 1.0f}});
        return root;
    }
    }
    root->addComponent<RoadsideClearance>()->areas = {{{2.95f, 0.0f}, {1.25f, 3.2f}}};
    return root;
}

} // namespace cs
