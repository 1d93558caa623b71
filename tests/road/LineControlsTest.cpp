#include "../driving/PassengerFixture.h"

#include "content/RoadTemplates.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/render/TextMesh.h"
#include "road/LocationControl.h"
#include "road/StartLineControl.h"

#include <algorithm>

namespace cs::test {

namespace {

bool sameRgb(Color a, Color b) {
    return a.r == b.r && a.g == b.g && a.b == b.b;
}

} // namespace

// The bench wears the line colour; with more than seven trees one of the first four, one of
// the next two and one of the last two grow, with seven or fewer none.
TEST_F(PassengerTest, PickUpLineBenchAndTrees) {
    struct Case {
        size_t trees;
        int grown;
    };
    const Case cases[] = {{8, 3}, {7, 0}, {0, 0}};
    for (const Case& c : cases) {
        level({}, {});
        for (int run = 0; run < 12; ++run) {
            GameObject* l = RoadsideTemplates::buildPickUpLine(world(), 1);
            auto* line = l->getComponent<PickUpLineControl>();
            line->Treeassets.resize(c.trees);
            frames(1);
            std::vector<int> shown;
            for (size_t t = 0; t < line->Treeassets.size(); ++t) {
                if (line->Treeassets[t]->activeSelf()) {
                    shown.push_back(static_cast<int>(t));
                }
            }
            ASSERT_EQ(static_cast<int>(shown.size()), c.grown) << c.trees;
            if (c.grown == 3) {
                EXPECT_LT(shown[0], 4);
                EXPECT_TRUE(shown[1] == 4 || shown[1] == 5);
                EXPECT_TRUE(shown[2] == 6 || shown[2] == 7);
            }
            EXPECT_TRUE(sameRgb(line->Banch->getComponent<SpriteRenderer>()->color,
                                ManSpawner::lineColour()));
        }
        clearWorld();
    }
    // Benches and shelters take the colour after the figures'.
    level({}, {});
    EXPECT_TRUE(sameRgb(ManSpawner::lineColour(),
                        spawner->ManColor[static_cast<size_t>(ManSpawner::RndColor + 1)]));
}

// The platform sits back (side 1) or ahead (side 0) with its garden; the huts keep their
// own colours and stand 0.2 further back, the shelters take the line colour.
TEST_F(PassengerTest, DropLinePlatformSideAndShelter) {
    struct Case {
        const char* shade;
        bool hut;
    };
    const Case cases[] = {
        {"scenery/shelter-1", false}, {"scenery/hut-1", true}, {"scenery/hut-2", true}};
    for (const Case& c : cases) {
        level({}, {});
        bool seen[2] = {false, false};
        for (int run = 0; run < 16; ++run) {
            GameObject* l = RoadsideTemplates::buildDropLine(world(), 0);
            auto* line = l->getComponent<DropLineControl>();
            line->shadeSprites = {c.shade};
            const Vec3 shadeAt = line->Shade->transform().localPosition();
            const float platformX = line->Platfrom->transform().localPosition().x;
            frames(1);
            const int side = line->SideRnd;
            ASSERT_TRUE(side == 0 || side == 1);
            seen[side] = true;
            const Vec3 p = line->Platfrom->transform().localPosition();
            EXPECT_EQ(p.x, platformX);
            EXPECT_EQ(p.y, side == 1 ? -0.65f : 0.65f);
            EXPECT_EQ(line->GardenList[0]->activeSelf(), side == 1);
            EXPECT_EQ(line->GardenList[1]->activeSelf(), side == 0);
            const SpriteRenderer* shade = line->Shade->getComponent<SpriteRenderer>();
            EXPECT_EQ(shade->sprite.name(), c.shade);
            const Vec3 s = line->Shade->transform().localPosition();
            if (c.hut) {
                EXPECT_EQ(shade->color, Color::white());
                EXPECT_NEAR(s.y, shadeAt.y + 0.2f, 1e-5f);
                EXPECT_EQ(line->Shade->transform().localScale(), Vec3::one());
            } else {
                EXPECT_TRUE(sameRgb(shade->color, ManSpawner::lineColour()));
                EXPECT_EQ(s.y, shadeAt.y);
            }
        }
        EXPECT_TRUE(seen[0] && seen[1]) << "both sides come up in 16 lines";
        clearWorld();
    }
}

// The final drop line shows the destination, which itself shrinks to nothing, and keeps
// showing whatever picture and name the destination has now.
TEST_F(PassengerTest, FinalDropLineFollowsTheDestination) {
    level({}, {});
    GameObject* l = RoadsideTemplates::buildDropLine(world(), 2);
    l->setName("DropLineTop(Clone)");
    auto* line = l->getComponent<DropLineControl>();
    frames(1);
    line->SpawnLastPosition();
    EXPECT_EQ(destination->transform().localScale(), (Vec3{0.0f, 0.0f, 0.0f}));
    EXPECT_FALSE(line->Shade->activeSelf());
    EXPECT_TRUE(line->LastMonumentSprite->activeSelf());
    EXPECT_NEAR(line->LastMonumentSprite->transform().localScale().x, 1.1f, 1e-5f);
    EXPECT_TRUE(std::find(logLines.begin(), logLines.end(), "<b>DropLineTop(Clone)</b>") !=
                logLines.end());
    const char* names[] = {"Post Office", "City Hall"};
    const char* pictures[] = {"cities/destination-01", "cities/destination-02"};
    for (int i = 0; i < 2; ++i) {
        destination->Monument->sprite = Sprite(pictures[i]);
        destination->LocationName->setLoationName(names[i]);
        frames(1);
        EXPECT_EQ(line->LastMonumentSprite->getComponent<SpriteRenderer>()->sprite.name(),
                  pictures[i]);
        EXPECT_EQ(line->Ltext->getComponent<TextMesh>()->text, names[i]);
    }
}

// Crossing the start line fades it, sends the planes up and opens the first order panel,
// which pulses and closes after 3 s; the finish line fades and calls the planes back.
TEST_F(PassengerTest, StartAndFinishLinesFadeAsTheCarCrosses) {
    audio.declareClip("PickUpPanel");
    const RoadTemplates::Set lines = RoadTemplates::registerAll(engine.templates());
    level({40.0f}, {80.0f});
    GameObject* planes = world().createObject("Planes");
    planes->setActive(false);
    GameObject* start = engine.templates().spawn(lines.startLine);
    GameObject* finish = engine.templates().spawn(lines.finishLine);
    start->transform().setPosition({0.0f, 6.0f, 0.0f});
    finish->transform().setPosition({0.0f, 20.0f, 0.0f});
    std::vector<int> asked;
    for (GameObject* l : {start, finish}) {
        auto* control = l->getComponent<StartLineControl>();
        control->PlaneController = planes;
        control->UserOrderDetail = [&asked](int no) { asked.push_back(no); };
    }
    GameObject* panel = hud->PickUpPanel.get();
    panel->setActive(false);
    panel->transform().setLocalScale({0.0f, 0.0f, 0.0f});
    car->TouchDetected = true;
    logLines.clear();
    ASSERT_TRUE(stepUntil([&] { return planes->activeSelf(); }, 500));
    const double crossed = engine.time().time();
    EXPECT_EQ(asked, std::vector<int>{1});
    EXPECT_EQ(played("PickUpPanel"), 1);
    EXPECT_TRUE(std::find(logLines.begin(), logLines.end(),
                          "<color=blue><b>From start</b></color>") != logLines.end());
    EXPECT_TRUE(panel->activeSelf());
    for (const ObjectRef& star : hud->fiveStar) {
        EXPECT_FALSE(star->activeSelf());
    }
    EXPECT_EQ(std::count(haptics.pulses.begin(), haptics.pulses.end(), HapticKind::Vibrate), 1);
    runUntil(crossed + 1.2);
    EXPECT_NEAR(panel->transform().localScale().x, 1.0f, 1e-3f);
    // The line, its posts and its word are gone; the word shrank with them.
    const SpriteRenderer* posts =
        start->getComponent<StartLineControl>()->FadeObject->getComponent<SpriteRenderer>();
    EXPECT_NEAR(start->getComponent<SpriteRenderer>()->alpha(), 0.0f, 1e-4f);
    EXPECT_NEAR(posts->alpha(), 0.0f, 1e-4f);
    EXPECT_NEAR(start->child(0)->getComponent<TextMesh>()->color.a, 0.0f, 1e-4f);
    EXPECT_NEAR(start->child(0)->transform().localScale().x, 0.25f, 1e-4f);
    runUntil(crossed + 3.3);
    EXPECT_NEAR(panel->transform().localScale().x, 0.0f, 1e-3f);
    // The finish sends the planes away and asks for no order.
    ASSERT_TRUE(stepUntil([&] { return !planes->activeSelf(); }, 2000));
    EXPECT_EQ(asked, std::vector<int>{1});
    runUntil(engine.time().time() + 0.6);
    EXPECT_NEAR(finish->getComponent<SpriteRenderer>()->alpha(), 0.0f, 1e-4f);
}

} // namespace cs::test
