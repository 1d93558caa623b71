/*
 * Checks that the car chosen in the store is the one the player drives. The choice is a kind and
 * an id; it is applied when the scene starts and again whenever `ChangeCar()` is called, so
 * writing the store alone changes nothing on screen. Expected pictures, glows and skid colours
 * come from the `CarLooks` tables, while the driver's seats are spelled out here. One test needs
 * no game scene and places a bare figure, and the last one checks the look data against the
 * picture files.
 */
#include "../game/GameSceneFixture.h"

#include "content/CarLooks.h"
#include "driving/TargetWalker.h"
#include "game/GameManager.h"
#include "game/ProgressKeys.h"
#include "menus/CarChanger.h"
#include "platform/render/SpriteRenderer.h"

#include <filesystem>
#include <set>
#include <string>
#include <vector>

namespace cs::test {
namespace {

struct Chosen {
    const char* kind;
    int id;
};

// The accessors fetch their objects anew on each call, so they stay valid after `reloadGame()` has
// replaced the scene.
class CarChangerTest : public GameSceneTest {
protected:
    TargetWalker& car() { return *GameManager::Instance->Car.get(); }
    CarChanger& changer() { return *car().gameObject().getComponent<CarChanger>(); }
    SpriteRenderer& body() { return *car().gameObject().getComponent<SpriteRenderer>(); }
    SpriteRenderer& shadow() { return *car().CarShadow->getComponent<SpriteRenderer>(); }
    GameObject& glow() { return *car().CarLightShadow.get(); }
    GameObject& smoke() { return *changer().CarSmoke.get(); }
    Transform& driver() { return car().PlayerSprite->transform(); }
    // One flag per decoration, in the order of the changer's own list, so a whole row can be
    // compared at once.
    std::vector<bool> decorationsShown() {
        std::vector<bool> shown;
        for (const ObjectRef& d : changer().VIPOObjectToActivate) {
            shown.push_back(d->activeSelf());
        }
        return shown;
    }
    // Writes the choice only; a scene start or `ChangeCar()` must follow before the car takes it
    // up.
    void choose(Chosen c) {
        store.setString(ProgressKeys::CarType, c.kind);
        store.setInt(ProgressKeys::CarId, c.id);
    }
};

void expectSameGradient(const ColorGradient& a, const ColorGradient& b) {
    // Stops this helper before the loop could index past the shorter gradient. The calling test
    // itself goes on after such a failure.
    ASSERT_EQ(a.keys().size(), b.keys().size());
    for (size_t i = 0; i < a.keys().size(); ++i) {
        EXPECT_EQ(a.keys()[i].t, b.keys()[i].t);
        EXPECT_EQ(a.keys()[i].color, b.keys()[i].color);
    }
}

TEST_F(CarChangerTest, FirstStartDrivesNormalCarZeroWithSmokeAndNoDecoration) {
    startGame();
    // Nothing was chosen beforehand, so the start itself has to write the default kind into the
    // store.
    EXPECT_EQ(store.getString(ProgressKeys::CarType), "NormalCar");
    const CarLooks::Look& first = CarLooks::normalCars()[0];
    EXPECT_EQ(body().sprite.name(), first.body);
    EXPECT_EQ(car().LightOnSprite.name(), first.lit);
    EXPECT_EQ(shadow().sprite.name(), first.body);
    expectSameGradient(car().SkidMarkColor, CarLooks::normalSkid());
    EXPECT_TRUE(smoke().activeSelf());
    EXPECT_EQ(decorationsShown(), std::vector<bool>(4, false));
    EXPECT_FALSE(glow().activeSelf()) << "the glow waits for the brakes";
    car().transform().setPosition({1.5f, 4.0f, 0.0f});
    // The quarter turn shows that the shadow's offset is kept in world space: it still lies 0.175
    // straight below, where an offset that turned with the car would have moved it sideways.
    car().transform().setRotation(90.0f);
    frames(1);
    const Vec3 under = shadow().transform().position();
    EXPECT_NEAR(under.x, 1.5f, 1e-4f);
    EXPECT_NEAR(under.y, 4.0f - 0.175f, 1e-4f) << "the shadow keeps under the car";
}

// Each car of the garage, chosen in the store, when the scene is made and when the garage
// asks again: body, lit body, shadow, glow, skid colour, decoration, smoke, driver seat.
TEST_F(CarChangerTest, EveryCarIsDressedAsItsLookDataSays) {
    struct Seat {
        Vec3 at;
        float scale;
    };
    // Seats by id; the figure starts at scale 1 in a fresh scene.
    const Seat seats[] = {
        {{0, 0.065f, 0}, 1},  {{0, 0.065f, 0}, 1},    {{0, -0.193f, 0}, 1},
        {{0, -0.159f, 0}, 1}, {{0, 0.065f, 0}, 1.1f}, {{0, -0.065f, 0}, 1.1f},
        {{0, 0.065f, 0}, 1},  {{0, 0.015f, 0}, 1},    {{0.042f, -0.284f, 0}, 1.4f}};
    struct Case {
        Chosen chosen;
        CarLooks::Look look;
        ColorGradient skid;
        int decoration; // -1: none
    };
    // Nine normal, six video and four elite cars make 19 cases. Only the elite ones carry a
    // decoration, each the one with its own index.
    std::vector<Case> cases;
    for (int i = 0; i < 9; ++i) {
        cases.push_back({{"NormalCar", i}, CarLooks::normalCars()[i], CarLooks::normalSkid(), -1});
    }
    for (int i = 0; i < 6; ++i) {
        cases.push_back({{"VideoCar", i}, CarLooks::videoCars()[i], CarLooks::normalSkid(), -1});
    }
    for (int i = 0; i < 4; ++i) {
        const CarLooks::Elite& e = CarLooks::eliteCars()[i];
        cases.push_back({{"VIPCar", i}, e.look, e.skid, i});
    }
    ASSERT_EQ(cases.size(), 19u);
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.chosen.kind) + " " + std::to_string(c.chosen.id));
        // The choice comes before the reload because the first pass checks what the scene start
        // made of it.
        choose(c.chosen);
        reloadGame();
        // The car rolls in braking; the look is checked with its lights off.
        car().turnOfflight();
        // The first pass checks the car as the scene made it. The second applies the same choice
        // to a car already dressed, which must change nothing.
        for (int pass = 0; pass < 2; ++pass) {
            if (pass == 1) {
                changer().ChangeCar();
            }
            EXPECT_EQ(body().sprite.name(), c.look.body);
            EXPECT_EQ(car().LightOffSprite.name(), c.look.body);
            EXPECT_EQ(car().LightOnSprite.name(), c.look.lit);
            EXPECT_EQ(shadow().sprite.name(), c.look.body);
            EXPECT_EQ(glow().getComponent<SpriteRenderer>()->color, c.look.glow);
            EXPECT_EQ(glow().transform().localPosition(), (Vec3{0, c.look.glowAt, 0}));
            expectSameGradient(car().SkidMarkColor, c.skid);
            std::vector<bool> decorations(4, false);
            if (c.decoration >= 0) {
                decorations[c.decoration] = true;
            }
            EXPECT_EQ(decorationsShown(), decorations);
            // One car drives without smoke. The kind has to be tested along with the id, since
            // normal and video cars with id 1 do smoke.
            const bool neon = std::string(c.chosen.kind) == "VIPCar" && c.chosen.id == 1;
            EXPECT_EQ(smoke().activeSelf(), !neon);
            const Seat& seat = seats[c.chosen.id];
            EXPECT_EQ(driver().localPosition(), seat.at);
            EXPECT_EQ(driver().localScale(), (Vec3{seat.scale, seat.scale, seat.scale}));
        }
    }
}

