#pragma once

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

#include <vector>

namespace cs {

class GenerateRoad;

/// Owns the level catalogue, maps the stored level to a catalogue level and hands that
/// level's two lists to the road builder.
class LevelGenerator : public Component {
public:
    /// Fills RoadTypes with the catalogue's 120 lists.
    LevelGenerator();

    /// Road kinds of the level being built (a copy); empty until a level is chosen.
    std::vector<int> RoadType;
    /// Crossing codes of the level being built (a copy).
    std::vector<int> crossingIndex;
    /// Level n's road kinds at 2n - 2, its crossing codes at 2n - 1.
    std::vector<std::vector<int>> RoadTypes;
    Ref<GenerateRoad> GR;
    /// Index in RoadTypes of the chosen level's road kinds (2n - 2).
    int LevelNumber = 0;

    /// Reads "CurrentLevel" (0 becomes 1), copies its catalogue level's lists and has the
    /// road builder lay the road, all in this call.
    void generateRoadMap();

    /// The catalogue level (1 to 60) played at a stored level: 1 to 60 as they are, then
    /// 21 to 60 over and over.
    static int CatalogueLevel(int storedLevel);
};

} // namespace cs
