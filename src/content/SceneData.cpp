/*
 * Fills a SceneData from six JSON files and gathers the problems found along the way into one
 * error text. Each file goes through its own load function, which hands values to small readers
 * that check type, length, range or sprite name and write their result only once the value has
 * passed. Counts learnt from the earlier files travel in CrossChecks, so feedback.json and
 * destinations.json must be read before the files that refer to them. The load functions return
 * nothing: failure is known only from the shared list of error lines, and the caller's object is
 * replaced only when that list is empty.
 */
#include "content/SceneData.h"

#include "content/DisplayText.h"
#include "content/JsonReader.h"
#include "content/SpriteFolder.h"

#include <climits>
#include <cstddef>
#include <utility>

namespace {

using nlohmann::json;

// The order of the game's CityName values; a city's entry must sit at its index.
const char* const kCityEnumNames[SceneData::kCityCount] = {
    "NewYorkCity", "London",       "Egypt",  "Italy",      "Paris",      "Sydney",      "Moscow",
    "India",       "SanFrancisco", "Brazil", "LosAngeles", "SouthKorea", "WashingtonDC"};

// Longest texts the panels and name plates hold without overflowing, in characters.
constexpr std::size_t kCityNameLength = 16;
constexpr std::size_t kLandmarkNameLength = 28;
constexpr std::size_t kPlaceNameLength = 24;
constexpr std::size_t kDestinationNameLength = 24;
constexpr std::size_t kGeneralTypeLength = 16;
constexpr std::size_t kCustomerNameLength = 16;
constexpr std::size_t kRequestLength = 40;
constexpr std::size_t kFeedbackLength = 40;
constexpr std::size_t kInspirationLength = 20;
constexpr std::size_t kTitleLength = 40;
constexpr std::size_t kBodyLength = 400;
constexpr std::size_t kButtonLength = 24;
// Far longer than a button's text because it limits the explanation that goes with a switch, not
// the caption on it.
constexpr std::size_t kSwitchInfoLength = 90;

// Picture scales and offsets in world units; beyond these a picture leaves the screen.
constexpr float kMinScale = 0.1f;
constexpr float kMaxScale = 4.0f;
constexpr float kMaxGap = 12.0f;
constexpr float kMaxPadding = 10.0f;

// Upper limits on list sizes. Where a list's length is also needed for later checks, the same
// limit goes to both the list reader and isListOf, so change the constant rather than one of the
// calls, or a refused list could still set a count.
constexpr std::size_t kMaxDestinations = 32;
constexpr std::size_t kMaxEmoji = 100;
constexpr std::size_t kMaxMarkerIcons = 32;
constexpr std::size_t kMaxPlaces = 64;
constexpr std::size_t kMaxOrders = 64;
constexpr int kMaxRoadColourRange = 9;

// Emoji count to check tags against when the emoji list itself is broken: that is reported
// once, and every tag is then let through rather than flagged again.
constexpr int kEmojiUnknown = INT_MAX;

// One label a consent window must have: its key in the JSON "labels" object and the most
// characters its text may take.
struct LabelRule {
    const char* key;
    std::size_t maxLength;
};

// Ties a window's key in consent.json to the member of Consent that receives it, through a pointer
// to member, so one loop in loadConsent can serve every window. A new window needs a rule here and
// its key in the list that loadConsent expects at the top of the file.
struct ConsentRule {
    const char* window;
    SceneData::ConsentWindow SceneData::Consent::*member;
    std::vector<LabelRule> labels;
};

// The table is built on the first call and lives until the program ends, so the returned reference
// and the rules inside it stay valid for callers.
const std::vector<ConsentRule>& consentRules() {
    static const std::vector<ConsentRule> rules = {
        {"consent",
         &SceneData::Consent::consent,
         {{"giveConsent", kButtonLength}, {"manageData", kButtonLength}}},
        {"manageData",
         &SceneData::Consent::manageData,
         {{"openSettings", kButtonLength}, {"giveConsent", kButtonLength}}},
        {"settings",
         &SceneData::Consent::settings,
         {{"adsSwitch", kButtonLength},
          {"adsSwitchInfo", kSwitchInfoLength},
          {"analyticsSwitch", kButtonLength},
          {"analyticsSwitchInfo", kSwitchInfoLength},
          {"accept", kButtonLength},
          {"back", kButtonLength},
          {"close", kButtonLength}}},
        {"alert",
         &SceneData::Consent::alert,
         {{"fixSettings", kButtonLength}, {"decline", kButtonLength}}},
        {"fixAlert", &SceneData::Consent::fixAlert, {{"fix", kButtonLength}}},
    };
    return rules;
}

// What the other files need to know from those read before them.
struct CrossChecks {
    // Built once in load from the sprites directory and then passed by reference to each reader
    // that has to check a sprite name.
    SpriteFolder sprites;
    // Stays at kEmojiUnknown until loadFeedback has seen a list of acceptable size; the order
    // requests are later checked against it too.
    int emojiCount = kEmojiUnknown;
    // Zero means the marker icons are not known yet. A list that is accepted has at least one
    // entry, so zero can't be mistaken for a real count.
    int markerCount = 0;
    // Number of place slots (entries of placeIcons); 0 while unknown.
    std::size_t placeSlots = 0;
};

// Extends the path used in error lines by a list position: at("/cities", 2) gives "/cities/2".
// Pass an index of type std::size_t, since a literal 0 would fit the const char* overload equally
// well and not compile.
std::string at(const std::string& path, std::size_t index) {
    return path + "/" + std::to_string(index);
}

std::string at(const std::string& path, const char* key) {
    return path + "/" + key;
}

// The list must be non-null and hold the index, because the const operator[] of the JSON library
// does not check the range. The pointer leads into the parsed document and is valid only as long
// as that document.
const json* entry(const json* list, std::size_t index) {
    return &(*list)[index];
}

// Answers quietly, without reporting anything, so it can be asked about a list that a reader has
// already judged. Both limits are inclusive and a missing value gives false.
bool isListOf(const json* value, std::size_t min, std::size_t max) {
    return value != nullptr && value->is_array() && value->size() >= min && value->size() <= max;
}

// pictureCount says how many pictures the tags in the text may address: the emoji count where tags
// are allowed, DisplayText::kNoPictures where they are not. On failure `out` keeps its former
// value.
bool readDisplayText(JsonReader& reader, const json* value, const std::string& path,
                     std::size_t maxLength, int pictureCount, std::string& out) {
    std::string text;
    if (!reader.readText(value, path, text)) {
        return false;
    }
    // The check answers with a description of what was expected, and an empty answer means the
    // text is fine. readSprite uses SpriteFolder::check in the same way.
    const std::string expected = DisplayText::check(text, maxLength, pictureCount);
    if (!expected.empty()) {
        reader.fail(path, expected, value);
        return false;
    }
    out = std::move(text);
    return true;
}

// Works like readDisplayText, but the name is judged by the sprite folder instead of by length and
// picture tags. The extra argument to readText words the expectation for this kind of value.
bool readSprite(JsonReader& reader, const json* value, const std::string& path,
                const SpriteFolder& sprites, std::string& out) {
    std::string name;
    if (!reader.readText(value, path, name, "a sprite name such as \"icons/order-00\"")) {
        return false;
    }
    const std::string expected = sprites.check(name);
    if (!expected.empty()) {
        reader.fail(path, expected, value);
        return false;
    }
    out = std::move(name);
    return true;
}

// Reads a list of `min` to `max` entries with `readOne(value, path, out)` for each entry.
template <typename T, typename ReadOne>
bool readList(JsonReader& reader, const json* value, const std::string& path, std::size_t min,
              std::size_t max, const std::string& entries, std::vector<T>& out, ReadOne readOne) {
    if (!reader.expectList(value, path, min, max, entries)) {
        return false;
    }
    // The size is read only after expectList has accepted the value, so the pointer is known to be
    // usable here. Entries go into a separate vector so that a list with one bad entry leaves
    // `out` as it was.
    std::vector<T> items(value->size());
    bool good = true;
    for (std::size_t i = 0; i < items.size(); ++i) {
        // The call stands before `&& good` on purpose: with the operands swapped, the first bad
        // entry would stop the reading of the later ones and their problems would go unreported.
        // The readers of destinations, landmarks and cities rely on the same order.
        good = readOne(entry(value, i), at(path, i), items[i]) && good;
    }
    if (good) {
        out = std::move(items);
    }
    return good;
}

bool readTextList(JsonReader& reader, const json* value, const std::string& path, std::size_t min,
                  std::size_t max, std::size_t maxLength, int pictureCount,
                  std::vector<std::string>& out) {
    // The lambda captures by reference, which works because readList calls it only while this
    // function is still running.
    return readList(reader, value, path, min, max, "texts", out,
                    [&](const json* item, const std::string& itemPath, std::string& text) {
                        return readDisplayText(reader, item, itemPath, maxLength, pictureCount,
                                               text);
                    });
}

bool readSpriteList(JsonReader& reader, const json* value, const std::string& path, std::size_t min,
                    std::size_t max, const SpriteFolder& sprites, std::vector<std::string>& out) {
    return readList(reader, value, path, min, max, "sprite names", out,
                    [&](const json* item, const std::string& itemPath, std::string& name) {
                        return readSprite(reader, item, itemPath, sprites, name);
                    });
}

bool readColourList(JsonReader& reader, const json* value, const std::string& path, std::size_t min,
                    std::vector<HexColour>& out) {
    // Only the lower limit is set by the caller; the number of colours has no upper one.
    return readList(reader, value, path, min, JsonReader::kNoLimit, "colours", out,
                    [&](const json* item, const std::string& itemPath, HexColour& colour) {
                        return reader.readColour(item, itemPath, colour);
                    });
}

// Both axes may be negative, so a picture can be shifted either way from its place, up to 12
// units.
bool readGap(JsonReader& reader, const json* value, const std::string& path, SceneData::Vec2& out) {
    return reader.readPair(value, path, -kMaxGap, kMaxGap, out.x, out.y);
}

// The destination's word in "Take me to the <type>": letters and single spaces.
bool isPlaceWord(const std::string& text) {
    // Starting with a space makes a leading space count as a second one in a row, so " Office" is
    // refused along with "Train  Station", while "Train Station" passes.
    char previous = ' ';
    for (char c : text) {
        // Bytes from 0x80 upwards belong to UTF-8 sequences outside ASCII, so accented and
        // non-Latin letters pass. The cast is needed because a plain char may be signed, and such
        // bytes would then be negative and never reach 0x80.
        const bool letter = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') ||
                            (static_cast<unsigned char>(c) >= 0x80);
        if (!letter && !(c == ' ' && previous != ' ')) {
            return false;
        }
        previous = c;
    }
    return true;
}

// Length and picture tags are checked before the wording, so a text that fails both gets one error
// line from here rather than two.
bool readGeneralType(JsonReader& reader, const json* value, const std::string& path,
                     std::string& out) {
    std::string type;
    if (!readDisplayText(reader, value, path, kGeneralTypeLength, DisplayText::kNoPictures, type)) {
        return false;
    }
    if (!isPlaceWord(type)) {
        reader.fail(path,
                    "\"Office\", \"Work\", \"School\", \"Home\" or a place word of letters and "
                    "spaces",
                    value);
        return false;
    }
    out = std::move(type);
    return true;
}

// Compares the raw list sizes, so it works even when single entries were refused. A missing value
// or one that is not a list is passed over here, because the reader of that list deals with it.
void requireSameLength(JsonReader& reader, const json* list, const std::string& path,
                       std::size_t expected, const std::string& reference) {
    if (list != nullptr && list->is_array() && list->size() != expected) {
        reader.report(path, "expected " + std::to_string(expected) + " entries, as many as " +
                                reference + ", got " + std::to_string(list->size()) + " entries");
    }
}

void loadFeedback(JsonReader& reader, const json& doc, CrossChecks& checks,
                  SceneData::Feedback& out) {
    if (!reader.expectObject(&doc, "",
                             {"emojiSprites", "good", "bad", "inspiration", "inspirationEmoji"})) {
        return;
    }
    const json* emojiSprites = JsonReader::field(&doc, "emojiSprites");
    readSpriteList(reader, emojiSprites, "/emojiSprites", 1, kMaxEmoji, checks.sprites,
                   out.emojiSprites);
    // A bad name does not change how many pictures the tags may address.
    if (isListOf(emojiSprites, 1, kMaxEmoji)) {
        checks.emojiCount = static_cast<int>(emojiSprites->size());
    }
    // Taken after the count has been set, so the texts of this same file are checked against its
    // own emoji list. If that list was unusable this is still kEmojiUnknown, and the tag checks
    // let every number through.
    const int emoji = checks.emojiCount;
    readTextList(reader, JsonReader::field(&doc, "good"), "/good", SceneData::kGoodFeedbackCount,
                 SceneData::kGoodFeedbackCount, kFeedbackLength, emoji, out.good);
    readTextList(reader, JsonReader::field(&doc, "bad"), "/bad", SceneData::kBadFeedbackCount,
                 SceneData::kBadFeedbackCount, kFeedbackLength, emoji, out.bad);
    readTextList(reader, JsonReader::field(&doc, "inspiration"), "/inspiration", 1,
                 JsonReader::kNoLimit, kInspirationLength, emoji, out.inspiration);
    // The highest number allowed is one below the count, as numbering starts at 0: with 30 emoji
    // sprites the numbers run from 0 to 29. An unknown count keeps INT_MAX, so a broken emoji list
    // does not also flag each number here.
    const int maxEmoji = emoji == kEmojiUnknown ? INT_MAX : emoji - 1;
    readList(reader, JsonReader::field(&doc, "inspirationEmoji"), "/inspirationEmoji",
             SceneData::kInspirationEmojiCount, SceneData::kInspirationEmojiCount, "emoji numbers",
             out.inspirationEmoji, [&](const json* item, const std::string& path, int& number) {
                 return reader.readInt(item, path, 0, maxEmoji, number);
             });
}

void loadDestinations(JsonReader& reader, const json& doc, CrossChecks& checks, SceneData& out) {
    if (!reader.expectObject(&doc, "", {"markerIcons", "placeIcons", "destinations"})) {
        return;
    }
    const json* markerIcons = JsonReader::field(&doc, "markerIcons");
    readSpriteList(reader, markerIcons, "/markerIcons", 1, kMaxMarkerIcons, checks.sprites,
                   out.markerIcons);
    if (isListOf(markerIcons, 1, kMaxMarkerIcons)) {
        checks.markerCount = static_cast<int>(markerIcons->size());
    }
    // Same approach as for the emoji: 8 marker icons allow the numbers 0 to 7, and while the count
    // is unknown any non-negative number passes. This needs markerCount, so the marker icons have
    // to be read before the place icons.
    const int maxIcon = checks.markerCount > 0 ? checks.markerCount - 1 : INT_MAX;
    const json* placeIcons = JsonReader::field(&doc, "placeIcons");
    readList(reader, placeIcons, "/placeIcons", 1, kMaxPlaces, "icon numbers", out.placeIcons,
             [&](const json* item, const std::string& path, int& icon) {
                 return reader.readInt(item, path, 0, maxIcon, icon);
             });
    // The number of slots counts even if some icon numbers were wrong, because readPlaces needs
    // only the length of this list to check each city's places.
    if (isListOf(placeIcons, 1, kMaxPlaces)) {
        checks.placeSlots = placeIcons->size();
    }
    readList(reader, JsonReader::field(&doc, "destinations"), "/destinations", 2, kMaxDestinations,
             "destinations", out.destinations,
             [&](const json* item, const std::string& path, SceneData::Destination& place) {
                 // A value of the wrong shape ends this entry at once, before its fields are
                 // looked up. The keys named here and the fields read below must be kept in step.
                 if (!reader.expectObject(item, path,
                                          {"name", "generalType", "placementType", "sprite",
                                           "scale", "locationGap"})) {
                     return false;
                 }
                 bool good =
                     readDisplayText(reader, JsonReader::field(item, "name"), at(path, "name"),
                                     kDestinationNameLength, DisplayText::kNoPictures, place.name);
                 good = readGeneralType(reader, JsonReader::field(item, "generalType"),
                                        at(path, "generalType"), place.generalType) &&
                        good;
                 // The two enum values act as the ends of a plain integer range, so whatever lies
                 // between them is accepted. A new stretch type outside that range would be
                 // refused until the limits change here and in readCity.
                 good = reader.readInt(JsonReader::field(item, "placementType"),
                                       at(path, "placementType"), cs::FinalStretch::Straight,
                                       cs::FinalStretch::TurnLeft, place.placementType) &&
                        good;
                 good = readSprite(reader, JsonReader::field(item, "sprite"), at(path, "sprite"),
                                   checks.sprites, place.sprite) &&
                        good;
                 good = reader.readFloat(JsonReader::field(item, "scale"), at(path, "scale"),
                                         kMinScale, kMaxScale, place.scale) &&
                        good;
                 good = readGap(reader, JsonReader::field(item, "locationGap"),
                                at(path, "locationGap"), place.locationGap) &&
                        good;
                 return good;
             });
}

// Serves both the landmark inside each city and the separate second landmark. `out` may be partly
// filled when this returns false; loadCities then drops the whole set.
bool readLandmark(JsonReader& reader, const json* value, const std::string& path,
                  const CrossChecks& checks, SceneData::Landmark& out) {
    if (!reader.expectObject(value, path,
                             {"name", "sprite", "scale", "locationGap", "particlePadding"})) {
        return false;
    }
    bool good = readDisplayText(reader, JsonReader::field(value, "name"), at(path, "name"),
                                kLandmarkNameLength, DisplayText::kNoPictures, out.name);
    good = readSprite(reader, JsonReader::field(value, "sprite"), at(path, "sprite"),
                      checks.sprites, out.sprite) &&
           good;
    good = reader.readFloat(JsonReader::field(value, "scale"), at(path, "scale"), kMinScale,
                            kMaxScale, out.scale) &&
           good;
    good = readGap(reader, JsonReader::field(value, "locationGap"), at(path, "locationGap"),
                   out.locationGap) &&
           good;
    // Unlike the location gap, the padding starts at 0 on both axes, so it can widen an area but
    // not shrink it.
    good = reader.readPair(JsonReader::field(value, "particlePadding"), at(path, "particlePadding"),
                           0.0f, kMaxPadding, out.particlePadding.x, out.particlePadding.y) &&
           good;
    return good;
}

// Each city's places must match the place icons in number. While the slot count is unknown (0),
// that comparison is skipped and only the general limits of the text list apply.
bool readPlaces(JsonReader& reader, const json* value, const std::string& path,
                const CrossChecks& checks, std::vector<std::string>& out) {
    // A list of the wrong length gives one line and its texts are not examined: with 10 place
    // icons and 12 names the error says 10 entries were expected and 12 found. A value that is not
    // a list falls through to readTextList.
    if (checks.placeSlots > 0 && value != nullptr && value->is_array() &&
        value->size() != checks.placeSlots) {
        requireSameLength(reader, value, path, checks.placeSlots,
                          "/placeIcons in destinations.json");
        return false;
    }
    if (!readTextList(reader, value, path, 1, kMaxPlaces, kPlaceNameLength,
                      DisplayText::kNoPictures, out)) {
        return false;
    }
    // A repeated name is a copy-and-paste slip: the marker would show it twice as often.
    for (std::size_t i = 0; i < out.size(); ++i) {
        // Looks only at earlier entries, so the later copy is the one reported: for A, B, A the
        // error points at entry 2 and names entry 0 as the first use. The search ends at the first
        // repeat, and names differing only in capitals count as different.
        for (std::size_t j = 0; j < i; ++j) {
            if (out[i] == out[j]) {
                reader.fail(at(path, i),
                            "a place name not used before in this list (it is " + at(path, j) + ")",
                            entry(value, i));
                return false;
            }
        }
    }
    return true;
}

// `index` is the city's position in the list and must lie below kCityCount, since it also picks
// the expected name from kCityEnumNames. Reading goes on after a wrong field so that one run shows
// the city's other problems too.
bool readCity(JsonReader& reader, const json* value, const std::string& path, int index,
              const CrossChecks& checks, SceneData::City& city, SceneData::Landmark& landmark) {
    if (!reader.expectObject(value, path,
                             {"index", "enumName", "displayName", "nameColour", "bannerColour",
                              "bannerSprite", "placementType", "landmark", "places"})) {
        return false;
    }
    bool good = true;
    const json* indexValue = JsonReader::field(value, "index");
    // The type is tested before get, which would throw on a value of another kind. Reading a long
    // long keeps large numbers intact: 4294967297 cut to 32 bits would become 1 and pass for city
    // 1.
    if (!indexValue || !indexValue->is_number_integer() || indexValue->get<long long>() != index) {
        reader.fail(at(path, "index"),
                    std::to_string(index) + " (cities are listed in index order)", indexValue);
        good = false;
    }
    // The position is authoritative: the value in the file only confirms it, which catches cities
    // that were moved or left out. The enum name is handled the same way.
    city.index = index;
    const json* enumValue = JsonReader::field(value, "enumName");
    const std::string enumName = kCityEnumNames[index];
    if (!enumValue || !enumValue->is_string() || enumValue->get<std::string>() != enumName) {
        reader.fail(at(path, "enumName"),
                    "\"" + enumName + "\", the name of city " + std::to_string(index), enumValue);
        good = false;
    }
    city.enumName = enumName;
    good = readDisplayText(reader, JsonReader::field(value, "displayName"), at(path, "displayName"),
                           kCityNameLength, DisplayText::kNoPictures, city.displayName) &&
           good;
    good = reader.readColour(JsonReader::field(value, "nameColour"), at(path, "nameColour"),
                             city.nameColour) &&
           good;
    good = reader.readColour(JsonReader::field(value, "bannerColour"), at(path, "bannerColour"),
                             city.bannerColour) &&
           good;
    good = readSprite(reader, JsonReader::field(value, "bannerSprite"), at(path, "bannerSprite"),
                      checks.sprites, city.bannerSprite) &&
           good;
    good = reader.readInt(JsonReader::field(value, "placementType"), at(path, "placementType"),
                          cs::FinalStretch::Straight, cs::FinalStretch::TurnLeft,
                          city.placementType) &&
           good;
    good = readLandmark(reader, JsonReader::field(value, "landmark"), at(path, "landmark"), checks,
                        landmark) &&
           good;
    good = readPlaces(reader, JsonReader::field(value, "places"), at(path, "places"), checks,
                      city.places) &&
           good;
    return good;
}

void loadCities(JsonReader& reader, const json& doc, const CrossChecks& checks, SceneData& out) {
    if (!reader.expectObject(&doc, "", {"cities", "secondLandmark"})) {
        return;
    }
    // Both vectors have their full size from the start, so each city writes straight into its own
    // slot and its landmark goes to the same index in the other vector.
    std::vector<SceneData::City> cities(SceneData::kCityCount);
    std::vector<SceneData::Landmark> landmarks(SceneData::kLandmarkCount);
    bool good = true;
    const json* list = JsonReader::field(&doc, "cities");
    if (reader.expectList(list, "/cities", SceneData::kCityCount, SceneData::kCityCount,
                          "cities")) {
        // expectList has just required exactly kCityCount entries, so every index used here exists
        // in the list.
        for (int i = 0; i < SceneData::kCityCount; ++i) {
            const auto slot = static_cast<std::size_t>(i);
            good = readCity(reader, entry(list, slot), at("/cities", slot), i, checks, cities[slot],
                            landmarks[slot]) &&
                   good;
        }
    } else {
        good = false;
    }
    // Read even when the city list was refused, so its own problems appear in the same run. It
    // goes to a slot of its own, addressed by kSecondLandmark, in the vector that also holds the
    // cities' landmarks.
    good = readLandmark(reader, JsonReader::field(&doc, "secondLandmark"), "/secondLandmark",
                        checks, landmarks[SceneData::kSecondLandmark]) &&
           good;
    // Cities and landmarks are handed over together or not at all, because they are matched by
    // index.
    if (good) {
        out.cities = std::move(cities);
        out.landmarks = std::move(landmarks);
    }
}

void loadOrders(JsonReader& reader, const json& doc, const CrossChecks& checks,
                SceneData::Orders& out) {
    if (!reader.expectObject(&doc, "", {"requests", "customerNames", "pictures"})) {
        return;
    }
    const json* requests = JsonReader::field(&doc, "requests");
    const json* names = JsonReader::field(&doc, "customerNames");
    const json* pictures = JsonReader::field(&doc, "pictures");
    // Requests may contain picture tags, which is why they get the emoji count from feedback.json;
    // customer names may not.
    readTextList(reader, requests, "/requests", 1, kMaxOrders, kRequestLength, checks.emojiCount,
                 out.requests);
    readTextList(reader, names, "/customerNames", 1, kMaxOrders, kCustomerNameLength,
                 DisplayText::kNoPictures, out.customerNames);
    readSpriteList(reader, pictures, "/pictures", 1, kMaxOrders, checks.sprites, out.pictures);
    // One index draws the request, the name and the picture together.
    if (requests != nullptr && requests->is_array()) {
        // The requests set the length for the other two lists: with 20 requests and 19 names, the
        // names are reported as one short. If the requests are not a list there is nothing to
        // compare with, and the check is left out.
        requireSameLength(reader, names, "/customerNames", requests->size(), "/requests");
        requireSameLength(reader, pictures, "/pictures", requests->size(), "/requests");
    }
}

void loadPalette(JsonReader& reader, const json& doc, const CrossChecks& checks,
                 SceneData::Palette& out) {
    if (!reader.expectObject(&doc, "",
                             {"passengerColours", "roadColours", "roadColourRange", "buildings"})) {
        return;
    }
    // The results of these calls can be ignored because each field stands alone and a refused
    // value makes load fail through the error list.
    readColourList(reader, JsonReader::field(&doc, "passengerColours"), "/passengerColours",
                   SceneData::kMinPassengerColours, out.passengerColours);
    readColourList(reader, JsonReader::field(&doc, "roadColours"), "/roadColours",
                   SceneData::kMinRoadColours, out.roadColours);
    reader.readInt(JsonReader::field(&doc, "roadColourRange"), "/roadColourRange", 0,
                   kMaxRoadColourRange, out.roadColourRange);
    readSpriteList(reader, JsonReader::field(&doc, "buildings"), "/buildings", 1,
                   JsonReader::kNoLimit, checks.sprites, out.buildings);
}

void loadConsent(JsonReader& reader, const json& doc, SceneData::Consent& out) {
    if (!reader.expectObject(&doc, "",
                             {"consent", "manageData", "settings", "alert", "fixAlert"})) {
        return;
    }
    // A window with the wrong shape is skipped with `continue` rather than ending the function, so
    // the remaining windows are still checked.
    for (const ConsentRule& rule : consentRules()) {
        const std::string path = std::string("/") + rule.window;
        const json* window = JsonReader::field(&doc, rule.window);
        if (!reader.expectObject(window, path, {"title", "body", "labels"})) {
            continue;
        }
        // Applies the rule's pointer to member to `out`, giving a reference to the window's own
        // texts; what is written below lands directly in the result.
        SceneData::ConsentWindow& texts = out.*rule.member;
        readDisplayText(reader, JsonReader::field(window, "title"), at(path, "title"), kTitleLength,
                        DisplayText::kNoPictures, texts.title);
        readDisplayText(reader, JsonReader::field(window, "body"), at(path, "body"), kBodyLength,
                        DisplayText::kNoPictures, texts.body);
        const json* labels = JsonReader::field(window, "labels");
        const std::string labelsPath = at(path, "labels");
        if (labels == nullptr || !labels->is_object()) {
            reader.fail(labelsPath, "an object of button and switch labels", labels);
            continue;
        }
        // Collects the permitted keys for the error line further down, for instance "giveConsent,
        // manageData" for the first window.
        std::string known;
        for (const LabelRule& label : rule.labels) {
            known += known.empty() ? "" : ", ";
            known += label.key;
            readDisplayText(reader, JsonReader::field(labels, label.key), at(labelsPath, label.key),
                            label.maxLength, DisplayText::kNoPictures, texts.labels[label.key]);
        }
        // The loop above finds labels that are missing or wrong; this one goes the other way and
        // finds keys that no rule mentions, such as a misspelt name, which would otherwise be
        // silently ignored.
        for (const auto& [key, value] : labels->items()) {
            bool expected = false;
            for (const LabelRule& label : rule.labels) {
                expected = expected || key == label.key;
            }
            if (!expected) {
                reader.fail(labelsPath + "/" + key, "only the labels " + known + " here", &value);
            }
        }
    }
}

std::string joinLines(const std::vector<std::string>& lines) {
    // A file of the wrong kind could yield hundreds of lines; the first ones tell the story.
    constexpr std::size_t maxShown = 40;
    std::string joined;
    for (std::size_t i = 0; i < lines.size() && i < maxShown; ++i) {
        joined += (i == 0 ? "" : "\n") + lines[i];
    }
    // With 45 lines the text shows 40 and ends in "... and 5 more problems"; with exactly 40
    // nothing is added.
    if (lines.size() > maxShown) {
        joined += "\n... and " + std::to_string(lines.size() - maxShown) + " more problems";
    }
    return joined;
}

} // namespace

