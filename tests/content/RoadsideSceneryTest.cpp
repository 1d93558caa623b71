#include "../road/LaidLevel.h"
#include "content/RoadPictures.h"
#include "content/RoadShapes.h"
#include "platform/render/SpriteRenderer.h"
#include "road/GenerateRoad.h"
#include "road/RoadPainter.h"
#include "road/RoadSurface.h"
#include "road/RoadsideClearance.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <sstream>
#include <string>
#include <vector>

namespace cs {
namespace {

constexpr float kKerb = 0.22f;
// Rounded corners and soft shadows may graze the kerb; the body of a picture may not.
constexpr float kBody = 0.8f;

struct Segment {
    Vec2 a;
    Vec2 b;
    Box2 box;
};

// The side roads painted along a line of their own (ones that bend away), in the world.
std::vector<std::vector<Vec3>> paintedSideRoads(World& w) {
    std::vector<RoadPainter*> painters;
    for (GameObject* root : w.roots()) {
        root->getComponentsInChildren<RoadPainter>(painters);
    }
    std::vector<std::vector<Vec3>> out;
    for (const RoadPainter* p : painters) {
        if (p->ownLine.empty() || !p->gameObject().activeInHierarchy()) {
            continue;
        }
        std::vector<Vec3> line;
        for (const Vec2 v : p->ownLine) {
            line.push_back(p->gameObject().transform().transformPoint({v.x, v.y, 0.0f}));
        }
        out.push_back(std::move(line));
    }
    return out;
}

// Every piece's asphalt and every painted side road's (with their kerbs), as world segments.
std::vector<Segment> asphaltOf(World& w) {
    std::vector<RoadSurface*> surfaces;
    for (GameObject* root : w.roots()) {
        root->getComponentsInChildren<RoadSurface>(surfaces);
    }
    std::vector<std::vector<Vec3>> lines = paintedSideRoads(w);
    for (const RoadSurface* s : surfaces) {
        lines.push_back(s->worldCentreLine());
    }
    std::vector<Segment> out;
    for (const std::vector<Vec3>& line : lines) {
        const float reach = RoadShapes::kRoadWidth * 0.5f + kKerb;
        for (size_t i = 0; i + 1 < line.size(); ++i) {
            const Vec2 a = line[i].xy(), b = line[i + 1].xy();
            out.push_back({a,
                           b,
                           {std::min(a.x, b.x) - reach, std::min(a.y, b.y) - reach,
                            std::max(a.x, b.x) + reach, std::max(a.y, b.y) + reach}});
        }
    }
    return out;
}

float distanceTo(const Segment& s, Vec2 p) {
    const Vec2 ab = s.b - s.a;
    const float t = std::clamp((p - s.a).dot(ab) / std::max(ab.dot(ab), 1e-6f), 0.0f, 1.0f);
    return Vec2::distance(p, s.a + ab * t);
}

bool onAsphalt(const std::vector<Segment>& road, Vec2 p) {
    const float reach = 1.5f + kKerb;
    return std::any_of(road.begin(), road.end(), [&](const Segment& s) {
        return p.x >= s.box.minX && p.x <= s.box.maxX && p.y >= s.box.minY && p.y <= s.box.maxY &&
               distanceTo(s, p) < reach;
    });
}

// The centre and the edges of a picture's body, in world positions.
std::vector<Vec2> bodyOf(const SpriteRenderer& r) {
    const Transform& t = r.gameObject().transform();
    const Vec2 h = r.size * (0.5f * kBody);
    std::vector<Vec2> out;
    for (const Vec2 local : {Vec2{0.0f, 0.0f}, Vec2{h.x, 0.0f}, Vec2{-h.x, 0.0f}, Vec2{0.0f, h.y},
                             Vec2{0.0f, -h.y}, h, h * -1.0f, Vec2{h.x, -h.y}, Vec2{-h.x, h.y}}) {
        out.push_back(t.transformPoint({local.x, local.y, 0.0f}).xy());
    }
    return out;
}

// What stands beside the road; road furniture ("road/...") belongs on it.
bool isScenery(const SpriteRenderer& r) {
    if (r.sprite.name().rfind("road/", 0) == 0) {
        return false;
    }
    const int o = r.sortingOrder;
    return o == RoadPictures::kPieceScenery ||
           (o >= RoadPictures::kGround && o <= RoadPictures::kSign);
}

// The stretch of a side road or railway in sight as the car passes its crossing: the tiles
// nearest the junction, drawn over the road. Further out, where a side road runs on past
// or under another road to where its traffic leaves, that road's own lines and signs may
// stand beside it; only the piece scenery is cleared there.
bool nearItsCrossing(const SpriteRenderer& way) {
    const Vec3 local = way.gameObject().transform().localPosition();
    if (way.sprite.name() == "road/rail") {
        return std::fabs(local.x) < 1.0f;
    }
    return way.sortingOrder > RoadPictures::kRoad &&
           std::fabs(local.x) < RoadShapes::kStraightLength * 1.5f;
}

bool isPieceScenery(const SpriteRenderer& r) {
    for (const GameObject* o = &r.gameObject(); o != nullptr; o = o->parent()) {
        if (o->compareTag(RoadsideClearance::kSceneryTag)) {
            return true;
        }
    }
    return false;
}

// Roads drawn as pictures: side roads and rails, where traffic and trains run.
bool isTrafficWay(const SpriteRenderer& r) {
    return r.sprite.name().rfind("road/cross-road", 0) == 0 || r.sprite.name() == "road/rail";
}

bool inside(const SpriteRenderer& way, Vec2 p) {
    const Vec3 local = way.gameObject().transform().inverseTransformPoint({p.x, p.y, 0.0f});
    return std::fabs(local.x) < way.size.x * 0.5f && std::fabs(local.y) < way.size.y * 0.5f;
}

std::string describe(const SpriteRenderer& r) {
    std::ostringstream s;
    const Vec3 at = r.gameObject().transform().position();
    s << r.sprite.name() << " of '";
    const GameObject* top = &r.gameObject();
    while (top->parent() != nullptr && top->parent()->parent() != nullptr) {
        top = top->parent();
    }
    s << top->name() << "'";
    s << " at (" << at.x << ", " << at.y << ")";
    return s.str();
}

class RoadsideScenery : public ::testing::TestWithParam<int> {};

// Laid and run for a frame, so every line, crossing and decoration has cleared its room:
// nothing beside the road stands on any piece's asphalt, and nothing stands on a side road
// or a railway.
TEST_P(RoadsideScenery, StaysOffEveryRoadOfTheLevel) {
    // Different draws, and each way the final stretch may turn.
    struct Run {
        uint64_t seed;
        int placement;
    };
    for (const Run run : {Run{7, 0}, Run{11, 2}, Run{13, 3}}) {
        const uint64_t seed = run.seed;
        test::LaidLevel level(GetParam(), run.placement, seed);
        level.engine().tick();
        level.engine().tick();
        World& w = level.engine().world();
        const std::vector<Segment> road = asphaltOf(w);
        std::vector<SpriteRenderer*> pictures;
        for (GameObject* root : w.roots()) {
            root->getComponentsInChildren<SpriteRenderer>(pictures);
        }
        std::vector<const SpriteRenderer*> ways;
        for (const SpriteRenderer* r : pictures) {
            if (isTrafficWay(*r) && r->gameObject().activeInHierarchy()) {
                ways.push_back(r);
            }
        }
        ASSERT_FALSE(ways.empty());
        int scenery = 0;
        std::vector<std::string> problems;
        for (const SpriteRenderer* r : pictures) {
            if (!isScenery(*r) || !r->gameObject().activeInHierarchy() ||
                r->gameObject().destroyed()) {
                continue;
            }
            ++scenery;
            const std::vector<Vec2> body = bodyOf(*r);
            if (std::any_of(body.begin(), body.end(), [&](Vec2 p) { return onAsphalt(road, p); })) {
                problems.push_back(describe(*r) + " on the asphalt");
            }
            for (const SpriteRenderer* way : ways) {
                if (!nearItsCrossing(*way) && !isPieceScenery(*r)) {
                    continue;
                }
                if (std::any_of(body.begin(), body.end(),
                                [&](Vec2 p) { return inside(*way, p); })) {
                    problems.push_back(describe(*r) + " on " + describe(*way));
                }
            }
        }
        std::string listed;
        for (size_t i = 0; i < problems.size() && i < 12; ++i) {
            listed += "\n  " + problems[i];
        }
        EXPECT_TRUE(problems.empty())
            << "seed " << seed << ", " << problems.size() << " pictures in the way:" << listed;
        // A level is lined with scenery, not bare grass.
        EXPECT_GT(scenery, static_cast<int>(level.pieces().size()));
    }
}

// A side road's outer tiles run on under any other piece's road they meet, so that road
// shows whole, and a bending side road beyond its junction ends short of it: two roads
// never run over each other without a junction.
TEST_P(RoadsideScenery, SideRoadsGoUnderOtherRoads) {
    test::LaidLevel level(GetParam());
    level.engine().tick();
    World& w = level.engine().world();
    std::vector<RoadSurface*> surfaces;
    for (GameObject* root : w.roots()) {
        root->getComponentsInChildren<RoadSurface>(surfaces);
    }
    std::vector<std::string> problems;
    for (GameObject* root : w.roots()) {
        std::vector<SpriteRenderer*> pictures;
        root->getComponentsInChildren<SpriteRenderer>(pictures);
        for (const SpriteRenderer* tile : pictures) {
            if (tile->sprite.name() != "road/cross-road-half" ||
                !tile->gameObject().activeInHierarchy()) {
                continue;
            }
            // The junction: the crossing the tile belongs to.
            const GameObject* crossing = &tile->gameObject();
            while (crossing->getComponent<RoadsideClearance>() == nullptr) {
                crossing = crossing->parent();
            }
            const Vec2 junction = crossing->transform().position().xy();
            const Transform& t = tile->gameObject().transform();
            for (const RoadSurface* s : surfaces) {
                std::vector<Segment> road;
                const std::vector<Vec3> line = s->worldCentreLine();
                for (size_t i = 0; i + 1 < line.size(); ++i) {
                    const Vec2 a = line[i].xy(), b = line[i + 1].xy();
                    road.push_back({a,
                                    b,
                                    {std::min(a.x, b.x) - 2.0f, std::min(a.y, b.y) - 2.0f,
                                     std::max(a.x, b.x) + 2.0f, std::max(a.y, b.y) + 2.0f}});
                }
                if (onAsphalt(road, junction)) {
                    continue; // the road the crossing sits on
                }
                // The tile's middle, well inside its ends, on the other road.
                for (const float u : {-0.3f, 0.0f, 0.3f}) {
                    const Vec2 p = t.transformPoint({u * tile->size.x, 0.0f, 0.0f}).xy();
                    if (onAsphalt(road, p) && tile->sortingOrder >= RoadPictures::kRoad) {
                        problems.push_back(describe(*tile));
                        break;
                    }
                }
            }
        }
    }
    for (const std::vector<Vec3>& bend : paintedSideRoads(w)) {
        const Vec2 junction = bend.front().xy();
        for (const RoadSurface* s : surfaces) {
            std::vector<Segment> road;
            const std::vector<Vec3> line = s->worldCentreLine();
            for (size_t i = 0; i + 1 < line.size(); ++i) {
                const Vec2 a = line[i].xy(), b = line[i + 1].xy();
                // Reaching both kerbs: the two asphalts may not even touch.
                constexpr float reach = 1.5f + kKerb + 1.5f;
                road.push_back({a,
                                b,
                                {std::min(a.x, b.x) - reach, std::min(a.y, b.y) - reach,
                                 std::max(a.x, b.x) + reach, std::max(a.y, b.y) + reach}});
            }
            if (onAsphalt(road, junction)) {
                continue;
            }
            for (const Vec3& p : bend) {
                if (std::any_of(road.begin(), road.end(), [&](const Segment& g) {
                        return distanceTo(g, p.xy()) < 1.5f + kKerb + 1.5f + kKerb;
                    })) {
                    problems.push_back("bending side road at (" + std::to_string(p.x) + ", " +
                                       std::to_string(p.y) + ")");
                    break;
                }
            }
        }
    }
    EXPECT_TRUE(problems.empty()) << problems.size() << " side road tiles on another road, first "
                                  << (problems.empty() ? "" : problems.front());
}

INSTANTIATE_TEST_SUITE_P(EveryLevel, RoadsideScenery, ::testing::Range(1, 61));

} // namespace
} // namespace cs
