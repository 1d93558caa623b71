#include "PassengerFixture.h"

#include "platform/render/SpriteRenderer.h"
#include "road/IndexControl.h"

#include <algorithm>
#include <set>

namespace cs::test {

// Three pick-up lines take three of the eight figures, in the shuffled order; figure i
// waits at pick-up line i and walks to drop line i, in the level's colour.
TEST_F(PassengerTest, OneFigurePerPickUpLinePairedInRoadOrder) {
    level({20.0f, 60.0f, 100.0f}, {40.0f, 80.0f, 120.0f});
    ASSERT_EQ(car->MenToPickUpList.size(), 3u);
    EXPECT_EQ(spawner->gameObject().childCount(), 3);
    std::set<std::string> names;
    for (int i = 0; i < 3; ++i) {
        const ManController* m = man(i);
        ASSERT_NE(m, nullptr);
        EXPECT_EQ(m->Index, i);
        EXPECT_EQ(&m->gameObject(), spawner->gameObject().child(i));
        // The i-th of the shuffled templates.
        const auto k = std::find(passengers.men.begin(), passengers.men.end(),
                                 spawner->Men[static_cast<size_t>(i)]) -
                       passengers.men.begin();
        EXPECT_EQ(m->gameObject().name(), "Passenger " + std::to_string(k));
        names.insert(m->gameObject().name());
        const IndexControl* waits = spawner->PickUpPoints[static_cast<size_t>(i)]->IC.get();
        EXPECT_LT(Vec3::distance(m->transform().position(), waits->transform().position()), 1e-5f);
        EXPECT_EQ(m->ManDropPoint.get(), spawner->DropOffPoints[static_cast<size_t>(i)]->IG.get());
        EXPECT_EQ(m->Car.get(), car);
        EXPECT_EQ(m->LDC.get(), destination);
        EXPECT_EQ(m->GCC.get(), hud);
        const Color c = m->gameObject().getComponent<SpriteRenderer>()->color;
        const Color want = spawner->ManColor[static_cast<size_t>(ManSpawner::RndColor)];
        EXPECT_EQ(c.r, want.r);
        EXPECT_EQ(c.g, want.g);
        EXPECT_EQ(c.b, want.b);
        // A waiting figure is not seen.
        EXPECT_EQ(c.a, 0.0f);
    }
    EXPECT_EQ(names.size(), 3u);
    EXPECT_GE(ManSpawner::RndColor, 1);
    EXPECT_LE(ManSpawner::RndColor, 14);
    // The car serves them through its list.
    EXPECT_FALSE(car->links.PickedByCar(0));
    man(0)->PickedByCar = true;
    EXPECT_TRUE(car->links.PickedByCar(0));
    EXPECT_FALSE(car->links.PickedByCar(3));
}

// Every shuffle is a permutation, and over many levels each template leads at some point.
TEST_F(PassengerTest, ShuffleKeepsEveryTemplate) {
    level({20.0f}, {40.0f});
    std::set<uint32_t> leaders;
    for (int run = 0; run < 200; ++run) {
        std::vector<TemplateId> men = passengers.men;
        spawner->ReshuffleMen(men);
        std::vector<TemplateId> sorted = men;
        std::sort(sorted.begin(), sorted.end(),
                  [](TemplateId a, TemplateId b) { return a.id < b.id; });
        std::vector<TemplateId> original = passengers.men;
        std::sort(original.begin(), original.end(),
                  [](TemplateId a, TemplateId b) { return a.id < b.id; });
        ASSERT_TRUE(sorted == original);
        leaders.insert(men.front().id);
    }
    EXPECT_EQ(leaders.size(), 8u);
}

} // namespace cs::test
