/*
 * Drives the game scene through its consent windows, rating prompt, leaderboard and link buttons,
 * then checks the stored progress keys, the visible windows and the addresses handed to the
 * application. The consent tests begin with a mediation report or an ad request and press buttons,
 * so each stage builds on the stored state left by the one before. The leaderboard tests put a
 * local service with an in-memory database behind the game, and the link test builds its own
 * buttons instead of using those in the scene.
 */
#include "MenusFixture.h"

#include "game/GameManager.h"
#include "game/ProgressKeys.h"
#include "hud/GameOverPanelControl.h"
#include "menus/AndriodRatingManager.h"
#include "menus/HomePanelControl.h"
#include "menus/LeaderBoardManager.h"
#include "menus/URLButton.h"
#include "platform/services/LocalGameService.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "rewards/AdsController.h"
#include "rewards/GDPRConsentManager.h"
#include "rewards/PrivacyButtonControl.h"
#include "rewards/ToggleButton.h"

namespace cs::test {
namespace {

class ConsentTest : public MenusTest {
protected:
    // Dereferences the static instance, so a scene must have started first. The report test checks
    // the instance for null itself before it decides how to deliver a report.
    GDPRConsentManager& consent() { return *GDPRConsentManager::instance; }
    bool shown(const ObjectRef& window) { return window->activeSelf(); }
    Button& privacy() { return *settings().GDPRButton->gameObject().getComponent<Button>(); }
    /// Starts the scene and delivers the mediation report with this consent state.
    void startWithReport(int state) {
        startGame();
        frames(1);
        mediation.deliver(MediationReport{state});
    }
};

// All three cases share one scene: the first starts it and delivers its report through the
// mediation, the later ones hand theirs straight to the manager already there. State 2 expects no
// window and a verified status at once, state 1 expects the window, and state 0 expects neither a
// window nor a stored applicability.
TEST_F(ConsentTest, TheReportDecidesWhetherConsentIsAsked) {
    struct Case {
        int state;
        bool windowShown;
        int applicable; // -1: not stored
        bool verified;
        bool privacyUsable;
    };
    // The order matters. State 1 opens the consent window and the accept press at the end of its
    // round closes it, so the state 0 round starts from a hidden window.
    for (const Case c : {Case{2, false, 0, true, false}, Case{1, true, 1, false, true},
                         Case{0, false, -1, false, false}}) {
        SCOPED_TRACE(c.state);
        // The rounds share one store. Keys left by the round before would decide the checks below,
        // above all the one that expects a key to be absent.
        for (const char* key :
             {ProgressKeys::IsGDPRApplicable, ProgressKeys::IsGDPRVerified,
              ProgressKeys::HasConsentTaken, ProgressKeys::IsPersonalizedContentAllowed}) {
            store.deleteKey(key);
        }
        if (GDPRConsentManager::instance == nullptr) {
            startWithReport(c.state);
        } else {
            consent().onMediationReport(MediationReport{c.state});
        }
        EXPECT_EQ(shown(consent().consentWindow), c.windowShown);
        // Here 0 and -1 part ways: 0 must be stored as a key that holds 0, while -1 must leave no
        // key at all.
        EXPECT_EQ(store.hasKey(ProgressKeys::IsGDPRApplicable), c.applicable >= 0);
        if (c.applicable >= 0) {
            EXPECT_EQ(store.getInt(ProgressKeys::IsGDPRApplicable), c.applicable);
        }
        EXPECT_EQ(store.getInt(ProgressKeys::IsGDPRVerified), c.verified ? 1 : 0);
        EXPECT_EQ(store.getInt(ProgressKeys::HasConsentTaken), c.state == 2 ? 1 : 0);
        // Hiding and showing the button makes the checks below see the state it takes when it
        // appears with the keys just stored.
        privacy().gameObject().setActive(false);
        privacy().gameObject().setActive(true);
        EXPECT_EQ(privacy().interactable, c.privacyUsable);
        EXPECT_FLOAT_EQ(settings().GDPRButton->alpha(), c.privacyUsable ? 1.0f : 0.5f);
        if (c.windowShown) {
            consent().OnGiveConsentButtonPressed();
            EXPECT_FALSE(shown(consent().consentWindow));
            EXPECT_EQ(store.getInt(ProgressKeys::IsGDPRVerified), 1);
        }
    }
}

// The pointer comparison alone would miss a second manager that exists without being the instance,
// so the root objects are counted as well. Only roots are searched, not their children.
TEST_F(ConsentTest, TheCopiesOfLaterScenesLeaveTheRunsManager) {
    startWithReport(2);
    GDPRConsentManager* first = &consent();
    reloadGame();
    EXPECT_EQ(&consent(), first);
    int managers = 0;
    for (GameObject* root : world().roots()) {
        managers += root->getComponent<GDPRConsentManager>() != nullptr ? 1 : 0;
    }
    EXPECT_EQ(managers, 1);
}

// Negative status means that the verified key is missing, not that it holds 0, which is why these
// checks use hasKey. The key goes at the first switch press and returns only when the settings are
// accepted with both switches on.
TEST_F(ConsentTest, ASwitchOffKeepsTheStatusNegativeUntilAcceptedWithBothOn) {
    startWithReport(1);
    consent().OnGiveConsentButtonPressed();
    // The privacy button opens the switches with the close button, not the back button.
    privacy().click();
    EXPECT_TRUE(shown(consent().consentSettingWindow));
    EXPECT_TRUE(consent().consentSettingCloseButton->gameObject().activeSelf());
    EXPECT_FALSE(consent().consentSettingBackButton->gameObject().activeSelf());
    // ToggleAds stores 1 for off and 0 for on. The press alone removes the verified key that
    // giving consent had set, before anything is accepted.
    click("AdsToggle");
    EXPECT_EQ(store.getInt(ProgressKeys::ToggleAds), 1);
    EXPECT_FALSE(store.hasKey(ProgressKeys::IsGDPRVerified));
    // Accepting with a switch off raises the alert and writes neither key.
    click("ConsentSettingAcceptButton");
    EXPECT_TRUE(shown(consent().consentAlertWindow));
    EXPECT_FALSE(store.hasKey(ProgressKeys::IsGDPRVerified));
    EXPECT_FALSE(store.hasKey(ProgressKeys::IsPersonalizedContentAllowed));
    click("ConsentFixDeclinedButton"); // keep it off
    EXPECT_FALSE(shown(consent().consentAlertWindow));
    EXPECT_TRUE(shown(consent().fixConsentAlertWindow));

    // The standing alert comes with every scene while a switch is off and goes at the drive.
    reloadGame();
    EXPECT_TRUE(shown(consent().fixConsentAlertWindow));
    hud().HideCityPanel();
    EXPECT_FALSE(shown(consent().fixConsentAlertWindow));

    // Off and on again is still negative until the settings are accepted.
    consent().FixConsentStatusButtonPressed(true);
    click("AdsToggle");
    EXPECT_EQ(store.getInt(ProgressKeys::ToggleAds), 0);
    EXPECT_FALSE(store.hasKey(ProgressKeys::IsGDPRVerified));
    click("ConsentSettingAcceptButton");
    EXPECT_EQ(store.getInt(ProgressKeys::IsGDPRVerified), 1);
    EXPECT_FALSE(shown(consent().consentAlertWindow));
    // The standing alert is asked for outright here, to show that the call leaves its window
    // hidden once the settings have been accepted with both switches on.
    consent().EnablefixConsentAlertWindow();
    EXPECT_FALSE(shown(consent().fixConsentAlertWindow));
}

// The settings window has two ways in. From the manage data window it offers the back button,
// while the privacy button's route offers the close button. Each step must also hide the window it
// came from.
TEST_F(ConsentTest, FromTheManageDataWindowTheSettingsShowBackNotClose) {
    startWithReport(1);
    click("ManageDataSettingsButton");
    EXPECT_TRUE(shown(consent().consentManageDataWindow));
    EXPECT_FALSE(shown(consent().consentWindow));
    click("ConsentSettingsButton");
    EXPECT_TRUE(shown(consent().consentSettingWindow));
    EXPECT_FALSE(shown(consent().consentManageDataWindow));
    EXPECT_FALSE(consent().consentSettingCloseButton->gameObject().activeSelf());
    EXPECT_TRUE(consent().consentSettingBackButton->gameObject().activeSelf());
}

// ToggleAds is written straight to the store between requests, with no button pressed and no
// reload. The count must go from 0 to 2, one for the interstitial and one for the banner, so the
// switch has to be read at each request and not just once at the start.
TEST_F(ConsentTest, AdsAskedForAfterTheAdsSwitchIsOffAreNotPersonalised) {
    startWithAds(AdMode::Always);
    AdsController::instance->RequestInterstitial();
    EXPECT_EQ(traced("\"ads\":\"non-personalised\""), 0);
    store.setInt(ProgressKeys::ToggleAds, 1);
    AdsController::instance->RequestInterstitial();
    AdsController::instance->RequestBanner();
    EXPECT_EQ(traced("\"ads\":\"non-personalised\""), 2);
}

class RatingTest : public MenusTest {
protected:
    GameObject& prompt() { return *panel().RateUSPanel.get(); }
};

// The list of opened pages is not cleared between the cases, so its expected size is a running
// total: 0 after Later, 1 after Rate.
TEST_F(RatingTest, LaterHidesThePromptRateAlsoOpensTheStorePage) {
    startGame();
    const std::string page = std::string(AndriodRatingManager::kStorePagePrefix) + app.id;
    struct Case {
        const char* button;
        int reviewGiven;
        size_t opened;
    };
    for (const Case c : {Case{"Later", 0, 0}, Case{"Rate", 1, 1}}) {
        panel().gameObject().setActive(true);
        // If each showing added a listener, a single Rate press would open the page twice and the
        // total would be 2 instead of 1.
        prompt().setActive(false);
        prompt().setActive(true); // shown twice: one listener still
        click(c.button);
        EXPECT_FALSE(prompt().activeSelf()) << c.button;
        EXPECT_EQ(store.getInt(ProgressKeys::ReviewGiven), c.reviewGiven) << c.button;
        EXPECT_EQ(app.opened.size(), c.opened) << c.button;
    }
    EXPECT_EQ(app.opened[0], page);
}

// Registers a local service both as an engine system and as the game service before any scene
// starts. Its database lives in memory, so no score passes from one test to the next.
class LeaderBoardTest : public MenusTest {
protected:
    void SetUp() override {
        MenusTest::SetUp();
        std::string error;
        ASSERT_TRUE(service.open(":memory:", error)) << error;
        engine.addSystem(&service);
        engine.services().gameService = &service;
    }
    void TearDown() override {
        // The service stays registered through the base teardown and is taken out before this
        // fixture's members are destroyed; otherwise the engine would keep a pointer to a dead
        // object.
        MenusTest::TearDown();
        engine.removeSystem(&service);
    }
    LocalGameService service{engine};
};

// The score is the stored level minus one, the levels finished: level 7 reports 6 and level 12
// reports 11. Level 1 has nothing to report, yet the board still opens. The board keeps its scores
// between rounds, so level 1 can expect it empty only because the failed sign-in before it sent
// nothing.
TEST_F(LeaderBoardTest, TheCompletedLevelsAreReportedAndTheBoardShown) {
    struct Case {
        int level;
        bool signInWorks;
        bool shown;
        int64_t best; // -1: nothing reported
    };
    startGame();
    const std::string board = LeaderBoardManager::Instance->AndroidLeaderboard;
    for (const Case c : {Case{7, false, false, -1}, Case{1, true, true, -1}, Case{7, true, true, 6},
                         Case{12, true, true, 11}}) {
        SCOPED_TRACE(c.level);
        store.setInt(ProgressKeys::CurrentLevel, c.level);
        service.setSignInSucceeds(c.signInWorks);
        service.closeLeaderboard();
        home().OnLeaderBoardButtonPressed();
        runReal(1.0);
        EXPECT_EQ(service.leaderboard().visible, c.shown);
        EXPECT_EQ(LeaderBoardManager::Instance->initializationSuccessFull, c.signInWorks);
        const std::vector<LeaderboardEntry> top = service.topEntries(board, 1);
        // An empty board is read as -1, which keeps it apart from a real score of 0.
        EXPECT_EQ(top.empty() ? -1 : top[0].score, c.best);
    }
}

// The first visit reports 3 - 1 = 2 and the second 4 - 1 = 3, so the top entry must be 3 and not
// the score left by the first visit.
TEST_F(LeaderBoardTest, AFinishedLevelIsTheNextScore) {
    store.setInt(ProgressKeys::CurrentLevel, 3);
    startGame();
    home().OnLeaderBoardButtonPressed();
    runReal(1.0);
    // The finish moves the stored level on; the next visit to the board reports it.
    store.setInt(ProgressKeys::CurrentLevel, 4);
    panel().OnLevelCOmpleteButtonPressed();
    reloadGame();
    home().OnLeaderBoardButtonPressed();
    const std::string board = LeaderBoardManager::Instance->AndroidLeaderboard;
    ASSERT_EQ(service.topEntries(board, 1).size(), 1u);
    EXPECT_EQ(service.topEntries(board, 1)[0].score, 3);
}

// An address opens only if it starts with http or https once the spaces and line breaks around it
// are gone. Another scheme, a blank label or no label at all must leave the list of opened pages
// empty, which the table writes as nullptr.
TEST_F(MenusTest, LinkButtonsOpenOnlyWebAddressesTrimmed) {
    struct Case {
        const char* label; // nullptr: no label child
        const char* opened;
    };
    startGame();
    for (const Case c :
         {Case{"https://curbside.example/", "https://curbside.example/"},
          Case{"  http://curbside.example/page \n", "http://curbside.example/page"},
          Case{"ftp://curbside.example/", nullptr}, Case{"javascript:alert(1)", nullptr},
          Case{"   ", nullptr}, Case{nullptr, nullptr}}) {
        SCOPED_TRACE(c.label != nullptr ? c.label : "(no label)");
        app.opened.clear();
        GameObject* link = world().createObject("Link");
        // The link is put together while inactive, so its button and label are in place before it
        // is first shown.
        link->setActive(false);
        link->addComponent<Button>();
        if (c.label != nullptr) {
            world().createObject("Label", link)->addComponent<Text>()->text = c.label;
        }
        link->addComponent<URLButton>();
        link->setActive(true);
        // The second showing must not add a second listener, or one click would open the address
        // twice and the size check would see 2.
        link->setActive(false);
        link->setActive(true); // shown twice, clicked once
        link->getComponent<Button>()->click();
        EXPECT_EQ(app.opened.size(), c.opened != nullptr ? 1u : 0u);
        if (c.opened != nullptr && !app.opened.empty()) {
            EXPECT_EQ(app.opened[0], c.opened);
        }
        world().destroy(link);
        frames(1);
    }
}

} // namespace
} // namespace cs::test
