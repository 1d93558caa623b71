// Scene data: the shipped files load, and every kind of broken file is refused with one
// message that names the file, the field and the value.
//
// The shipped files are read from CURBSIDE_SOURCE_DIR "/assets/data" when the build defines
// it, else from "assets/data" under the working directory (run from the repository root).

#include "content/SceneData.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

fs::path sourceDir() {
#ifdef CURBSIDE_SOURCE_DIR
    return fs::path(CURBSIDE_SOURCE_DIR);
#else
    return fs::current_path();
#endif
}

// Tests only read from this folder. One that needs changed data edits the copy a DataFixture
// makes, so a failing run leaves the shipped files as they were.
fs::path shippedData() {
    return sourceDir() / "assets" / "data";
}
// Unlike the data folder, this one may be absent: the one test that looks up real sprites skips
// itself then, and the fixture tests use generated files.
fs::path shippedSprites() {
    return sourceDir() / "assets" / "sprites";
}

// Bare names, joined to both the shipped folder and the copy. A data file the loader needs has to
// be listed here, since the fixture copies nothing else and a missing file is refused.
const char* const kDataFiles[] = {"cities.json",   "destinations.json", "orders.json",
                                  "feedback.json", "palette.json",      "consent.json"};

// The loader's error text holds one message per line, so the size of the result is the number of
// messages. A final line break adds no empty entry ("a\nb\n" gives two), and empty text gives an
// empty list.
std::vector<std::string> lines(const std::string& text) {
    std::vector<std::string> result;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        result.push_back(line);
    }
    return result;
}

// The star in the format takes the width from the argument, so ("cities/banner-", 7, 2) gives
// "cities/banner-07". The width is a minimum: 12 at width 1 still gives "12". The buffer has room
// for seven digits and the terminator.
std::string numbered(const char* prefix, int number, int width) {
    char digits[8];
    std::snprintf(digits, sizeof digits, "%0*d", width, number);
    return std::string(prefix) + digits;
}

// The sprite names the art set provides for scene data, as empty files.
void writeSpriteFixture(const fs::path& dir) {
    std::vector<std::string> names;
    // Numbers run from 00 to 12, as many as there are cities.
    for (int i = 0; i < 13; ++i) {
        names.push_back(numbered("cities/banner-", i, 2));
    }
    // One more than the cities, for the second landmark. The last name is landmark-13, which is
    // why the UnknownLandmark case can use landmark-14 as a name that does not exist.
    for (int i = 0; i < 14; ++i) {
        names.push_back(numbered("cities/landmark-", i, 2));
    }
    for (int i = 0; i < 10; ++i) {
        names.push_back(numbered("cities/destination-", i, 2));
    }
    // Markers, houses and blocks carry a single digit, the other sets two. The width is part of
    // the name: "icons/marker-07" would be a different file from "icons/marker-7".
    for (int i = 0; i < 8; ++i) {
        names.push_back(numbered("icons/marker-", i, 1));
    }
    for (int i = 0; i < 12; ++i) {
        names.push_back(numbered("icons/order-", i, 2));
    }
    for (int i = 0; i < 4; ++i) {
        names.push_back(numbered("scenery/house-", i, 1));
        names.push_back(numbered("scenery/block-", i, 1));
    }
    // Sixteen pictures, 00 to 15. The cases that use emoji number 16, in a tag or in
    // inspirationEmoji, are just one past the end.
    for (int i = 0; i < 16; ++i) {
        names.push_back(numbered("emoji/emoji-", i, 2));
    }
    for (const std::string& name : names) {
        const fs::path file = dir / (name + ".svg");
        // Each name holds a folder, and opening a stream does not create folders. Calling this
        // again for a folder that already exists is harmless.
        fs::create_directories(file.parent_path());
        // A lone line break is no drawing, so a load that succeeds on these files cannot depend on
        // what a sprite contains.
        std::ofstream(file).put('\n');
    }
}

// Parsing throws when the file is missing, empty or malformed. A fixture file must therefore still
// be valid JSON when it is edited.
json readJson(const fs::path& file) {
    std::ifstream in(file);
    return json::parse(in);
}

// Opening truncates, so the text replaces the whole file. The temporary stream closes at the end
// of the statement, which puts the text on disk before a load that follows.
void writeText(const fs::path& file, const std::string& text) {
    std::ofstream(file) << text;
}

