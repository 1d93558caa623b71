#pragma once

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/render/Sprite.h"

#include <string>
#include <vector>

namespace cs {

class TargetWalker;
class Text;

/// The play screen's display. So far it keeps what the road builder, the destination and
/// the device fitting share with it: the level's city, the names of the final destinations,
/// the praise texts and the order panel.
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
    /// Praise shown at drop-offs, in the run's shuffled order.
    std::vector<std::string> InspirationTexts;
    /// The order panel (moved down on long screens).
    ObjectRef PickUpPanel;
    /// What the passengers show on the order panel: the request or feedback text, the five
    /// rating stars, the order picture and the customers' pictures.
    Ref<Text> PickUpText;
    std::vector<ObjectRef> fiveStar;
    ObjectRef OrderFoodImage;
    std::vector<Sprite> OrderSprite;
    std::vector<std::string> GoodFeedback;
    std::vector<std::string> BadFeedback;
    std::vector<Sprite> PickUpManSprite = std::vector<Sprite>(5);
    /// Emoji numbers appended to the praise.
    std::vector<int> inspireEmoji{0, 2, 3, 4, 7, 12, 14};
    Ref<TargetWalker> Car;

    /// Presses on the play screen reach the car.
    bool permitTouching = true;

    /// Press and release on the play screen: the car's finger state.
    void TouchDetected();
    void NotTouching();

    /// Readies the display for a new level once its passengers exist. So far it takes the
    /// level's city, which the name plates are filled from.
    void ActivateGameCanvas() { City = cityInfoIndex; }

protected:
    void awake() override { Instance = this; }
    /// The whole play screen is the touch area for now: the finger state of the frame.
    void update() override;
    void onApplicationPause(bool paused) override;
    void onDestroy() override {
        if (Instance == this) {
            Instance = nullptr;
        }
    }
};

} // namespace cs
