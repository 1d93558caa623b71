// Light streaks by the road's edges: none below three quarters of top speed, up at full
// speed beside the car, and fading out as it slows or crashes.
#include "../menus/MenusFixture.h"

#include "hud/SpeedStreaks.h"
#include "platform/render/Camera2D.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"

#include <cmath>

namespace cs::test {
namespace {

class SpeedStreaksTest : public MenusTest {
protected:
    SpeedStreaks& streaks() { return *world().find("SpeedStreaks")->getComponent<SpeedStreaks>(); }
    float brightest() {
        float a = 0.0f;
        for (const Ref<Image>& s : streaks().streaks) {
            a = std::max(a, s->alpha());
        }
        return a;
    }
    void driveAt(float part, double seconds) {
        const double until = engine.time().time() + seconds;
        while (engine.time().time() < until) {
            car().m_speed = car().m_MaxSpeed * part;
            engine.tick();
        }
    }
};

TEST_F(SpeedStreaksTest, ComeAboveThreeQuartersOfTopSpeedAndFadeAsTheCarSlows) {
    struct Case {
        const char* name;
        float part;
        bool shown;
    };
    startGame();
    for (const Case c :
         {Case{"cruising", 0.5f, false}, Case{"just under", 0.74f, false}, Case{"fast", 0.9f, true},
          Case{"top speed", 1.0f, true}, Case{"slowed again", 0.6f, false}}) {
        SCOPED_TRACE(c.name);
        driveAt(c.part, 1.0);
        EXPECT_EQ(brightest() > 0.0f, c.shown) << brightest();
    }
    // At full speed they stand beside the car, by its sides, and fade over a moment once it
    // slows rather than vanishing.
    driveAt(1.0f, 1.0);
    const Camera2D* camera = Camera2D::main(world());
    ASSERT_NE(camera, nullptr);
    const Vec3 at = car().transform().position();
    const Vec2 carOnCanvas = camera->worldToCanvas({at.x, at.y});
    for (const Ref<Image>& s : streaks().streaks) {
        const Vec2 p = s->gameObject().getComponent<RectTransform>()->anchoredPosition;
        EXPECT_GT(std::abs(p.x - carOnCanvas.x), 100.0f) << "not over the car";
    }
    const float full = streaks().intensity();
    driveAt(0.3f, 0.2);
    EXPECT_GT(streaks().intensity(), 0.0f);
    EXPECT_LT(streaks().intensity(), full);
    // A crash puts them out.
    driveAt(1.0f, 1.0);
    car().GameOver = true;
    driveAt(1.0f, 1.0);
    EXPECT_EQ(brightest(), 0.0f);
}

} // namespace
} // namespace cs::test
