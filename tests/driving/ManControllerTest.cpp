#include "PassengerFixture.h"

#include "driving/SpriteChanger.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/render/TextMesh.h"

#include <algorithm>
#include <cmath>

namespace cs::test {

namespace {

struct Sample {
    double t;
    Vec3 at;
    float speed;
};

} // namespace

// One passenger from its pick-up line to its drop line with the finger held all the way:
// the car stands still from each stop line until the figure lets it go, and drives on at 1.
TEST_F(PassengerTest, HoldsTheCarThroughPickUpAndDrop) {
    level({20.0f}, {60.0f});
    car->TouchDetected = true;
    std::vector<Sample> samples;
    double pickUpStop = -1.0, dropStop = -1.0;
    ASSERT_TRUE(stepUntil(
        [&] {
            samples.push_back({engine.time().time(), car->transform().position(), car->m_speed});
            if (car->stopAction && pickUpStop < 0.0) {
                pickUpStop = engine.time().time();
            }
            if (car->stopAction && state(0, "riding") != nullptr && dropStop < 0.0) {
                dropStop = engine.time().time();
            }
            return state(0, "done") != nullptr;
        },
        3000));
    EXPECT_EQ(statesOf(0), (std::vector<std::string>{"approaching", "boarded", "fetching", "riding",
                                                     "delivering", "paid", "returning", "done"}));
    const double boarded = state(0, "boarded")->t;
    const double returning = state(0, "returning")->t;
    struct Gap {
        const char* from;
        const char* to;
        double seconds;
    };
    // Boarding fades out over 0.35 s; the fetch takes 3.5 s more; the drop point's walk back 3 s.
    const Gap gaps[] = {
        {"boarded", "fetching", 0.35}, {"boarded", "riding", 3.85}, {"returning", "done", 3.0}};
    for (const Gap& g : gaps) {
        EXPECT_NEAR(state(0, g.to)->t - state(0, g.from)->t, g.seconds, 1e-6)
            << g.from << " to " << g.to;
    }
    // The door opens as the figure gets in and shuts as the car is let go, at each stop.
    std::vector<std::string> doors;
    for (const NullAudio::Played& p : audio.played) {
        if (p.name == "DoorOpen" || p.name == "DoorClose") {
            doors.push_back(p.name);
            EXPECT_FLOAT_EQ(p.volume, 0.5f) << p.name;
        }
    }
    EXPECT_EQ(doors, (std::vector<std::string>{"DoorOpen", "DoorClose", "DoorOpen", "DoorClose"}));
    // Released at exactly 1, both times.
    EXPECT_FLOAT_EQ(state(0, "riding")->speed, 1.0f);
    EXPECT_FLOAT_EQ(state(0, "done")->speed, 1.0f);
    // Paying lets the car run for a moment, but it is held again before it can move.
    EXPECT_TRUE(state(0, "paid")->running);
    EXPECT_FALSE(car->stopAction);

    struct Hold {
        const char* what;
        double from, to;
    };
    const Hold holds[] = {{"pick-up", pickUpStop, state(0, "riding")->t},
                          {"drop", dropStop, state(0, "done")->t}};
    for (const Hold& h : holds) {
        ASSERT_GT(h.from, 0.0) << h.what;
        const Sample* first = nullptr;
        for (const Sample& s : samples) {
            if (s.t < h.from || s.t >= h.to) {
                continue;
            }
            if (first == nullptr) {
                first = &s;
            }
            EXPECT_EQ(s.speed, 0.0f) << h.what << " at " << s.t;
            EXPECT_LT(Vec3::distance(s.at, first->at), 1e-5f) << h.what << " at " << s.t;
        }
    }
    EXPECT_GT(boarded, pickUpStop);
    EXPECT_GT(returning, dropStop);
    // After the drop the car drives on, speeding up from 1.
    steps(10);
    EXPECT_GT(car->m_speed, 1.0f);
    EXPECT_GT(carY(), samples.back().at.y);
}

// Each fare is 2 x a base of 20 to 44; the last of a level that ends at a final destination
// is 3 x the base and sets off the fireworks. Stars: 4 or 5 for a good ride, 1 or 2 for a
// bad one, counting the first star the feedback view lights.
TEST_F(PassengerTest, FaresAndStars) {
    struct Case {
        int finalOrNormal;
        int multiplier;
        int low, high;
        bool fireworks;
    };
    const Case cases[] = {{0, 2, 40, 88, false}, {1, 3, 60, 132, true}};
    for (const Case& c : cases) {
        std::map<std::string, std::vector<int>> stars;
        for (int run = 0; run < 30; ++run) {
            level({20.0f}, {40.0f});
            destination->FinalorNormal = c.finalOrNormal;
            car->TouchDetected = true;
            ASSERT_TRUE(stepUntil([&] { return !fares().empty(); }, 3000));
            const std::string fare = fares().front();
            EXPECT_EQ(field(fare, "multiplier"), c.multiplier);
            const int base = field(fare, "base");
            EXPECT_GE(base, 20);
            EXPECT_LE(base, 44);
            EXPECT_EQ(field(fare, "fare"), c.multiplier * base);
            EXPECT_GE(field(fare, "fare"), c.low);
            EXPECT_LE(field(fare, "fare"), c.high);
            EXPECT_EQ(engine.timers().isPending(*destination, "burst"), c.fireworks);
            // The panel's stars 1 to 4 as the rating left them.
            int yellow = 1;
            for (size_t s = 1; s < 5; ++s) {
                const Image* image = hud->fiveStar[s]->getComponent<Image>();
                EXPECT_TRUE(hud->fiveStar[s]->activeSelf());
                yellow += image->color.a == 1.0f ? 1 : 0;
            }
            EXPECT_EQ(yellow, field(fare, "stars"));
            stars[text(fare, "rating")].push_back(field(fare, "stars"));
            events.clear();
            clearWorld();
        }
        const std::map<std::string, std::pair<int, int>> allowed = {{"good", {4, 5}},
                                                                    {"bad", {1, 2}}};
        ASSERT_EQ(stars.size(), 2u) << "both ratings come up in 30 rides";
        for (const auto& [rating, seen] : stars) {
            for (int s : seen) {
                EXPECT_TRUE(s == allowed.at(rating).first || s == allowed.at(rating).second)
                    << rating << " " << s;
            }
        }
    }
}

// The praise text at each drop takes the stored place in the list and moves it on; at the
// end of the list it starts again with the texts in a new order.
TEST_F(PassengerTest, InspirationTextsGoRoundAndReshuffleAtEachWrap) {
    level({20.0f, 60.0f, 100.0f, 140.0f}, {40.0f, 80.0f, 120.0f, 160.0f}, 220.0f);
    device->InspirationTexts = {"Wow", "Great", "Super"};
    const std::vector<std::string> first = hud->InspirationTexts;
    car->TouchDetected = true;
    std::vector<int> stored;
    std::vector<std::vector<std::string>> lists;
    for (int i = 0; i < 4; ++i) {
        ASSERT_TRUE(stepUntil([&] { return state(i, "paid") != nullptr; }, 5000)) << i;
        stored.push_back(store.getInt("inspireTextIndex"));
        lists.push_back(hud->InspirationTexts);
    }
    EXPECT_EQ(stored, (std::vector<int>{1, 2, 0, 1}));
    // Until the wrap the display keeps its list; from then on the device's shuffled one.
    EXPECT_EQ(lists[0], first);
    EXPECT_EQ(lists[1], first);
    std::vector<std::string> wrapped = lists[2];
    std::sort(wrapped.begin(), wrapped.end());
    EXPECT_EQ(wrapped, (std::vector<std::string>{"Great", "Super", "Wow"}));
}

// The pop-up of the drop is made and dressed but stays hidden; its words are the stored
// praise and the emoji of this drop.
TEST_F(PassengerTest, DropPopUpIsDressedButHidden) {
    level({20.0f}, {40.0f});
    hud->inspireEmoji = {12, 3};
    store.setInt("inspireTextIndex", 1);
    car->TouchDetected = true;
    ASSERT_TRUE(stepUntil([&] { return state(0, "paid") != nullptr; }, 3000));
    GameObject* popUp = nullptr;
    for (GameObject* c : man(0)->gameObject().children()) {
        popUp = c->name().find("InspireText") != std::string::npos ? c : popUp;
    }
    ASSERT_NE(popUp, nullptr);
    EXPECT_FALSE(popUp->activeSelf());
    EXPECT_EQ(popUp->child(0)->getComponent<TextMesh>()->text, "Excellent <sprite=12>");
    EXPECT_EQ(popUp->child(0)->getComponent<TextMesh>()->sortingOrder, 9);
}

// At the last boarding of the level the text of the last location picks the pop-up that
// rides on the car: 15 characters or more the long one, else the short one.
TEST_F(PassengerTest, LastLocationPopUpByTheLengthOfTheLocation) {
    struct Case {
        int city;
        int newYorkShown;
        std::string atCity, atThirteen;
        const char* popUp;
        const char* logLine;
    };
    const std::string fourteen = "Fourteen chars";
    const std::string fifteen = "Fifteen chars!!";
    ASSERT_EQ(fourteen.size(), 14u);
    ASSERT_EQ(fifteen.size(), 15u);
    const Case cases[] = {
        {2, 0, fourteen, fifteen, "InspireText", "<B>Middle Location Call</B>"},
        {2, 0, fifteen, fourteen, "LastLocationInspireText", "<B>Last Location Call</B>"},
        // The first city shows its second landmark's name every other time.
        {0, 1, fourteen, fifteen, "LastLocationInspireText", "<B>Last Location Call</B>"},
        {0, 0, fourteen, fifteen, "InspireText", "<B>Middle Location Call</B>"},
        // Two-byte letters count once.
        {2, 0, "Caf\xc3\xa9 Caf\xc3\xa9 1234", fifteen, "InspireText",
         "<B>Middle Location Call</B>"},
    };
    for (const Case& c : cases) {
        level({20.0f}, {40.0f});
        destination->FinalorNormal = 1;
        hud->cityInfoIndex = c.city;
        hud->lastLocation = std::vector<std::string>(14, "x");
        hud->lastLocation[static_cast<size_t>(c.city)] = c.atCity;
        hud->lastLocation[13] = c.atThirteen;
        store.setInt("NewYorkShown", c.newYorkShown);
        logLines.clear();
        car->TouchDetected = true;
        ASSERT_TRUE(stepUntil([&] { return state(0, "boarded") != nullptr; }, 3000));
        const GameObject* popUp = car->lastLocationPopUp.get();
        ASSERT_NE(popUp, nullptr);
        const std::string name = std::string(c.popUp) + "(Clone)";
        EXPECT_EQ(popUp->name(), name) << c.atCity;
        EXPECT_EQ(popUp->parent(), &car->gameObject());
        EXPECT_EQ(logLines, (std::vector<std::string>{c.logLine, "name ===============" + name}));
        // The short one shows its second picture.
        const auto* changer = popUp->getComponentInChildren<SpriteChanger>();
        const SpriteRenderer* pin =
            changer ? changer->gameObject().getComponent<SpriteRenderer>() : nullptr;
        if (changer != nullptr) {
            EXPECT_EQ(pin->sprite, changer->sprite);
        }
        events.clear();
        clearWorld();
    }
}

// The diagnostic lines of a drop, in order.
TEST_F(PassengerTest, FareWritesItsLogLines) {
    level({20.0f}, {40.0f});
    car->TouchDetected = true;
    ASSERT_TRUE(stepUntil([&] { return state(0, "boarded") != nullptr; }, 3000));
    logLines.clear();
    ASSERT_TRUE(stepUntil([&] { return state(0, "paid") != nullptr; }, 3000));
    EXPECT_EQ(logLines,
              (std::vector<std::string>{"222222222222222222222222222222222222222222222222222 == 4",
                                        "<color=blue><b>From start</b></color>",
                                        "<B>Middle Location Call</B>"}));
}

// Only the car concerns a waiting figure, and only drop areas a boarded one.
TEST_F(PassengerTest, EventsWithOtherTagsAreIgnored) {
    struct Case {
        const char* tag;
        bool boarded;
        const char* expected; // the state it leads to, or null for none
    };
    const Case cases[] = {
        {"ManDropDetector", false, nullptr},
        {"ManDropPoint", false, nullptr},
        {"Stop", false, nullptr},
        {"Untagged", false, nullptr},
        {"Car", true, nullptr},
        {"Stop", true, nullptr},
        {"ManDropDetector", true, "paid"},
        {"ManDropPoint", true, "returning"},
        {"Car", false, "boarded"},
    };
    for (const Case& c : cases) {
        level({20.0f}, {40.0f});
        ManController* m = man(0);
        m->PickedByCar = c.boarded;
        car->menPicked = c.boarded ? 1 : 0;
        const Vec3 at{-8.0f, 10.0f, 0.0f};
        m->transform().setPosition(at);
        GameObject* area = world().createObject("Area");
        area->setTag(c.tag == std::string("Car") ? "Car" : c.tag);
        area->transform().setPosition(at);
        auto* box = area->addComponent<BoxCollider2D>();
        box->setTrigger(true);
        box->setSize({0.5f, 0.5f});
        if (std::string(c.tag) == "Car") {
            area->addComponent<Rigidbody2D>()->setBodyType(BodyType::Kinematic);
        }
        steps(3);
        EXPECT_EQ(statesOf(0),
                  c.expected ? std::vector<std::string>{c.expected} : std::vector<std::string>{})
            << c.tag << (c.boarded ? " after boarding" : " before boarding");
        EXPECT_EQ(car->menPicked, c.boarded || c.expected ? 1 : 0) << c.tag;
        events.clear();
        clearWorld();
    }
}

// The order panel settles at full size, pulses between 0.99 and 1 for a second, and has
// no beat at 0.8 s: it stays at 0.99 from 0.75 s to 0.9 s.
TEST_F(PassengerTest, OrderPanelPulse) {
    level({20.0f}, {40.0f});
    GameObject* panel = hud->PickUpPanel.get();
    panel->transform().setLocalScale({0.0f, 0.0f, 0.0f});
    const double start = engine.time().time();
    man(0)->ShakePickupPanel();
    struct At {
        double t;
        float scale;
    };
    const At table[] = {{0.22, 1.0f},  {0.37, 0.99f}, {0.47, 0.99f}, {0.52, 1.0f},
                        {0.80, 0.99f}, {0.84, 0.99f}, {0.92, 1.0f},  {1.2, 1.0f}};
    for (const At& a : table) {
        runUntil(start + a.t);
        EXPECT_NEAR(panel->transform().localScale().x, a.scale, 0.002f) << a.t;
    }
}

// Figures turn about only when they stand exactly across a road going up or down.
TEST(ManControllerTurn, TurnsOnlyAcrossTheRoad) {
    struct Case {
        float z, turned;
    };
    const Case cases[] = {{270.0f, 90.0f},  {-90.0f, 90.0f}, {90.0f, -90.0f}, {0.0f, 0.0f},
                          {180.0f, 180.0f}, {89.5f, 89.5f},  {450.0f, -90.0f}};
    for (const Case& c : cases) {
        const float t = ManController::turnedAngle(c.z);
        EXPECT_NEAR(std::fmod(t - c.turned + 720.0f, 360.0f), 0.0f, 1e-4f) << c.z;
    }
}

} // namespace cs::test
