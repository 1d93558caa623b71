#pragma once

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/math/Vec3.h"

#include <string>
#include <vector>

namespace cs {

class LocationControl;
class TargetWalker;

/// The level's destination beside the last drop line: the city's landmark on the last
/// level of a city, else the next ordinary place.
class LastDestinationControl : public Component {
public:
    static inline LastDestinationControl* Inst = nullptr;
    Ref<LocationControl> LocationName;
    /// Per final entry (city index, 13 the first city's second landmark): offset from the
    /// last drop point.
    std::vector<Vec3> locationGap = std::vector<Vec3>(10);
    /// Per city index: the kind of final stretch (0 straight, 1 random turn, 2 right, 3 left).
    std::vector<int> PlacementType = std::vector<int>(10, 0);
    /// Per ordinary destination.
    std::vector<Vec3> NormalLocationGap = std::vector<Vec3>(10);
    std::vector<std::string> NormalMonumentName = std::vector<std::string>(10);
    std::vector<int> NormalPlacementType = std::vector<int>(10, 0);
    Vec3 lastDropPosition;
    bool set = false;
    int FinalorNormal = 0;
    int savedCityIndex = 0;
    Ref<TargetWalker> Car;

    /// The final stretch for a final destination of this city, or for the current ordinary
    /// destination ("NormalLocationCount").
    int returnPlacementType(int finalOrNormal, int cityIndex) const;
    /// Moves the destination beside the last drop point and names it; once per level.
    void PlaceLastPosition(Vec3 lastDropPositiion, int finalOrNormal);

    /// The entry in use: the final entry, or the ordinary destination's index.
    int entry() const { return entry_; }
    const std::string& destinationName() const { return name_; }

protected:
    void awake() override { Inst = this; }
    void onDestroy() override;

private:
    int entry_ = 0;
    std::string name_;
};

} // namespace cs
