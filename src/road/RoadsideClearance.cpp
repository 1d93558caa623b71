#include "road/RoadsideClearance.h"

#include "platform/core/Engine.h"
#include "platform/core/World.h"
#include "platform/render/SpriteRenderer.h"
#include "road/RoadSurface.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace cs {

namespace {

// The kerb beside the asphalt, as the road painter draws it.
constexpr float kKerb = 0.22f;
// How far a piece's own scenery stands from its centre line, with its footprint.
constexpr float kSceneryReach = 7.0f;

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

// Points over a tile's picture, in the world: a grid along the tile and across it.
std::vector<Vec2> gridOver(const GameObject& tile, float stepAlong, float along, float across) {
    std::vector<Vec2> out;
    const SpriteRenderer* picture = tile.getComponent<SpriteRenderer>();
    if (picture == nullptr) {
        return out;
    }
    for (float u = -along; u <= along + 0.01f; u += stepAlong) {
        for (float v = -across; v <= across + 0.01f; v += across) {
            out.push_back(tile.transform()
                              .transformPoint({u * picture->size.x, v * picture->size.y, 0.0f})
                              .xy());
        }
    }
    return out;
}

// Another crossing's side road tile, with a circle around it to pass over far ones quickly.
struct OtherTile {
    const SpriteRenderer* picture;
    Vec2 centre;
    float radius;
};

bool overlaps(const std::vector<Vec2>& points, Vec2 centre, float radius, const OtherTile& b) {
    if (Vec2::distance(centre, b.centre) > radius + b.radius) {
        return false;
    }
    const Transform& t = b.picture->transform();
    for (const Vec2& p : points) {
        const Vec3 q = t.inverseTransformPoint({p.x, p.y, 0.0f});
        if (std::fabs(q.x) < b.picture->size.x * 0.5f &&
            std::fabs(q.y) < b.picture->size.y * 0.5f) {
            return true;
        }
    }
    return false;
}

struct Road {
    std::vector<Vec3> line;
    float reach;   // half the asphalt with its kerb
    Vec2 min, max; // the asphalt's bounds
};

// Whether the line passes p closer than `reach` (or as close, with `orEqual`): the nearest
// point's distance measured segment by segment as RoadSurface::nearestOn does, stopping at
// the first segment that settles it.
bool passesWithin(const std::vector<Vec3>& line, Vec2 p, float reach, bool orEqual) {
    for (size_t i = 0; i + 1 < line.size(); ++i) {
        const Vec2 a = line[i].xy(), ab = line[i + 1].xy() - a;
        const float len2 = ab.dot(ab);
        if (len2 <= 1e-8f) {
            continue;
        }
        const float t = std::clamp((p - a).dot(ab) / len2, 0.0f, 1.0f);
        const float d = Vec2::distance(p, a + ab * t);
        if (d < reach || (orEqual && d == reach)) {
            return true;
        }
    }
    return false;
}

bool onRoad(const std::vector<Vec2>& points, const Road& road) {
    for (const Vec2& p : points) {
        const bool near =
            p.x > road.min.x && p.x < road.max.x && p.y > road.min.y && p.y < road.max.y;
        if (near && passesWithin(road.line, p, road.reach, false)) {
            return true;
        }
    }
    return false;
}

} // namespace

// What every clearance of a level looks through in the same frame, found once: every line
// and crossing of a level clears in the frame after it is laid, and the road pieces and
// their scenery are the same for all of them. Only tiles are hidden and scenery destroyed
// (at the end of the frame) meanwhile, and both are checked when used.
struct RoadsideSurvey {
    const RoadsideClearance* owner = nullptr; // gone with it, so never outlives the world
    uint64_t world = 0; // its serial: a new world may take an old one's address
    uint64_t frame = 0;
    size_t objects = 0;
    std::vector<Road> roads; // every shown road piece's asphalt
    struct Piece {
        Vec2 at;
        float reach; // how far its own scenery may stand from its position
    };
    std::vector<Piece> pieces; // every piece, shown or not, in the order of the walk
    struct Scenery {
        GameObject* object;
        size_t firstPiece, pieceCount; // the pieces above it (or it), in chain
    };
    std::vector<Scenery> scenery; // every scenery object, in the order of the walk
    std::vector<size_t> chain;
    // The scenery by the outermost piece above it (under no piece: `loose`), in walk order.
    std::vector<std::vector<size_t>> byTopPiece;
    std::vector<size_t> loose;
    std::vector<GameObject*> tinted; // every "RoadForColor" object, shown or not
    struct CrossTile {
        const GameObject* object;
        const SpriteRenderer* picture;
        const GameObject* root; // the template it came with
    };
    std::vector<CrossTile> crossTiles; // the side road tiles among them, shown or not
};

