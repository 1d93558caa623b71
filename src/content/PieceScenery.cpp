#include "content/PieceScenery.h"

#include "content/RoadPictures.h"
#include "content/RoadShapes.h"
#include "platform/core/World.h"
#include "road/RoadsideClearance.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <map>
#include <mutex>
#include <string>
#include <vector>

namespace cs {

namespace {

constexpr float kTreeSize = 1.4f;
constexpr float kHouseSize = 2.2f;

uint32_t mix(uint32_t x) {
    x ^= x >> 16;
    x *= 0x7feb352dU;
    x ^= x >> 15;
    x *= 0x846ca68bU;
    x ^= x >> 16;
    return x;
}

// A small deterministic stream: the look of a piece must not draw from the game's random
// numbers, or laying a level would change what the catalogue's draws give.
class Dice {
public:
    explicit Dice(uint32_t seed) : state_(mix(seed + 0x9e3779b9U)) {}
    uint32_t next() { return state_ = mix(state_ + 0x9e3779b9U); }
    int below(int n) { return static_cast<int>(next() % static_cast<uint32_t>(n)); }
    float between(float a, float b) {
        return a + (b - a) * static_cast<float>(next() % 1000U) / 999.0f;
    }

private:
    uint32_t state_;
};

std::string tree(Dice& d) {
    return "scenery/tree-" + std::to_string(d.below(4));
}

void item(World& w, GameObject* scenery, const std::string& sprite, Vec3 at, float size,
          float rotation) {
    const bool tree = sprite.find("tree") != std::string::npos;
    // The bush cluster is wider than it is deep.
    const float depth = sprite == "scenery/tree-2" ? size * 160.0f / 224.0f : size;
    GameObject* o = RoadPictures::add(w, scenery, tree ? "Roadside Tree" : "Roadside House", sprite,
                                      at, {size, depth}, RoadPictures::kPieceScenery, rotation);
    o->setTag(RoadsideClearance::kSceneryTag);
}

// Trees keep their shadows to one side, so only buildings turn: their front (the bottom of
// the picture) to the road.
float facingRoad(float side) {
    return -90.0f * side;
}

void plantStraight(World& w, GameObject* scenery, float length, Dice& d) {
    const float half = length * 0.5f;
    const float inner = RoadPictures::kRoadEdge + PieceScenery::kKerbGap;
    const float middle = (inner + PieceScenery::kStraightReach) * 0.5f;
    for (const float side : {-1.0f, 1.0f}) {
        if (length < 4.0f) {
            // A connector: room for one tree at most.
            if (d.below(2) == 0) {
                item(w, scenery, tree(d), {side * middle, 0.0f}, 1.2f, 0.0f);
            }
            continue;
        }
        switch (d.below(4)) {
        case 0: { // a row of trees
            const float size = d.between(1.25f, kTreeSize);
            const float room = middle - inner - size * 0.5f;
            for (float y = -half + 1.0f; y <= half - 0.9f; y += 2.05f) {
                const float x = middle + d.between(-room, room);
                item(w, scenery, tree(d), {side * x, y}, size, 0.0f);
            }
            break;
        }
        case 1: // two houses with a tree between
            item(w, scenery, "scenery/house-" + std::to_string(d.below(4)),
                 {side * middle, -half + kHouseSize * 0.5f + 0.1f}, kHouseSize, facingRoad(side));
            item(w, scenery, tree(d), {side * middle, 0.2f}, 1.3f, 0.0f);
            item(w, scenery, "scenery/house-" + std::to_string(d.below(4)),
                 {side * middle, half - kHouseSize * 0.5f - 0.1f}, kHouseSize, facingRoad(side));
            break;
        case 2: // a city block framed by trees
            item(w, scenery, tree(d), {side * middle, -half + 0.9f}, 1.3f, 0.0f);
            item(w, scenery, "scenery/block-" + std::to_string(d.below(4)), {side * middle, 0.0f},
                 kHouseSize, facingRoad(side));
            item(w, scenery, tree(d), {side * middle, half - 0.9f}, 1.3f, 0.0f);
            break;
        default: { // a house at one end, trees along the rest
            const float end = d.below(2) == 0 ? -1.0f : 1.0f;
            item(w, scenery, "scenery/house-" + std::to_string(d.below(4)),
                 {side * middle, end * (half - kHouseSize * 0.5f - 0.1f)}, kHouseSize,
                 facingRoad(side));
            item(w, scenery, tree(d), {side * (middle + d.between(-0.3f, 0.3f)), -end * 0.4f}, 1.3f,
                 0.0f);
            item(w, scenery, tree(d), {side * (middle + d.between(-0.3f, 0.3f)), -end * 2.9f},
                 kTreeSize, 0.0f);
            break;
        }
        }
    }
}

// The spots of a grid over a bend's own bounds with room for a tree, roomiest first. They
// depend on the kind alone, and every copy of a bend would measure them again.
struct TurnSpots {
    struct Spot {
        Vec2 at;
        float room;
    };
    Vec2 lo, hi;
    std::vector<Spot> spots;
};

TurnSpots measureTurn(const std::vector<Vec3>& line) {
    TurnSpots t;
    t.lo = {std::numeric_limits<float>::max(), std::numeric_limits<float>::max()};
    t.hi = t.lo * -1.0f;
    for (const Vec3& p : line) {
        t.lo = {std::min(t.lo.x, p.x), std::min(t.lo.y, p.y)};
        t.hi = {std::max(t.hi.x, p.x), std::max(t.hi.y, p.y)};
    }
    constexpr float step = 0.5f;
    for (float x = t.lo.x; x <= t.hi.x; x += step) {
        for (float y = t.lo.y; y <= t.hi.y; y += step) {
            const float room = RoadPictures::roomBeside(line, {x, y}) - PieceScenery::kKerbGap;
            if (room > kTreeSize * 0.5f) {
                t.spots.push_back({{x, y}, room});
            }
        }
    }
    std::stable_sort(
        t.spots.begin(), t.spots.end(),
        [](const TurnSpots::Spot& a, const TurnSpots::Spot& b) { return a.room > b.room; });
    return t;
}

const TurnSpots& turnSpots(int kind) {
    static std::mutex guard;
    static std::map<int, TurnSpots> measured;
    const std::lock_guard<std::mutex> lock(guard);
    auto it = measured.find(kind);
    if (it == measured.end()) {
        it = measured.emplace(kind, measureTurn(RoadShapes::shape(kind).centreLine(16))).first;
    }
    return it->second;
}

// Inside a bend: the best of its spots, a house now and then, trees otherwise.
void plantTurn(World& w, GameObject* scenery, int kind, Dice& d) {
    const TurnSpots& turn = turnSpots(kind);
    const Vec2 lo = turn.lo;
    const Vec2 hi = turn.hi;
    using Spot = TurnSpots::Spot;
    const std::vector<Spot>& spots = turn.spots;
    struct Placed {
        Vec2 at;
        float radius;
    };
    std::vector<Placed> placed;
    for (const Spot& s : spots) {
        // A house needs room for its corners; a roomy bend gets one now and then.
        const bool house = placed.empty() && s.room > kHouseSize * 0.72f && d.below(2) == 0;
        const float size = house ? kHouseSize : std::min(kTreeSize, s.room * 2.0f);
        const float radius = size * 0.5f;
        const bool free = std::all_of(placed.begin(), placed.end(), [&](const Placed& p) {
            return Vec2::distance(p.at, s.at) > p.radius + radius;
        });
        if (!free || s.at.x - radius < lo.x - 0.01f || s.at.x + radius > hi.x + 0.01f ||
            s.at.y - radius < lo.y - 0.01f || s.at.y + radius > hi.y + 0.01f) {
            continue;
        }
        if (house) {
            item(w, scenery, "scenery/house-" + std::to_string(d.below(4)), {s.at.x, s.at.y}, size,
                 90.0f * static_cast<float>(d.below(4)));
        } else {
            item(w, scenery, tree(d), {s.at.x, s.at.y}, size, 0.0f);
        }
        placed.push_back({s.at, radius});
        if (placed.size() >= 3) {
            break;
        }
    }
}

} // namespace

GameObject* PieceScenery::plant(World& w, GameObject* piece, int kind, uint32_t seed) {
    const PieceShape& shape = RoadShapes::shape(kind);
    GameObject* scenery = w.createObject("Scenery", piece);
    Dice d(seed * 31U + static_cast<uint32_t>(kind));
    if (shape.enter == shape.leave) {
        plantStraight(w, scenery, Vec3::distance(shape.entry(), shape.exit()), d);
    } else {
        plantTurn(w, scenery, kind, d);
    }
    return scenery;
}

} // namespace cs
