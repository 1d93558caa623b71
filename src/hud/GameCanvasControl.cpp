/*
 * Drives the play screen's panels and passes the finger to the car. ActivateGameCanvas fills the
 * city panel from parallel per-city lists and opens touch input; HideCityPanel clears it away and
 * starts the progress bar once the drive begins. Pick-up panels animate themselves in and out
 * through tweens, sharing order_ between the request and its feedback. Fares go to the store
 * through updateCashAmount, which first tells CoinFlight where the money came from. Every frame
 * update turns changes of the finger into the car's TouchDetected flag, unless a button, an
 * overlay or an application pause claims the finger.
 */
#include "hud/GameCanvasControl.h"

#include "driving/TargetWalker.h"
#include "game/ProgressKeys.h"
#include "hud/AudioManager.h"
#include "hud/CoinFlight.h"
#include "hud/GameOverPanelControl.h"
#include "hud/HudTrace.h"
#include "hud/ProgresBarControl.h"
#include "hud/TimerManager.h"
#include "hud/UiFade.h"
#include "menus/GarageControl.h"
#include "menus/HomePanelControl.h"
#include "menus/MyGameManager.h"
#include "menus/SettingsPanelControl.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/input/Input.h"
#include "platform/render/Camera2D.h"
#include "platform/services/Haptics.h"
#include "platform/store/KeyValueStore.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "rewards/GDPRConsentManager.h"

#include <cctype>
#include <utility>

