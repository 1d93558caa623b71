#pragma once

#include "platform/core/Component.h"
#include "platform/render/Sprite.h"

#include <string>
#include <vector>

namespace cs {

/// The parent of every name plate along the road. When the level has been laid it puts the
/// level city's place names on the plates in a shuffled order, each with its type's icon.
class LocationGenerator : public Component {
public:
    std::vector<Sprite> locationSprite = std::vector<Sprite>(8);
    std::vector<std::string> Paris_Locations;
    std::vector<std::string> NewYorkLocations;
    std::vector<std::string> LondonLocations;
    std::vector<std::string> CairoLocations;
    std::vector<std::string> PisaLocations;
    std::vector<std::string> MoscowLocations;
    std::vector<std::string> AgraLocations;
    std::vector<std::string> BrazilLocations;
    std::vector<std::string> SanFranciscoLocqtions;
    std::vector<std::string> SydneyLocations;
    std::vector<std::string> LosAngelesLocations;
    std::vector<std::string> SouthKoreaLocations;
    std::vector<std::string> WashingtonDCLocations;
    /// For the i-th place name of every city, its icon in `locationSprite`.
    std::vector<int> Location_Index;

    /// The place names of a city by its index (the HUD's City); null for an unknown city.
    std::vector<std::string>* locationsOf(int city);
    /// Fills every plate among the children, names taken in turn and repeated when the
    /// plates outnumber them.
    void fillPlates();

protected:
    void start() override { fillPlates(); }
};

} // namespace cs