// A copy of the shipped data beside a fixture sprite folder, removed afterwards.
class DataFixture {
public:
    // The process id keeps test processes running side by side apart, and the counter keeps
    // fixtures within one process apart: the first folder ends in "-0", the next in "-1".
    DataFixture() {
        static int counter = 0;
        root_ = fs::temp_directory_path() / ("curbside-scene-data-" + std::to_string(getpid()) +
                                             "-" + std::to_string(counter++));
        // A run that was killed may have left a folder under the same process id. It has to go
        // first, because copy_file below throws when its target exists.
        fs::remove_all(root_);
        fs::create_directories(data());
        for (const char* file : kDataFiles) {
            fs::copy_file(shippedData() / file, data() / file);
        }
        writeSpriteFixture(sprites());
    }
    ~DataFixture() {
        // A destructor that throws ends the program. The overload with an error code keeps a
        // failed removal from doing so, at the cost of a leftover temporary folder.
        std::error_code ignored;
        fs::remove_all(root_, ignored);
    }
    // Each fixture owns its folder. With a copy, whichever object was destroyed first would delete
    // the files the other still uses.
    DataFixture(const DataFixture&) = delete;
    DataFixture& operator=(const DataFixture&) = delete;

    fs::path data() const { return root_ / "data"; }
    fs::path sprites() const { return root_ / "sprites"; }

    // Reads the file, lets the change work on the whole document and writes it back. Each call
    // starts from what is on disk, so several edits of one file add up. It is const because only
    // the disk changes, not the fixture's path.
    void edit(const char* file, const std::function<void(json&)>& change) const {
        json doc = readJson(data() / file);
        change(doc);
        writeText(data() / file, doc.dump(2));
    }

    // Loads the files as they stand at the moment of the call, so a test can load, edit and load
    // again with one fixture.
    bool load(SceneData& out, std::string& error) const {
        return SceneData::load(data().string(), sprites().string(), out, error);
    }

private:
    fs::path root_;
};

// The path is a JSON pointer: "/cities/3/nameColour" is the member cities, its entry 3 (counted
// from zero), then the member nameColour. A path that does not start with a slash throws.
json::json_pointer ptr(const char* path) {
    return json::json_pointer(path);
}

// Helpers for the table: each gives the change a case makes to the copied files.
using Breakage = std::function<void(const DataFixture&)>;

// Assigning through a pointer creates an object member that is not there yet, which is how the
// misspelled and surplus field cases add theirs. The outer lambda copies its captures because it
// runs long after this call returns; file and path are kept as bare pointers, so they must be
// string literals. A braced value such as {1.0} becomes a list of one entry.
Breakage setValue(const char* file, const char* path, json value) {
    return [=](const DataFixture& f) { f.edit(file, [&](json& doc) { doc[ptr(path)] = value; }); };
}

// The library erases by key or index, not by pointer, so the path is split into the parent and its
// last part. The parent must be taken by reference, or the erasure would touch only a copy.
Breakage erase(const char* file, const char* path) {
    return [=](const DataFixture& f) {
        f.edit(file, [&](json& doc) {
            const json::json_pointer target = ptr(path);
            json& parent = doc[target.parent_pointer()];
            if (parent.is_array()) {
                // Later entries move down one place, so erasing "/customerNames/11" from twelve
                // names leaves eleven rather than a gap. The last part must be a number here;
                // stoul throws on anything else.
                parent.erase(std::stoul(target.back()));
            } else {
                // Erasing a key that is not there does nothing, so a mistyped path leaves the file
                // loadable and the case fails on its first assertion.
                parent.erase(target.back());
            }
        });
    };
}

// The path has to lead to a list. Twelve pictures become thirteen, one more than the requests and
// names beside them.
Breakage append(const char* file, const char* path, json value) {
    return [=](const DataFixture& f) {
        f.edit(file, [&](json& doc) { doc[ptr(path)].push_back(value); });
    };
}

// Writes the text directly instead of through edit, since it need not be JSON at all.
Breakage replaceFile(const char* file, const char* text) {
    return [=](const DataFixture& f) { writeText(f.data() / file, text); };
}

Breakage removeFile(const char* file) {
    return [=](const DataFixture& f) { fs::remove(f.data() / file); };
}

