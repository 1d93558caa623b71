#pragma once

#include "platform/core/Component.h"

#include <string>
#include <vector>

namespace cs {

/// The play screen's display. So far it keeps what the road builder and the destination
/// share with it: the level's city and the names of the final destinations.
class GameCanvasControl : public Component {
public:
    enum CityName {
        NewYorkCity = 0,
        London,
        Egypt,
        Italy,
        Paris,
        Sydney,
        Moscow,
        India,
        SanFrancisco,
        Brazil,
        LosAngeles,
        SouthKorea,
        WashingtonDC
    };

    static inline GameCanvasControl* Instance = nullptr;
    /// The current city, a CityName.
    int City = NewYorkCity;
    /// City index of the current level, written by the road builder.
    int cityInfoIndex = 0;
    /// Final destination name per city index; entry 13 is the first city's second one.
    std::vector<std::string> lastLocation = std::vector<std::string>(10);

protected:
    void awake() override { Instance = this; }
    void onDestroy() override {
        if (Instance == this) {
            Instance = nullptr;
        }
    }
};

} // namespace cs
