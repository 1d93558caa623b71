#pragma once

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/Templates.h"
#include "platform/math/Vec3.h"

#include <vector>

namespace cs {

class CrossingControl;
class GameCanvasControl;
class LastDestinationControl;
class LevelGenerator;
class LocationGenerator;
class ManSpawner;
class PathPoints;
class TargetWalker;

/// Lays one catalogue level as scene objects in one call: the two initial roads, the
/// level's pieces joined end to end (connectors before certain curves), their crossings,
/// stop lines, decorations and name plates, and the final stretch with the last drop line,
/// the finish and the destination. The level's pieces are this object's children, in
/// driving order. Crossings are filed by traffic segment: the stretch between two drop lines.
class GenerateRoad : public Component {
public:
    static constexpr int kSegmentCount = 5;

    Ref<LevelGenerator> LG;
    /// Lift of the first level piece above its template position.
    float initialGapY = 6.5f;
    /// Road piece templates by road kind (0 to 48 are used).
    std::vector<TemplateId> Roads = std::vector<TemplateId>(8);
    /// Crossing templates by crossing number (0 to 42 are used).
    std::vector<TemplateId> crossings = std::vector<TemplateId>(1);
    ObjectRef previousRoad;
    std::vector<int> RoadTypes;
    std::vector<int> crossingIndex;
    Vec3 previousPlaceGap;
    Vec3 currentRoadPlaceGap;
    std::vector<TemplateId> pickUpLines = std::vector<TemplateId>(4);
    std::vector<TemplateId> DropLines = std::vector<TemplateId>(4);
    std::vector<TemplateId> Decos = std::vector<TemplateId>(4);
    ObjectRef PickUpPoints;
    ObjectRef DropOffPoints;
    ObjectRef Crossings;
    ObjectRef Decorations;
    ObjectRef EnemyCarsContainer;
    Ref<GameCanvasControl> GCC;
    Ref<ManSpawner> MS;
    Ref<LastDestinationControl> LDC;
    TemplateId LocationPoint;
    Ref<LocationGenerator> LoGe;
    Ref<TargetWalker> Car;
    std::vector<Ref<CrossingControl>> FirstCrossings;
    std::vector<Ref<CrossingControl>> SeccondCrossings;
    std::vector<Ref<CrossingControl>> ThirdCrossings;
    std::vector<Ref<CrossingControl>> FourthCrossings;
    std::vector<Ref<CrossingControl>> FifthCrossings;
    /// Traffic segment being built: drop lines placed so far from the level's lists.
    int RoadSegment = 0;

    /// Builds the whole level.
    void DrawRoad();
    /// Files the crossing's control in the list of segment RoadSegment (0 to 4).
    void AssignCrosssings(GameObject* crossing);
    /// Starts the traffic of every crossing of a segment (0 to 4), in list order.
    void SpawnCarForSegment(int segmentNumber);
    void StopSpawnCarForSegment(int segmentNumber);
    /// City of the stored level.
    int GetCityInfoIndex() const;
    /// 1 when the stored level ends at its city's final destination, else 0.
    int GetLastLoctionIndex() const;

    /// The crossings of a segment, or null outside 0 to 4.
    const std::vector<Ref<CrossingControl>>* segmentCrossings(int segmentNumber) const;
    /// The kind of final stretch the last DrawRoad laid, a random turn already resolved.
    int finalPlacement() const { return finalPlacement_; }

private:
    int storedLevel() const;
    TemplateId templateAt(const std::vector<TemplateId>& list, int index) const;
    /// A copy of the template under parent, named like a spawned copy.
    GameObject* spawnCopy(TemplateId t, GameObject* parent);
    GameObject* spawnPiece(int kind);
    /// Joins the piece to previousRoad; the first piece of the level is lifted instead.
    void join(GameObject* piece);
    GameObject* spawnMarker();
    void setAlignment(GameObject* marker, bool right);
    void placeLevelMarkers(size_t i, GameObject* piece, bool& leftSide);
    void placeDecorations(GameObject* piece, int kind, int code);
    void placeCrossing(GameObject* piece, int kind, int code, bool& crossingFlag);
    void placePickUpLine(GameObject* piece, int kind, int& count);
    GameObject* placeDropLine(GameObject* piece, int templateIndex, int& count);
    void layFinalStretch(int cityIndex, bool leftSide, int& dropCount);
    std::vector<Ref<CrossingControl>>* segmentList(int segmentNumber);

    bool firstPlaced_ = false;
    /// Crossings filed so far in this level; each takes the next number.
    int crossingsFiled_ = 0;
    int finalPlacement_ = 0;
};

} // namespace cs
