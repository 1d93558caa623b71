// Widgets that share a screen keep room between them: the settings strip and the garage
// button, the standing consent alert and the home buttons, the gift's amount and its
// picture, a consent window's title and its card.
#include "MenusFixture.h"

#include "game/GameManager.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "rewards/GDPRConsentManager.h"

#include <algorithm>
#include <string>

namespace cs::test {
namespace {

/// The canvas box an interface object covers, as drawn (scale included), laid out now.
UiRect boxOf(GameObject* o) {
    auto* rt = o->getComponent<RectTransform>();
    rt->refreshLayout();
    const UiRect r = rt->rect();
    const Affine2& m = rt->canvasMatrix();
    Vec2 lo{1e9f, 1e9f}, hi{-1e9f, -1e9f};
    for (Vec2 c : {r.min(), r.max(), Vec2{r.x, r.y + r.h}, Vec2{r.x + r.w, r.y}}) {
        const Vec2 p = m.apply(c);
        lo = {std::min(lo.x, p.x), std::min(lo.y, p.y)};
        hi = {std::max(hi.x, p.x), std::max(hi.y, p.y)};
    }
    return {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
}

UiRect grown(UiRect r, float by) {
    return {r.x - by, r.y - by, r.w + 2 * by, r.h + 2 * by};
}

bool overlap(const UiRect& a, const UiRect& b) {
    const UiRect i = UiRect::intersect(a, b);
    return i.w > 0 && i.h > 0;
}

/// The named descendant of an object (active or not).
GameObject* under(GameObject* root, const std::string& name) {
    if (root->name() == name) {
        return root;
    }
    for (int i = 0; i < root->childCount(); ++i) {
        if (GameObject* found = under(root->child(i), name)) {
            return found;
        }
    }
    return nullptr;
}

constexpr float kRoom = 12.0f;

class ScreenLayoutTest : public MenusTest {
protected:
    GameObject* named(const std::string& name) {
        GameObject* o = world().find(name);
        EXPECT_NE(o, nullptr) << name;
        return o;
    }
    void expectApart(GameObject* a, GameObject* b, float room = kRoom) {
        ASSERT_NE(a, nullptr);
        ASSERT_NE(b, nullptr);
        EXPECT_FALSE(overlap(grown(boxOf(a), room), boxOf(b))) << a->name() << " / " << b->name();
    }
};

TEST_F(ScreenLayoutTest, OpenSettingsStripEndsBeforeTheGarageButton) {
    startGame();
    settings().OnSettingsButtonPressed();
    runUntil(engine.time().time() + 1.0);
    GameObject* garage = named("GarageButton");
    for (const char* item : {"SettingsBG", "AudioButton", "VibrationButton", "GDPRButton",
                             "ShareButton", "RateButton"}) {
        expectApart(named(item), garage);
    }
}

TEST_F(ScreenLayoutTest, QuickMenuSoundButtonIsADiscLikeItsNeighbours) {
    startGame();
    GameObject* sound = named("SoundButton");
    ASSERT_NE(sound, nullptr);
    const Image* disc = sound->getComponent<Image>();
    ASSERT_NE(disc, nullptr);
    EXPECT_EQ(disc->sprite, Sprite("ui/button-round"));
    // The picture that switches with the sound is the icon on the disc.
    EXPECT_NE(&menus().SoundButton->gameObject(), sound);
}

TEST_F(ScreenLayoutTest, StandingConsentAlertLeavesTheHomeButtonsAndTitleFree) {
    store.setInt("toggleads", 1);
    startGame();
    runUntil(engine.time().time() + 0.5);
    GameObject* alert = named("fixConsentAlertWindow");
    ASSERT_NE(alert, nullptr);
    for (const char* o :
         {"SettingsButton", "QuickMenuButton", "GarageButton", "LeaderBoardButton", "Title"}) {
        expectApart(alert, named(o));
    }
    // Its line and its button sit side by side inside it.
    GameObject* label = under(alert, "Label");
    GameObject* fix = under(alert, "FixConsentAlertButton");
    ASSERT_NE(label, nullptr);
    ASSERT_NE(fix, nullptr);
    EXPECT_FALSE(overlap(boxOf(label), boxOf(fix)));
}

TEST_F(ScreenLayoutTest, GiftAmountStandsClearOfThePicture) {
    startGame();
    GameManager::Instance->ActivateVIPGiftPanel();
    runUntil(engine.time().time() + 0.5);
    GameObject* card = GameManager::Instance->VIPGiftPanel.get();
    GameObject* amount = under(card, "Amount");
    GameObject* picture = under(card, "Gift");
    ASSERT_NE(amount, nullptr);
    ASSERT_NE(picture, nullptr);
    expectApart(amount, picture);
    expectApart(under(card, "CollectButton"), amount);
}

TEST_F(ScreenLayoutTest, ConsentWindowTitlesHaveRoomUnderTheCardTop) {
    startGame();
    GDPRConsentManager* consent = GDPRConsentManager::instance;
    ASSERT_NE(consent, nullptr);
    for (GameObject* window :
         {consent->consentWindow.get(), consent->consentManageDataWindow.get(),
          consent->consentSettingWindow.get(), consent->consentAlertWindow.get()}) {
        ASSERT_NE(window, nullptr);
        SCOPED_TRACE(window->name());
        window->setActive(true);
        GameObject* card = under(window, "Card");
        GameObject* title = under(card, "Title");
        ASSERT_NE(title, nullptr);
        const UiRect c = boxOf(card);
        const UiRect t = boxOf(title);
        // Two lines of the title's size fit its box, and the box starts below the top edge.
        const float lines = 2 * title->getComponent<Text>()->fontSize * 1.2f;
        EXPECT_GE(t.h, lines);
        EXPECT_GE((c.y + c.h) - (t.y + t.h), 40.0f);
        for (int i = 0; i < card->childCount(); ++i) {
            GameObject* other = card->child(i);
            if (other != title && other->name() != "ConsentSettingCloseButton") {
                EXPECT_FALSE(overlap(t, boxOf(other))) << other->name();
            }
        }
        window->setActive(false);
    }
}

TEST_F(ScreenLayoutTest, TopBarShowsOneCashFigureAndThePinInsideTheCityPill) {
    startGame();
    hud().updateCashAmount(40);
    runUntil(engine.time().time() + 0.1);
    // The pin that comes in with the drive belongs to the city's pill, not beside it.
    GameObject* pin = &hud().StartText->gameObject();
    GameObject* pill = &hud().cityNameBG->gameObject();
    const UiRect p = boxOf(pin), c = boxOf(pill);
    EXPECT_EQ(UiRect::intersect(p, c), p);
    expectApart(pin, &hud().CityNameTextUI->gameObject(), 0.0f);
    // The exact total keeps its text but is not drawn beside the pill's own figure.
    EXPECT_EQ(hud().CashAmountText->text, std::to_string(store.getInt("Cash")));
    EXPECT_EQ(hud().CashAmountText->color.a, 0.0f);
}

} // namespace
} // namespace cs::test
