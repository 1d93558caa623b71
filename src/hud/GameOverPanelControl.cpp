/*
 * Runs the end of a run as a chain of steps driven by tweens and the frame update. Enabling the
 * panel starts a delayed tween whose completion either pops up the second-chance offer or goes
 * straight to the closing button. While the offer is up, update counts it down; running out of
 * time and declining both go through closeOffer, which leads to OpenLevelCompleteButton. Pressing
 * the closing button reloads the active scene. Two flags, offerClosing_ and closingOpened_, guard
 * the late steps against running twice, and disabling the panel clears them through ResetPanel.
 */
#include "hud/GameOverPanelControl.h"

#include "driving/TargetWalker.h"
#include "game/ProgressKeys.h"
#include "hud/AudioManager.h"
#include "hud/CashAnimation.h"
#include "hud/CoinFlight.h"
#include "hud/GameCanvasControl.h"
#include "hud/HudTrace.h"
#include "hud/MoneyEffect.h"
#include "hud/UiFade.h"
#include "menus/DeviceSupport.h"
#include "menus/MyGameManager.h"
#include "menus/SettingsPanelControl.h"
#include "platform/audio/AudioSystem.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/services/Haptics.h"
#include "platform/services/Network.h"
#include "platform/store/KeyValueStore.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "rewards/AdsController.h"
#include "rewards/GDPRConsentManager.h"

#include <cmath>
#include <utility>