namespace cs {

namespace {

void playSound(const char* name, float volume) {
    if (AudioManager* sound = AudioManager::Instance) {
        sound->playSFX(name, volume);
    }
}

// Works byte by byte; the cast to unsigned char is needed because toupper is undefined for
// negative values, which bytes above 127 become where char is signed.
std::string upper(std::string s) {
    for (char& c : s) {
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    }
    return s;
}

// Characters as the player reads them: a UTF-8 sequence counts once.
size_t characters(const std::string& s) {
    size_t n = 0;
    for (unsigned char c : s) {
        // UTF-8 continuation bytes have the form 10xxxxxx, so only the first byte of each sequence
        // is counted.
        n += (c & 0xC0) != 0x80 ? 1 : 0;
    }
    return n;
}

// Null when the index is outside the list, so a list shorter than its neighbours leaves its part
// of the screen unchanged. The pointer holds only while the vector is not resized.
template <class T> const T* at(const std::vector<T>& v, int i) {
    return i >= 0 && static_cast<size_t>(i) < v.size() ? &v[static_cast<size_t>(i)] : nullptr;
}

} // namespace

// A newer canvas may already have taken Instance; only the current holder clears it.
void GameCanvasControl::onDestroy() {
    if (Instance == this) {
        Instance = nullptr;
    }
}

int GameCanvasControl::storedLevel() const {
    const KeyValueStore* store = engine().services().store;
    return store != nullptr ? store->getInt(ProgressKeys::CurrentLevel) : 0;
}

// Names the next level at which the location changes. The first bands are 1 to 5, 6 to 12 and 13
// to 20; after that each lasts ten levels, so 21 and 30 both give 31, and 31 gives 41.
std::string GameCanvasControl::completionText(int level) {
    // Counted wide: the stored level may stand at the top of its range.
    int64_t next = 0;
    if (level >= 1 && level <= 5) {
        next = 6;
    } else if (level >= 6 && level <= 12) {
        next = 13;
    } else if (level >= 13 && level <= 20) {
        next = 21;
    } else {
        next = int64_t{level} + 10 - (int64_t{level} - 1) % 10;
    }
    return "NEXT LOCATION ON LEVEL " + std::to_string(next);
}

// Fisher-Yates shuffle: position i swaps with one drawn from i to n - 1, so earlier picks stay
// put. It relies on range leaving out its upper bound, since j == n would index past the end.
template <class T> void GameCanvasControl::shuffle(std::vector<T>& items) {
    Random& random = engine().random();
    const int n = static_cast<int>(items.size());
    for (int i = 0; i < n; ++i) {
        const int j = random.range(i, n);
        std::swap(items[static_cast<size_t>(i)], items[static_cast<size_t>(j)]);
    }
}

void GameCanvasControl::ReshuffleInspireEmoji(std::vector<int>& texts) {
    shuffle(texts);
}

void GameCanvasControl::ReshuffleSprites(std::vector<Sprite>& sprites) {
    shuffle(sprites);
}

void GameCanvasControl::ReshuffleInspireText(std::vector<std::string>& texts) {
    shuffle(texts);
}

// Links the game-over panel and the progress bar to Car, so Car has to be set before this call.
// The city texts, colours and sprites are all looked up with cityInfoIndex, and a list without
// that entry is passed over.
void GameCanvasControl::ActivateGameCanvas() {
    if (GameOverPanelControl* panel = GOPC.get()) {
        panel->ResetPanel();
        panel->GCC = this;
        panel->Car = Car;
    }
    if (ProgresBarControl* bar = PBC.get()) {
        bar->Car = Car;
    }
    ReshuffleInspireEmoji(inspireEmoji);

    City = cityInfoIndex;
    const int i = cityInfoIndex;
    const std::string* name = at(cityName, i);
    const bool longName = name != nullptr && characters(*name) > kLongCityName;
    if (Image* bg = cityNameBG.get(); bg != nullptr && at(cityNameBGColor, i) != nullptr) {
        bg->color = *at(cityNameBGColor, i);
    }
    if (Text* label = CityNameTextUI.get()) {
        if (longName) {
            label->fontSize = kLongCityNameUiSize;
        }
        label->text = name != nullptr ? *name : "";
    }

    if (Image* overlay = OverlayImage.get()) {
        overlay->gameObject().setActive(true);
        // The overlay is switched off only when its fade has ended; doing it earlier would cut the
        // fade short.
        UiFade::alpha(engine(), overlay, 0.0f, 0.25).onComplete([overlay] {
            overlay->gameObject().setActive(false);
        });
    }
    // Touches count from here on, without waiting for the overlay's fade.
    permitTouching = true;

    const int level = storedLevel();
    if (Text* t = currentLevelText.get()) {
        t->text = std::to_string(level);
    }
    if (Text* t = nexLevelText.get()) {
        // Widened before adding, because a stored level at the top of the int range would
        // overflow.
        t->text = std::to_string(int64_t{level} + 1);
    }
    if (Image* banner = CityNameImage.get(); banner != nullptr && at(cityNameSprites, i)) {
        banner->sprite = *at(cityNameSprites, i);
    }
    if (Text* t = CityNameText.get()) {
        t->text = name != nullptr ? upper(*name) : "";
        if (longName) {
            t->fontSize = kLongCityNamePanelSize;
        }
    }
    if (Text* t = CurrentLevelText.get()) {
        t->text = "LEVEL " + std::to_string(level);
    }
    if (const Color* c = at(cityNameColor, i)) {
        for (Text* t : {CurrentLevelText.get(), CityNameText.get()}) {
            if (t != nullptr) {
                t->color = *c;
            }
        }
    }
    setCompletionText();
    HudTrace::ui(engine(), "CityPanel", "shown");
    if (HomePanelControl* home = HomePanelControl::Instance;
        home != nullptr && home->gameObject().activeInHierarchy()) {
        home->EnableHomePanel();
    }
    if (GDPRConsentManager* consent = GDPRConsentManager::instance) {
        consent->EnablefixConsentAlertWindow();
    }
}

void GameCanvasControl::setCompletionText() {
    if (Text* t = CompletionText.get()) {
        t->text = completionText(storedLevel());
    }
}

void GameCanvasControl::HideCityPanel() {
    if (TimerManager* timer = TimerManager::Instance) {
        timer->recordTime();
    }
    Engine& e = engine();
    HudTrace::ui(e, "CityPanel", "hidden");
    // The drive has begun: the home screen, the settings and the consent alert go.
    if (HomePanelControl* home = HomePanelControl::Instance;
        home != nullptr && home->gameObject().activeInHierarchy()) {
        home->DiableHomePanel();
    }
    if (SettingsPanelControl* settings = SettingsPanelControl::Instance;
        settings != nullptr && settings->gameObject().activeInHierarchy()) {
        settings->DisableSettingButton();
    }
    if (GDPRConsentManager* consent = GDPRConsentManager::instance) {
        consent->DisablefixConsentAlertWindow();
    }
    if (Image* start = StartText.get()) {
        UiFade::alpha(e, start, 1.0f, 0.25);
    }
    Image* banner = CityNameImage.get();
    for (Graphic* g : std::initializer_list<Graphic*>{
             banner, CityNameText.get(), CurrentLevelText.get(), CompletionText.get()}) {
        if (g == nullptr) {
            continue;
        }
        Tween t = UiFade::alpha(e, g, 0.0f, 0.25);
        t.delay(0.25);
        if (g == banner) {
            // Only the banner switches its object off; the three texts are just left at zero
            // alpha.
            t.onComplete([banner] { banner->gameObject().setActive(false); });
        }
    }
    ProgresBarControl* bar = PBC.get();
    if (Image* track = bar != nullptr ? bar->gameObject().getComponent<Image>() : nullptr) {
        // The bar begins its activity once its track is fully visible; a bar without an Image has
        // nothing to fade and starts at once.
        UiFade::alpha(e, track, 1.0f, 0.25).onComplete([bar] { bar->StartProgressBarActivity(); });
    } else if (bar != nullptr) {
        bar->StartProgressBarActivity();
    }
}

// Shows the request of the next passenger, using menPicked as the index. Nothing appears before
// the first pick-up or after the last: with four entries in MenToPickUpList the panel shows for 1,
// 2 and 3 only.
void GameCanvasControl::showPickUpPanel(float delay) {
    const TargetWalker* car = Car.get();
    GameObject* panel = PickUpPanel.get();
    if (car == nullptr || panel == nullptr) {
        return;
    }
    const int n = car->menPicked;
    if (n == 0 || n >= static_cast<int>(car->MenToPickUpList.size())) {
        return;
    }
    if (Image* portrait = PikUpManImage.get(); portrait != nullptr && at(PickUpManSprite, n)) {
        portrait->sprite = *at(PickUpManSprite, n);
    }
    TweenManager& tweens = engine().tweens();
    // This first tween holds the panel at zero size for the length of the delay and then plays the
    // sound, just as the second one begins to grow it. Growth takes 0.5 s, then HidePickUpPanel
    // waits 1 s and shrinks for 0.5 s, so the whole show ends at delay + 2 s.
    tweens.scale(panel, {0, 0, 0}, delay).onComplete([] { playSound("PickUpPanel", 0.5f); });
    tweens.scale(panel, {0.9f, 0.9f, 0.9f}, 0.5)
        .delay(delay)
        .ease(Ease::OutBack)
        .id("CallForRideAnimation")
        .onComplete([this] { HidePickUpPanel(1.0f); });
    panel->setActive(true);
    HudTrace::ui(engine(), "PickUpPanel", "shown");
    if (Haptics* haptics = engine().services().haptics;
        haptics != nullptr && SettingsPanelControl::vibrationOn(engine())) {
        haptics->light();
    }
    for (const ObjectRef& star : fiveStar) {
        if (GameObject* s = star.get()) {
            s->setActive(false);
        }
    }
    // Has to come before the font size is chosen, because it writes the request text whose length
    // is measured below.
    UserOrderDetail(1);
    if (Text* request = PickUpText.get()) {
        request->fontSize =
            characters(request->text) > kLongRequest ? kLongRequestSize : kRequestSize;
    }
}

// Kills the growing tween first, so that two tweens do not pull the panel's scale in opposite
// directions. The panel stays active at zero size, and the trace event is written when hiding is
// requested, not when the shrink ends.
void GameCanvasControl::HidePickUpPanel(float delay) {
    TweenManager& tweens = engine().tweens();
    tweens.killById("CallForRideAnimation");
    if (GameObject* panel = PickUpPanel.get()) {
        tweens.scale(panel, {0, 0, 0}, 0.5).delay(delay).ease(Ease::InBack);
        HudTrace::ui(engine(), "PickUpPanel", "hidden");
    }
}

// With 1 it draws a new order at random; with another value it keeps order_, so the feedback shows
// the same customer and food as the request did. order_ indexes the strings, pictures and names
// alike, which must therefore stay in the same order.
void GameCanvasControl::UserOrderDetail(int no) {
    if (no == 1) {
        const int count = static_cast<int>(pickUpStrings.size());
        order_ = count > 0 ? engine().random().range(0, count) : 0;
        if (Text* t = PickUpText.get(); t != nullptr && at(pickUpStrings, order_)) {
            t->text = *at(pickUpStrings, order_);
        }
    } else {
        // Feedback lights the first star only, in yellow; showPickUpPanel switches the stars off
        // again for the next request.
        if (const ObjectRef* first = at(fiveStar, 0); first != nullptr && first->get()) {
            first->get()->setActive(true);
            if (auto* image = first->get()->getComponent<Image>()) {
                image->color = Color{1.0f, 0.92f, 0.016f, 1.0f};
            }
        }
    }
    if (GameObject* picture = OrderFoodImage.get(); picture != nullptr && at(OrderSprite, order_)) {
        if (auto* image = picture->getComponent<Image>()) {
            image->sprite = *at(OrderSprite, order_);
        }
    }
    if (Text* t = UserName.get(); t != nullptr && at(Username, order_)) {
        t->text = *at(Username, order_);
    }
    if (Text* t = TitleListText.get()) {
        t->text = no == 1 ? "Pick My Order" : "FeedBack";
    }
}

// Adds a fare to both the run's total and the stored cash. The car's position is handed to
// CoinFlight before the store changes, so the point is already waiting when the new total is
// noticed.
void GameCanvasControl::updateCashAmount(int cash) {
    CashCollectedInThisRun += cash;
    // A fare's coins leave from the car.
    if (const TargetWalker* car = Car.get()) {
        if (const Camera2D* camera = Camera2D::main(world())) {
            const Vec3 at = car->transform().position();
            CoinFlight::fromUnlessSaid(camera->worldToCanvas({at.x, at.y}));
        }
    }
    KeyValueStore* store = engine().services().store;
    // Without a store the label can show only this amount.
    int total = cash;
    if (store != nullptr) {
        total = store->addInt(ProgressKeys::Cash, cash);
    }
    if (Text* t = CashAmountText.get()) {
        t->text = std::to_string(total);
    }
}

// Serves both endings, crash and finish. The pause button is hidden, and traced, only if it was
// still on.
void GameCanvasControl::CarDieOrFinishActivity() {
    engine().log().line("===>>> Game Over panel show");
    if (GameOverPanelControl* panel = GOPC.get()) {
        panel->gameObject().setActive(true);
    }
    if (HomePanelControl* home = HomePanelControl::Instance) {
        if (GameObject* pause = home->PauseButton.get(); pause != nullptr && pause->activeSelf()) {
            pause->setActive(false);
            HudTrace::ui(engine(), pause->name(), "hidden");
        }
    }
}

void GameCanvasControl::OnGarageButtonpressed() {
    HudTrace::ui(engine(), "GarageButton", "pressed");
    if (GameObject* garage = Garage.get()) {
        // A garage with its control is opened through it; a bare object is simply activated.
        if (auto* control = garage->getComponent<GarageControl>()) {
            control->open();
        } else {
            garage->setActive(true);
        }
    }
    if (MyGameManager* menus = MyGameManager::Inst) {
        // The home panel is drawn over everything: it goes while the garage is open.
        if (GameObject* home = menus->HomePanel.get(); home != nullptr && home->activeSelf()) {
            home->setActive(false);
            HudTrace::ui(engine(), home->name(), "hidden");
        }
        menus->setScreen("CarPurchasePanelOpen");
        // An open quick menu shuts behind it (a shut one is left, its arrow as it is).
        if (menus->quickMenuOpen()) {
            menus->SettingsBtnClick();
        }
    }
    playSound("Button", 0.5f);
}

// Sets the flag the car drives by; ignored while permitTouching is false.
void GameCanvasControl::TouchDetected() {
    if (TargetWalker* car = Car.get(); car != nullptr && permitTouching) {
        car->TouchDetected = true;
    }
}

// Also ignored while touching is not permitted, which is why onApplicationPause clears the car's
// flag itself.
void GameCanvasControl::NotTouching() {
    if (TargetWalker* car = Car.get(); car != nullptr && permitTouching) {
        car->TouchDetected = false;
    }
}

// Acts on changes between fingerDown_ and the current state, so a held finger signals the car
// once. fingerOnButton_ marks a press that belongs to something else, and its release is then not
// passed on.
void GameCanvasControl::update() {
    // The play screen's touch area is the whole screen: the finger's press and release.
    const Input* input = engine().services().input;
    if (input == nullptr) {
        return;
    }
    const bool down = input->held();
    const MyGameManager* menus = MyGameManager::Inst;
    const bool covered = menus != nullptr && menus->overlayOpen();
    if (covered) {
        // An overlay takes the finger from the car; it drives again with a new press.
        if (TargetWalker* car = Car.get(); car != nullptr && car->TouchDetected) {
            car->TouchDetected = false;
        }
        // Claims a finger that was already down when the overlay opened. If the overlay closes
        // while it is still held, nothing changes until it lifts; that release only clears the
        // mark, and the next press drives.
        fingerOnButton_ = fingerOnButton_ || fingerDown_;
    }
    if (down != fingerDown_) {
        fingerDown_ = down;
        // A finger that comes down on a button, or on anything over the play screen,
        // presses that and does not drive.
        if (down && (covered || pressOnButton())) {
            fingerOnButton_ = true;
            return;
        }
        // Read before it is cleared: a release needs to know whom the press belonged to, and the
        // next press must start unmarked.
        const bool onButton = fingerOnButton_;
        fingerOnButton_ = false;
        if (down) {
            TouchDetected();
        } else if (!onButton) {
            NotTouching();
        }
    }
}

// Walks every active component in the world, so update calls it only on the frame a finger comes
// down, and not when an overlay has already claimed the press.
bool GameCanvasControl::pressOnButton() {
    bool pressed = false;
    world().forEachActiveComponent([&pressed](Component& c) {
        if (const auto* button = dynamic_cast<const Button*>(&c)) {
            pressed = pressed || button->pressed();
        }
    });
    return pressed;
}

// Pausing lifts the finger from the car, as a release during the pause would be ignored. Resuming
// does not set the flag again: a finger held throughout makes no new press, so the player has to
// touch anew.
void GameCanvasControl::onApplicationPause(bool paused) {
    if (paused) {
        permitTouching = false;
        if (TargetWalker* car = Car.get()) {
            car->TouchDetected = false;
        }
    } else {
        permitTouching = true;
    }
}

} // namespace cs
