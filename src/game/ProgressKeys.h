/*
 * Holds the one spelling of each store key, shared by the code that reads a value and the rule
 * table that limits it. The string, not the constant's name, is what the store is asked for, so
 * changing a string cuts off values stored under the old one. Four of the strings are prefixes
 * that get a car index through indexed().
 */
#pragma once

#include <string>

namespace cs {

/// Every key the game keeps in the progress store. Per-car keys append the car's index.
struct ProgressKeys {
    static constexpr const char* CurrentLevel = "CurrentLevel";
    static constexpr const char* Cash = "Cash";
    // Its stored text is either empty or one of the three car prefixes below, as the rule table
    // lists them.
    static constexpr const char* CarType = "CarType";
    static constexpr const char* CarId = "CarId";
    static constexpr const char* NormalCar = "NormalCar";
    static constexpr const char* VideoCar = "VideoCar";
    static constexpr const char* VideoRemained = "VideoRemained";
    static constexpr const char* VIPCar = "VIPCar";
    static constexpr const char* NormalLocationCount = "NormalLocationCount";
    static constexpr const char* NewYorkShown = "NewYorkShown";
    static constexpr const char* InspireTextIndex = "inspireTextIndex";
    static constexpr const char* GamesPlayed = "GamesPlayed";
    static constexpr const char* ReviewAppearNum = "AndroidReviewAppearNum";
    static constexpr const char* ReviewGiven = "AndroidReviewGiven";
    static constexpr const char* Audio = "Audio";
    static constexpr const char* Vibration = "Vibration";
    static constexpr const char* HasConsentTaken = "hasConsentTaken";
    static constexpr const char* IsGDPRApplicable = "isGDPRApplicable";
    static constexpr const char* IsGDPRVerified = "isGDPRVerified";
    static constexpr const char* IsPersonalizedContentAllowed = "isPersonalizedContentallowed";
    static constexpr const char* ToggleAds = "toggleads";
    static constexpr const char* ToggleAnalytics = "toggleanalytics";
    static constexpr const char* SysString = "sysString";

    /// "NormalCar" + 3 gives "NormalCar3".
    static std::string indexed(const char* prefix, int index) {
        // The index isn't checked. A negative one gives "NormalCar-1", for which the rule table
        // finds no rule.
        return std::string(prefix) + std::to_string(index);
    }
};

} // namespace cs