namespace cs {

namespace {

// Ids for the two delayed tweens that bring up the No Thanks button, so that ResetPanel and
// OpenLevelCompleteButton can cancel them by name while they are still waiting.
constexpr const char* kFadeId = "NoThanksButtonFade";
constexpr const char* kBigId = "NoThanksButtonBig";
constexpr const char* kContinue = "TAP TO CONTINUE";
constexpr const char* kRestart = "TAP TO RESTART";

// Accepts null, so callers can pass an unset scene reference straight through. Scale is how this
// panel hides its buttons: 0 is hidden, and onDisable reads the scale back to tell what was
// showing.
void setScale(GameObject* o, float s) {
    if (o != nullptr) {
        o->transform().setLocalScale({s, s, s});
    }
}

void playSound(const char* name, float volume) {
    if (AudioManager* sound = AudioManager::Instance) {
        sound->playSFX(name, volume);
    }
}

// Reads as 0 when there is no store, so the callers need no check of their own.
int storedInt(Engine& e, const char* key) {
    const KeyValueStore* store = e.services().store;
    return store != nullptr ? store->getInt(key) : 0;
}

void addToStored(Engine& e, const char* key, int amount) {
    if (KeyValueStore* store = e.services().store) {
        store->addInt(key, amount);
    }
}

} // namespace

// Clears Instance only if it still points here; a newer panel may already have registered itself
// in awake, and its pointer must survive.
void GameOverPanelControl::onDestroy() {
    if (Instance == this) {
        Instance = nullptr;
    }
}

// True for 5, 10, 15 and so on up to 495. The lower bound matters because 0 and -5 also divide
// evenly by 5; 500 is past the upper bound.
bool GameOverPanelControl::ratingLevel(int completedLevel) {
    return completedLevel >= 5 && completedLevel <= 495 && completedLevel % 5 == 0;
}

Image* GameOverPanelControl::dimmer() const {
    return gameObject().getComponent<Image>();
}

// Finds a button's label by position, so the text has to be the object's first child. A null or
// childless object gives null, which lets callers hand over unset references.
Text* GameOverPanelControl::firstChildText(GameObject* o) const {
    if (o == nullptr || o->childCount() == 0) {
        return nullptr;
    }
    return o->child(0)->getComponent<Text>();
}

// A missing car counts as not complete, which sends the panel down the crash path.
bool GameOverPanelControl::levelComplete() const {
    const TargetWalker* car = Car.get();
    return car != nullptr && car->LevelComplete;
}

bool GameOverPanelControl::rewardAvailable() const {
    const AdsController* ads = AdsController::instance;
    return ads != nullptr && ads->IsRewardAwailable();
}

int GameOverPanelControl::runCash() const {
    const GameCanvasControl* hud = GCC.get();
    return hud != nullptr ? hud->CashCollectedInThisRun : 0;
}

// Puts the panel back to its hidden state for the next opening. SeceondChanceCounter,
// secondChanceTaken and Money2XCollected are left as they are, so a second crash after a second
// chance gets no new offer.
void GameOverPanelControl::ResetPanel() {
    TweenManager& tweens = engine().tweens();
    // Cancelled before the scales are zeroed; a tween still waiting out its delay would otherwise
    // bring the No Thanks button back.
    tweens.killById(kFadeId);
    tweens.killById(kBigId);
    setScale(SecondChancePanel.get(), 0.0f);
    if (Text* label = firstChildText(NoThanksButton.get())) {
        label->setAlpha(0.0f);
    }
    setScale(NoThanksButton.get(), 0.0f);
    if (GameObject* button = LevelCompleteButton.get()) {
        setScale(button, 0.0f);
        if (Text* label = firstChildText(button)) {
            label->setAlpha(0.0f);
        }
        button->setActive(false);
    }
    for (Graphic* g : std::initializer_list<Graphic*>{dimmer(), RestartCollectedText.get(),
                                                      RestratEarnedText.get()}) {
        if (g != nullptr) {
            g->setAlpha(0.0f);
        }
    }
    if (GameObject* cash = CashTextPanel.get()) {
        cash->setActive(false);
    }
    activateTimer = false;
    offerClosing_ = false;
    closingOpened_ = false;
    if (GameObject* d = Dpanel.get()) {
        d->setActive(false);
    }
}

void GameOverPanelControl::onDisable() {
    // The second chance takes the panel away with the offer still up.
    const std::pair<const char*, GameObject*> shown[] = {
        {"SecondChancePanel", SecondChancePanel.get()}, {"NoThanksButton", NoThanksButton.get()}};
    // Has to run before ResetPanel, which sets both scales to 0 and would make everything look
    // already hidden.
    for (const auto& [name, o] : shown) {
        if (o != nullptr && o->transform().localScale().x > 0.0f) {
            HudTrace::ui(engine(), name, "hidden");
        }
    }
    // Also clears the two once-only flags, without which the next opening could neither close an
    // offer nor show the closing button.
    ResetPanel();
}

void GameOverPanelControl::onEnable() {
    isRewardedVideoAvailable = rewardAvailable();
    if (Image* ring = FillCircle.get()) {
        // The share of time left: a counter of 0 out of 5 seconds gives a full ring, a counter of
        // 2 gives 0.6.
        ring->fillAmount = (SecondChanceMaxTime - SeceondChanceCounter) / SecondChanceMaxTime;
    }
    HudTrace::panel(engine(), "waiting");
    const double wait = levelComplete() ? kFinishWait : kCrashWait;
    Image* dim = dimmer();
    // Serves as a timer: the tween has zero length, so all it does is wait, set the dimmer's alpha
    // to 0 and call afterWait.
    engine()
        .tweens()
        .value([dim] { return dim != nullptr ? dim->alpha() : 0.0f; },
               [dim](float a) {
                   if (dim != nullptr) {
                       dim->setAlpha(a);
                   }
               },
               0.0f, 0.0)
        .delay(wait)
        .target(&gameObject())
        .onComplete([this] { afterWait(); });
}

void GameOverPanelControl::afterWait() {
    if (GDPRConsentManager* consent = GDPRConsentManager::instance) {
        consent->EnablefixConsentAlertWindow();
    }
    const TargetWalker* car = Car.get();
    // The offer needs at least one passenger dropped off, a rewarded video ready now, a run that
    // was not finished, and no earlier offer.
    const bool offer = car != nullptr && car->MenDropped >= 1 && !secondChanceTaken &&
                       rewardAvailable() && !levelComplete();
    if (!offer) {
        OpenLevelCompleteButton();
        if (!levelComplete()) {
            if (GameObject* d = Dpanel.get()) {
                d->setActive(true);
            }
            // OpenLevelCompleteButton has already shown the cash of a crashed run if it was 1 or
            // more. This call adds the zero case, so a run without earnings reads " 0".
            showRestartCash(true);
        }
        return;
    }
    if (runCash() >= 1) {
        showRestartCash(false);
    }
    if (Image* dim = dimmer()) {
        dim->setAlpha(kDimmed);
    }
    if (GameObject* offerPanel = SecondChancePanel.get()) {
        engine()
            .tweens()
            .scale(offerPanel, {0.9f, 0.9f, 0.9f}, 0.25)
            .ease(Ease::OutBack)
            .onComplete([this] {
                // The countdown starts only once the panel has finished popping up, so the 0.25
                // seconds of animation are not taken from the player's time.
                activateTimer = true;
                lastTick_ = 0;
                TweenManager& tweens = engine().tweens();
                // The No Thanks button follows half a second after the offer. Its scale jumps to
                // full size in one step while the label fades in, so the fade is what the player
                // sees.
                if (Text* label = firstChildText(NoThanksButton.get())) {
                    UiFade::alpha(engine(), label, 1.0f, 0.5).delay(0.5).id(kFadeId);
                }
                if (GameObject* noThanks = NoThanksButton.get()) {
                    tweens.scale(noThanks, {1, 1, 1}, 0.0).delay(0.5).id(kBigId).onComplete([this] {
                        HudTrace::ui(engine(), "NoThanksButton", "shown");
                    });
                }
            });
    }
    // Set when the offer is made, not when it is accepted, so declining uses it up as well.
    secondChanceTaken = true;
    if (GameObject* cash = CashTextPanel.get()) {
        cash->setActive(true);
    }
    const float fill = FillCircle ? FillCircle->fillAmount : 1.0f;
    HudTrace::panelOffer(engine(), fill);
    HudTrace::ui(engine(), "SecondChancePanel", "shown");
}

// With evenZero false, a run that earned nothing leaves both texts invisible; with true, the
// amount is shown whatever it is.
void GameOverPanelControl::showRestartCash(bool evenZero) {
    const int cash = runCash();
    if (!evenZero && cash < 1) {
        return;
    }
    if (Text* t = RestartCollectedText.get()) {
        t->text = " " + std::to_string(cash);
    }
    for (Graphic* g :
         std::initializer_list<Graphic*>{RestartCollectedText.get(), RestratEarnedText.get()}) {
        if (g != nullptr) {
            UiFade::alpha(engine(), g, 1.0f, 0.25);
        }
    }
}

// Relies on the order of the button's children: the first holds the label, the second the icon.
// Both go to half alpha while the button is disabled.
void GameOverPanelControl::setDoubleButton(bool interactable) {
    Image* image = DoubleEarningButton.get();
    if (image == nullptr) {
        return;
    }
    GameObject& o = image->gameObject();
    if (auto* button = o.getComponent<Button>()) {
        button->interactable = interactable;
    }
    const float a = interactable ? 1.0f : 0.5f;
    if (o.childCount() > 0) {
        if (auto* label = o.child(0)->getComponent<Text>()) {
            label->setAlpha(a);
        }
    }
    if (o.childCount() > 1) {
        if (auto* icon = o.child(1)->getComponent<Image>()) {
            icon->setAlpha(a);
        }
    }
}

void GameOverPanelControl::update() {
    isRewardedVideoAvailable = rewardAvailable();
    // Done ahead of the timer check because the double button belongs to the finish panel, where
    // no countdown runs. Repeating it every frame lets the button follow the video's availability
    // and stay off once the money was doubled.
    setDoubleButton(isRewardedVideoAvailable && !Money2XCollected);
    if (!activateTimer) {
        ASContinue = false;
        return;
    }
    if (SettingsPanelControl::soundOn(engine())) {
        ASContinue = true;
    }
    SeceondChanceCounter += static_cast<float>(engine().time().deltaTime());
    const float left = SecondChanceMaxTime - SeceondChanceCounter;
    if (Image* ring = FillCircle.get()) {
        // The last frame can overshoot the limit: at 5.02 of 5 seconds the time left is -0.02,
        // which is clamped to an empty ring.
        ring->fillAmount = std::max(0.0f, left / SecondChanceMaxTime);
    }
    // The countdown ticks once a second while its sound is on.
    const int tick = static_cast<int>(std::floor(SeceondChanceCounter));
    // Compares whole seconds: going from 0.99 to 1.01 raises the tick from 0 to 1 and plays once.
    // A long frame that skips over two seconds still plays a single tick.
    if (ASContinue && tick > lastTick_) {
        if (AudioSystem* audio = engine().services().audio) {
            audio->play("CountdownTick", 0.5f);
        }
    }
    lastTick_ = tick;
    if (SeceondChanceCounter >= SecondChanceMaxTime) {
        closeOffer();
    }
}

// Reached from the countdown and from the No Thanks button. The flag is set before the animations
// start, so a press during the 0.25-second fade does nothing more.
void GameOverPanelControl::closeOffer() {
    if (offerClosing_) {
        return;
    }
    offerClosing_ = true;
    activateTimer = false;
    TweenManager& tweens = engine().tweens();
    if (GameObject* offerPanel = SecondChancePanel.get()) {
        tweens.scale(offerPanel, {0, 0, 0}, 0.25).ease(Ease::InBack);
    }
    HudTrace::panel(engine(), "offer-closed");
    HudTrace::ui(engine(), "SecondChancePanel", "hidden");
    Text* label = firstChildText(NoThanksButton.get());
    // Waits for the label's fade, which lasts as long as the offer panel's shrinking, so the
    // closing button replaces the offer instead of overlapping it. Without a label there is
    // nothing to wait for and it runs at once.
    auto then = [this] {
        setScale(NoThanksButton.get(), 0.0f);
        HudTrace::ui(engine(), "NoThanksButton", "hidden");
        OpenLevelCompleteButton();
    };
    if (label != nullptr) {
        UiFade::alpha(engine(), label, 0.0f, 0.25).onComplete(then);
    } else {
        then();
    }
    if (GameObject* d = Dpanel.get()) {
        d->setActive(true);
    }
}

// The video's availability is checked again at the press, since it may have changed since the
// offer appeared. If none is ready, the countdown simply goes on.
void GameOverPanelControl::OnSecondChanceButtonPressed() {
    HudTrace::ui(engine(), "SecondChancePanel", "pressed");
    AdsController* ads = AdsController::instance;
    if (ads == nullptr || !ads->IsRewardAwailable()) {
        return;
    }
    // The reward type is set before the video is shown, so that it is in place by the time a
    // reward is granted.
    ads->rewardtype = RewardType::SecondChance;
    ads->ShowRewardBasedVideo();
    // Stops the countdown so the offer does not run out while the video plays.
    activateTimer = false;
}

void GameOverPanelControl::OnNoThanksButtonPressed() {
    HudTrace::ui(engine(), "NoThanksButton", "pressed");
    closeOffer();
}

// Brings up the one button that leaves the panel, dressed for a finish or a crash. It can be
// reached directly after the wait, through closeOffer or through showInterestitial, and the flag
// keeps the game counters at the end from going up twice in one opening.
void GameOverPanelControl::OpenLevelCompleteButton() {
    if (closingOpened_) {
        return;
    }
    closingOpened_ = true;
    Engine& e = engine();
    if (Image* dim = dimmer()) {
        UiFade::alpha(e, dim, kDimmed, 0.0).onComplete([this] {
            if (GameObject* cash = CashTextPanel.get()) {
                cash->setActive(true);
            }
        });
    }
    // The No Thanks button must not appear next to the closing button, so whatever is left of its
    // entrance is cancelled.
    e.tweens().killById(kFadeId);
    e.tweens().killById(kBigId);
    GameObject* button = LevelCompleteButton.get();
    Text* label = firstChildText(button);
    setScale(button, 1.0f);
    if (label != nullptr) {
        UiFade::alpha(e, label, 1.0f, 0.25);
    }
    const bool complete = levelComplete();
    if (complete) {
        if (label != nullptr) {
            label->text = kContinue;
        }
        if (Image* tips = TipsEarnedPanel.get()) {
            tips->gameObject().setActive(true);
            e.tweens().scale(&tips->gameObject(), {0.9f, 0.9f, 0.9f}, 0.25).ease(Ease::OutBack);
        }
        if (Text* earned = CashEarnedText.get()) {
            if (auto* count = earned->gameObject().getComponent<CashAnimation>()) {
                count->endValue = runCash();
            }
        }
        if (Image* doubler = DoubleEarningButton.get()) {
            e.tweens().scale(&doubler->gameObject(), {0.9f, 0.9f, 0.9f}, 0.25).ease(Ease::OutBack);
            setDoubleButton(isRewardedVideoAvailable);
            HudTrace::ui(e, "DoubleEarningButton", "shown");
        }
        // The stored level is taken to be already one ahead of the level just finished: a stored 6
        // gives the title "LEVEL 5 COMPLETE" and, 5 being a rating level, the rating panel.
        const int completed = storedInt(e, ProgressKeys::CurrentLevel) - 1;
        if (Text* title = CompleteLevelText.get()) {
            title->text = "LEVEL " + std::to_string(completed) + " COMPLETE";
            UiFade::alpha(e, title, 1.0f, 0.25);
        }
        if (storedInt(e, ProgressKeys::ReviewGiven) != 1 && ratingLevel(completed)) {
            playSound("Button", 0.5f);
            if (GameObject* rate = RateUSPanel.get()) {
                rate->setActive(true);
                e.tweens().scale(rate, {1, 1, 1}, 0.5).delay(1.0).ease(Ease::OutExpo);
                HudTrace::ui(e, "RateUSPanel", "shown");
            }
        }
    } else {
        showRestartCash(false);
        if (label != nullptr) {
            label->text = kRestart;
        }
    }
    if (button != nullptr) {
        button->setActive(true);
    }
    HudTrace::panelClosing(e, complete ? kContinue : kRestart);
    HudTrace::ui(e, "LevelCompleteButton", "shown");
    // The stored count and DeviceSupport's own count go up together here, before the button can be
    // pressed; the press handler reads both.
    addToStored(e, ProgressKeys::GamesPlayed, 1);
    if (DeviceSupport* device = DeviceSupport::Instance) {
        ++device->GamesPlayed;
    }
}

void GameOverPanelControl::OnCollect2XbuttonPressed() {
    HudTrace::ui(engine(), "DoubleEarningButton", "pressed");
    AdsController* ads = AdsController::instance;
    if (ads == nullptr || !ads->IsRewardAwailable()) {
        return;
    }
    ads->rewardtype = RewardType::DoubleScore;
    ads->ShowRewardBasedVideo();
}

// Pays out the double-money reward. Money2XCollected is set first so that update keeps the button
// disabled from then on.
void GameOverPanelControl::Give2XMoney() {
    Engine& e = engine();
    Money2XCollected = true;
    Image* doubler = DoubleEarningButton.get();
    if (doubler != nullptr) {
        setScale(&doubler->gameObject(), 0.9f);
    }
    setDoubleButton(false);
    GameCanvasControl* hud = GCC.get();
    if (hud != nullptr) {
        if (doubler != nullptr) {
            if (auto* rt = doubler->gameObject().getComponent<RectTransform>()) {
                // The flight's starting point is given before the cash update, so it is known when
                // the amount changes.
                CoinFlight::from(rt->canvasCenter());
            }
        }
        hud->updateCashAmount(hud->CashCollectedInThisRun);
    }
    // Read again after updateCashAmount to pick up the new total. If the run went from 40 to 80,
    // the earned text counts to 80 and the money effect gets half of that, the 40 just added.
    const int doubled = runCash();
    if (Text* earned = CashEarnedText.get()) {
        if (auto* count = earned->gameObject().getComponent<CashAnimation>()) {
            count->endValue = doubled;
        }
    }
    playSound("RewardedButton", 0.5f);
    const Vec3 at = doubler != nullptr ? doubler->transform().position() : Vec3{};
    MoneyEffect::play(e, MoneyParticle, MoneyText, at, doubled / 2, 21);
    if (Haptics* haptics = e.services().haptics;
        haptics != nullptr && SettingsPanelControl::vibrationOn(e)) {
        haptics->light();
    }
}

void GameOverPanelControl::OnLevelCOmpleteButtonPressed() {
    Engine& e = engine();
    HudTrace::ui(e, "LevelCompleteButton", "pressed");
    // The panel's own button clicks like the menus' do.
    playSound("Button", 0.5f);
    DeviceSupport* device = DeviceSupport::Instance;
    const int s = device != nullptr ? device->GamesPlayed : 0;
    // Zero on every tenth stored game: 20 gives 0, 21 gives 1.
    const int g = storedInt(e, ProgressKeys::GamesPlayed) % 10;
    // When the tenth game falls on a DeviceSupport count of exactly 4, the review step is put off
    // by raising the flag. A later press that finds the flag up takes the branch below even when
    // its own game is not a tenth one.
    if (device != nullptr && s == 4 && g == 0) {
        device->showRateOnNextSession = true;
    } else if (g == 0 || (device != nullptr && device->showRateOnNextSession)) {
        const Network* network = e.services().network;
        const bool reachable = network != nullptr && network->reachable();
        // Counts up only from 0, 1 or 2, so ReviewAppearNum stops at 3; it also stays put once a
        // review was given or while the network is unreachable. The flag below is lowered in
        // either case.
        if (storedInt(e, ProgressKeys::ReviewAppearNum) <= 2 &&
            storedInt(e, ProgressKeys::ReviewGiven) != 1 && reachable) {
            addToStored(e, ProgressKeys::ReviewAppearNum, 1);
        }
        if (device != nullptr) {
            device->showRateOnNextSession = false;
        }
    }
    if (AdsController* ads = AdsController::instance) {
        ads->ShowInterstitial();
    }
    // The next level (or the retry) starts without the home screen.
    MyGameManager::HomeFrom = "GOretry";
    // Reloads the scene that is already active, for both a finish and a crash; the stored progress
    // is what tells the two apart afterwards.
    e.scenes().load(e.scenes().activeIndex());
}

} // namespace cs
