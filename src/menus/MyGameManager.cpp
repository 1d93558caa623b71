/*
 * Runs the menus around the game: button presses, the back key, the overlay panels, the quick menu
 * and scene reloads. Currentscreen names the last panel opened or closed, and OnBackKey picks its
 * action from it, so handlers that open or close a panel also set the state. Panels are shown by
 * scaling rather than by activation, with a shared dimmer behind them. Each frame update refreshes
 * the cash labels, handles the back key and then lets holdForOverlays stop or restart game time. A
 * reload leaves its reason in HomeFrom, which start reads to decide whether the home screen is
 * skipped.
 */
#include "menus/MyGameManager.h"

#include "driving/TargetWalker.h"
#include "game/GameManager.h"
#include "game/ProgressKeys.h"
#include "hud/AudioManager.h"
#include "hud/CashDisplay.h"
#include "hud/GameCanvasControl.h"
#include "hud/GameOverPanelControl.h"
#include "hud/HudTrace.h"
#include "menus/GarageControl.h"
#include "menus/HomePanelControl.h"
#include "menus/SettingsPanelControl.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/input/Input.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/services/AdNetwork.h"
#include "platform/services/Application.h"
#include "platform/store/KeyValueStore.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "rewards/AdsController.h"
#include "rewards/GDPRConsentManager.h"