TEST_F(CarChangerTest, SmokeAndDecorationsFollowEachNewChoice) {
    startGame();
    const std::vector<bool> none(4, false);
    struct Step {
        Chosen chosen;
        bool smoke;
        std::vector<bool> decorations;
    };
    // The steps run in one scene, so each choice has to undo the one before: leaving elite 1
    // brings the smoke back and takes its decoration away. Elite 1 comes twice, to show that the
    // smoke can be switched off again.
    for (const Step& s :
         {Step{{"VIPCar", 1}, false, {false, true, false, false}},
          Step{{"NormalCar", 3}, true, none},
          Step{{"VIPCar", 2}, true, {false, false, true, false}}, Step{{"VideoCar", 2}, true, none},
          Step{{"VIPCar", 1}, false, {false, true, false, false}},
          Step{{"VIPCar", 0}, true, {true, false, false, false}}}) {
        SCOPED_TRACE(std::string(s.chosen.kind) + " " + std::to_string(s.chosen.id));
        choose(s.chosen);
        changer().ChangeCar();
        EXPECT_EQ(smoke().activeSelf(), s.smoke);
        EXPECT_EQ(decorationsShown(), s.decorations);
    }
}

// A kind the garage never writes, or an id beyond the kind's cars (a hand-edited store),
// leaves the car exactly as it was.
TEST_F(CarChangerTest, AnUnknownKindOrAMissingCarLeavesTheLookAlone) {
    startGame();
    // Elite 2 is put on first because its look differs from the default in every point checked
    // below, so a fall back to the default would be noticed.
    choose({"VIPCar", 2});
    changer().ChangeCar();
    // The kind must match exactly, including capitals. The ids 9, 6 and 4 are the first ones past
    // the ends of the three lists, and -1 lies below them.
    for (const Chosen c :
         {Chosen{"", 0}, Chosen{"normalcar", 1}, Chosen{"Truck", 1}, Chosen{"NormalCar", 9},
          Chosen{"VideoCar", 6}, Chosen{"VIPCar", 4}, Chosen{"NormalCar", -1}}) {
        SCOPED_TRACE(std::string(c.kind) + " " + std::to_string(c.id));
        choose(c);
        changer().ChangeCar();
        EXPECT_EQ(body().sprite.name(), "cars/elite-2");
        EXPECT_EQ(car().LightOnSprite.name(), "cars/elite-2-lit");
        expectSameGradient(car().SkidMarkColor, CarLooks::eliteCars()[2].skid);
        EXPECT_EQ(decorationsShown(), (std::vector<bool>{false, false, true, false}));
        // This is the seat of id 2. An unknown kind with id 1 would have raised the driver to
        // 0.065 if the seat were set without regard to the kind.
        EXPECT_EQ(driver().localPosition(), (Vec3{0, -0.193f, 0}));
    }
}

