/*
 * Hands place names and matching icons to the plates among this object's children. As the
 * component starts, it picks the list of the HUD's city, shuffles copies of the names and icon
 * numbers together, then walks the children in order and deals the pairs out. A plate has to be a
 * child by then to be filled.
 */
#include "road/LocationGenerator.h"

#include "hud/GameCanvasControl.h"
#include "platform/core/Engine.h"
#include "road/LocationControl.h"

#include <utility>

namespace cs {

std::vector<std::string>* LocationGenerator::locationsOf(int city) {
    switch (city) {
    case GameCanvasControl::NewYorkCity:
        return &NewYorkLocations;
    case GameCanvasControl::London:
        return &LondonLocations;
    case GameCanvasControl::Egypt:
        return &CairoLocations;
    case GameCanvasControl::Italy:
        return &PisaLocations;
    case GameCanvasControl::Paris:
        return &Paris_Locations;
    case GameCanvasControl::Sydney:
        return &SydneyLocations;
    case GameCanvasControl::Moscow:
        return &MoscowLocations;
    case GameCanvasControl::India:
        return &AgraLocations;
    case GameCanvasControl::SanFrancisco:
        return &SanFranciscoLocqtions;
    case GameCanvasControl::Brazil:
        return &BrazilLocations;
    case GameCanvasControl::LosAngeles:
        return &LosAngelesLocations;
    case GameCanvasControl::SouthKorea:
        return &SouthKoreaLocations;
    case GameCanvasControl::WashingtonDC:
        return &WashingtonDCLocations;
    default:
        return nullptr;
    }
}

void LocationGenerator::fillPlates() {
    const GameCanvasControl* hud = GameCanvasControl::Instance;
    // Without a HUD the list for city 0 is used.
    const std::vector<std::string>* list = locationsOf(hud != nullptr ? hud->City : 0);
    // An empty list must stop here, as the index below wraps by names.size().
    if (list == nullptr || list->empty()) {
        return;
    }
    // Copies, because Location_Index serves every city and has to keep matching the unshuffled
    // lists.
    std::vector<std::string> names = *list;
    std::vector<int> icons = Location_Index;
    // Names and icons stay paired: the same swaps go to both.
    const int n = static_cast<int>(names.size());
    Random& random = engine().random();
    for (int i = 0; i < n; ++i) {
        // j runs from i to n - 1, so a step settles position i and leaves the earlier ones alone.
        const int j = random.range(i, n);
        std::swap(names[static_cast<size_t>(i)], names[static_cast<size_t>(j)]);
        if (j < static_cast<int>(icons.size()) && i < static_cast<int>(icons.size())) {
            std::swap(icons[static_cast<size_t>(i)], icons[static_cast<size_t>(j)]);
        }
    }
    size_t m = 0;
    for (GameObject* child : gameObject().children()) {
        LocationControl* plate = child->getComponent<LocationControl>();
        if (plate == nullptr) {
            continue;
        }
        // -1 marks a name without an icon number; its plate gets a default Sprite.
        const int icon = m < icons.size() ? icons[m] : -1;
        const bool known = icon >= 0 && icon < static_cast<int>(locationSprite.size());
        plate->setSpriteAndName(known ? locationSprite[static_cast<size_t>(icon)] : Sprite(),
                                names[m]);
        // Three names on five plates are dealt as 0, 1, 2, 0, 1.
        m = (m + 1) % names.size();
    }
}

} // namespace cs
