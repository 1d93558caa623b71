/*
 * Turns a level's two parallel lists, road kinds and crossing codes, into placed scene objects.
 * DrawRoad() walks the lists by index, joins the spawned pieces end to end through previousRoad,
 * and lets the code at the same index choose plates, decoration, crossing or stop line. Crossings
 * are filed under RoadSegment, which grows at the drop lines in the lists, so their cars can be
 * started or stopped one segment at a time. The final stretch goes on from the last piece with the
 * same join, drop count and plate side, so it is laid after the loop.
 */
#include "road/GenerateRoad.h"

#include "driving/ManSpawner.h"
#include "game/LevelGenerator.h"
#include "game/ProgressKeys.h"
#include "hud/GameCanvasControl.h"
#include "platform/core/Check.h"
#include "platform/core/Engine.h"
#include "platform/store/KeyValueStore.h"
#include "road/CrossingControl.h"
#include "road/DropLineControl.h"
#include "road/LastDestinationControl.h"
#include "road/LocationControl.h"
#include "road/LocationGenerator.h"
#include "road/PathPoints.h"
#include "road/PickUpLineControl.h"
#include "road/RoadRules.h"
#include "road/RoadVocabulary.h"

#include <algorithm>
#include <initializer_list>
#include <string>

namespace cs {

using namespace RoadKind;
namespace Code = CrossingCode;

namespace {

constexpr float kStraightLength = 8.32f;

bool oneOf(int v, std::initializer_list<int> set) {
    return std::find(set.begin(), set.end(), v) != set.end();
}

Vec3 positionOf(const GameObject* o) {
    return o->transform().position();
}

// Puts a stop line spawned for a piece on the piece, numbers it and hands it to the
// passenger spawner's list of its kind. Every line laid counts, numbered or not.
template <class Control>
Control* settleLine(GameObject* line, const GameObject* piece, int& count, ManSpawner* spawner,
                    std::vector<Ref<Control>> ManSpawner::*lines) {
    line->transform().setPosition(positionOf(piece));
    Control* control = line->getComponent<Control>();
    if (control != nullptr) {
        // Pick-up and drop lines are counted apart, so the first of each kind gets number 0. The
        // number is written before setIndex() runs.
        control->IndexNumber = count;
        control->setIndex();
        if (spawner != nullptr) {
            (spawner->*lines).emplace_back(control);
        }
    }
    ++count;
    return control;
}

} // namespace

// --- Level facts from the stored level ---

int GenerateRoad::storedLevel() const {
    // Without a store the level counts as 0, and the city and last-location answers are computed
    // for that level.
    const KeyValueStore* store = engine().services().store;
    return store != nullptr ? store->getInt(ProgressKeys::CurrentLevel) : 0;
}

int GenerateRoad::GetCityInfoIndex() const {
    return RoadRules::CityIndexOfLevel(storedLevel());
}

int GenerateRoad::GetLastLoctionIndex() const {
    return RoadRules::LastLocationOfLevel(storedLevel());
}

// --- Traffic segments ---

std::vector<Ref<CrossingControl>>* GenerateRoad::segmentList(int segmentNumber) {
    // The cases match kSegmentCount, so number 5 has no list. Callers test for null and then do
    // nothing, which makes traffic requests outside 0 to 4 harmless no-ops.
    switch (segmentNumber) {
    case 0:
        return &FirstCrossings;
    case 1:
        return &SeccondCrossings;
    case 2:
        return &ThirdCrossings;
    case 3:
        return &FourthCrossings;
    case 4:
        return &FifthCrossings;
    default:
        return nullptr;
    }
}

const std::vector<Ref<CrossingControl>>* GenerateRoad::segmentCrossings(int segmentNumber) const {
    return const_cast<GenerateRoad*>(this)->segmentList(segmentNumber);
}

void GenerateRoad::AssignCrosssings(GameObject* crossing) {
    if (crossing == nullptr) {
        return;
    }
    CrossingControl* control = crossing->getComponent<CrossingControl>();
    std::vector<Ref<CrossingControl>>* list = segmentList(RoadSegment);
    if (control != nullptr && list != nullptr) {
        // Numbers run on across segments and are used up only by crossings that are filed. If
        // segment 0 holds crossings 0 to 2, the first one in segment 1 gets 3.
        control->number = crossingsFiled_++;
        list->emplace_back(control);
    }
}

void GenerateRoad::SpawnCarForSegment(int segmentNumber) {
    if (const auto* list = segmentList(segmentNumber)) {
        for (const Ref<CrossingControl>& c : *list) {
            if (CrossingControl* control = c.get()) {
                control->StartSpawningCar();
            }
        }
    }
}

void GenerateRoad::StopSpawnCarForSegment(int segmentNumber) {
    if (const auto* list = segmentList(segmentNumber)) {
        for (const Ref<CrossingControl>& c : *list) {
            if (CrossingControl* control = c.get()) {
                control->StopSpawningCar();
            }
        }
    }
}

// --- Spawning helpers ---

TemplateId GenerateRoad::templateAt(const std::vector<TemplateId>& list, int index) const {
    // A missing template would quietly leave its piece out and lay a shorter road.
    const bool inList = index >= 0 && index < static_cast<int>(list.size());
    // The range test comes first, so that && keeps the list from being read at a bad index. An
    // index outside the list and an empty entry both fail the check and give the caller an empty
    // id.
    if (!CURBSIDE_CHECK(inList && list[static_cast<size_t>(index)],
                        "road builder: no template at " + std::to_string(index) + " in a list of " +
                            std::to_string(list.size()))) {
        return {};
    }
    return list[static_cast<size_t>(index)];
}

GameObject* GenerateRoad::spawnCopy(TemplateId t, GameObject* parent) {
    GameObject* copy = engine().templates().spawn(t, parent);
    if (copy != nullptr) {
        copy->setName(copy->name() + "(Clone)");
    }
    return copy;
}

GameObject* GenerateRoad::spawnPiece(int kind) {
    return spawnCopy(templateAt(Roads, kind), &gameObject());
}

// Needs previousRoad to still hold the piece before this one, so callers update it only after
// joining. The new position is the previous position plus its nextPlaceGap plus the new piece's
// placeGap: with y values 10, 4 and 4 the piece lands at y = 18.
void GenerateRoad::join(GameObject* piece) {
    const GameObject* previous = previousRoad.get();
    const PathPoints* before = previous ? previous->getComponent<PathPoints>() : nullptr;
    const PathPoints* here = piece->getComponent<PathPoints>();
    // Also taken when the previous piece is gone or has no PathPoints, since there is then no gap
    // to join by. The lift is added to the position the copy was spawned with.
    if (!firstPlaced_ || before == nullptr) {
        // The first piece of the level sits above the initial roads.
        firstPlaced_ = true;
        piece->transform().setPosition(positionOf(piece) + Vec3{0.0f, initialGapY, 0.0f});
        return;
    }
    previousPlaceGap = positionOf(previous) + before->nextPlaceGap;
    currentRoadPlaceGap = here != nullptr ? here->placeGap : Vec3{};
    piece->transform().setPosition(previousPlaceGap + currentRoadPlaceGap);
}

GameObject* GenerateRoad::spawnMarker() {
    LocationGenerator* parent = LoGe.get();
    return spawnCopy(LocationPoint, parent ? &parent->gameObject() : nullptr);
}

void GenerateRoad::setAlignment(GameObject* marker, bool right) {
    if (marker == nullptr) {
        return;
    }
    if (LocationControl* plate = marker->getComponent<LocationControl>()) {
        plate->textAllignMent = right ? LocationControl::Right : LocationControl::Left;
    }
}

// --- The build ---

void GenerateRoad::DrawRoad() {
    Engine& eng = engine();
    World& w = world();
    // The helpers draw from this same generator, so adding, removing or reordering a draw shifts
    // the random choices that come after it.
    Random& rnd = eng.random();

    eng.log().line("DrawRoad Called");
    const int city = GetCityInfoIndex();
    if (GameCanvasControl* hud = GCC.get()) {
        hud->cityInfoIndex = city;
    }

    PickUpPoints = w.createObject("Pick Up Points");
    DropOffPoints = w.createObject("Drop Off Points");
    Crossings = w.createObject("Crossings");
    Decorations = w.createObject("Decos");
    EnemyCarsContainer = w.createObject("Enemy Cars");

    // With no level generator both lists end up empty, the loop below lays nothing, and the level
    // is just the two initial roads and the final stretch.
    if (const LevelGenerator* lg = LG.get()) {
        RoadTypes = lg->RoadType;
        crossingIndex = lg->crossingIndex;
    } else {
        RoadTypes.clear();
        crossingIndex.clear();
    }

    const int L = rnd.range(0, 2);
    // The side for the next plate. It starts as L and is reversed if the initial road takes a
    // plate, so that plates keep changing sides: with L = 1 the first plate is placed with true
    // and the next straight gets false.
    bool leftSide = L != 0;

    // previousRoad is left alone for both initial roads, so the level's first piece is not joined
    // to them but lifted by initialGapY.
    if (GameObject* initial1 = spawnCopy(templateAt(Roads, StraightUp), nullptr)) {
        initial1->transform().setPosition({0.0f, 0.0f, 0.0f});
        PathPoints* pp = initial1->getComponent<PathPoints>();
        if (pp != nullptr) {
            pp->DestroyTheFollowPath();
        }
        initial1->setName("Initial Road 1");
        if (rnd.range(0, 3) != 0) {
            GameObject* marker = spawnMarker();
            if (marker != nullptr && pp != nullptr && !pp->FixedLocationPointters) {
                const Vec3 jitter{0.0f, rnd.range(-0.5f, 0.5f), 0.0f};
                marker->transform().setPosition(positionOf(initial1) +
                                                pp->ReturnPointerPositioin(L != 0, false) + jitter);
            }
            leftSide = L == 0;
            setAlignment(marker, L != 0);
        }
    }
    if (GameObject* initial2 = spawnCopy(templateAt(Roads, StraightUp), nullptr)) {
        initial2->transform().setPosition({0.0f, -kStraightLength, 0.0f});
        if (PathPoints* pp = initial2->getComponent<PathPoints>()) {
            pp->DestroyTheFollowPath();
        }
        initial2->setName("Initial Road 2");
    }

    bool crossingFlag = rnd.range(0, 2) != 0;
    // Cleared so that the next joined piece is lifted, whatever previousRoad still holds. If the
    // lists are empty, that piece is the first of the final stretch.
    firstPlaced_ = false;
    int pickUps = 0;
    int drops = 0;
    // Both lists describe the same pieces; a longer one has nothing to pair with.
    const size_t count = std::min(RoadTypes.size(), crossingIndex.size());
    for (size_t i = 0; i < count; ++i) {
        const int M = RoadTypes[i];
        const int c = crossingIndex[i];
        const int p = i > 0 ? RoadTypes[i - 1] : StraightUp;

        // Only the first of a run of connector-taking kinds gets a connector; for entry 0 the road
        // before counts as StraightUp, like the initial roads. previousRoad moves to the connector
        // so that the piece itself joins there.
        if (RoadRules::takesConnector(M) && !RoadRules::takesConnector(p)) {
            if (GameObject* connector = spawnPiece(RoadRules::connectorFor(M))) {
                join(connector);
                previousRoad = connector;
            }
        }
        GameObject* piece = spawnPiece(M);
        // A piece that could not be spawned drops its whole entry, plates, crossing and stop line
        // included, and the next piece joins the last one laid.
        if (piece == nullptr) {
            continue;
        }
        join(piece);

        // A crossing built into the piece is filed before RoadSegment can grow below, so it
        // belongs to the segment that ends at this piece's drop line.
        if (hasOwnCrossing(M)) {
            if (CrossingControl* own = piece->getComponent<CrossingControl>()) {
                own->setCrossingParameters(EnemyCarsContainer, Car);
                AssignCrosssings(piece);
            }
        }
        if (!oneOf(c, {Code::RailwayCrossing, Code::FlyOver, Code::NoPlates, Code::Decoration,
                       Code::SideStreet}) &&
            !isConnector(M)) {
            placeLevelMarkers(i, piece, leftSide);
        }
        previousRoad = piece;

        placeDecorations(piece, M, c);
        placeCrossing(piece, M, c, crossingFlag);
        if (c == Code::PickUpLine) {
            placePickUpLine(piece, M, pickUps);
        } else if (c == Code::DropLine) {
            // Crossings of later pieces now go to the next list: after two drop lines they are
            // filed in segment 2, ThirdCrossings. The last drop line, laid by layFinalStretch(),
            // does not raise the number.
            ++RoadSegment;
            int d = DropTemplate::UpLeft;
            switch (M) {
            case StraightUp:
                d = rnd.range(DropTemplate::UpLeft, DropTemplate::UpRight + 1);
                break;
            case StraightDown:
                d = DropTemplate::Downward;
                break;
            case StraightRight:
                d = DropTemplate::Rightward;
                break;
            case StraightLeft:
                d = DropTemplate::Leftward;
                break;
            default:
                break;
            }
            placeDropLine(piece, d, drops);
        }
    }

    layFinalStretch(city, leftSide, drops);

    eng.log().line("DrawRoad Called End");
    // Passengers come after the final stretch because only then have all stop lines, the last drop
    // line included, been handed to the spawner's lists.
    if (ManSpawner* spawner = MS.get()) {
        spawner->SpawnMen();
    }
    SpawnCarForSegment(0);
}

// A straight piece gets at most one plate, on alternating sides; other kinds can get one for each
// fixed point. leftSide stays as it was when a straight is skipped or the piece is not straight,
// so the alternation follows the plates and not the pieces.
void GenerateRoad::placeLevelMarkers(size_t i, GameObject* piece, bool& leftSide) {
    Random& rnd = engine().random();
    const size_t count = std::min(RoadTypes.size(), crossingIndex.size());
    const int M = RoadTypes[i];
    const int c = crossingIndex[i];
    const int p = i > 0 ? RoadTypes[i - 1] : StraightUp;
    const bool hasNext = i + 1 < count;
    bool near = false;
    bool nearKind = false;
    // Neighbours are looked at only from i = 2 on and when a next piece exists, so entries 0 and 1
    // and the last one never count as crowded here.
    if (i >= 2 && hasNext) {
        near = RoadRules::busyCode(crossingIndex[i - 1]) || RoadRules::busyCode(c) ||
               RoadRules::busyCode(crossingIndex[i + 1]);
        nearKind =
            RoadRules::crowdingKind(RoadTypes[i - 1]) || RoadRules::crowdingKind(RoadTypes[i + 1]);
    }
    const PathPoints* pp = piece->getComponent<PathPoints>();

    if (isStraight(M)) {
        if (near || nearKind) {
            return;
        }
        GameObject* marker = spawnMarker();
        if (marker != nullptr && pp != nullptr && !pp->FixedLocationPointters) {
            // A piece that carries something has its plate shifted forward along the road instead
            // of jittered both ways, and a stop line pushes it 0.75 further. StraightUp with a
            // pick-up line gives 0.25 to 0.5 plus 0.75, so 1.0 to 1.25 in y; StraightRight gives
            // 1.25 to 1.5 in x.
            const bool carries = c != Code::Nothing;
            Vec3 at = positionOf(piece) + pp->ReturnPointerPositioin(leftSide, carries);
            const bool stopLine = c == Code::PickUpLine || c == Code::DropLine;
            switch (M) {
            case StraightUp:
                at.y += carries ? rnd.range(0.25f, 0.5f) : rnd.range(-0.5f, 0.5f);
                at.y += stopLine ? 0.75f : 0.0f;
                break;
            case StraightDown:
                at.y += carries ? -rnd.range(0.25f, 0.5f) : rnd.range(-0.5f, 0.5f);
                at.y -= stopLine ? 0.75f : 0.0f;
                break;
            case StraightRight:
                at.x += carries ? rnd.range(0.5f, 0.75f) : rnd.range(-0.5f, 0.5f);
                at.x += stopLine ? 0.75f : 0.0f;
                break;
            default:
                at.x += carries ? -rnd.range(0.5f, 0.75f) : rnd.range(-0.5f, 0.5f);
                at.x -= stopLine ? 0.75f : 0.0f;
                break;
            }
            marker->transform().setPosition(at);
        }
        setAlignment(marker, leftSide);
        leftSide = !leftSide;
        return;
    }

    // The previous piece counts only from i = 2 and only for plate curves. The next piece's code
    // can block any kind that gets this far, while its road kind matters only to plate curves.
    const bool blocked =
        (i >= 2 && RoadRules::plateCurve(M) && RoadRules::crowdedNeighbour(RoadTypes[i - 1])) ||
        (hasNext && (RoadRules::takesTurnPlates(crossingIndex[i + 1]) ||
                     (RoadRules::plateCurve(M) && RoadRules::crowdedNeighbour(RoadTypes[i + 1]))));
    // After a turning piece, a kind that platesAnyway() does not exempt needs the CurvePlates code
    // as well; otherwise being unblocked is enough. CurvePlates does not override blocked.
    const bool appear = (RoadRules::turningBefore(p) && !RoadRules::platesAnyway(M))
                            ? (c == Code::CurvePlates && !blocked)
                            : !blocked;
    if (!appear || pp == nullptr || !pp->FixedLocationPointters) {
        return;
    }
    for (size_t j = 0; j < pp->FixedPoints.size(); ++j) {
        if (GameObject* marker = spawnMarker()) {
            marker->transform().setPosition(positionOf(piece) + pp->FixedPoints[j]);
            const bool right =
                j < pp->FixedPointTypeIndex.size() && pp->FixedPointTypeIndex[j] != 0;
            setAlignment(marker, right);
        }
    }
}

void GenerateRoad::placeDecorations(GameObject* piece, int kind, int code) {
    Random& rnd = engine().random();
    GameObject* parent = Decorations.get();
    const bool vertical = kind == StraightUp || kind == StraightDown;
    if (code == Code::Decoration) {
        GameObject* deco = nullptr;
        float rotation = 0.0f;
        if (vertical) {
            const int entry = rnd.range(DecorationTemplate::VerticalFirst,
                                        DecorationTemplate::VerticalSecond + 1);
            deco = spawnCopy(templateAt(Decos, entry), parent);
            rotation = rnd.range(0, 2) == 0 ? 0.0f : 180.0f;
        } else if (kind == StraightRight || kind == StraightLeft) {
            const int entry = rnd.range(DecorationTemplate::HorizontalFirst,
                                        DecorationTemplate::HorizontalSecond + 1);
            deco = spawnCopy(templateAt(Decos, entry), parent);
            rotation = rnd.range(0, 2) == 0 ? -90.0f : 90.0f;
        }
        if (deco != nullptr) {
            deco->transform().setPosition(positionOf(piece));
            deco->transform().setRotation(rotation);
        }
    } else if (code == Code::SideStreet && vertical) {
        if (GameObject* deco =
                spawnCopy(templateAt(Decos, DecorationTemplate::SideStreet), parent)) {
            deco->transform().setPosition(positionOf(piece));
            // A side street comes from the decoration templates but works as a crossing: it is
            // filed in the current segment, so its cars start and stop with that segment.
            if (CrossingControl* own = deco->getComponent<CrossingControl>()) {
                own->setCrossingParameters(EnemyCarsContainer, Car);
            }
            AssignCrosssings(deco);
        }
    }
}

void GenerateRoad::placeCrossing(GameObject* piece, int kind, int code, bool& crossingFlag) {
    // These codes lay no crossing here. Codes not listed go on, RailwayCrossing and FlyOver among
    // them, and where the switch has no case for a code, the code itself is the template index.
    if (oneOf(code, {Code::Nothing, Code::PickUpLine, Code::DropLine, Code::NoPlates,
                     Code::CurvePlates, Code::Decoration, Code::SideStreet})) {
        return;
    }
    Random& rnd = engine().random();
    TemplateId t;
    Vec3 at = positionOf(piece);
    bool turnSign = false;
    float angle = 0.0f;
    const bool up = kind == StraightUp || kind == ConnectorUp;
    const bool down = kind == StraightDown || kind == ConnectorDown;
    const bool right = kind == StraightRight || kind == ConnectorRight;
    const bool left = kind == StraightLeft || kind == ConnectorLeft;
    switch (code) {
    case Code::VerticalCrossing:
        // The two templates take turns, and the sign faces the approaching car.
        if (crossingFlag) {
            t = templateAt(crossings, CrossingTemplate::VerticalSecond);
            // The two templates need opposite angles on the same road, 90 against -90 going up.
            // Kinds that run neither up nor down get 0.
            angle = up ? 90.0f : (down ? -90.0f : 0.0f);
        } else {
            t = templateAt(crossings, CrossingTemplate::VerticalFirst);
            angle = up ? -90.0f : (down ? 90.0f : 0.0f);
        }
        // The flag is shared with the horizontal and bend codes. Starting at true, a vertical
        // crossing takes its second template and leaves false, so a horizontal one after it takes
        // HorizontalFirst.
        crossingFlag = !crossingFlag;
        turnSign = true;
        break;
    case Code::HorizontalCrossing:
        if (crossingFlag) {
            t = templateAt(crossings, CrossingTemplate::HorizontalSecond);
            angle = right ? 90.0f : (left ? -90.0f : 0.0f);
        } else {
            t = templateAt(crossings, CrossingTemplate::HorizontalFirst);
            angle = right ? -90.0f : (left ? 90.0f : 0.0f);
        }
        crossingFlag = !crossingFlag;
        turnSign = true;
        break;
    case Code::BendCrossing:
        t = templateAt(crossings, CrossingTemplate::Bend);
        at.x += kind == BendLeftRightViaTop ? -0.7f : (kind == BendRightLeftViaTop ? 0.7f : 0.0f);
        // A bend has a single template yet still uses up a turn, so vertical crossings just before
        // and after one bend get the same template.
        crossingFlag = !crossingFlag;
        break;
    case Code::RandomCrossingUp:
        t = templateAt(crossings, rnd.range(CrossingTemplate::RandomUpFirst,
                                            CrossingTemplate::RandomUpFirst + 2));
        break;
    case Code::RandomCrossingLeft:
        t = templateAt(crossings, rnd.range(CrossingTemplate::RandomLeftFirst,
                                            CrossingTemplate::RandomLeftFirst + 2));
        break;
    default:
        t = templateAt(crossings, code);
        break;
    }
    GameObject* crossing = spawnCopy(t, Crossings.get());
    if (crossing == nullptr) {
        return;
    }
    crossing->transform().setPosition(at);
    if (CrossingControl* control = crossing->getComponent<CrossingControl>()) {
        if (turnSign) {
            control->setRotationAndPosition(angle);
        }
        control->setCrossingParameters(EnemyCarsContainer, Car);
    }
    AssignCrosssings(crossing);
}

void GenerateRoad::placePickUpLine(GameObject* piece, int kind, int& count) {
    int d = PickUpTemplate::UpLeft;
    switch (kind) {
    case StraightUp:
        d = engine().random().range(PickUpTemplate::UpLeft, PickUpTemplate::UpRight + 1);
        break;
    case StraightDown:
        d = PickUpTemplate::Downward;
        break;
    case StraightRight:
        d = PickUpTemplate::Rightward;
        break;
    case StraightLeft:
        d = PickUpTemplate::Leftward;
        break;
    default:
        break;
    }
    if (GameObject* line = spawnCopy(templateAt(pickUpLines, d), PickUpPoints.get())) {
        settleLine(line, piece, count, MS.get(), &ManSpawner::PickUpPoints);
    }
}

GameObject* GenerateRoad::placeDropLine(GameObject* piece, int templateIndex, int& count) {
    GameObject* line = spawnCopy(templateAt(DropLines, templateIndex), DropOffPoints.get());
    if (line != nullptr) {
        settleLine(line, piece, count, MS.get(), &ManSpawner::DropOffPoints);
    }
    return line;
}

void GenerateRoad::layFinalStretch(int cityIndex, bool leftSide, int& dropCount) {
    Random& rnd = engine().random();
    LastDestinationControl* destination = LDC.get();
    const int finalOrNormal = GetLastLoctionIndex();
    int t = destination != nullptr ? destination->returnPlacementType(finalOrNormal, cityIndex)
                                   : FinalStretch::Straight;
    if (t == FinalStretch::RandomTurn) {
        t = rnd.range(FinalStretch::TurnRight, FinalStretch::TurnLeft + 1);
    }
    int a = StraightUp;
    int g = DropTemplate::UpLeft;
    int turn = -1;
    if (t == FinalStretch::TurnLeft) {
        turn = CurveUpLeft;
        a = StraightLeft;
        g = DropTemplate::Leftward;
    } else if (t == FinalStretch::TurnRight) {
        turn = CurveUpRight;
        a = StraightRight;
        g = DropTemplate::Rightward;
    } else if (t == FinalStretch::Straight) {
        g = rnd.range(DropTemplate::UpLeft, DropTemplate::UpRight + 1);
    }
    finalPlacement_ = t;
    if (turn >= 0) {
        if (GameObject* piece = spawnPiece(turn)) {
            join(piece);
            previousRoad = piece;
        }
    }
    // The first straight carries the last drop line, the second the finish and a name plate, and
    // the third is bare road.
    for (int j = 0; j < 3; ++j) {
        GameObject* piece = spawnPiece(a);
        if (piece == nullptr) {
            continue;
        }
        join(piece);
        previousRoad = piece;
        if (j == 0) {
            GameObject* line = spawnCopy(templateAt(DropLines, g), DropOffPoints.get());
            if (line == nullptr) {
                continue;
            }
            DropLineControl* control =
                settleLine(line, piece, dropCount, MS.get(), &ManSpawner::DropOffPoints);
            if (control != nullptr) {
                control->SpawnLastPosition();
            }
            if (destination != nullptr) {
                // Read after SpawnLastPosition() has run. Without a control or a DropPoint, the
                // line's own position is used.
                const GameObject* point = control ? control->DropPoint.get() : nullptr;
                destination->lastDropPosition = positionOf(point ? point : line);
                destination->FinalorNormal = GetLastLoctionIndex();
                destination->PlaceLastPosition(destination->lastDropPosition,
                                               destination->FinalorNormal);
                destination->gameObject().setActive(true);
            }
        } else if (j == 1) {
            const Vec3 at = positionOf(piece);
            const float rotation = piece->transform().rotation();
            // The finish is an object already in the scene that gets moved, not a spawned copy; if
            // nothing carries the tag, this step is skipped.
            if (GameObject* finish = world().findWithTag("Finish")) {
                finish->transform().setPosition(at);
                if (a == StraightRight) {
                    finish->transform().setRotation(-rotation);
                    // The shift comes after the rotation is set: -5.5 in x on a right-hand
                    // stretch, 5.5 on a left-hand one, none on a straight one.
                    finish->transform().translate({-5.5f, 0.0f, 0.0f});
                } else if (a == StraightLeft) {
                    finish->transform().setRotation(rotation);
                    finish->transform().translate({5.5f, 0.0f, 0.0f});
                } else {
                    finish->transform().setRotation(rotation);
                }
            }
            GameObject* marker = spawnMarker();
            const PathPoints* pp = piece->getComponent<PathPoints>();
            if (marker != nullptr && pp != nullptr) {
                Vec3 place = at + pp->ReturnPointerPositioin(leftSide, false);
                // Moves the plate 2 to 4 units further along the driving direction: with r = 3, a
                // left-hand stretch shifts it by -3 in x.
                const float r = rnd.range(2.0f, 4.0f);
                if (a == StraightRight) {
                    place.x += r;
                } else if (a == StraightLeft) {
                    place.x -= r;
                } else {
                    place.y += r;
                }
                marker->transform().setPosition(place);
            }
            setAlignment(marker, leftSide);
        }
    }
}

} // namespace cs
