/*
 * Answers which rule a store key falls under. Fixed keys are looked up whole; a key that isn't
 * found is split into prefix and car index, and the prefix is looked up among the per-car rules. A
 * key that fits neither way gets null, and so does a bare prefix such as "NormalCar".
 */
#include "game/ProgressRules.h"

#include "game/ProgressKeys.h"

#include <cstring>
#include <map>
#include <string>

namespace cs {

namespace {

const ValueRule kCount = ValueRule::integer(0, INT32_MAX);
const ValueRule kSwitch = ValueRule::integer(0, 1);

struct Table {
    std::map<std::string, ValueRule, std::less<>> exact;
    std::map<std::string, ValueRule, std::less<>> perCar;

    Table() {
        using K = ProgressKeys;
        // Levels count from 1; 0 is "never played" and becomes 1 before use.
        exact[K::CurrentLevel] = kCount;
        exact[K::Cash] = kCount;
        exact[K::CarType] = ValueRule::text({"", "NormalCar", "VideoCar", "VIPCar"});
        exact[K::CarId] = kCount;
        exact[K::NormalLocationCount] = kCount;
        exact[K::NewYorkShown] = kSwitch;
        exact[K::InspireTextIndex] = kCount;
        exact[K::GamesPlayed] = kCount;
        exact[K::ReviewAppearNum] = ValueRule::integer(0, 3);
        for (const char* k : {K::ReviewGiven, K::Audio, K::Vibration, K::HasConsentTaken,
                              K::IsGDPRApplicable, K::IsGDPRVerified,
                              K::IsPersonalizedContentAllowed, K::ToggleAds, K::ToggleAnalytics}) {
            exact[k] = kSwitch;
        }
        exact[K::SysString] = ValueRule::text();
        perCar[K::NormalCar] = kSwitch;
        perCar[K::VideoCar] = kSwitch;
        perCar[K::VIPCar] = kSwitch;
        perCar[K::VideoRemained] = ValueRule::integer(0, 4);
    }
};

// "NormalCar3" -> "NormalCar": a prefix followed by a plain decimal index.
bool splitIndexed(std::string_view key, std::string_view& prefix) {
    // Ends as the position of the first trailing digit: 9 for "NormalCar3", whose length is 10.
    size_t digits = key.size();
    while (digits > 0 && key[digits - 1] >= '0' && key[digits - 1] <= '9') {
        --digits;
    }
    // Refuses a key without a trailing number and a key that is nothing but digits, since neither
    // has both parts.
    if (digits == key.size() || digits == 0) {
        return false;
    }
    // A lone 0 passes, so "NormalCar0" is a per-car key while "NormalCar03" is not.
    if (key[digits] == '0' && key.size() - digits > 1) {
        return false; // leading zeros are not how per-car keys are made
    }
    prefix = key.substr(0, digits);
    return true;
}

} // namespace

const ValueRule* ProgressRules::ruleFor(std::string_view key) {
    // Built on the first call and unchanged afterwards, so the returned pointers stay valid
    // between calls.
    static const Table table;
    if (auto it = table.exact.find(key); it != table.exact.end()) {
        return &it->second;
    }
    std::string_view prefix;
    if (splitIndexed(key, prefix)) {
        if (auto it = table.perCar.find(prefix); it != table.perCar.end()) {
            return &it->second;
        }
    }
    return nullptr;
}

} // namespace cs
