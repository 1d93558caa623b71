#pragma once

#include "content/HexColour.h"
#include "road/RoadVocabulary.h"

#include <map>
#include <string>
#include <vector>

/// The game scene's configured content, read from assets/data/*.json. Everything here is
/// checked at load, so game code may index it without further checks:
///  - 13 cities in `CityName` order, each with as many place names as `placeIcons` has entries;
///  - 14 landmarks: one per city index, then entry 13, the first city's second landmark;
///  - every picture named here exists as an SVG in the sprites folder given to `load`;
///  - parallel lists have equal lengths, indices and kinds are in range.
class SceneData {
public:
    static constexpr int kCityCount = 13;
    /// Landmark entry used for the first city once its first landmark has been visited.
    static constexpr int kSecondLandmark = 13;
    static constexpr int kLandmarkCount = 14;
    static constexpr int kGoodFeedbackCount = 16;
    static constexpr int kBadFeedbackCount = 6;
    static constexpr int kInspirationEmojiCount = 7;
    /// The passenger colour index runs to 14 and benches use the next colour.
    static constexpr int kMinPassengerColours = 16;
    /// Road colours are drawn from indices 0 to 4.
    static constexpr int kMinRoadColours = 5;

    struct Vec2 {
        float x = 0.0f;
        float y = 0.0f;
    };

    struct Landmark {
        std::string name;
        std::string sprite;
        float scale = 1.0f;
        /// From the last drop point to the picture.
        Vec2 locationGap;
        /// x: how far to either side fireworks burst; y: how high they rise at most.
        Vec2 particlePadding;
    };

    struct City {
        int index = 0;
        std::string enumName;
        std::string displayName;
        /// City name and level texts on the city panel.
        HexColour nameColour;
        /// Background of the city name on the play screen.
        HexColour bannerColour;
        std::string bannerSprite;
        /// How the final stretch leaves the last piece (FinalStretch).
        int placementType = cs::FinalStretch::Straight;
        /// Parallel to `placeIcons`: the i-th names of all cities are places of one type.
        std::vector<std::string> places;
    };

    struct Destination {
        std::string name;
        /// "Office", "Work", "School", "Home", or a place word used in the last request.
        std::string generalType;
        int placementType = cs::FinalStretch::Straight;
        std::string sprite;
        float scale = 1.0f;
        Vec2 locationGap;
    };

    /// One order is the same index in all three lists.
    struct Orders {
        std::vector<std::string> requests;
        std::vector<std::string> customerNames;
        std::vector<std::string> pictures;
    };

    struct Feedback {
        std::vector<std::string> good;
        std::vector<std::string> bad;
        /// Praise shown at drop-off, in its starting order (shuffled once per run).
        std::vector<std::string> inspiration;
        /// Emoji numbers appended to praise texts.
        std::vector<int> inspirationEmoji;
        /// Pictures of the <sprite=N> tags, indexed by N.
        std::vector<std::string> emojiSprites;
    };

    struct Palette {
        std::vector<HexColour> passengerColours;
        std::vector<HexColour> roadColours;
        /// Which indices the road colour is drawn from: 0 → 1..4, 1 → 2..4, 2 → 3..4,
        /// 3 → 0..1, 4 → 0..3, any other value → 0..4.
        int roadColourRange = 5;
        /// Home-screen building pictures.
        std::vector<std::string> buildings;
    };

    /// Texts of one consent window. `labels` holds exactly the labels of its buttons and
    /// switches: consent: giveConsent, manageData; manageData: openSettings, giveConsent;
    /// settings: adsSwitch, adsSwitchInfo, analyticsSwitch, analyticsSwitchInfo, accept, back,
    /// close; alert: fixSettings, decline; fixAlert: fix.
    struct ConsentWindow {
        std::string title;
        std::string body;
        std::map<std::string, std::string> labels;
    };

    struct Consent {
        ConsentWindow consent;
        ConsentWindow manageData;
        ConsentWindow settings;
        ConsentWindow alert;
        ConsentWindow fixAlert;
    };

    std::vector<City> cities;
    std::vector<Landmark> landmarks;
    /// Location marker icons, indexed by icon type.
    std::vector<std::string> markerIcons;
    /// For the i-th place name of every city, its icon type.
    std::vector<int> placeIcons;
    std::vector<Destination> destinations;
    Orders orders;
    Feedback feedback;
    Palette palette;
    Consent consent;

    /// Reads and checks every file of `dataDir`. Sprite names must exist as
    /// `<spritesDir>/<name>.svg`; an empty `spritesDir` checks only their form. On failure `out`
    /// is left as it was and `error` lists every problem, one per line, each naming the file,
    /// the field, the value found and what was expected.
    static bool load(const std::string& dataDir, const std::string& spritesDir, SceneData& out,
                     std::string& error);
};
