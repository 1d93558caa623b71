#include "content/RoadsideTemplates.h"

#include "content/RoadShapes.h"
#include "platform/core/World.h"
#include "road/CrossingControl.h"
#include "road/DropLineControl.h"
#include "road/IndexControl.h"
#include "road/PickUpLineControl.h"

#include <array>
#include <string>

namespace cs {

namespace {

enum class Traffic { FromRight, FromLeft, TwoWay, Consecutive, Rail, Bridge, Truck };

// The kind each crossing template sits on in the catalogue (11 and 36 are never used).
constexpr std::array<int, 43> kHostKind = {
    0,  0,  2,  2,  12, 13, 23, 13, 12, 25, 26, 0, 17, 12, 22, 13, 23, 25, 26, 14, 15, 29,
    32, 33, 37, 34, 41, 40, 0,  0,  0,  2,  3,  0, 1,  2,  2,  0,  0,  0,  0,  3,  3};

Traffic trafficOf(int index) {
    switch (index) {
    case 0:
    case 2:
        return Traffic::FromRight;
    case 1:
    case 3:
        return Traffic::FromLeft;
    case 4:
    case 5:
    case 40:
        return Traffic::TwoWay;
    case 37:
    case 39:
    case 41:
        return Traffic::Rail;
    case 38:
        return Traffic::Bridge;
    case 42:
        return Traffic::Consecutive;
    default: {
        static constexpr std::array<Traffic, 7> cycle = {
            Traffic::Rail,  Traffic::TwoWay,   Traffic::Consecutive, Traffic::Bridge,
            Traffic::Truck, Traffic::FromLeft, Traffic::FromRight};
        return cycle[static_cast<size_t>((index - 6) % 7)];
    }
    }
}

constexpr float kOffScreen = 13.0f; // spawners and destroyers sit outside the view
constexpr float kLane = 0.8f;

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

// Cars drive along the spawner's own "up"; 90 sends them to -x, -90 to +x.
void carLane(World& w, GameObject* root, const char* spawner, float fromX, float laneY) {
    const float rotation = fromX > 0.0f ? 90.0f : -90.0f;
    part(w, root, spawner, {fromX, laneY}, nullptr, rotation);
    part(w, root, "Car Destroyer", {-fromX - (fromX > 0.0f ? 1.0f : -1.0f), laneY},
         "EnemyCarDestroyer");
}

// Lays a crossing in the root's axes: the main road along y, the cross road along x.
void dress(World& w, GameObject* root, Traffic traffic) {
    auto* control = root->addComponent<CrossingControl>();
    part(w, root, "Cross Road", {}, "RoadForColor");
    // Beside the main road, before the crossing.
    control->Sign = part(w, root, "Sign", {2.6f, -3.2f});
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
    case Traffic::Bridge:
        // Cross traffic runs over a fly-over above the road and never meets the car.
        part(w, root, "Bridge", {});
        carLane(w, root, "Car Spawner", -kOffScreen, -kLane);
        carLane(w, root, "Car Spawner", kOffScreen, kLane);
        control->multiSpawner = true;
        break;
    case Traffic::Truck:
        carLane(w, root, "Truck Spawner", kOffScreen, -kLane);
        break;
    case Traffic::Rail:
        part(w, root, "Rails", {});
        part(w, root, "Train Spawner", {-kOffScreen, 0.0f}, nullptr, -90.0f);
        part(w, root, "Barrier", {2.4f, -2.4f});
        part(w, root, "Barrier", {-2.4f, 2.4f});
        part(w, root, "Train Collision Enabler", {-6.0f, 0.0f}, "TrainCollisionEnabler");
        part(w, root, "Train Collision Disabler", {6.0f, 0.0f}, "TrainCollisionDisabler");
        part(w, root, "Train Destroyer", {kOffScreen + 1.0f, 0.0f}, "EnemyCarDestroyer");
        break;
    }
}

struct LineLayout {
    const char* name;
    Heading heading;
    float side; // -1: the platform or bench on the piece's left, +1 on its right
};

constexpr std::array<LineLayout, 5> kPickUps = {{
    {"PickUpLineLeft", Heading::Up, -1.0f},
    {"PickUpLineRight", Heading::Up, 1.0f},
    {"PickUpLineLeftward", Heading::Left, 1.0f},
    {"PickUpLineRightward", Heading::Right, -1.0f},
    {"PickUpLineDownward", Heading::Down, 1.0f},
}};

constexpr std::array<LineLayout, 5> kDrops = {{
    {"DropOffLeft", Heading::Up, -1.0f},
    {"DropOffRight", Heading::Up, 1.0f},
    {"DropLineTop", Heading::Right, -1.0f},
    {"DropLineDownWard", Heading::Down, 1.0f},
    {"DropLineTopLeft", Heading::Left, 1.0f},
}};

constexpr std::array<const char*, 5> kDecoNames = {"Deco Park", "Deco Shops", "Deco Fountain",
                                                   "Deco Playground", "Deco Side Street"};

template <size_t N> const LineLayout& layoutAt(const std::array<LineLayout, N>& list, int entry) {
    return list[static_cast<size_t>(entry < 0 || entry >= static_cast<int>(N) ? 0 : entry)];
}

// The car brakes on the first area and stops on the second, just past the line's middle.
constexpr float kBrakeAt = -2.0f;
constexpr float kStopAt = 1.0f;

} // namespace