// One row of the table: a single change to good data and the message it must cause.
struct BrokenCase {
    // Also the test's name in the runner, so it must be unique and hold only letters, digits and
    // underscores.
    const char* name;
    Breakage breakage;
    // "<file>: <field>:" as the message must start, and the offending value as it must appear.
    std::string where;
    // Matched anywhere in the message. Where no value can be quoted, as for a missing field or a
    // wrong count, it holds wording from the message instead, such as "got 11 entries".
    std::string value;
};

// The test library finds this through the type's namespace and prints the case by name; without it
// a failure would show the raw bytes of the struct.
void PrintTo(const BrokenCase& c, std::ostream* out) {
    *out << c.name;
}

// The rows are built on the first call, so registering the tests does not depend on the order in
// which globals are initialised. Building them touches no file: each breakage is only stored here
// and runs inside its own test.
const std::vector<BrokenCase>& brokenCases() {
    // Many rows rely on the shipped contents. "/customerNames/11" must be the last of twelve
    // names, and RepeatedPlace needs "Khan el-Khalili" already at "/cities/2/places/2", the path
    // its message points back to. Changing the shipped lists can mean changing rows here.
    // LineBreak expects the break written as a backslash and n, since a real one would split the
    // message in two.
    static const std::vector<BrokenCase> cases = {
        // Missing, misnamed and surplus fields.
        {"MissingColour", erase("cities.json", "/cities/3/nameColour"),
         "cities.json: /cities/3/nameColour:", "missing; expected a colour"},
        {"MissingSecondLandmark", erase("cities.json", "/secondLandmark"),
         "cities.json: /secondLandmark:", "missing"},
        {"MisspelledField", setValue("cities.json", "/cities/0/nameColor", "#FFFFFF"),
         "cities.json: /cities/0/nameColor:", "\"#FFFFFF\""},
        {"MissingConsentLabel", erase("consent.json", "/settings/labels/accept"),
         "consent.json: /settings/labels/accept:", "missing"},
        {"SurplusConsentLabel", setValue("consent.json", "/fixAlert/labels/later", "Later"),
         "consent.json: /fixAlert/labels/later:", "\"Later\""},
        // Wrong types.
        {"TextForNumber", setValue("cities.json", "/cities/2/placementType", "left"),
         "cities.json: /cities/2/placementType:", "\"left\""},
        {"FractionForWholeNumber", setValue("palette.json", "/roadColourRange", 2.5),
         "palette.json: /roadColourRange:", "2.5"},
        {"TruthValueForScale", setValue("destinations.json", "/destinations/3/scale", true),
         "destinations.json: /destinations/3/scale:", "true"},
        {"TextForList", setValue("orders.json", "/requests", "Pizza, please"),
         "orders.json: /requests:", "\"Pizza, please\""},
        {"NumberForText", setValue("orders.json", "/customerNames/4", 42),
         "orders.json: /customerNames/4:", "42"},
        {"ListForObject", setValue("cities.json", "/cities/6/landmark", json::array()),
         "cities.json: /cities/6/landmark:", "a list of 0 entries"},
        {"GapNotAPair", setValue("destinations.json", "/destinations/0/locationGap", {1.0}),
         "destinations.json: /destinations/0/locationGap:", "a list of 1 entries"},
        // Colours.
        {"ColourWithNonHexDigit", setValue("palette.json", "/passengerColours/4", "#12G45F"),
         "palette.json: /passengerColours/4:", "\"#12G45F\""},
        {"ShortColour", setValue("cities.json", "/cities/8/bannerColour", "#FFF"),
         "cities.json: /cities/8/bannerColour:", "\"#FFF\""},
        {"ColourWithoutHash", setValue("palette.json", "/roadColours/2", "FFAA00"),
         "palette.json: /roadColours/2:", "\"FFAA00\""},
        // Parallel lists.
        {"FewerCustomerNames", erase("orders.json", "/customerNames/11"),
         "orders.json: /customerNames:", "got 11 entries"},
        {"MorePictures", append("orders.json", "/pictures", "icons/order-00"),
         "orders.json: /pictures:", "got 13 entries"},
        {"CityPlacesShorterThanIcons", erase("cities.json", "/cities/5/places/0"),
         "cities.json: /cities/5/places:", "got 11 entries"},
        // Sprite references.
        {"UnknownOrderPicture", setValue("orders.json", "/pictures/2", "icons/order-99"),
         "orders.json: /pictures/2:", "\"icons/order-99\""},
        {"UnknownLandmark", setValue("cities.json", "/secondLandmark/sprite", "cities/landmark-14"),
         "cities.json: /secondLandmark/sprite:", "\"cities/landmark-14\""},
        {"SpriteOutsideFolder", setValue("palette.json", "/buildings/0", "../house-0"),
         "palette.json: /buildings/0:", "\"../house-0\""},
        {"SpriteWithExtension", setValue("feedback.json", "/emojiSprites/3", "emoji/emoji-03.svg"),
         "feedback.json: /emojiSprites/3:", "\"emoji/emoji-03.svg\""},
        // Counts.
        {"FifteenGoodTexts", erase("feedback.json", "/good/0"),
         "feedback.json: /good:", "exactly 16 texts, got 15 entries"},
        {"SevenBadTexts", append("feedback.json", "/bad", "Meh"),
         "feedback.json: /bad:", "exactly 6 texts, got 7 entries"},
        {"TwelveCities", erase("cities.json", "/cities/12"),
         "cities.json: /cities:", "got 12 entries"},
        {"FifteenPassengerColours", erase("palette.json", "/passengerColours/15"),
         "palette.json: /passengerColours:", "at least 16 colours, got 15 entries"},
        {"FourRoadColours", erase("palette.json", "/roadColours/4"),
         "palette.json: /roadColours:", "at least 5 colours, got 4 entries"},
        {"NoBuildings", setValue("palette.json", "/buildings", json::array()),
         "palette.json: /buildings:", "got 0 entries"},
        // Ranges and allowed values.
        {"PlacementKindFour", setValue("destinations.json", "/destinations/4/placementType", 4),
         "destinations.json: /destinations/4/placementType:", "from 0 to 3, got 4"},
        {"NegativePlacementKind", setValue("cities.json", "/cities/0/placementType", -1),
         "cities.json: /cities/0/placementType:", "got -1"},
        {"IconBeyondMarkers", setValue("destinations.json", "/placeIcons/3", 8),
         "destinations.json: /placeIcons/3:", "from 0 to 7, got 8"},
        {"GeneralTypeNotAWord",
         setValue("destinations.json", "/destinations/6/generalType", "Park!"),
         "destinations.json: /destinations/6/generalType:", "\"Park!\""},
        {"ZeroScale", setValue("cities.json", "/cities/7/landmark/scale", 0),
         "cities.json: /cities/7/landmark/scale:", "got 0"},
        {"GapOffScreen", setValue("cities.json", "/cities/0/landmark/locationGap/1", 50),
         "cities.json: /cities/0/landmark/locationGap/1:", "got 50"},
        {"NegativeFireworkRise", setValue("cities.json", "/secondLandmark/particlePadding/1", -1),
         "cities.json: /secondLandmark/particlePadding/1:", "got -1"},
        {"EmojiNumberBeyondPictures", setValue("feedback.json", "/inspirationEmoji/2", 16),
         "feedback.json: /inspirationEmoji/2:", "got 16"},
        {"CityOutOfOrder", setValue("cities.json", "/cities/1/enumName", "Paris"),
         "cities.json: /cities/1/enumName:", "\"London\", the name of city 1, got \"Paris\""},
        {"CityIndexNotItsPlace", setValue("cities.json", "/cities/4/index", 5),
         "cities.json: /cities/4/index:", "got 5"},
        // Texts.
        {"TagBeyondPictures", setValue("feedback.json", "/good/0", "Great ride <sprite=16>"),
         "feedback.json: /good/0:", "\"Great ride <sprite=16>\""},
        {"TagInName", setValue("orders.json", "/customerNames/0", "Ann <sprite=1>"),
         "orders.json: /customerNames/0:", "\"Ann <sprite=1>\""},
        {"MalformedTag", setValue("orders.json", "/requests/0", "Pizza <sprite=a>"),
         "orders.json: /requests/0:", "\"Pizza <sprite=a>\""},
        {"EmptyText", setValue("feedback.json", "/bad/2", ""),
         "feedback.json: /bad/2:", "non-empty text, got \"\""},
        {"LeadingSpace", setValue("cities.json", "/cities/3/displayName", " Pisa"),
         "cities.json: /cities/3/displayName:", "\" Pisa\""},
        {"LineBreak", setValue("consent.json", "/alert/body", "Are you\nsure?"),
         "consent.json: /alert/body:", "\"Are you\\nsure?\""},
        {"CityNameTooLong",
         setValue("cities.json", "/cities/9/displayName", "Rio de Janeiro, Brazil"),
         "cities.json: /cities/9/displayName:", "at most 16 characters (it has 22)"},
        {"RepeatedPlace", setValue("cities.json", "/cities/2/places/5", "Khan el-Khalili"),
         "cities.json: /cities/2/places/5:", "/cities/2/places/2"},
        // Whole files.
        {"NotJson", replaceFile("feedback.json", "{ \"good\": [\"Thanks\",\n  }\n"),
         "feedback.json: not valid JSON:", "line 2"},
        {"NotAnObject", replaceFile("palette.json", "[1, 2, 3]"),
         "palette.json: /:", "a list of 3 entries"},
        {"MissingFile", removeFile("consent.json"), "consent.json: cannot open", "consent.json"},
    };
    return cases;
}

