#pragma once

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/Templates.h"
#include "platform/math/Vec3.h"
#include "platform/render/Sprite.h"
#include "road/RoadVocabulary.h"

#include <string>
#include <vector>

namespace cs {

class LocationControl;
class SpriteRenderer;
class TargetWalker;

/// The level's destination beside the last drop line: the city's landmark on the last
/// level of a city, else the next ordinary place. Fireworks go up at a landmark once the
/// last passenger has arrived.
class LastDestinationControl : public Component {
public:
    static inline LastDestinationControl* Inst = nullptr;
    /// Firework effects, one picked at random per burst.
    std::vector<TemplateId> MonumentParticle = std::vector<TemplateId>(3);
    /// The destination's picture.
    Ref<SpriteRenderer> Monument;
    Ref<LocationControl> LocationName;
    /// Per final entry (city index; 13 is the first city's second landmark).
    std::vector<float> monumentScale = std::vector<float>(10, 1.0f);
    /// Per final entry: offset from the last drop point.
    std::vector<Vec3> locationGap = std::vector<Vec3>(10);
    std::vector<Sprite> monumentSprite = std::vector<Sprite>(10);
    /// Per final entry: x how far to either side fireworks burst, y how high at most.
    std::vector<Vec3> ParticlePadding = std::vector<Vec3>(11);
    /// Per city index: the final stretch (a FinalStretch).
    std::vector<int> PlacementType = std::vector<int>(10, FinalStretch::Straight);
    /// Per ordinary destination.
    std::vector<float> NormalMonumentScale = std::vector<float>(10, 1.0f);
    std::vector<Vec3> NormalLocationGap = std::vector<Vec3>(10);
    std::vector<Sprite> NormalMonumentSprite = std::vector<Sprite>(10);
    std::vector<std::string> NormalMonumentName = std::vector<std::string>(10);
    std::vector<int> NormalPlacementType = std::vector<int>(10, FinalStretch::Straight);
    /// "Office", "Work", "School", "Home" or a place word, for the last passenger's request.
    std::vector<std::string> NormalLocatioinGeneralTypes;
    Vec3 lastDropPosition;
    bool set = false;
    int FinalorNormal = 0;
    int savedCityIndex = 0;
    Ref<TargetWalker> Car;

    /// The final stretch for a final destination of this city, or for the current ordinary
    /// destination ("NormalLocationCount").
    int returnPlacementType(int finalOrNormal, int cityIndex) const;
    /// Moves the destination beside the last drop point, dresses and names it; once a level.
    void PlaceLastPosition(Vec3 lastDropPositiion, int finalOrNormal);
    /// What the last passenger asks for on a level that ends at an ordinary destination.
    std::string LastLocationString();
    /// Fireworks over the landmark, a burst every 1.5 s until the scene goes.
    void ActivateFireWorks();

    /// The entry in use: the final entry, or the ordinary destination's index.
    int entry() const { return entry_; }
    const std::string& destinationName() const { return name_; }

protected:
    void awake() override { Inst = this; }
    void onDestroy() override;

private:
    void burst();

    int entry_ = 0;
    std::string name_;
};

} // namespace cs
