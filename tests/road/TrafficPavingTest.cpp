// Traffic drives on road: every lane of every crossing, from where its cars (or trains)
// appear to where they are taken off, runs over asphalt or rails on every catalogue level.
#include "LaidLevel.h"

#include "driving/CarSpawner.h"
#include "platform/render/SpriteRenderer.h"
#include "road/CrossingControl.h"
#include "road/FollowPath.h"
#include "road/RoadPainter.h"
#include "road/RoadSurface.h"
#include "road/TrainSpwaner.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace cs {
namespace {

// Lanes are walked in steps this long.
constexpr float kStep = 0.25f;
// The last road pieces and tiles the walk found: the next point is most likely on one.
struct Ground {
    std::vector<RoadSurface::Laid> roads;
    std::vector<const SpriteRenderer*> pictures; // side roads, junctions, bridges, rails
    std::vector<const RoadPainter*> painted;     // side roads drawn along a line

    bool paved(Vec2 p) const {
        for (const RoadSurface::Laid& r : roads) {
            if (RoadSurface::nearestOn(r.line, p).distance <= r.width * 0.5f) {
                return true;
            }
        }
        for (const SpriteRenderer* s : pictures) {
            const Vec3 local = s->transform().inverseTransformPoint({p.x, p.y, 0.0f});
            if (std::fabs(local.x) <= s->size.x * 0.5f && std::fabs(local.y) <= s->size.y * 0.5f) {
                return true;
            }
        }
        for (const RoadPainter* r : painted) {
            std::vector<Vec3> line;
            for (const Vec2& q : r->ownLine) {
                line.push_back(r->transform().transformPoint({q.x, q.y, 0.0f}));
            }
            if (RoadSurface::nearestOn(line, p).distance <= r->ownWidth * 0.5f) {
                return true;
            }
        }
        return false;
    }
};

Ground groundOf(Engine& engine) {
    Ground g;
    g.roads = RoadSurface::laidIn(engine.world(), engine.time().frameCount());
    std::vector<SpriteRenderer*> sprites;
    std::vector<RoadPainter*> painters;
    for (GameObject* root : engine.world().roots()) {
        root->getComponentsInChildren<SpriteRenderer>(sprites);
        root->getComponentsInChildren<RoadPainter>(painters);
    }
    for (const SpriteRenderer* s : sprites) {
        const std::string& name = s->gameObject().name();
        const GameObject* parent = s->gameObject().parent();
        const bool rails = name == "Rails" || (parent != nullptr && parent->name() == "Rails");
        const bool bridge = name == "Bridge";
        if (name == "Cross Road Tile" || name == "Junction" || rails || bridge ||
            s->gameObject().name() == "Cross Road") {
            g.pictures.push_back(s);
        }
    }
    for (const RoadPainter* p : painters) {
        if (!p->ownLine.empty()) {
            g.painted.push_back(p);
        }
    }
    return g;
}

// The points a lane's traffic passes, from its spawner on: along the spawner's "up" to the
// first car destroyer on that line, or the followed path's nodes, or the train's line.
std::vector<Vec2> lanePoints(const CrossingControl& crossing, const CarSpawner& spawner) {
    std::vector<Vec2> nodes;
    if (spawner.followPath && spawner.m_pathController) {
        for (const ObjectRef& n : spawner.m_pathController->points) {
            if (const GameObject* o = n.get()) {
                nodes.push_back(o->transform().position().xy());
            }
        }
    } else {
        const Vec2 from = spawner.transform().position().xy();
        const Vec2 way = spawner.transform().up();
        // The destroyer standing on this line furthest along it.
        float reach = 0.0f;
        for (const GameObject* c : crossing.gameObject().children()) {
            if (c->compareTag("EnemyCarDestroyer")) {
                const Vec2 d = c->transform().position().xy() - from;
                const float along = d.x * way.x + d.y * way.y;
                const float off = std::fabs(d.x * way.y - d.y * way.x);
                if (off < 0.1f && along > reach) {
                    reach = along;
                }
            }
        }
        nodes = {from, from + way * reach};
    }
    std::vector<Vec2> out;
    for (size_t i = 1; i < nodes.size(); ++i) {
        const Vec2 d = nodes[i] - nodes[i - 1];
        const int steps = std::max(1, static_cast<int>(d.length() / kStep));
        for (int k = 0; k <= steps; ++k) {
            out.push_back(nodes[i - 1] + d * (static_cast<float>(k) / steps));
        }
    }
    return out;
}

std::vector<Vec2> trainPoints(const CrossingControl& crossing) {
    // Trains run along the crossing's x axis from the spawner's start to the destroyer.
    const Transform& t = crossing.transform();
    float from = 0.0f, to = 0.0f;
    for (const GameObject* c : crossing.gameObject().children()) {
        const float x = t.inverseTransformPoint(c->transform().position()).x;
        if (c->getComponent<TrainSpwaner>() != nullptr) {
            from = x + TrainSpwaner::kLead;
        } else if (c->name() == "Train Destroyer") {
            to = x;
        }
    }
    std::vector<Vec2> out;
    for (float x = from; x <= to; x += kStep) {
        out.push_back(t.transformPoint({x, 0.0f, 0.0f}).xy());
    }
    return out;
}

TEST(TrafficPaving, EveryLaneOfEveryLevelRunsOnRoadFromSpawnToExit) {
    for (int level = 1; level <= 60; ++level) {
        SCOPED_TRACE("level " + std::to_string(level));
        test::LaidLevel laid(level);
        // Side roads give way to one another at the end of the first frame.
        laid.engine().tick();
        const Ground ground = groundOf(laid.engine());
        std::vector<CrossingControl*> crossings;
        for (GameObject* root : laid.engine().world().roots()) {
            root->getComponentsInChildren<CrossingControl>(crossings, true);
        }
        ASSERT_FALSE(crossings.empty());
        int number = 0;
        for (const CrossingControl* c : crossings) {
            ++number;
            std::vector<std::vector<Vec2>> lanes;
            if (c->TS) {
                lanes.push_back(trainPoints(*c));
            } else {
                for (const Ref<CarSpawner>& s : c->CarSpawners) {
                    if (const CarSpawner* spawner = s.get()) {
                        lanes.push_back(lanePoints(*c, *spawner));
                    }
                }
            }
            for (size_t lane = 0; lane < lanes.size(); ++lane) {
                int bare = 0;
                Vec2 first{};
                for (const Vec2& p : lanes[lane]) {
                    if (!ground.paved(p)) {
                        first = bare == 0 ? p : first;
                        ++bare;
                    }
                }
                EXPECT_EQ(bare, 0)
                    << c->gameObject().name() << " (" << number << " of " << crossings.size()
                    << "), lane " << lane << ": " << bare << " of " << lanes[lane].size()
                    << " points on grass, first at " << first.x << ", " << first.y;
            }
        }
    }
}

} // namespace
} // namespace cs