namespace {

RoadsideSurvey& survey() {
    static RoadsideSurvey s;
    return s;
}

void walk(GameObject& o, RoadsideSurvey& s, std::vector<size_t>& above) {
    const size_t depth = above.size();
    if (const RoadSurface* piece = o.getComponent<RoadSurface>()) {
        float extent = 0.0f;
        for (const Vec3& p : piece->centreLine) {
            extent = std::max(extent, p.xy().length());
        }
        above.push_back(s.pieces.size());
        s.pieces.push_back({o.transform().position().xy(), extent + kSceneryReach});
    }
    if (o.tag() == "RoadForColor") {
        s.tinted.push_back(&o);
    }
    if (o.tag() == RoadsideClearance::kSceneryTag) {
        s.scenery.push_back({&o, s.chain.size(), above.size()});
        s.chain.insert(s.chain.end(), above.begin(), above.end());
    }
    for (GameObject* child : o.children()) {
        walk(*child, s, above);
    }
    above.resize(depth);
}

const RoadsideSurvey& surveyFor(const RoadsideClearance& c) {
    RoadsideSurvey& s = survey();
    const World& world = c.world();
    const uint64_t frame = c.engine().time().frameCount();
    if (s.owner != nullptr && s.world == world.serial() && s.frame == frame &&
        s.objects == world.objectCount()) {
        return s;
    }
    s = RoadsideSurvey{};
    s.owner = &c;
    s.world = world.serial();
    s.frame = frame;
    s.objects = world.objectCount();
    std::vector<size_t> above;
    for (GameObject* root : world.roots()) {
        walk(*root, s, above);
    }
    s.byTopPiece.resize(s.pieces.size());
    for (size_t i = 0; i < s.scenery.size(); ++i) {
        const RoadsideSurvey::Scenery& item = s.scenery[i];
        (item.pieceCount == 0 ? s.loose : s.byTopPiece[s.chain[item.firstPiece]]).push_back(i);
    }
    for (const GameObject* o : s.tinted) {
        const SpriteRenderer* r = o->getComponent<SpriteRenderer>();
        if (r != nullptr && r->sprite.name().rfind("road/cross-road", 0) == 0) {
            s.crossTiles.push_back({o, r, templateRoot(o)});
        }
    }
    for (const RoadSurface::Laid& r : RoadSurface::laidIn(world, frame)) {
        Road road{r.line, r.width * 0.5f + kKerb, {}, {}};
        road.min = road.max = road.line.empty() ? Vec2{} : road.line.front().xy();
        for (const Vec3& p : road.line) {
            road.min = {std::min(road.min.x, p.x - road.reach),
                        std::min(road.min.y, p.y - road.reach)};
            road.max = {std::max(road.max.x, p.x + road.reach),
                        std::max(road.max.y, p.y + road.reach)};
        }
        s.roads.push_back(std::move(road));
    }
    return s;
}

// Every road piece but the ones the crossing itself sits on. A junction outside a piece's
// bounds is farther from its line than its reach, so only those inside are measured.
std::vector<const Road*> otherRoads(const RoadsideSurvey& s, Vec3 junction) {
    std::vector<const Road*> out;
    const Vec2 j = junction.xy();
    for (const Road& road : s.roads) {
        const bool inside =
            j.x >= road.min.x && j.x <= road.max.x && j.y >= road.min.y && j.y <= road.max.y;
        if (!inside || !passesWithin(road.line, j, road.reach, true)) {
            out.push_back(&road);
        }
    }
    return out;
}

} // namespace