class BrokenData : public ::testing::TestWithParam<BrokenCase> {};

// Each case gets a fresh copy of the data, breaks it in one place and loads it, so cases cannot
// influence each other.
TEST_P(BrokenData, IsRefusedWithOneMessageNamingFileFieldAndValue) {
    const BrokenCase& c = GetParam();
    DataFixture fixture;
    c.breakage(fixture);

    SceneData data;
    std::string error;
    // The remaining checks read the error text, which means nothing if the load succeeded.
    ASSERT_FALSE(fixture.load(data, error));

    const std::vector<std::string> messages = lines(error);
    // One mistake must not set off further complaints. Removing a customer name, for instance, may
    // only be reported as a list of the wrong length. The assertion also guards the access to
    // messages[0] below.
    ASSERT_EQ(messages.size(), 1u) << error;
    const std::string& message = messages[0];
    // Searching backwards from position 0 can only match at the very start, so this tests for a
    // prefix.
    EXPECT_EQ(message.rfind(c.where, 0), 0u) << message;
    EXPECT_NE(message.find(c.value), std::string::npos) << message;
    // A file that does not parse has no field to compare with an expectation. All other messages,
    // the one for a file that cannot be opened included, must say what was expected.
    if (message.find("not valid JSON") == std::string::npos) {
        EXPECT_NE(message.find("expected"), std::string::npos) << message;
    }
}

