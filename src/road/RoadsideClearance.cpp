#include "road/RoadsideClearance.h"

#include "platform/core/World.h"
#include "platform/render/SpriteRenderer.h"
#include "road/RoadSurface.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

namespace cs {

namespace {

// The kerb beside the asphalt, as the road painter draws it.
constexpr float kKerb = 0.22f;

// How far a scenery picture reaches from its middle: its square's corners count, though
// not its soft shadow's edge.
float footprintOf(const GameObject& o) {
    const SpriteRenderer* picture = o.getComponent<SpriteRenderer>();
    if (picture == nullptr) {
        return 0.7f;
    }
    return std::max(picture->size.x, picture->size.y) * 0.6f;
}

} // namespace

bool RoadsideClearance::covers(Vec3 world, float radius) const {
    const Vec3 local = gameObject().transform().inverseTransformPoint(world);
    for (const Area& a : areas) {
        if (std::fabs(local.x - a.centre.x) < a.halfSize.x + radius &&
            std::fabs(local.y - a.centre.y) < a.halfSize.y + radius) {
            return true;
        }
    }
    const GameObject* e = extra.get();
    if (e != nullptr && e->activeInHierarchy()) {
        const Vec3 d = world - e->transform().position();
        if (d.xy().length() < extraRadius + radius) {
            return true;
        }
    }
    // Side road tiles clear their own ground while they are shown.
    for (const ObjectRef& ref : outerTiles) {
        const GameObject* tile = ref.get();
        const SpriteRenderer* r = tile != nullptr ? tile->getComponent<SpriteRenderer>() : nullptr;
        if (r != nullptr && tile->activeInHierarchy()) {
            const Vec3 q = tile->transform().inverseTransformPoint(world);
            if (std::fabs(q.x) < r->size.x * 0.5f + radius &&
                std::fabs(q.y) < r->size.y * 0.5f + 0.1f + radius) {
                return true;
            }
        }
    }
    for (const Vec2& spot : childSpots_) {
        if (Vec2::distance(world.xy(), spot) < childRadius + radius) {
            return true;
        }
    }
    return false;
}

namespace {

// The root a template was spawned as (the child of a container, or a scene root).
const GameObject* templateRoot(const GameObject* o) {
    while (o->parent() != nullptr && o->parent()->parent() != nullptr) {
        o = o->parent();
    }
    return o;
}

bool overlaps(const GameObject& a, const SpriteRenderer& b) {
    const SpriteRenderer* picture = a.getComponent<SpriteRenderer>();
    if (picture == nullptr) {
        return false;
    }
    // A grid over a's picture against b's rectangle.
    for (float u = -0.45f; u <= 0.46f; u += 0.15f) {
        for (float v = -0.4f; v <= 0.41f; v += 0.4f) {
            const Vec3 p =
                a.transform().transformPoint({u * picture->size.x, v * picture->size.y, 0.0f});
            const Vec3 q = b.gameObject().transform().inverseTransformPoint(p);
            if (std::fabs(q.x) < b.size.x * 0.5f && std::fabs(q.y) < b.size.y * 0.5f) {
                return true;
            }
        }
    }
    return false;
}

// How far `p` is from a road's centre line.
float distanceToLine(const std::vector<Vec3>& line, Vec2 p) {
    float best = std::numeric_limits<float>::max();
    for (size_t i = 0; i + 1 < line.size(); ++i) {
        const Vec2 a = line[i].xy(), b = line[i + 1].xy();
        const Vec2 ab = b - a;
        const float len2 = ab.dot(ab);
        const float t = len2 > 0.0f ? std::clamp((p - a).dot(ab) / len2, 0.0f, 1.0f) : 0.0f;
        best = std::min(best, Vec2::distance(p, a + ab * t));
    }
    return best;
}

struct Road {
    std::vector<Vec3> line;
    float reach; // half the asphalt with its kerb
};

bool onRoad(const GameObject& tile, const Road& road) {
    const SpriteRenderer* picture = tile.getComponent<SpriteRenderer>();
    if (picture == nullptr) {
        return false;
    }
    for (float u = -0.5f; u <= 0.51f; u += 0.25f) {
        for (float v = -0.5f; v <= 0.51f; v += 0.5f) {
            const Vec3 p =
                tile.transform().transformPoint({u * picture->size.x, v * picture->size.y, 0.0f});
            if (distanceToLine(road.line, p.xy()) < road.reach) {
                return true;
            }
        }
    }
    return false;
}

// Every road piece but the ones the crossing itself sits on.
std::vector<Road> otherRoads(const World& world, Vec3 junction) {
    std::vector<RoadSurface*> surfaces;
    for (GameObject* root : world.roots()) {
        root->getComponentsInChildren<RoadSurface>(surfaces);
    }
    std::vector<Road> out;
    for (const RoadSurface* s : surfaces) {
        Road road{s->worldCentreLine(), s->width * 0.5f + kKerb};
        if (distanceToLine(road.line, junction.xy()) > road.reach) {
            out.push_back(std::move(road));
        }
    }
    return out;
}

} // namespace

void RoadsideClearance::trimTiles() {
    std::vector<const SpriteRenderer*> others;
    for (const GameObject* o : world().findAllWithTag("RoadForColor")) {
        const SpriteRenderer* r = o->getComponent<SpriteRenderer>();
        if (r != nullptr && o->activeInHierarchy() &&
            r->sprite.name().rfind("road/cross-road", 0) == 0 &&
            templateRoot(o) != templateRoot(&gameObject())) {
            others.push_back(r);
        }
    }
    // Tiles come nearest first on each side; once one is hidden, so is the rest of its side.
    // A side road ends short of another piece's road rather than run over it.
    std::array<bool, 2> hidden = {false, false};
    std::vector<Road> roads;
    for (const ObjectRef& ref : outerTiles) {
        GameObject* tile = ref.get();
        if (tile == nullptr) {
            continue;
        }
        if (roads.empty()) {
            roads = otherRoads(world(), transform().position());
        }
        bool& side = hidden[tile->transform().localPosition().x < 0.0f ? 0 : 1];
        side = side ||
               std::any_of(others.begin(), others.end(),
                           [&](const SpriteRenderer* o) { return overlaps(*tile, *o); }) ||
               std::any_of(roads.begin(), roads.end(),
                           [&](const Road& r) { return onRoad(*tile, r); });
        if (side) {
            tile->setActive(false);
        }
    }
}

void RoadsideClearance::lateUpdate() {
    // Once is enough: nothing is laid later.
    setEnabled(false);
    trimTiles();
    childSpots_.clear();
    if (const GameObject* parent =
            aroundChildrenOf.empty() ? nullptr : world().find(aroundChildrenOf)) {
        for (const GameObject* c : parent->children()) {
            if (!c->activeInHierarchy()) {
                continue;
            }
            if (c->childCount() == 0) {
                childSpots_.push_back(c->transform().position().xy());
            }
            for (const GameObject* p : c->children()) {
                childSpots_.push_back(p->transform().position().xy());
            }
        }
    }
    for (GameObject* o : world().findAllWithTag(kSceneryTag)) {
        if (!o->destroyed() && covers(o->transform().position(), footprintOf(*o))) {
            world().destroy(o);
        }
    }
}

} // namespace cs