int RoadsideTemplates::crossingHostKind(int index) {
    return (index >= 0 && index < static_cast<int>(kHostKind.size()))
               ? kHostKind[static_cast<size_t>(index)]
               : 0;
}

const char* RoadsideTemplates::pickUpLineName(int entry) {
    return layoutAt(kPickUps, entry).name;
}

const char* RoadsideTemplates::dropLineName(int entry) {
    return layoutAt(kDrops, entry).name;
}

const char* RoadsideTemplates::decorationName(int entry) {
    return kDecoNames[static_cast<size_t>(entry < 0 || entry > 4 ? 0 : entry)];
}

GameObject* RoadsideTemplates::buildCrossing(World& w, int index) {
    GameObject* root = w.createObject("Crossing " + std::to_string(index));
    // Across the host piece at its position, whatever way the road runs there.
    root->transform().setRotation(RoadShapes::shape(crossingHostKind(index)).headingAtOrigin());
    dress(w, root, trafficOf(index));
    return root;
}

void RoadsideTemplates::dressOwnCrossing(World& w, GameObject* piece) {
    dress(w, piece, Traffic::TwoWay);
}

GameObject* RoadsideTemplates::buildPickUpLine(World& w, int entry) {
    const LineLayout& l = layoutAt(kPickUps, entry);
    GameObject* root = w.createObject(l.name);
    root->transform().setRotation(RoadShapes::headingRotation(l.heading));
    auto* line = root->addComponent<PickUpLineControl>();
    part(w, root, "PickUpArea", {0.0f, kBrakeAt}, "PickUp");
    part(w, root, "StopArea", {0.0f, kStopAt}, "Stop");
    GameObject* marker = part(w, root, "IndexMarker", {l.side * 2.4f, kStopAt});
    auto* index = marker->addComponent<IndexControl>();
    index->right = l.side > 0.0f;
    line->IC = index;
    line->Banch = part(w, root, "Bench", {l.side * 3.2f, kStopAt});
    for (int j = 0; j < 8; ++j) {
        const float out = 4.2f + static_cast<float>(j % 2) * 1.2f;
        GameObject* tree = part(w, root, "Tree", {l.side * out, -3.0f + static_cast<float>(j)});
        tree->setActive(false);
        line->Treeassets.emplace_back(tree);
    }
    return root;
}

GameObject* RoadsideTemplates::buildDropLine(World& w, int entry) {
    const LineLayout& l = layoutAt(kDrops, entry);
    GameObject* root = w.createObject(l.name);
    root->transform().setRotation(RoadShapes::headingRotation(l.heading));
    auto* line = root->addComponent<DropLineControl>();
    part(w, root, "DropArea", {0.0f, kBrakeAt}, "Drop");
    part(w, root, "StopArea", {0.0f, kStopAt}, "Stop");
    line->joiningPath = part(w, root, "JoiningPath", {l.side * 1.9f, kStopAt});
    line->Platfrom = part(w, root, "Platform", {l.side * 2.4f, kStopAt});
    line->Shade = part(w, root, "Shade", {l.side * 3.4f, kStopAt});
    line->DropPoint = part(w, root, "DropPoint", {l.side * 3.0f, kStopAt});
    part(w, root, "ManDropDetector", {l.side * 2.6f, kStopAt}, "ManDropDetector");
    part(w, root, "ManDropPoint", {l.side * 3.0f, kStopAt}, "ManDropPoint");
    GameObject* marker = part(w, root, "IndexMarker", {l.side * 3.0f, kStopAt});
    auto* index = marker->addComponent<IndexControl>();
    index->right = l.side > 0.0f;
    line->IG = index;
    GameObject* monument = part(w, root, "LastMonument", {l.side * 4.5f, kStopAt});
    monument->setActive(false);
    line->LastMonumentSprite = monument;
    line->Ltext = part(w, root, "LocationText", {l.side * 4.5f, kStopAt - 1.5f});
    for (int g = 0; g < 2; ++g) {
        // Garden 0 goes with a platform on the negative side, garden 1 with the positive.
        const float side = g == 0 ? -1.0f : 1.0f;
        GameObject* garden = part(w, root, "Garden " + std::to_string(g), {side * 4.0f, 2.6f});
        garden->setActive(false);
        line->GardenList.emplace_back(garden);
    }
    return root;
}

GameObject* RoadsideTemplates::buildDecoration(World& w, int entry) {
    GameObject* root = w.createObject(decorationName(entry));
    switch (entry) {
    case 0:
        part(w, root, "Lawn", {5.5f, 0.0f});
        part(w, root, "Tree", {4.6f, -2.5f});
        part(w, root, "Tree", {4.6f, 2.5f});
        part(w, root, "Bench", {3.6f, 0.0f});
        break;
    case 1:
        part(w, root, "Shop Front", {5.8f, 0.0f});
        part(w, root, "Awning", {4.2f, 0.0f});
        break;
    case 2:
        part(w, root, "Fountain", {5.0f, 0.0f});
        part(w, root, "Hedge", {3.4f, 0.0f});
        break;
    case 3:
        part(w, root, "Playground", {5.2f, 0.0f});
        part(w, root, "Fence", {3.3f, 0.0f});
        break;
    default:
        // A side street with traffic of its own crossing the road.
        dress(w, root, Traffic::FromRight);
        part(w, root, "Corner Shop", {5.5f, 3.0f});
        break;
    }
    return root;
}

} // namespace cs