void RoadsideClearance::trimTiles() {
    if (outerTiles.empty()) {
        return;
    }
    const RoadsideSurvey& survey = surveyFor(*this);
    std::vector<OtherTile> others;
    const GameObject* ownRoot = templateRoot(&gameObject());
    for (const RoadsideSurvey::CrossTile& t : survey.crossTiles) {
        if (t.object->activeInHierarchy() && t.root != ownRoot) {
            others.push_back({t.picture, t.object->transform().position().xy(),
                              t.picture->size.length() * 0.5f});
        }
    }
    // A side road ends short of another piece's road rather than run over it.
    const std::vector<const Road*> roads = otherRoads(survey, transform().position());
    // Tiles come nearest first on each side; once one goes under, so does the rest of its
    // side.
    std::array<bool, 2> hidden = {false, false};
    for (const ObjectRef& ref : outerTiles) {
        GameObject* tile = ref.get();
        SpriteRenderer* picture = tile ? tile->getComponent<SpriteRenderer>() : nullptr;
        if (picture == nullptr) {
            continue;
        }
        bool& side = hidden[tile->transform().localPosition().x < 0.0f ? 0 : 1];
        if (!side) {
            const Vec2 centre = tile->transform().position().xy();
            const float radius = picture->size.length() * 0.5f;
            const std::vector<Vec2> inner = gridOver(*tile, 0.15f, 0.45f, 0.4f);
            const std::vector<Vec2> whole = gridOver(*tile, 0.25f, 0.5f, 0.5f);
            // A road whose bounds hold none of the points is not measured.
            Vec2 lo = whole.empty() ? Vec2{} : whole.front(), hi = lo;
            for (const Vec2& p : whole) {
                lo = {std::min(lo.x, p.x), std::min(lo.y, p.y)};
                hi = {std::max(hi.x, p.x), std::max(hi.y, p.y)};
            }
            side = std::any_of(
                       others.begin(), others.end(),
                       [&](const OtherTile& o) { return overlaps(inner, centre, radius, o); }) ||
                   std::any_of(roads.begin(), roads.end(), [&](const Road* r) {
                       return hi.x > r->min.x && lo.x < r->max.x && hi.y > r->min.y &&
                              lo.y < r->max.y && onRoad(whole, *r);
                   });
        }
        if (side) {
            picture->sortingOrder = underRoadOrder;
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
    const std::vector<Circle> reach = reachCircles();
    std::vector<GameObject*> doomed;
    collect(surveyFor(*this), reach, doomed);
    for (GameObject* o : doomed) {
        world().destroy(o);
    }
}

std::vector<RoadsideClearance::Circle> RoadsideClearance::reachCircles() const {
    std::vector<Circle> out;
    const Transform& t = transform();
    for (const Area& a : areas) {
        const Vec2 c = t.transformPoint({a.centre.x, a.centre.y, 0.0f}).xy();
        const Vec2 h = a.halfSize;
        const float r = std::max(
            Vec2::distance(c, t.transformPoint({a.centre.x + h.x, a.centre.y + h.y, 0.0f}).xy()),
            Vec2::distance(c, t.transformPoint({a.centre.x + h.x, a.centre.y - h.y, 0.0f}).xy()));
        out.push_back({c, r});
    }
    if (const GameObject* e = extra.get(); e != nullptr && e->activeInHierarchy()) {
        out.push_back({e->transform().position().xy(), extraRadius});
    }
    for (const ObjectRef& ref : outerTiles) {
        const GameObject* tile = ref.get();
        const SpriteRenderer* r = tile != nullptr ? tile->getComponent<SpriteRenderer>() : nullptr;
        if (r != nullptr && tile->activeInHierarchy()) {
            out.push_back({tile->transform().position().xy(), r->size.length() * 0.5f + 0.1f});
        }
    }
    for (const Vec2& spot : childSpots_) {
        out.push_back({spot, childRadius});
    }
    return out;
}

RoadsideClearance::~RoadsideClearance() {
    if (survey().owner == this) {
        survey() = RoadsideSurvey{};
    }
}

// Road pieces far from every spot this clears are passed over whole: a level has hundreds of
// trees and houses, and every line and crossing clears only its own corner.
void RoadsideClearance::collect(const RoadsideSurvey& s, const std::vector<Circle>& reach,
                                std::vector<GameObject*>& doomed) const {
    // Whether a piece is near one of the circles, worked out when first asked; a piece
    // farther off than every circle along x or y is not measured.
    Vec2 lo{1e30f, 1e30f}, hi{-1e30f, -1e30f};
    for (const Circle& c : reach) {
        lo = {std::min(lo.x, c.centre.x - c.radius), std::min(lo.y, c.centre.y - c.radius)};
        hi = {std::max(hi.x, c.centre.x + c.radius), std::max(hi.y, c.centre.y + c.radius)};
    }
    std::vector<int8_t> near(s.pieces.size(), -1);
    auto isNear = [&](size_t i) {
        if (near[i] < 0) {
            const RoadsideSurvey::Piece& piece = s.pieces[i];
            const Vec2 at = piece.at;
            const bool off = at.x < lo.x - piece.reach || at.x > hi.x + piece.reach ||
                             at.y < lo.y - piece.reach || at.y > hi.y + piece.reach;
            near[i] = !off && std::any_of(reach.begin(), reach.end(), [&](const Circle& c) {
                return Vec2::distance(c.centre, at) < c.radius + piece.reach;
            });
        }
        return near[i] != 0;
    };
    // Only scenery whose pieces are all near: found from the near outermost ones, then
    // taken in the order of the walk.
    std::vector<size_t> picked(s.loose);
    for (size_t i = 0; i < s.pieces.size(); ++i) {
        if (s.byTopPiece[i].empty() || !isNear(i)) {
            continue;
        }
        for (size_t at : s.byTopPiece[i]) {
            const RoadsideSurvey::Scenery& item = s.scenery[at];
            bool close = true;
            for (size_t k = 1; k < item.pieceCount && close; ++k) {
                close = isNear(s.chain[item.firstPiece + k]);
            }
            if (close) {
                picked.push_back(at);
            }
        }
    }
    std::sort(picked.begin(), picked.end());
    for (size_t at : picked) {
        // Shown scenery only.
        GameObject& o = *s.scenery[at].object;
        if (o.activeInHierarchy() && !o.destroyed() &&
            covers(o.transform().position(), footprintOf(o))) {
            doomed.push_back(&o);
        }
    }
}

} // namespace cs
