// Cash that changes flies: coins from where it came from to the counter on screen (or from
// the counter to where it went), and a chip beside the counter that counts the change.
#include "../menus/MenusFixture.h"

#include "game/GameManager.h"
#include "game/ProgressKeys.h"
#include "hud/CoinFlight.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

#include <cmath>

namespace cs::test {
namespace {

class CoinFlightTest : public MenusTest {
protected:
    CoinFlight& flight() { return *CoinFlight::Instance; }
    // Gives the coin's anchored position, which the tests compare directly with a centre in canvas
    // units.
    Vec2 coinAt(int i) {
        return flight()
            .coins[static_cast<size_t>(i)]
            ->gameObject()
            .getComponent<RectTransform>()
            ->anchoredPosition;
    }
    static float distance(Vec2 a, Vec2 b) { return std::hypot(a.x - b.x, a.y - b.y); }
    // Both names must exist in the scene, as neither lookup is checked. The layout is refreshed
    // first so that the centre is current.
    Vec2 centreOf(const char* under, const char* name) {
        auto* rt = world().find(under)->findChild(name)->getComponent<RectTransform>();
        rt->refreshLayout();
        return rt->canvasCenter();
    }
};

TEST_F(CoinFlightTest, EachChangeOfCashFliesToOrFromTheCounterOnScreen) {
    enum class Change { Fare, Gift, Purchase };
    struct Case {
        const char* name;
        Change change;
        int delta;
        const char* chip;
        bool toCounter;
    };
    const Case cases[] = {
        {"fare", Change::Fare, 44, "+44", true},
        {"gift", Change::Gift, 250, "+250", true},
        {"purchase", Change::Purchase, -30, "-30", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The store outlives each start, so the cash is put back before the scene loads. Without
        // this the gift row would begin from the 144 that the fare row left.
        store.setInt(ProgressKeys::Cash, 100);
        startGame();
        runUntil(engine.time().time() + 0.2);
        EXPECT_EQ(flight().change(), 0) << "the stored cash at the start is no change";
        const Vec2 counter = centreOf("HomePanel", "CashPanel");
        ASSERT_GT(counter.y, 1000.0f) << "the home screen's pill, near the top";
        switch (c.change) {
        case Change::Fare:
            hud().updateCashAmount(44);
            break;
        case Change::Gift:
            GameManager::Instance->ActivateVIPGiftPanel();
            runUntil(engine.time().time() + 0.4);
            world().find("CollectButton")->getComponent<RectTransform>()->refreshLayout();
            click("CollectButton");
            break;
        // Nothing but the store is touched here: 100 becomes 70, and the flight has to notice the
        // -30 by itself.
        case Change::Purchase:
            store.setInt(ProgressKeys::Cash, store.getInt(ProgressKeys::Cash) - 30);
            break;
        }
        engine.tick();
        EXPECT_EQ(flight().change(), c.delta);
        EXPECT_GT(flight().flying(), 0);
        const float before = distance(coinAt(0), counter);
        runUntil(engine.time().time() + 0.3);
        const float during = distance(coinAt(0), counter);
        // Coin 0 is measured twice, 0.3 s apart. It gets nearer to the counter when cash comes in
        // and farther away when it is spent, so one comparison covers both directions.
        EXPECT_EQ(during < before, c.toCounter) << before << " then " << during;
        // Counting: part of the way after 0.3 s, all of it by 1 s, and gone a while later.
        EXPECT_GT(std::abs(flight().counted()), 0);
        // Absolute values let one check serve gains and losses: the count lies strictly between 0
        // and 44 for the fare, and between 0 and -30 for the purchase.
        EXPECT_LT(std::abs(flight().counted()), std::abs(c.delta));
        // Brings the time since the change to 1 s, when the chip must show the full signed amount
        // and no coin may still be in the air.
        runUntil(engine.time().time() + 0.7);
        EXPECT_EQ(flight().chip->text, c.chip);
        EXPECT_EQ(flight().flying(), 0);
        runUntil(engine.time().time() + 2.0);
        // Back at 0, so the next change is counted from nothing and not added to this one.
        EXPECT_EQ(flight().change(), 0);
        EXPECT_EQ(flight().chip->alpha(), 0.0f);
    }
}

TEST_F(CoinFlightTest, CollectAnswersThePressAtOnceAndThePanelStillWaits) {
    startGame();
    GameManager::Instance->ActivateVIPGiftPanel();
    runUntil(engine.time().time() + 0.4);
    GameObject* collect = world().find("CollectButton");
    ASSERT_NE(collect, nullptr);
    click("CollectButton");
    engine.tick();
    // One frame after the press is enough for the scale to drop, so the button doesn't wait for
    // the panel.
    EXPECT_LT(collect->transform().localScale().x, 0.95f) << "the button gives under the finger";
    EXPECT_GT(flight().flying(), 0) << "coins leave in the same frame";
    // The panel has to close between 1.3 s and 1.9 s after the press: it is still active at the
    // first check and gone at the second.
    runUntil(engine.time().time() + 1.3);
    EXPECT_TRUE(GameManager::Instance->VIPGiftPanel->activeSelf()) << "the panel's own timing";
    runUntil(engine.time().time() + 0.6);
    EXPECT_FALSE(GameManager::Instance->VIPGiftPanel->activeSelf());
}

} // namespace
} // namespace cs::test