TEST_F(CarChangerTest, VideoAndEliteChoicesWriteTheirIndexToTheLog) {
    std::vector<std::string> lines;
    engine.log().addSink([&](std::string_view l) { lines.emplace_back(l); });
    startGame();
    struct Case {
        Chosen chosen;
        std::vector<std::string> logged;
    };
    // Normal cars and unknown kinds log nothing. Elite 7 does not exist and still writes its
    // index, so the line does not depend on the car being found.
    for (const Case& c : {Case{{"NormalCar", 4}, {}}, Case{{"VideoCar", 5}, {"INDEX = 5"}},
                          Case{{"VIPCar", 3}, {"INDEX = 3"}}, Case{{"Truck", 2}, {}},
                          Case{{"VIPCar", 7}, {"INDEX = 7"}}}) {
        // Clears what the start or the previous choice logged; the comparison is exact, so a stray
        // line would fail it.
        lines.clear();
        choose(c.chosen);
        changer().ChangeCar();
        EXPECT_EQ(lines, c.logged) << c.chosen.kind << " " << c.chosen.id;
    }
}

TEST(CarChangerSeat, DriverSeatByIdWithScalesThatStay) {
    Engine engine;
    Transform& figure = engine.world().createObject("Driver")->transform();
    struct Case {
        int id;
        Vec3 at;
        float scale;
    };
    // A position that belongs to no seat, so it shows whether an unknown id left the figure alone.
    const Vec3 start{0.5f, 0.5f, 0.0f};
    // In this order: a scale set by 4, 5 or 8 stays through 0 to 3, 6, 7 and unknown ids.
    for (const Case& c : {Case{9, start, 1.0f}, Case{-1, start, 1.0f},
                          Case{0, {0, 0.065f, 0}, 1.0f}, Case{2, {0, -0.193f, 0}, 1.0f},
                          Case{3, {0, -0.159f, 0}, 1.0f}, Case{8, {0.042f, -0.284f, 0}, 1.4f},
                          Case{1, {0, 0.065f, 0}, 1.4f}, Case{7, {0, 0.015f, 0}, 1.4f},
                          Case{4, {0, 0.065f, 0}, 1.1f}, Case{6, {0, 0.065f, 0}, 1.1f},
                          Case{5, {0, -0.065f, 0}, 1.1f}, Case{10, {0, -0.065f, 0}, 1.1f}}) {
        // Id 9 is the first case, so the start position is set once. After that each case works on
        // what the one before left: id 1 keeps the 1.4 set by id 8, and id 10 keeps both the place
        // and the 1.1 left by id 5.
        if (c.id == 9) {
            figure.setLocalPosition(start);
        }
        CarChanger::placeDriver(figure, c.id);
        EXPECT_EQ(figure.localPosition(), c.at) << "id " << c.id;
        EXPECT_EQ(figure.localScale(), (Vec3{c.scale, c.scale, c.scale})) << "id " << c.id;
    }
}