// The last argument names each instance after its row, so a single case can be picked with a test
// filter; by default the instances would only be numbered.
INSTANTIATE_TEST_SUITE_P(SceneData, BrokenData, ::testing::ValuesIn(brokenCases()),
                         [](const ::testing::TestParamInfo<BrokenCase>& info) {
                             return std::string(info.param.name);
                         });

// A sprite newly named in the shipped data must also be added to writeSpriteFixture. Otherwise
// this load fails, and the broken cases see a second message beside their own.
TEST(SceneDataShipped, LoadsAndNamesOnlyTheAgreedSprites) {
    // The fixture holds exactly the sprite names the art set provides for scene data.
    DataFixture fixture;
    SceneData data;
    std::string error;
    EXPECT_TRUE(fixture.load(data, error)) << error;
}

TEST(SceneDataShipped, EverySpriteExistsInTheAssets) {
    // Skipping reports the missing folder without counting as a failure, while a folder that
    // exists but lacks a sprite does fail.
    if (!fs::is_directory(shippedSprites())) {
        GTEST_SKIP() << "no sprites folder " << shippedSprites() << " yet";
    }
    SceneData data;
    std::string error;
    // Reads the shipped folders directly, without a fixture, so it checks the names against real
    // files rather than the generated list.
    EXPECT_TRUE(SceneData::load(shippedData().string(), shippedSprites().string(), data, error))
        << error;
}

// The order panel draws its portrait and its customer name apart (the portrait with the
// figure, the name with the order), so any name may stand beside any face: every shipped
// name is one given to anyone.
TEST(SceneDataShipped, CustomerNamesFitAnyPortrait) {
    const std::set<std::string> givenToAnyone = {
        "Alex",   "Sam",   "Jordan", "Robin",  "Kai",   "Yuki",  "Charlie", "Jamie", "Riley",
        "Taylor", "Sasha", "Ari",    "Morgan", "Casey", "Avery", "Quinn",   "Rowan", "Noor"};
    SceneData data;
    std::string error;
    ASSERT_TRUE(SceneData::load(shippedData().string(), "", data, error)) << error;
    // With an empty list the loop below would check nothing and the test would pass.
    ASSERT_FALSE(data.orders.customerNames.empty());
    for (const std::string& name : data.orders.customerNames) {
        EXPECT_EQ(givenToAnyone.count(name), 1u) << name;
    }
}

