/*
 * Checks the place a level ends at, and the place plates beside the road, inside a loaded game
 * scene. The destination picks its picture, name and scale from the stored progress; the last drop
 * line copies picture and name from it, and the last passenger's request is worded after it. Tests
 * therefore write the progress keys first and load the scene afterwards. The scene's objects are
 * reached through the GameManager instance, so the fixture's accessors need a loaded game scene.
 */
#include "../game/GameSceneFixture.h"

#include "driving/ManSpawner.h"
#include "driving/TargetWalker.h"
#include "game/GameManager.h"
#include "game/ProgressKeys.h"
#include "menus/SettingsPanelControl.h"
#include "road/DropLineControl.h"
#include "road/LastDestinationControl.h"
#include "road/LocationControl.h"
#include "road/LocationGenerator.h"

#include <cmath>

#include <map>
#include <set>

namespace cs::test {
namespace {

// The two accessors look the objects up anew on each call, which matters after reloadGame: a
// reference taken before a reload belongs to the scene that was replaced.
class DestinationTest : public GameSceneTest {
protected:
    LastDestinationControl& destination() { return *GameManager::Instance->LDC.get(); }
    LocationGenerator& locations() { return *GameManager::Instance->LoGe.get(); }
    // Counts the bursts that stand in the world at this moment, by testing whether a root object's
    // name begins with "Firework". It is no running total; the fireworks test takes its totals
    // from the sounds played.
    int fireworks() {
        int n = 0;
        for (GameObject* root : world().roots()) {
            n += root->name().rfind("Firework", 0) == 0 ? 1 : 0;
        }
        return n;
    }
};

TEST_F(DestinationTest, TheDestinationIsDressedForItsEntry) {
    struct Case {
        int level;
        int newYorkShown;
        int normalCount;
        int entry;
        const char* sprite;
    };
    // A normal count of 0 goes with the final levels 5 and 12, which take a landmark. Level 5
    // belongs to city 0 and takes landmark 0, or 13 once NewYorkShown is set; level 12 belongs to
    // city 1 and keeps landmark 1 in spite of the flag. Level 3 is an ordinary level, so its count
    // of 4 picks destination 4.
    for (const Case c :
         {Case{5, 0, 0, 0, "cities/landmark-00"}, Case{5, 1, 0, 13, "cities/landmark-13"},
          Case{12, 1, 0, 1, "cities/landmark-01"}, Case{3, 0, 4, 4, "cities/destination-04"}}) {
        store.setInt(ProgressKeys::CurrentLevel, c.level);
        store.setInt(ProgressKeys::NewYorkShown, c.newYorkShown);
        store.setInt(ProgressKeys::NormalLocationCount, c.normalCount);
        // The keys must be stored before this call, because the destination is dressed while the
        // scene loads.
        reloadGame();
        const LastDestinationControl& d = destination();
        SCOPED_TRACE(c.level);
        EXPECT_TRUE(d.set);
        EXPECT_EQ(d.entry(), c.entry);
        EXPECT_EQ(d.Monument->sprite.name(), c.sprite);
        // A shortcut that holds for this table, where the one ordinary level is also the one with
        // a count above 0.
        const bool final = c.normalCount == 0;
        const float scale = final ? data.landmarks[static_cast<size_t>(c.entry)].scale
                                  : data.destinations[static_cast<size_t>(c.entry)].scale;
        EXPECT_FLOAT_EQ(d.Monument->transform().localScale().x, scale);
        const std::string name = final ? data.landmarks[static_cast<size_t>(c.entry)].name
                                       : data.destinations[static_cast<size_t>(c.entry)].name;
        EXPECT_EQ(d.LocationName->text(), name);
        if (final) {
            EXPECT_EQ(d.savedCityIndex, c.entry);
        }
    }
}

TEST_F(DestinationTest, TheLastDropLineShowsTheDestinationsCurrentPictureAndName) {
    store.setInt(ProgressKeys::CurrentLevel, 12);
    startGame();
    engine.tick();
    LastDestinationControl& d = destination();
    // The destination itself is scaled to nothing; the player sees its picture and name through
    // the last drop line.
    EXPECT_EQ(d.transform().localScale(), (Vec3{0.0f, 0.0f, 0.0f}));
    const DropLineControl* last = nullptr;
    // Leaves the pointer on the final entry, or null if there are no drop lines, which the
    // assertion below catches.
    for (const Ref<DropLineControl>& line : GameManager::Instance->MS->DropOffPoints) {
        last = line.get();
    }
    ASSERT_NE(last, nullptr);
    const GameObject* picture = last->LastMonumentSprite.get();
    ASSERT_NE(picture, nullptr);
    EXPECT_TRUE(picture->activeSelf());
    EXPECT_EQ(picture->getComponent<SpriteRenderer>()->sprite.name(), "cities/landmark-01");
    EXPECT_EQ(last->Ltext->getComponent<TextMesh>()->text, data.landmarks[1].name);
    // Re-dressed later, the line follows within a frame.
    d.Monument->sprite = Sprite("cities/landmark-05");
    d.LocationName->setLoationName("Elsewhere");
    engine.tick();
    EXPECT_EQ(picture->getComponent<SpriteRenderer>()->sprite.name(), "cities/landmark-05");
    EXPECT_EQ(last->Ltext->getComponent<TextMesh>()->text, "Elsewhere");
}

TEST_F(DestinationTest, TheLastRequestFollowsTheDestinationsGeneralType) {
    startGame();
    LastDestinationControl& d = destination();
    // The stored count indexes this list from 2 onwards. Counts 0 and 1 have one fixed sentence
    // each, whatever type stands in their slot, so "Home" appears again at 5 to reach its own set
    // of phrases.
    d.NormalLocatioinGeneralTypes = {"Home",   "Office", "Office", "Work",
                                     "School", "Home",   "Bakery"};
    const std::map<int, std::set<std::string>> expected = {
        {0, {"Take me to the post office"}},
        {1, {"Hurry, I\u2019m late for work!"}},
        {2,
         {"Take me to the office", "Get me to the office", "Going to the office",
          "Hurry, I am late for the office!", "Hurry, I am late for my meeting!",
          "Let\u2019s go to the Office", "Bring me to the Office"}},
        {3,
         {"Take me to work", "Get me to work", "Going to work", "Hurry, I am late for work!",
          "Hurry, I am late for my meeting!", "Let\u2019s go to work", "Bring me to work"}},
        {4,
         {"Take me to school", "Get me to school", "Going to school",
          "Hurry, I am late for school!", "Let\u2019s go to school", "Bring me to school"}},
        {5,
         {"Take me to home", "Get me to home", "Going to home", "Home, Please",
          "Let\u2019s go to home", "Bring me to home"}},
        {6,
         {"Take me to the Bakery", "Bakery, Please", "Get me to the Bakery",
          "Let\u2019s go to the Bakery", "Bring me to the Bakery", "Going to the Bakery"}},
    };
    for (const auto& [n, texts] : expected) {
        store.setInt(ProgressKeys::NormalLocationCount, n);
        std::set<std::string> seen;
        // The phrase is drawn at random. If the seven office phrases are equally likely, the
        // chance that 200 draws miss one of them is about 3 in 10,000,000,000,000, so a missing
        // phrase points to a real change.
        for (int i = 0; i < 200; ++i) {
            seen.insert(d.LastLocationString());
        }
        // Every form turns up, and nothing else does.
        EXPECT_EQ(seen, texts) << n;
    }
}

// The first burst comes about 0.2 s after activation and the others follow 1.5 s apart, near 1.7,
// 3.2, 4.7 and 6.2. Each later check runs 0.05 s after one of these times, so a change of delay or
// period shifts what it sees.
TEST_F(DestinationTest, FireworksBurstEveryOneAndAHalfSecondsAndFallQuietAtTheFinish) {
    store.setInt(ProgressKeys::CurrentLevel, 5);
    startGame();
    LastDestinationControl& d = destination();
    const Vec3 at = d.transform().position();
    const Vec3 padding = d.ParticlePadding[static_cast<size_t>(d.savedCityIndex)];
    const double t0 = engine.time().time();
    d.ActivateFireWorks();
    runUntil(t0 + 0.15);
    EXPECT_EQ(fireworks(), 0);
    runUntil(t0 + 0.25);
    ASSERT_EQ(fireworks(), 1);
    for (GameObject* root : world().roots()) {
        if (root->name().rfind("Firework", 0) == 0) {
            const Vec3 p = root->transform().position();
            // A burst stands to the left or right of the destination, at the city's horizontal
            // padding give or take 0.35, and between 0 and the vertical padding above it. The 1e-4
            // absorbs float rounding.
            EXPECT_LE(std::abs(std::abs(p.x - at.x) - padding.x), 0.35f + 1e-4f);
            EXPECT_GE(p.y - at.y, -1e-4f);
            EXPECT_LE(p.y - at.y, padding.y + 1e-4f);
        }
    }
    EXPECT_EQ(played("FireWork"), 1);
    EXPECT_EQ(audio.played.back().volume, 0.25f);
    EXPECT_EQ(haptics.pulses, std::vector<HapticKind>{HapticKind::Light});

    runUntil(t0 + 1.75);
    EXPECT_EQ(played("FireWork"), 2);
    // Once the level is complete the bursts go on without sound or a tap.
    GameManager::Instance->Car->LevelComplete = true;
    runUntil(t0 + 3.25);
    EXPECT_EQ(played("FireWork"), 2);
    EXPECT_EQ(haptics.pulses.size(), 2u);
    runUntil(t0 + 4.75);
    EXPECT_EQ(played("FireWork"), 2);

    // With vibration off neither the tap nor the sound comes.
    GameManager::Instance->Car->LevelComplete = false;
    // Storing 1 means vibration is off. The store is written before the settings panel is called.
    store.setInt(ProgressKeys::Vibration, 1);
    SettingsPanelControl::Instance->ButtonDisplayActivity();
    runUntil(t0 + 6.25);
    EXPECT_EQ(played("FireWork"), 2);
    EXPECT_EQ(haptics.pulses.size(), 2u);
}

TEST_F(DestinationTest, PlatesCarryTheCitysPlacesWithTheirIcons) {
    store.setInt(ProgressKeys::CurrentLevel, 7); // London
    startGame();
    const SceneData::City& london = data.cities[1];
    std::map<std::string, std::string> iconOf;
    // A place's position in the city's list picks its icon number, and that number picks the
    // sprite name. The icon numbers are shared by all cities, as they are indexed by position
    // alone.
    for (size_t i = 0; i < london.places.size(); ++i) {
        iconOf[london.places[i]] = data.markerIcons[static_cast<size_t>(data.placeIcons[i])];
    }
    std::vector<std::string> names;
    for (GameObject* child : locations().gameObject().children()) {
        const LocationControl* plate = child->getComponent<LocationControl>();
        ASSERT_NE(plate, nullptr);
        // Checked before the lookup below, because operator[] on a map would add an empty entry
        // for an unknown name instead of failing.
        ASSERT_TRUE(iconOf.count(plate->text())) << plate->text();
        EXPECT_EQ(plate->LocationIndiator->sprite.name(), iconOf[plate->text()]);
        names.push_back(plate->text());
    }
    // With no more plates than places the loop at the end would have nothing to compare, and the
    // repeat order would go untested.
    ASSERT_GT(names.size(), london.places.size()) << "the level should have more plates";
    // Every name once before any repeats, then again from the start of the same order.
    const size_t n = london.places.size();
    EXPECT_EQ(std::set<std::string>(names.begin(), names.begin() + static_cast<long>(n)).size(), n);
    // With 10 places, for example, plate 10 must repeat plate 0 and plate 11 plate 1.
    for (size_t i = n; i < names.size(); ++i) {
        EXPECT_EQ(names[i], names[i - n]);
    }
}

TEST_F(DestinationTest, APlateIsLaidOutToTheSideItsTextRuns) {
    startGame();
    GameObject* o = world().createObject("Plate");
    GameObject* iconObject = world().createObject("Icon", o);
    GameObject* textObject = world().createObject("Text", o);
    auto* plate = o->addComponent<LocationControl>();
    plate->LocationIndiator = iconObject->addComponent<SpriteRenderer>();
    plate->locationText = textObject->addComponent<TextMesh>();
    struct Case {
        int layout;
        Alignment alignment;
        float textX, iconX;
    };
    // Text and icon move to the same side, 5 and 4 units out, or both to the centre. Their heights
    // stay at -0.55 and 0.2 in all three layouts.
    for (const Case c : {Case{LocationControl::Right, Alignment::UpperRight, 5.0f, 4.0f},
                         Case{LocationControl::Middle, Alignment::UpperCenter, 0.0f, 0.0f},
                         Case{LocationControl::Left, Alignment::UpperLeft, -5.0f, -4.0f}}) {
        plate->textAllignMent = static_cast<LocationControl::TextAllignMent>(c.layout);
        plate->setSpriteAndName(Sprite("icons/marker-1"), "Somewhere");
        EXPECT_EQ(plate->text(), "Somewhere");
        EXPECT_EQ(plate->LocationIndiator->sprite.name(), "icons/marker-1");
        EXPECT_EQ(plate->locationText->alignment, c.alignment) << c.layout;
        EXPECT_EQ(textObject->transform().localPosition(), (Vec3{c.textX, -0.55f, 0.0f}));
        EXPECT_EQ(iconObject->transform().localPosition(), (Vec3{c.iconX, 0.2f, 0.0f}));
    }
    // An unknown layout changes the picture and the name but not where they stand.
    plate->textAllignMent = static_cast<LocationControl::TextAllignMent>(7);
    plate->setSpriteAndName(Sprite("icons/marker-2"), "Elsewhere");
    EXPECT_EQ(plate->text(), "Elsewhere");
    EXPECT_EQ(textObject->transform().localPosition(), (Vec3{-5.0f, -0.55f, 0.0f}));
}

} // namespace
} // namespace cs::test
