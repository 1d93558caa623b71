#include "road/GenerateRoad.h"

#include "driving/ManSpawner.h"
#include "game/LevelGenerator.h"
#include "game/ProgressKeys.h"
#include "hud/GameCanvasControl.h"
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

#include <algorithm>
#include <initializer_list>

namespace cs {

namespace {

constexpr float kStraightLength = 8.32f;

bool oneOf(int v, std::initializer_list<int> set) {
    return std::find(set.begin(), set.end(), v) != set.end();
}

bool within(int v, int lo, int hi) {
    return v >= lo && v <= hi;
}

Vec3 positionOf(const GameObject* o) {
    return o->transform().position();
}

} // namespace

// --- Level facts from the stored level ---

int GenerateRoad::storedLevel() const {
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
    return (index >= 0 && index < static_cast<int>(list.size())) ? list[static_cast<size_t>(index)]
                                                                 : TemplateId{};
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

void GenerateRoad::join(GameObject* piece) {
    const GameObject* previous = previousRoad.get();
    const PathPoints* before = previous ? previous->getComponent<PathPoints>() : nullptr;
    const PathPoints* here = piece->getComponent<PathPoints>();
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

    if (const LevelGenerator* lg = LG.get()) {
        RoadTypes = lg->RoadType;
        crossingIndex = lg->crossingIndex;
    } else {
        RoadTypes.clear();
        crossingIndex.clear();
    }

    const int L = rnd.range(0, 2);
    bool leftSide = L != 0;

    if (GameObject* initial1 = spawnCopy(templateAt(Roads, 0), nullptr)) {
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
    if (GameObject* initial2 = spawnCopy(templateAt(Roads, 0), nullptr)) {
        initial2->transform().setPosition({0.0f, -kStraightLength, 0.0f});
        if (PathPoints* pp = initial2->getComponent<PathPoints>()) {
            pp->DestroyTheFollowPath();
        }
        initial2->setName("Initial Road 2");
    }

    bool crossingFlag = rnd.range(0, 2) != 0;
    firstPlaced_ = false;
    int pickUps = 0;
    int drops = 0;
    // Both lists describe the same pieces; a longer one has nothing to pair with.
    const size_t count = std::min(RoadTypes.size(), crossingIndex.size());
    for (size_t i = 0; i < count; ++i) {
        const int M = RoadTypes[i];
        const int c = crossingIndex[i];
        const int p = i > 0 ? RoadTypes[i - 1] : 0;

        if (RoadRules::takesConnector(M) && !RoadRules::takesConnector(p)) {
            if (GameObject* connector = spawnPiece(RoadRules::connectorFor(M))) {
                join(connector);
                previousRoad = connector;
            }
        }
        GameObject* piece = spawnPiece(M);
        if (piece == nullptr) {
            continue;
        }
        join(piece);

        if (within(M, 46, 48)) {
            if (CrossingControl* own = piece->getComponent<CrossingControl>()) {
                own->setCrossingParameters(EnemyCarsContainer, Car);
                AssignCrosssings(piece);
            }
        }
        if (!oneOf(c, {37, 38, 75, 80, 81}) && !within(M, 8, 11)) {
            placeLevelMarkers(i, piece, leftSide);
        }
        previousRoad = piece;

        placeDecorations(piece, M, c);
        placeCrossing(piece, M, c, crossingFlag);
        if (c == 3) {
            placePickUpLine(piece, M, pickUps);
        } else if (c == 4) {
            ++RoadSegment;
            int d = 0;
            switch (M) {
            case 0:
                d = rnd.range(0, 2);
                break;
            case 1:
                d = 3;
                break;
            case 2:
                d = 2;
                break;
            case 3:
                d = 4;
                break;
            default:
                break;
            }
            placeDropLine(piece, d, drops);
        }
    }

    layFinalStretch(city, leftSide, drops);

    eng.log().line("DrawRoad Called End");
    if (ManSpawner* spawner = MS.get()) {
        spawner->SpawnMen();
    }
    SpawnCarForSegment(0);
}

void GenerateRoad::placeLevelMarkers(size_t i, GameObject* piece, bool& leftSide) {
    Random& rnd = engine().random();
    const size_t count = std::min(RoadTypes.size(), crossingIndex.size());
    const int M = RoadTypes[i];
    const int c = crossingIndex[i];
    const int p = i > 0 ? RoadTypes[i - 1] : 0;
    const bool hasNext = i + 1 < count;
    bool near = false;
    bool nearKind = false;
    if (i >= 2 && hasNext) {
        near = RoadRules::busyCode(crossingIndex[i - 1]) || RoadRules::busyCode(c) ||
               RoadRules::busyCode(crossingIndex[i + 1]);
        nearKind =
            RoadRules::crowdingKind(RoadTypes[i - 1]) || RoadRules::crowdingKind(RoadTypes[i + 1]);
    }
    const PathPoints* pp = piece->getComponent<PathPoints>();

    if (within(M, 0, 3)) {
        if (near || nearKind) {
            return;
        }
        GameObject* marker = spawnMarker();
        if (marker != nullptr && pp != nullptr && !pp->FixedLocationPointters) {
            Vec3 at = positionOf(piece) + pp->ReturnPointerPositioin(leftSide, c != 0);
            const bool stopLine = c == 3 || c == 4;
            switch (M) {
            case 0:
                at.y += c != 0 ? rnd.range(0.25f, 0.5f) : rnd.range(-0.5f, 0.5f);
                at.y += stopLine ? 0.75f : 0.0f;
                break;
            case 1:
                at.y += c != 0 ? -rnd.range(0.25f, 0.5f) : rnd.range(-0.5f, 0.5f);
                at.y -= stopLine ? 0.75f : 0.0f;
                break;
            case 2:
                at.x += c != 0 ? rnd.range(0.5f, 0.75f) : rnd.range(-0.5f, 0.5f);
                at.x += stopLine ? 0.75f : 0.0f;
                break;
            default:
                at.x += c != 0 ? -rnd.range(0.5f, 0.75f) : rnd.range(-0.5f, 0.5f);
                at.x -= stopLine ? 0.75f : 0.0f;
                break;
            }
            marker->transform().setPosition(at);
        }
        setAlignment(marker, leftSide);
        leftSide = !leftSide;
        return;
    }

    const bool blocked =
        (i >= 2 && RoadRules::plateCurve(M) && RoadRules::crowdedNeighbour(RoadTypes[i - 1])) ||
        (hasNext && (crossingIndex[i + 1] == 5 || within(crossingIndex[i + 1], 19, 25) ||
                     within(crossingIndex[i + 1], 33, 36) ||
                     (RoadRules::plateCurve(M) && RoadRules::crowdedNeighbour(RoadTypes[i + 1]))));
    const bool appear = (RoadRules::turningBefore(p) && !RoadRules::platesAnyway(M))
                            ? (c == 76 && !blocked)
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
    if (code == 80) {
        GameObject* deco = nullptr;
        float rotation = 0.0f;
        if (kind == 0 || kind == 1) {
            deco = spawnCopy(templateAt(Decos, rnd.range(0, 2)), parent);
            rotation = rnd.range(0, 2) == 0 ? 0.0f : 180.0f;
        } else if (kind == 2 || kind == 3) {
            deco = spawnCopy(templateAt(Decos, rnd.range(2, 4)), parent);
            rotation = rnd.range(0, 2) == 0 ? -90.0f : 90.0f;
        }
        if (deco != nullptr) {
            deco->transform().setPosition(positionOf(piece));
            deco->transform().setRotation(rotation);
        }
    } else if (code == 81 && (kind == 0 || kind == 1)) {
        if (GameObject* deco = spawnCopy(templateAt(Decos, 4), parent)) {
            deco->transform().setPosition(positionOf(piece));
            if (CrossingControl* own = deco->getComponent<CrossingControl>()) {
                own->setCrossingParameters(EnemyCarsContainer, Car);
            }
            AssignCrosssings(deco);
        }
    }
}

void GenerateRoad::placeCrossing(GameObject* piece, int kind, int code, bool& crossingFlag) {
    if (oneOf(code, {0, 3, 4, 75, 76, 80, 81})) {
        return;
    }
    Random& rnd = engine().random();
    TemplateId t;
    Vec3 at = positionOf(piece);
    bool turnSign = false;
    float angle = 0.0f;
    const bool up = kind == 0 || kind == 8;
    const bool down = kind == 1 || kind == 9;
    const bool right = kind == 2 || kind == 10;
    const bool left = kind == 3 || kind == 11;
    switch (code) {
    case 1:
        // The two templates take turns, and the sign faces the approaching car.
        if (crossingFlag) {
            t = templateAt(crossings, 1);
            angle = up ? 90.0f : (down ? -90.0f : 0.0f);
        } else {
            t = templateAt(crossings, 0);
            angle = up ? -90.0f : (down ? 90.0f : 0.0f);
        }
        crossingFlag = !crossingFlag;
        turnSign = true;
        break;
    case 2:
        if (crossingFlag) {
            t = templateAt(crossings, 3);
            angle = right ? 90.0f : (left ? -90.0f : 0.0f);
        } else {
            t = templateAt(crossings, 2);
            angle = right ? -90.0f : (left ? 90.0f : 0.0f);
        }
        crossingFlag = !crossingFlag;
        turnSign = true;
        break;
    case 5:
        t = templateAt(crossings, 4);
        at.x += kind == 12 ? -0.7f : (kind == 13 ? 0.7f : 0.0f);
        crossingFlag = !crossingFlag;
        break;
    case 39:
        t = templateAt(crossings, rnd.range(39, 41));
        break;
    case 40:
        t = templateAt(crossings, rnd.range(41, 43));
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
    int d = 0;
    switch (kind) {
    case 0:
        d = engine().random().range(0, 2);
        break;
    case 1:
        d = 4;
        break;
    case 2:
        d = 3;
        break;
    case 3:
        d = 2;
        break;
    default:
        break;
    }
    GameObject* line = spawnCopy(templateAt(pickUpLines, d), PickUpPoints.get());
    if (line == nullptr) {
        return;
    }
    line->transform().setPosition(positionOf(piece));
    if (PickUpLineControl* control = line->getComponent<PickUpLineControl>()) {
        control->IndexNumber = count;
        control->setIndex();
        if (ManSpawner* spawner = MS.get()) {
            spawner->PickUpPoints.emplace_back(control);
        }
    }
    ++count;
}

GameObject* GenerateRoad::placeDropLine(GameObject* piece, int templateIndex, int& count) {
    GameObject* line = spawnCopy(templateAt(DropLines, templateIndex), DropOffPoints.get());
    if (line == nullptr) {
        return nullptr;
    }
    line->transform().setPosition(positionOf(piece));
    if (DropLineControl* control = line->getComponent<DropLineControl>()) {
        control->IndexNumber = count;
        control->setIndex();
        if (ManSpawner* spawner = MS.get()) {
            spawner->DropOffPoints.emplace_back(control);
        }
    }
    ++count;
    return line;
}

void GenerateRoad::layFinalStretch(int cityIndex, bool leftSide, int& dropCount) {
    Random& rnd = engine().random();
    LastDestinationControl* destination = LDC.get();
    const int finalOrNormal = GetLastLoctionIndex();
    int t = destination != nullptr ? destination->returnPlacementType(finalOrNormal, cityIndex) : 0;
    if (t == 1) {
        t = rnd.range(2, 4);
    }
    int a = 0;
    int g = 0;
    int turn = -1;
    if (t == 3) {
        turn = 7;
        a = 3;
        g = 4;
    } else if (t == 2) {
        turn = 4;
        a = 2;
        g = 2;
    } else if (t == 0) {
        g = rnd.range(0, 2);
    }
    finalPlacement_ = t;
    if (turn >= 0) {
        if (GameObject* piece = spawnPiece(turn)) {
            join(piece);
            previousRoad = piece;
        }
    }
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
            line->transform().setPosition(positionOf(piece));
            DropLineControl* control = line->getComponent<DropLineControl>();
            if (control != nullptr) {
                control->IndexNumber = dropCount;
                control->setIndex();
                control->SpawnLastPosition();
                if (ManSpawner* spawner = MS.get()) {
                    spawner->DropOffPoints.emplace_back(control);
                }
            }
            ++dropCount;
            if (destination != nullptr) {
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
            if (GameObject* finish = world().findWithTag("Finish")) {
                finish->transform().setPosition(at);
                if (a == 2) {
                    finish->transform().setRotation(-rotation);
                    finish->transform().translate({-5.5f, 0.0f, 0.0f});
                } else if (a == 3) {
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
                const float r = rnd.range(2.0f, 4.0f);
                if (a == 2) {
                    place.x += r;
                } else if (a == 3) {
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