namespace cs {

namespace {

// Without a store each key reads as 0, so callers need no check of their own.
int stored(Engine& e, const char* key) {
    const KeyValueStore* store = e.services().store;
    return store != nullptr ? store->getInt(key) : 0;
}

// Looks at the whole hierarchy: an active panel under an inactive parent does not count as shown.
bool shown(const ObjectRef& o) {
    const GameObject* g = o.get();
    return g != nullptr && g->activeInHierarchy();
}

// Consent windows come up over the game (the standing alert is only a strip).
bool consentWindowOpen() {
    const GDPRConsentManager* consent = GDPRConsentManager::instance;
    return consent != nullptr &&
           (shown(consent->consentWindow) || shown(consent->consentManageDataWindow) ||
            shown(consent->consentSettingWindow) || shown(consent->consentAlertWindow));
}

void setStored(Engine& e, const char* key, int value) {
    if (KeyValueStore* store = e.services().store) {
        store->setInt(key, value);
    }
}

} // namespace

// Gives the colour indexes to draw from, both ends included. Each listed case leaves out the saved
// index itself: saved 2 gives 3 to 4, saved 3 gives 0 to 1. Other values get the full 0 to 4.
void MyGameManager::roadColourRange(int saved, int& low, int& high) {
    switch (saved) {
    case 0:
        low = 1;
        high = 4;
        break;
    case 1:
        low = 2;
        high = 4;
        break;
    case 2:
        low = 3;
        high = 4;
        break;
    case 3:
        low = 0;
        high = 1;
        break;
    case 4:
        low = 0;
        high = 3;
        break;
    default:
        low = 0;
        high = 4;
        break;
    }
}

void MyGameManager::awake() {
    Inst = this;
    setScreen("");
}

void MyGameManager::onDestroy() {
    if (Inst == this) {
        Inst = nullptr;
    }
}

// The one place that changes Currentscreen here, so each change of state also reaches the trace
// when tracing is on.
void MyGameManager::setScreen(const std::string& state) {
    Currentscreen = state;
    Engine& e = engine();
    if (e.trace().enabled()) {
        e.trace().emit("screen", TraceEvent().str("state", state));
    }
}

void MyGameManager::pressed(const char* name) {
    HudTrace::ui(engine(), name, "pressed");
}

// The overlay is scaled to 1 or 0 and its active flag is left alone, so an active check cannot
// tell whether such a panel is open; Currentscreen has to. The trace line is written when the
// tween starts, not when it ends.
void MyGameManager::scaleOverlay(GameObject* overlay, float to) {
    if (overlay == nullptr) {
        return;
    }
    engine()
        .tweens()
        .scale(overlay, {to, to, to}, kOverlayTween)
        .ease(Ease::OutExpo)
        .target(overlay);
    HudTrace::ui(engine(), overlay->name(), to > 0.0f ? "shown" : "hidden");
}

// Acts only on a real change, so repeated calls add no trace lines.
void MyGameManager::showDimmer(bool on) {
    if (GameObject* dim = TransfrentBg.get(); dim != nullptr && dim->activeSelf() != on) {
        dim->setActive(on);
        HudTrace::ui(engine(), dim->name(), on ? "shown" : "hidden");
    }
}

void MyGameManager::setSoundSprite() {
    if (Image* button = SoundButton.get()) {
        button->sprite = stored(engine(), ProgressKeys::Audio) != 0 ? SoundOn : SoundOff;
    }
}

void MyGameManager::start() {
    setSoundSprite();
    Engine& e = engine();
    // The upper end of range is exclusive, so the list's size can be passed as it is; an empty
    // list is skipped because there would be nothing to index.
    if (Image* building = BuildingSP.get(); building != nullptr && !Building.empty()) {
        building->sprite =
            Building[static_cast<size_t>(e.random().range(0, static_cast<int>(Building.size())))];
    }
    // After a retry the player goes straight to the road. The home panel's slide out is not played
    // here, so its other effects, putting the cars away and showing the pause button, are done by
    // hand.
    if (HomeFrom == "GOretry" || HomeFrom == "Pretry") {
        if (GameObject* home = HomePanel.get()) {
            home->setActive(false);
            HudTrace::ui(e, home->name(), "hidden");
        }
        if (HomePanelControl* panel = HomePanelControl::Instance) {
            if (GameObject* cars = panel->HomeCars.get()) {
                cars->setActive(false);
            }
            if (GameObject* pause = panel->PauseButton.get()) {
                pause->setActive(true);
                HudTrace::ui(e, pause->name(), "shown");
            }
        }
    }
    allRoadForColor.clear();
    for (GameObject* road : world().findAllWithTag("RoadForColor")) {
        allRoadForColor.emplace_back(road);
    }
    int low = 0;
    int high = 0;
    roadColourRange(SavedROadColor, low, high);
    // One draw serves all the roads, so they share a colour. The +1 makes high reachable: saved 0
    // gives 1 and 4, and range(1, 5) draws 1 to 4.
    const int b = e.random().range(low, high + 1);
    // RoadColor may hold fewer entries than the range expects; an index past its end leaves the
    // roads as they are.
    if (b >= 0 && b < static_cast<int>(RoadColor.size())) {
        for (const ObjectRef& road : allRoadForColor) {
            GameObject* o = road.get();
            if (auto* sprite = o != nullptr ? o->getComponent<SpriteRenderer>() : nullptr) {
                sprite->color = RoadColor[static_cast<size_t>(b)];
            }
        }
    }
    CheckForButtonState();
}

void MyGameManager::update() {
    Engine& e = engine();
    if (Application* app = e.services().application) {
        app->setTargetFrameRate(60);
    }
    // The labels are rewritten from the store each frame, so code that changes the cash need not
    // tell them.
    const std::string cash = CashDisplay::shortCash(stored(e, ProgressKeys::Cash));
    Text* coins = nullptr;
    if (GameCanvasControl* hud = GameCanvasControl::Instance) {
        coins = hud->CoinTextInPlaying.get();
    }
    for (Text* t : {CashTextHomePanel.get(), GarageCash.get(), coins}) {
        if (t != nullptr) {
            t->text = cash;
        }
    }
    // A full-screen ad has the whole screen, the back key too: the menus under it stay as
    // they are (a garage closed or an exit panel opened behind the ad).
    const Input* input = e.services().input;
    const AdNetwork* ads = e.services().ads;
    const bool adUp = ads != nullptr && ads->overlay().fullScreen;
    if (input != nullptr && input->backPressed() && !adUp) {
        OnBackKey();
    }
    // Runs after the back key, so a panel that key has just opened or closed is taken into account
    // in the same frame.
    holdForOverlays();
}

// Tells whether something is up that must stop a level being driven. The exit and rate panels are
// judged by Currentscreen because they are only scaled; the consent windows and the game-over rate
// panel are judged by being active.
bool MyGameManager::holdingOverlay() const {
    if (Currentscreen == "ExitPanelOpen" || Currentscreen == "RateUsPanelOpen" ||
        consentWindowOpen()) {
        return true;
    }
    const GameOverPanelControl* panel = GameOverPanelControl::Instance;
    if (panel != nullptr && shown(panel->RateUSPanel)) {
        return true;
    }
    const AdNetwork* ads = engine().services().ads;
    return ads != nullptr && ads->overlay().fullScreen;
}

// Wider than holdingOverlay: it adds the dimmer, the garage and the gift panel, which do not hold
// the game by themselves. The pause panel is covered through the dimmer that opens with it.
bool MyGameManager::overlayOpen() const {
    if (holdingOverlay() || shown(TransfrentBg)) {
        return true;
    }
    if (const GameCanvasControl* hud = GameCanvasControl::Instance; hud && shown(hud->Garage)) {
        return true;
    }
    const GameManager* manager = GameManager::Instance;
    return manager != nullptr && shown(manager->VIPGiftPanel);
}

// Static, so it can be asked without a menu manager; with no car in the scene the answer is false.
bool MyGameManager::levelBeingDriven() {
    const TargetWalker* car = TargetWalker::Inst;
    return car != nullptr && car->cityPanelShown && !car->GameOver && !car->LevelComplete;
}

void MyGameManager::holdForOverlays() {
    // Only a level being driven is held.
    const bool driving = levelBeingDriven();
    // The full-screen ad holds game time by itself and gives it back when it closes.
    const AdNetwork* ads = engine().services().ads;
    // Leaves overlayHold_ as it was, so the comparison below picks up any change on the first
    // frame after the ad.
    if (ads != nullptr && ads->overlay().fullScreen) {
        return;
    }
    const bool hold = driving && holdingOverlay();
    // The time scale is touched only when the hold starts or ends. Writing it each frame would
    // undo the pause panel's own 0, as that panel does not count as a holding overlay.
    if (hold == overlayHold_) {
        return;
    }
    // The flag flips at once although time stops only after kPauseDelay, so later frames do not
    // schedule the timer again. The hold also ends when the drive does, even with the panel still
    // up.
    overlayHold_ = hold;
    Engine& e = engine();
    if (hold) {
        // As the pause panel: the panel opens, then the game stands.
        e.timers().schedule(*this, "OverlayHold", kPauseDelay,
                            [this] { engine().time().setTimeScale(0.0); });
    } else {
        // A panel shut within the delay still has its timer waiting; left alone, it would stop the
        // game with nothing on screen.
        e.timers().cancel(*this, "OverlayHold");
        e.time().setTimeScale(1.0);
    }
}

void MyGameManager::hidePController() {
    if (GameObject* controls = pController.get(); controls != nullptr && controls->activeSelf()) {
        controls->setActive(false);
        HudTrace::ui(engine(), controls->name(), "hidden");
    }
}

void MyGameManager::showPController() {
    if (GameObject* controls = pController.get(); controls != nullptr && !controls->activeSelf()) {
        controls->setActive(true);
        HudTrace::ui(engine(), controls->name(), "shown");
    }
}

void MyGameManager::OnBackKey() {
    Engine& e = engine();
    HudTrace::ui(e, "BackKey", "pressed");
    if (AudioManager* sound = AudioManager::Instance) {
        sound->playSFX("Button", 0.5f);
    }
    // This is a reference, so it changes with setScreen. Each branch therefore sets the state
    // last; a later read of s would see the new value. States with no branch, such as
    // "pausePanelOpen", get only the sound and the trace line.
    const std::string& s = Currentscreen;
    if (s.empty() || s == "RateUsPanelClose" || s == "ExitPanelClose" ||
        s == "CarPurchasePanelClose") {
        // The panel only promises a save that is happening.
        GameObject* panel = ExitPanel.get();
        GameObject* note = panel != nullptr ? panel->findChild("Note") : nullptr;
        if (Text* t = note != nullptr ? note->getComponent<Text>() : nullptr) {
            const KeyValueStore* store = e.services().store;
            t->text = store == nullptr || store->saveProblem().empty()
                          ? "Your progress is saved."
                          : "Your progress is NOT being saved.";
        }
        scaleOverlay(ExitPanel.get(), 1.0f);
        showDimmer(true);
        closeQuickMenu();
        setScreen("ExitPanelOpen");
    } else if (s == "ExitPanelOpen") {
        // The same closing steps as the panel's No button; the state they leave lets the next back
        // key open the panel again.
        scaleOverlay(ExitPanel.get(), 0.0f);
        showDimmer(false);
        setScreen("ExitPanelClose");
    } else if (s == "RateUsPanelOpen") {
        scaleOverlay(RateUSPanel.get(), 0.0f);
        showDimmer(false);
        setScreen("RateUsPanelClose");
    } else if (s == "CarPurchasePanelOpen") {
        if (GameCanvasControl* hud = GameCanvasControl::Instance) {
            GameObject* garage = hud->Garage.get();
            if (auto* control =
                    garage != nullptr ? garage->getComponent<GarageControl>() : nullptr) {
                // The garage closes itself through its own back button handler; the state is set
                // below even when no garage was found.
                control->OnBackButtonPressed();
            }
        }
        setScreen("CarPurchasePanelClose");
    }
}

void MyGameManager::closeQuickMenu() {
    // A shut menu has nothing to close (its icon would turn the wrong way); the strip's
    // state is not the quick menu's.
    if (quickMenuOpen_) {
        quickMenu();
    }
}

void MyGameManager::PlayGameBtnClick() {
    pressed("PlayGameButton");
    if (AudioManager* sound = AudioManager::Instance) {
        sound->playSFX("Button", 0.5f);
    }
    // Scaling leaves the panel active, so this does not trigger HomePanelControl's onDisable and
    // the cars have to be put away separately.
    scaleOverlay(HomePanel.get(), 0.0f);
    // The home picture's cars go with it.
    if (HomePanelControl* home = HomePanelControl::Instance) {
        if (GameObject* cars = home->HomeCars.get()) {
            cars->setActive(false);
        }
    }
    showDimmer(false);
    closeQuickMenu();
}

void MyGameManager::OnAudioBtnClick() {
    pressed("SoundButton");
    Engine& e = engine();
    // Any value other than 0 becomes 0, and 0 becomes 1. It is stored before the music and the
    // button picture are updated, since setSoundSprite reads the key again.
    const int audio = stored(e, ProgressKeys::Audio) != 0 ? 0 : 1;
    setStored(e, ProgressKeys::Audio, audio);
    if (SettingsPanelControl* settings = SettingsPanelControl::Instance) {
        settings->AudioOn = audio == 0;
    }
    if (AudioManager* sound = AudioManager::Instance) {
        sound->BGMusicActivity();
    }
    setSoundSprite();
}

void MyGameManager::RateUsBtnClick() {
    pressed("RateButton");
    if (AudioManager* sound = AudioManager::Instance) {
        sound->playSFX("Button", 0.5f);
    }
    // This state makes holdingOverlay true and tells the back key to close the rate panel.
    setScreen("RateUsPanelOpen");
    scaleOverlay(RateUSPanel.get(), 1.0f);
    showDimmer(true);
    closeQuickMenu();
}

void MyGameManager::RateletterBtnClick() {
    pressed("RateLaterButton");
    if (AudioManager* sound = AudioManager::Instance) {
        sound->playSFX("Button", 0.5f);
    }
    setScreen("RateUsPanelClose");
    scaleOverlay(RateUSPanel.get(), 0.0f);
    showDimmer(false);
}

// Uses the running application's id, or the built-in one when there is no application service.
std::string MyGameManager::storePage() const {
    const Application* app = engine().services().application;
    return std::string(kStorePagePrefix) +
           (app != nullptr ? app->applicationId() : std::string(Application::kApplicationId));
}

void MyGameManager::RateNowButtonCLick() {
    pressed("RateNowButton");
    Engine& e = engine();
    if (AudioManager* sound = AudioManager::Instance) {
        sound->playSFX("Button", 0.5f);
    }
    // Recorded on the press, before the store page opens; whether a review was really written is
    // not known here.
    setStored(e, ProgressKeys::ReviewGiven, 1);
    setScreen("RateUsPanelClose");
    if (Application* app = e.services().application) {
        app->openAddress(storePage());
    }
    scaleOverlay(RateUSPanel.get(), 0.0f);
    showDimmer(false);
}

void MyGameManager::ShareTextInAnroid() {
    pressed("ShareButton");
    Engine& e = engine();
    if (AudioManager* sound = AudioManager::Instance) {
        sound->playSFX("Button", 0.5f);
    }
    // Comes before the service check, so the menu closes even when there is nothing to share with.
    closeQuickMenu();
    Application* app = e.services().application;
    if (app == nullptr) {
        return;
    }
    const std::string product = app->productName();
    // "/n" stays as written: the share text has always carried it.
    app->share("Hi! Play " + product + " Game....",
               "Hi! Play " + product + ".... /n " + storePage());
}

void MyGameManager::ExitYesButtonClick() {
    pressed("ExitYesButton");
    if (AudioManager* sound = AudioManager::Instance) {
        sound->playSFX("Button", 0.5f);
    }
    if (Application* app = engine().services().application) {
        app->quit();
    }
}

void MyGameManager::ExitNoButtonClick() {
    pressed("ExitNoButton");
    if (AudioManager* sound = AudioManager::Instance) {
        sound->playSFX("Button", 0.5f);
    }
    scaleOverlay(ExitPanel.get(), 0.0f);
    showDimmer(false);
    setScreen("ExitPanelClose");
}

// The change waits kPauseDelay so that the panel can open while time still runs. The timer's name
// is what resume and reload use to cancel it.
void MyGameManager::PauseGameTimeScale(float i) {
    engine().timers().schedule(*this, "PauseGameTimeScale", kPauseDelay,
                               [this, i] { engine().time().setTimeScale(i); });
}

void MyGameManager::PlayScreenPauseButtonClick() {
    pressed("PauseButton");
    if (AudioManager* sound = AudioManager::Instance) {
        sound->playSFX("Button", 0.5f);
    }
    setScreen("pausePanelOpen");
    scaleOverlay(PausePanel.get(), 1.0f);
    showDimmer(true);
    PauseGameTimeScale(0.0f);
}

void MyGameManager::PlayScreenResumeButtonClick() {
    pressed("ResumeButton");
    Engine& e = engine();
    if (AudioManager* sound = AudioManager::Instance) {
        sound->playSFX("Button", 0.5f);
    }
    setScreen("pausePanelClosePlayGame");
    // The order matters for a quick resume: a pause still waiting in its timer would otherwise set
    // the scale to 0 after this line had restored it.
    e.timers().cancel(*this, "PauseGameTimeScale");
    e.time().setTimeScale(1.0);
    scaleOverlay(PausePanel.get(), 0.0f);
    showDimmer(false);
}

// Shared by retry and home. A pending pause is cancelled and time restored first, because the
// scale belongs to the engine's clock and a paused 0 would carry into the new scene.
void MyGameManager::reload(const char* from) {
    Engine& e = engine();
    e.timers().cancel(*this, "PauseGameTimeScale");
    e.time().setTimeScale(1.0);
    // Set before the load so that the next start finds it: "Pretry" skips the home panel, while
    // "PHome" leaves it alone.
    HomeFrom = from;
    e.scenes().load("Game");
    if (AdsController* ads = AdsController::instance) {
        ads->ShowInterstitial();
    }
}

void MyGameManager::PlayScreenRetryButtonClick() {
    pressed("RetryButton");
    if (AudioManager* sound = AudioManager::Instance) {
        sound->playSFX("Button", 0.5f);
    }
    setScreen("pausePanelClosePlayGame");
    showDimmer(false);
    reload("Pretry");
}

void MyGameManager::PlayScreenHomeButtonClick() {
    pressed("HomeButton");
    if (AudioManager* sound = AudioManager::Instance) {
        sound->playSFX("Button", 0.5f);
    }
    reload("PHome");
}

void MyGameManager::SettingsBtnClick() {
    pressed("QuickMenuButton");
    quickMenu();
}

// A toggle: callers who only want it shut go through closeQuickMenu.
void MyGameManager::quickMenu() {
    GameObject* menu = SettingPanel.get();
    TweenManager& tweens = engine().tweens();
    const bool opening = !quickMenuOpen_;
    if (menu != nullptr) {
        // The menu hangs from its button: in place when open, 328 lower when shut.
        tweens.localY(menu, opening ? 0.0f : -kQuickMenuDrop, 1.0).ease(Ease::OutExpo).target(menu);
        // Indexed by child, so the last of the three appears first: child 2 after 0.1 s, child 1
        // after 0.2 s, child 0 after 0.3 s. A menu with fewer children skips the missing ones.
        const double delays[3] = {0.3, 0.2, 0.1};
        for (int i = 2; i >= 0; --i) {
            GameObject* item = i < static_cast<int>(menu->childCount()) ? menu->child(i) : nullptr;
            if (item == nullptr) {
                continue;
            }
            if (opening) {
                tweens.scale(item, {1, 1, 1}, 0.5)
                    .delay(delays[i])
                    .ease(Ease::OutExpo)
                    .target(item);
            } else {
                // On closing, the items shrink with no duration, so the next opening grows them
                // from zero again.
                tweens.scale(item, {0, 0, 0}, 0.0).target(item);
            }
        }
        HudTrace::ui(engine(), menu->name(), opening ? "shown" : "hidden");
    }
    if (GameObject* icon = settingIcon.get()) {
        // The turn is added to the icon's present angle: from 0 it goes to 180 on opening, and
        // from 180 back to 0 on closing.
        const float turn = icon->transform().localRotation() + (opening ? 180.0f : -180.0f);
        tweens.localRotation(icon, turn, 1.0).ease(Ease::OutExpo).target(icon);
    }
    // Updated even when the menu or the icon is missing, so the next call still goes the other
    // way.
    quickMenuOpen_ = opening;
    isSettingIsOpen = opening;
    setSoundSprite();
}

// Gives a yes or no, not a count: true only when the keys of normal cars 1 to 8 all hold exactly
// 1. The first that does not ends the search.
bool MyGameManager::getNumberOfUnlockedCar() const {
    Engine& e = engine();
    for (int i = 1; i <= 8; ++i) {
        if (stored(e, ProgressKeys::indexed(ProgressKeys::NormalCar, i).c_str()) != 1) {
            return false;
        }
    }
    return true;
}

// The same rule as the home panel's badge: with a car still locked, 999 cash hides it and 1000
// shows it; with all eight unlocked it stays hidden whatever the cash.
void MyGameManager::CheckForButtonState() {
    GameObject* badge = IndicatorPanel.get();
    if (badge == nullptr) {
        return;
    }
    badge->setActive(stored(engine(), ProgressKeys::Cash) >= 1000 && !getNumberOfUnlockedCar());
}

} // namespace cs