// Writes recognisable values into the copy, many of them at the last index, and looks for them in
// the loaded structure. A value read from a neighbouring entry or field would show up as a
// mismatch.
TEST(SceneDataLoad, PutsEachValueWhereTheGameReadsIt) {
    DataFixture fixture;
    fixture.edit("cities.json", [](json& doc) {
        doc["/cities/3/nameColour"_json_pointer] = "#102030";
        // Eight digits in lower case: the last pair is the alpha, so "aa" must arrive as 0xAA. The
        // six-digit colour above has none and must get 0xFF.
        doc["/cities/3/bannerColour"_json_pointer] = "#405060aa";
        doc["/cities/12/landmark/name"_json_pointer] = "Last City Landmark";
        doc["/secondLandmark/name"_json_pointer] = "Second Landmark";
        doc["/secondLandmark/locationGap"_json_pointer] = {-1.5, 2.25};
        // A whole number beside a fraction, since both must be accepted where a decimal value is
        // read.
        doc["/secondLandmark/particlePadding"_json_pointer] = {3, 4.5};
    });
    fixture.edit("orders.json", [](json& doc) {
        doc["/requests/11"_json_pointer] = "Last request";
        doc["/customerNames/11"_json_pointer] = "Zed";
        // Has to be a picture the fixture provides, or the load would be refused.
        doc["/pictures/11"_json_pointer] = "icons/order-03";
    });

    SceneData data;
    std::string error;
    ASSERT_TRUE(fixture.load(data, error)) << error;

    // Stops the test before the indexed reads below could run past the end.
    ASSERT_EQ(data.cities.size(), 13u);
    EXPECT_EQ(data.cities[3].nameColour, (HexColour{0x10, 0x20, 0x30, 0xFF}));
    EXPECT_EQ(data.cities[3].bannerColour, (HexColour{0x40, 0x50, 0x60, 0xAA}));
    // Not edited above: this checks that the shipped cities keep their fixed order, in which Paris
    // is city 4.
    EXPECT_EQ(data.cities[4].enumName, "Paris");
    // Thirteen landmarks share their city's index, so landmark 12 belongs to city 12. The extra
    // one comes from a separate field of cities.json and is reached through kSecondLandmark.
    ASSERT_EQ(data.landmarks.size(), 14u);
    EXPECT_EQ(data.landmarks[12].name, "Last City Landmark");
    const SceneData::Landmark& second = data.landmarks[SceneData::kSecondLandmark];
    EXPECT_EQ(second.name, "Second Landmark");
    EXPECT_FLOAT_EQ(second.locationGap.x, -1.5f);
    EXPECT_FLOAT_EQ(second.locationGap.y, 2.25f);
    EXPECT_FLOAT_EQ(second.particlePadding.x, 3.0f);
    EXPECT_FLOAT_EQ(second.particlePadding.y, 4.5f);
    // One index draws all three parts of an order.
    EXPECT_EQ(data.orders.requests[11], "Last request");
    EXPECT_EQ(data.orders.customerNames[11], "Zed");
    EXPECT_EQ(data.orders.pictures[11], "icons/order-03");
}

TEST(SceneDataLoad, FailureLeavesEarlierDataUntouched) {
    DataFixture fixture;
    SceneData data;
    std::string error;
    ASSERT_TRUE(fixture.load(data, error)) << error;
    // Taken as a copy, because the second load is given the same data object.
    const std::string firstCity = data.cities[0].displayName;

    fixture.edit("palette.json", [](json& doc) { doc["roadColours"] = json::array(); });
    // This edit makes a partial load visible: had the failed load stored the cities before
    // refusing the palette, the first city would now be called "X".
    fixture.edit("cities.json", [](json& doc) { doc["/cities/0/displayName"_json_pointer] = "X"; });
    EXPECT_FALSE(fixture.load(data, error));
    EXPECT_EQ(data.cities[0].displayName, firstCity);
    EXPECT_EQ(data.palette.roadColours.size(), 5u);
}