// The garage's cars: nine normal, six video, four elite, each with a picture of its own for
// lights off and on that ships with the game.
TEST(CarLookData, EveryCarHasItsOwnShippedPictures) {
    namespace fs = std::filesystem;
    // The source folder is handed in by the build, so the check reads the pictures in the source
    // tree whatever the working directory is.
    const fs::path sprites = fs::path(CURBSIDE_SOURCE_DIR) / "assets" / "sprites";
    std::vector<CarLooks::Look> all(CarLooks::normalCars());
    all.insert(all.end(), CarLooks::videoCars().begin(), CarLooks::videoCars().end());
    std::set<std::string> decorations;
    for (const CarLooks::Elite& e : CarLooks::eliteCars()) {
        all.push_back(e.look);
        decorations.insert(e.decoration);
    }
    EXPECT_EQ(CarLooks::normalCars().size(), 9u);
    EXPECT_EQ(CarLooks::videoCars().size(), 6u);
    // A set drops repeats, so a size of four means that no two of the four elite cars share a
    // decoration.
    EXPECT_EQ(decorations.size(), 4u);
    std::set<std::string> pictures;
    for (const CarLooks::Look& l : all) {
        SCOPED_TRACE(l.body);
        // `insert` reports false for a name already present. With both pictures going into one
        // set, this also catches a car whose lit and unlit pictures are the same.
        EXPECT_TRUE(pictures.insert(l.body).second);
        EXPECT_TRUE(pictures.insert(l.lit).second);
        EXPECT_GT(l.glow.a, 0.5f);
        EXPECT_LT(l.glowAt, -0.85f) << "the glow sits behind the rear";
    }
    // Decorations join after the uniqueness checks, just so that their files are looked for too.
    pictures.insert(decorations.begin(), decorations.end());
    for (const std::string& p : pictures) {
        // Look data names pictures without an ending; the file on disk adds `.svg`.
        EXPECT_TRUE(fs::exists(sprites / (p + ".svg"))) << p;
    }
}

} // namespace
} // namespace cs::test
