#include "content/RoadTemplates.h"

#include "content/DestinationTemplates.h"
#include "content/PieceScenery.h"
#include "content/RoadPictures.h"
#include "content/RoadShapes.h"
#include "content/RoadsideTemplates.h"
#include "platform/core/World.h"
#include "platform/physics/BoxCollider2D.h"
#include "platform/render/TextMesh.h"
#include "road/FollowPath.h"
#include "road/GenerateRoad.h"
#include "road/NodePath.h"
#include "road/PaintedWord.h"
#include "road/PathPoints.h"
#include "road/RoadPainter.h"
#include "road/RoadSurface.h"
#include "road/RoadsideClearance.h"
#include "road/StartLineControl.h"
#include "road/TreeManagerStateRoad.h"

#include <cstdint>
#include <string>

namespace cs {

namespace {

constexpr float kPlateAcross = 6.8f; // a name plate's anchor beside a vertical road
constexpr float kPlateAbove = 3.0f;  // ... above a horizontal road
constexpr float kPlateBelow = -2.4f; // ... below it
constexpr float kPlateAlong = 2.8f;  // moved along the road when the piece carries something
constexpr int kSurfaceSamples = 16;

// Side offsets of name plates by the heading the piece is entered in. "Left" is the left
// of the screen beside vertical roads and above horizontal ones, so plate texts always
// run away from the asphalt.
void placePlateOffsets(PathPoints& pp, Heading h) {
    switch (h) {
    case Heading::Up:
    case Heading::Down: {
        const float along = h == Heading::Up ? kPlateAlong : -kPlateAlong;
        pp.PointerPositionLeft = {-kPlateAcross, 0.0f};
        pp.PointerPositionRight = {kPlateAcross, 0.0f};
        pp.PointerPositionLeftCrossing = {-kPlateAcross, along};
        pp.PointerPositionRightCrossing = {kPlateAcross, along};
        break;
    }
    case Heading::Right:
    case Heading::Left: {
        const float along = h == Heading::Right ? kPlateAlong : -kPlateAlong;
        pp.PointerPositionLeft = {0.0f, kPlateAbove};
        pp.PointerPositionRight = {0.0f, kPlateBelow};
        pp.PointerPositionLeftCrossing = {along, kPlateAbove};
        pp.PointerPositionRightCrossing = {along, kPlateBelow};
        break;
    }
    }
}

// The piece's trees are marked for clearing; a straight with a row of four or more is a
// "STATE" road, which loses two of them at random.
void markTrees(GameObject& piece, int kind) {
    auto* trees = piece.addComponent<TreeManagerStateRoad>();
    if (const GameObject* scenery = piece.findChild("Scenery")) {
        for (GameObject* o : scenery->children()) {
            if (o->name() == "Roadside Tree") {
                trees->RandomTree.emplace_back(o);
            }
        }
    }
    trees->RoadType = (kind == 0 || kind == 1) && trees->RandomTree.size() >= 4 ? "STATE" : "CITY";
}

GameObject* buildPiece(World& w, int kind, uint32_t copy) {
    const PieceShape& shape = RoadShapes::shape(kind);
    GameObject* root = w.createObject("Road " + std::to_string(kind));
    root->transform().setPosition(RoadTemplates::kPieceAuthoredAt);
    root->transform().setRotation(shape.rotation());

    auto* surface = root->addComponent<RoadSurface>();
    surface->kind = kind;
    surface->width = RoadShapes::kRoadWidth;
    surface->centreLine = shape.centreLine(shape.segmentsPerCurve == 1 ? 1 : kSurfaceSamples);
    GameObject* asphalt = w.createObject("Asphalt", root);
    asphalt->setTag("RoadForColor");
    asphalt->addComponent<RoadPainter>()->sortingOrder = RoadPictures::kRoad;

    GameObject* pathObject = w.createObject("Path", root);
    auto* path = pathObject->addComponent<FollowPath>();
    path->setLoop(false);
    path->segmentsForCurve = shape.segmentsPerCurve;
    path->points.reserve(shape.nodes.size());
    for (size_t i = 0; i < shape.nodes.size(); ++i) {
        const ShapeNode& n = shape.nodes[i];
        GameObject* node = w.createObject("Node " + std::to_string(i), pathObject);
        node->transform().setLocalPosition(n.position);
        // Handles are kept in world axes, relative to the path object.
        auto* handles = node->addComponent<NodePath>();
        handles->handler1 = shape.toWorld(n.handleIn);
        handles->handler2 = shape.toWorld(n.handleOut);
        path->points.emplace_back(node);
    }

    auto* pp = root->addComponent<PathPoints>();
    pp->m_pathController = path;
    pp->placeGap = shape.toWorld(Vec3{} - shape.entry());
    pp->nextPlaceGap = shape.toWorld(shape.exit());
    placePlateOffsets(*pp, shape.enter);
    const bool ownCrossing = RoadKind::hasOwnCrossing(kind);
    if (shape.enter != shape.leave) {
        pp->FixedLocationPointters = true;
        pp->FixedPoints.clear();
        pp->FixedPointTypeIndex.clear();
        for (const Vec3& p : shape.platePoints) {
            const Vec3 offset = shape.toWorld(p);
            pp->FixedPoints.push_back(offset);
            // A plate left of the piece runs its text to the right, towards the road.
            pp->FixedPointTypeIndex.push_back(offset.x < -0.5f ? 1 : 0);
        }
    }
    // Pieces of one kind look different from one another: the copy's number tells them apart
    // without touching the game's random numbers. (Not the world's size: a window's own
    // objects would change the trees, and through the roadside trees the game's draws.)
    PieceScenery::plant(w, root, kind, copy);
    markTrees(*root, kind);
    if (ownCrossing) {
        RoadsideTemplates::dressOwnCrossing(w, root);
    }
    return root;
}

GameObject* buildLine(World& w, const char* name, const char* tag, Vec3 at, const char* sprite,
                      const char* word) {
    GameObject* root = w.createObject(name);
    root->setTag(tag);
    root->transform().setPosition(at);
    RoadPictures::dress(root, sprite, {RoadShapes::kRoadWidth, 0.75f}, RoadPictures::kPaint);
    // The car meets the line as its front reaches it.
    auto* box = root->addComponent<BoxCollider2D>();
    box->setTrigger(true);
    box->setSize({RoadShapes::kRoadWidth, 0.5f});
    // The text comes first: the line fades it with itself. It is painted on the road just
    // past the line, where the waiting car does not cover it.
    GameObject* textObject = w.createObject(std::string(name) + " Text", root);
    textObject->transform().setLocalPosition({0.0f, 0.85f, 0.0f});
    auto* text = textObject->addComponent<TextMesh>();
    textObject->addComponent<PaintedWord>();
    text->text = word;
    text->fontSize = 0.5f;
    text->color = Color::rgb(0xf4f4ee);
    text->sortingOrder = RoadPictures::kPaint;
    // The flag posts either side of the road fade with it.
    GameObject* fade = w.createObject(std::string(name) + " Fade", root);
    RoadPictures::dress(fade, "road/line-gate", {4.75f, 0.75f}, RoadPictures::kSign);
    root->addComponent<StartLineControl>()->FadeObject = fade;
    // Clears the kerbside where the posts stand, wherever the builder moves the line.
    auto* clearance = root->addComponent<RoadsideClearance>();
    clearance->areas = {{{}, {2.9f, 0.7f}}};
    if (std::string(tag) == "Start") {
        // The start line, made once per scene, also keeps the place names clear of trees:
        // an icon with its name under it.
        clearance->aroundChildrenOf = "Location Generator";
        clearance->childRadius = 0.9f;
    }
    return root;
}

} // namespace

const char* RoadTemplates::dropLineName(int entry) {
    return RoadsideTemplates::dropLineName(entry);
}

const char* RoadTemplates::pickUpLineName(int entry) {
    return RoadsideTemplates::pickUpLineName(entry);
}

RoadTemplates::Set RoadTemplates::registerAll(TemplateRegistry& registry) {
    Set set;
    set.roads.reserve(kRoadKinds);
    for (int k = 0; k < kRoadKinds; ++k) {
        set.roads.push_back(
            registry.addOnce("Road " + std::to_string(k), [k, copies = 0U](World& w) mutable {
                return buildPiece(w, k, copies++);
            }));
    }
    set.crossings.reserve(kCrossings);
    for (int c = 0; c < kCrossings; ++c) {
        set.crossings.push_back(registry.addOnce("Crossing " + std::to_string(c), [c](World& w) {
            return RoadsideTemplates::buildCrossing(w, c);
        }));
    }
    for (int i = 0; i < kStopLines; ++i) {
        set.pickUpLines.push_back(registry.addOnce(
            pickUpLineName(i), [i](World& w) { return RoadsideTemplates::buildPickUpLine(w, i); }));
        set.dropLines.push_back(registry.addOnce(
            dropLineName(i), [i](World& w) { return RoadsideTemplates::buildDropLine(w, i); }));
    }
    for (int i = 0; i < kDecorations; ++i) {
        set.decos.push_back(registry.addOnce(RoadsideTemplates::decorationName(i), [i](World& w) {
            return RoadsideTemplates::buildDecoration(w, i);
        }));
    }
    set.locationPoint = registry.addOnce("LocationPoint", DestinationTemplates::buildLocationPoint);
    set.startLine = registry.addOnce("StartLine", [](World& w) {
        return buildLine(w, "StartLine", "Start", kStartLineAt, "road/start-line", "START");
    });
    set.finishLine = registry.addOnce("FinishLine", [](World& w) {
        return buildLine(w, "FinishLine", "Finish", Vec3{}, "road/finish-line", "FINISH");
    });
    return set;
}

void RoadTemplates::configure(GenerateRoad& builder, const Set& set) {
    builder.Roads = set.roads;
    builder.crossings = set.crossings;
    builder.pickUpLines = set.pickUpLines;
    builder.DropLines = set.dropLines;
    builder.Decos = set.decos;
    builder.LocationPoint = set.locationPoint;
}

} // namespace cs