// Loading must go on after the first problem, both to the next file and within the same file. The
// order of the messages is checked too: feedback.json before orders.json, and entries by their
// index.
TEST(SceneDataLoad, ReportsEveryProblemOfEveryFile) {
    DataFixture fixture;
    fixture.edit("feedback.json", [](json& doc) { doc["/bad/0"_json_pointer] = ""; });
    // A well-formed name without a file. The next edit gives a name that is badly formed, so two
    // different sprite checks report in one run.
    fixture.edit("orders.json", [](json& doc) { doc["/pictures/0"_json_pointer] = "nope/none"; });
    fixture.edit("orders.json", [](json& doc) { doc["/pictures/1"_json_pointer] = "Bad Name"; });

    SceneData data;
    std::string error;
    ASSERT_FALSE(fixture.load(data, error));
    const std::vector<std::string> messages = lines(error);
    ASSERT_EQ(messages.size(), 3u) << error;
    EXPECT_EQ(messages[0].rfind("feedback.json: /bad/0:", 0), 0u) << error;
    EXPECT_EQ(messages[1].rfind("orders.json: /pictures/0:", 0), 0u) << error;
    EXPECT_EQ(messages[2].rfind("orders.json: /pictures/1:", 0), 0u) << error;
}

TEST(SceneDataLoad, WithoutSpriteFolderChecksOnlyTheFormOfNames) {
    DataFixture fixture;
    // The fixture has no such sprite, so this passes only if the file is not looked up.
    fixture.edit("orders.json", [](json& doc) { doc["/pictures/0"_json_pointer] = "icons/later"; });
    SceneData data;
    std::string error;
    EXPECT_TRUE(SceneData::load(fixture.data().string(), "", data, error)) << error;

    // Overwrites the same entry with capital letters, which break the form of a name and must be
    // refused even without a lookup.
    fixture.edit("orders.json", [](json& doc) { doc["/pictures/0"_json_pointer] = "Icons/Later"; });
    EXPECT_FALSE(SceneData::load(fixture.data().string(), "", data, error));
    EXPECT_NE(error.find("orders.json: /pictures/0:"), std::string::npos) << error;
}

TEST(SceneDataLoad, TagsInTextsFollowTheEmojiList) {
    // Fewer emoji pictures make tags that were fine out of range, wherever they are.
    DataFixture fixture;
    // Two pictures leave only tag numbers 0 and 1. The texts and emoji numbers of this file are
    // rewritten to fit, since any left from the shipped data could be out of range and add
    // messages of their own.
    fixture.edit("feedback.json", [](json& doc) {
        doc["emojiSprites"] = {"emoji/emoji-00", "emoji/emoji-01"};
        doc["good"] = json::array();
        // The number of good texts is fixed, so the emptied list must be filled to exactly that
        // count.
        for (int i = 0; i < SceneData::kGoodFeedbackCount; ++i) {
            doc["good"].push_back("Lovely <sprite=1>");
        }
        doc["bad"] = {"Hmm", "Meh", "Slow", "Bumpy", "Late", "Oops"};
        doc["inspirationEmoji"] = {0, 1, 0, 1, 0, 1, 0};
    });
    fixture.edit("orders.json", [](json& doc) {
        // By reference, so the assignment changes the document. It also clears any tags the
        // shipped requests carry.
        for (json& request : doc["requests"]) {
            request = "Pizza, please <sprite=1>";
        }
        // Must follow the loop, which would overwrite it. Tag 2 is the first number beyond the two
        // pictures.
        doc["/requests/5"_json_pointer] = "Cake, please <sprite=2>";
    });
    SceneData data;
    std::string error;
    ASSERT_FALSE(fixture.load(data, error));
    const std::vector<std::string> messages = lines(error);
    // A single message shows that the rewritten feedback and the other requests, with tag 1, are
    // accepted.
    ASSERT_EQ(messages.size(), 1u) << error;
    EXPECT_EQ(messages[0].rfind("orders.json: /requests/5:", 0), 0u) << error;
    // The range in the message follows the shortened list: two pictures give 0 to 1, not the 0 to
    // 15 of the full set.
    EXPECT_NE(messages[0].find("<sprite=0> to <sprite=1>"), std::string::npos) << error;
}

} // namespace