// Returns true with `out` replaced and `error` emptied, or false with `error` filled and `out`
// untouched, so a caller can keep using its earlier data after a failed load.
bool SceneData::load(const std::string& dataDir, const std::string& spritesDir, SceneData& out,
                     std::string& error) {
    std::vector<std::string> errors;
    SceneData data;
    CrossChecks checks{SpriteFolder(spritesDir)};

    // Order matters: later files are checked against the emoji list and the place icons.
    const auto readFile = [&](const char* name, auto&& loadDocument) {
        // Each file gets its own reader, but all of them add to the same `errors`, so one call can
        // report problems from several files.
        JsonReader reader(name, errors);
        // The document ends with this call, so a load function must copy what it needs and keep no
        // pointer into it.
        json doc;
        // A file that can't be parsed skips only its own load function. Counts it would have
        // supplied stay unknown, and the later files are then checked without them.
        if (reader.parseFile(dataDir + "/" + name, doc)) {
            loadDocument(reader, doc);
        }
    };
    readFile("feedback.json", [&](JsonReader& reader, const json& doc) {
        loadFeedback(reader, doc, checks, data.feedback);
    });
    readFile("destinations.json", [&](JsonReader& reader, const json& doc) {
        loadDestinations(reader, doc, checks, data);
    });
    readFile("cities.json",
             [&](JsonReader& reader, const json& doc) { loadCities(reader, doc, checks, data); });
    readFile("orders.json", [&](JsonReader& reader, const json& doc) {
        loadOrders(reader, doc, checks, data.orders);
    });
    readFile("palette.json", [&](JsonReader& reader, const json& doc) {
        loadPalette(reader, doc, checks, data.palette);
    });
    readFile("consent.json",
             [&](JsonReader& reader, const json& doc) { loadConsent(reader, doc, data.consent); });

    // The only test of success, since the load functions return nothing. A new check must
    // therefore report through the reader; returning false alone would let incomplete data
    // through.
    if (!errors.empty()) {
        error = joinLines(errors);
        return false;
    }
    out = std::move(data);
    error.clear();
    return true;
}
