/*
 * Plays a passenger's pick-up and drop as a chain of trigger events, timed coroutines and sprite
 * fades. walk() sends the figure to the car; touching it leads through boarded() and a fetch walk
 * to StopReturnAnimation(), which lets the car go. Later triggers run payFare(), which holds the
 * car, and pickOrderReturn(), which releases it. The steps share walking, which keeps the walk
 * loops alive, coroutine, the walk that stopWalk() can end, and PickedByCar, which separates the
 * two visits. Some steps overlap in time, so the wait, fade and walk constants depend on one
 * another.
 */
#include "driving/ManController.h"

#include "driving/ManSpawner.h"
#include "driving/SpriteAnimator.h"
#include "driving/SpriteChanger.h"
#include "driving/SpriteFade.h"
#include "driving/TargetWalker.h"
#include "game/ProgressKeys.h"
#include "hud/AudioManager.h"
#include "hud/GameCanvasControl.h"
#include "menus/DeviceSupport.h"
#include "platform/core/Engine.h"
#include "platform/physics/Collider.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/render/TextMesh.h"
#include "platform/services/Haptics.h"
#include "platform/store/KeyValueStore.h"
#include "platform/tween/TweenManager.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "road/IndexControl.h"
#include "road/LastDestinationControl.h"

#include <cmath>

namespace cs {

namespace {

// Stars are yellow or a faint white.
constexpr Color kStarOn{1.0f, 0.92f, 0.016f, 1.0f};
constexpr Color kStarOff{1.0f, 1.0f, 1.0f, 0.4f};

// Lights or dims star i, counted from 0. An index past the list or an empty slot is skipped, so
// callers need not know how many stars the display has. The colour goes to the Image if there is
// one, otherwise to a SpriteRenderer.
void showStar(GameCanvasControl& hud, size_t i, bool yellow) {
    if (i >= hud.fiveStar.size()) {
        return;
    }
    GameObject* star = hud.fiveStar[i].get();
    if (star == nullptr) {
        return;
    }
    star->setActive(true);
    if (auto* image = star->getComponent<Image>()) {
        image->color = yellow ? kStarOn : kStarOff;
    } else if (auto* r = star->getComponent<SpriteRenderer>()) {
        r->color = yellow ? kStarOn : kStarOff;
    }
}

// A copy carries its template's name and "(Clone)", as the road's copies do.
GameObject* copyOf(Engine& e, TemplateId t, GameObject* parent = nullptr) {
    GameObject* o = e.templates().spawn(t, parent);
    if (o != nullptr) {
        o->setName(o->name() + "(Clone)");
    }
    return o;
}

bool vibrationOn(Engine& e) {
    // "Vibration" 0 means on.
    const KeyValueStore* store = e.services().store;
    // Without a store the answer is no, so the phone stays still when the setting cannot be read.
    return store != nullptr && store->getInt(ProgressKeys::Vibration) == 0;
}

} // namespace

// Each entry is delay, scale, duration, in seconds from the start of the pulse. The first brings
// the panel to full size in 0.2 s, the others nudge it between 0.99 and 1, and the last starts at
// 1.00 and ends at 1.05 s at full size. That is well before payFare() shrinks the panel at 3.0 s.
const std::array<ManController::PanelPulse, 20> ManController::kPanelPulse = {{
    {0.00, 1.0f, 0.2},   {0.05, 0.99f, 0.05}, {0.10, 1.0f, 0.05},  {0.15, 0.99f, 0.05},
    {0.20, 1.0f, 0.05},  {0.25, 0.99f, 0.05}, {0.30, 1.0f, 0.05},  {0.35, 0.99f, 0.05},
    {0.40, 1.0f, 0.05},  {0.45, 0.99f, 0.05}, {0.50, 1.0f, 0.05},  {0.55, 0.99f, 0.05},
    {0.60, 1.0f, 0.05},  {0.65, 0.99f, 0.05}, {0.70, 1.0f, 0.05},  {0.75, 0.99f, 0.05},
    {0.85, 0.99f, 0.05}, {0.90, 1.0f, 0.05},  {0.95, 0.99f, 0.05}, {1.00, 1.0f, 0.05},
}};

size_t ManController::characters(const std::string& s) {
    size_t n = 0;
    for (const char c : s) {
        // A UTF-8 continuation byte has the top bits 10, so only bytes that begin a character are
        // counted: an accented letter stored as C3 A9 adds one, not two.
        n += (static_cast<unsigned char>(c) & 0xC0) != 0x80 ? 1 : 0;
    }
    return n;
}

// The angle is brought into 0 to 360 only for the comparison, so -90 is seen as 270 and gives 90,
// while 450 is seen as 90 and gives -90. Calling it again turns the figure back. The match is
// exact: 45, or 90.5, comes back as it was passed in.
float ManController::turnedAngle(float z) {
    float a = std::fmod(z, 360.0f);
    if (a < 0.0f) {
        a += 360.0f;
    }
    if (a == 270.0f) {
        return 90.0f;
    }
    if (a == 90.0f) {
        return -90.0f;
    }
    return z;
}

void ManController::setAngle(Transform& t) {
    t.setRotation(turnedAngle(t.rotation()));
}

SpriteRenderer* ManController::sprite() const {
    return gameObject().getComponent<SpriteRenderer>();
}

void ManController::setAlpha(float a) {
    if (SpriteRenderer* r = sprite()) {
        r->setAlpha(a);
    }
}

// The callback runs when the tween completes, which is how the pick-up chains its next step.
// Without a SpriteRenderer no tween is made and done is not called, so a figure needs one for its
// sequence to go on.
void ManController::fadeAlpha(float to, double duration, double delay, SmallFunction<void()> done) {
    if (SpriteRenderer* r = sprite()) {
        SpriteFade::alpha(engine().tweens(), *r, to, duration)
            .delay(delay)
            .onComplete(std::move(done));
    }
}

Color ManController::figureColour() const {
    const ManSpawner* spawner = ManSpawner::Inst;
    const int c = ManSpawner::RndColor;
    // RndColor indexes ManColor; with no spawner or an index outside the list the figure falls
    // back to white.
    if (spawner == nullptr || c < 0 || c >= static_cast<int>(spawner->ManColor.size())) {
        return Color::white();
    }
    Color colour = spawner->ManColor[static_cast<size_t>(c)];
    // The list's own alpha is ignored, so a transparent entry cannot hide the driver.
    colour.a = 1.0f;
    return colour;
}

void ManController::setPlayerColor() {
    const Color colour = figureColour();
    if (TargetWalker* car = Car.get()) {
        if (GameObject* driver = car->PlayerSprite.get()) {
            if (auto* r = driver->getComponent<SpriteRenderer>()) {
                r->color = colour;
            }
        }
    }
    // The figure that walks back after a drop wears the colour from the moment it exists.
    if (GameObject* back = G.get()) {
        if (auto* r = back->getComponent<SpriteRenderer>()) {
            // The alpha is kept because pickOrderReturn() hides this figure by alpha once it is
            // back; a later recolouring must not make it show again.
            r->color = Color{colour.r, colour.g, colour.b, r->color.a};
        }
    }
}

void ManController::lightPulse() {
    Engine& e = engine();
    if (Haptics* haptics = e.services().haptics; haptics != nullptr && vibrationOn(e)) {
        haptics->light();
    }
}

void ManController::trace(const char* state) {
    Trace& t = engine().trace();
    if (t.enabled()) {
        // The event is put together only when tracing is on.
        t.emit("passenger", TraceEvent().integer("index", Index).str("state", state));
    }
}

void ManController::start() {
    animator = gameObject().getComponent<SpriteAnimator>();
    setAlpha(0.0f);
    // The driver takes the colour of the first figure of the level.
    const GameObject* parent = gameObject().parent();
    const GameObject* first = parent != nullptr ? parent->child(0) : nullptr;
    const SpriteRenderer* firstSprite =
        first != nullptr ? first->getComponent<SpriteRenderer>() : nullptr;
    if (TargetWalker* car = Car.get(); car != nullptr && firstSprite != nullptr) {
        if (GameObject* driver = car->PlayerSprite.get()) {
            if (auto* r = driver->getComponent<SpriteRenderer>()) {
                const Color c = firstSprite->color;
                // Figures start at alpha 0, so only the red, green and blue are taken over and the
                // driver is made opaque.
                r->color = Color{c.r, c.g, c.b, 1.0f};
            }
        }
    }
    GameCanvasControl* hud = GCC.get();
    if (hud != nullptr && links.avtarSprite) {
        Random& rnd = engine().random();
        // Slot k draws from its own group of three pictures: slot 0 from 0 to 2, slot 4 from 12 to
        // 14. The groups do not overlap, so no picture number can come up twice.
        for (int k = 0; k < 5 && k < static_cast<int>(hud->PickUpManSprite.size()); ++k) {
            hud->PickUpManSprite[static_cast<size_t>(k)] =
                links.avtarSprite(rnd.range(3 * k, 3 * k + 3));
        }
    }
}

// While the returning copy walks, this figure is hidden but its animator still changes its sprite.
// Passing that sprite on each frame makes the copy appear to walk without an animator of its own
// being driven here.
void ManController::update() {
    GameObject* back = G.get();
    const SpriteRenderer* own = sprite();
    if (back == nullptr || own == nullptr) {
        return;
    }
    if (auto* r = back->getComponent<SpriteRenderer>()) {
        r->sprite = own->sprite;
    }
}

void ManController::onDestroy() {
    // A newer figure may have taken Inst over in awake(), and its entry must survive the end of an
    // older one.
    if (Inst == this) {
        Inst = nullptr;
    }
}

Routine ManController::walkCoroutine(Vec3 desination) {
    return walkTo(desination, WalkKind::ToCar);
}

Routine ManController::walkCoroutinepickOrder(Vec3 desination) {
    return walkTo(desination, WalkKind::ToSpot);
}

Routine ManController::walkCoroutinepickOrderReturn(Vec3 desination) {
    return walkTo(desination, WalkKind::BackWithBox);
}

// Moves the figure a step per frame towards a fixed point, taken by value because the coroutine
// outlives the call. Arriving does not end it: it goes on holding the figure at the target until
// walking is false or stopWalk() ends it. Callers therefore set walking before they start it, or
// it would return at its first check.
Routine ManController::walkTo(Vec3 desination, WalkKind kind) {
    if (kind == WalkKind::ToCar) {
        // At the pick-up the approach to the car is unseen.
        setAlpha(0.0f);
    } else {
        setPlayerColor();
    }
    for (;;) {
        if (!walking) {
            co_return;
        }
        if (kind == WalkKind::BackWithBox) {
            if (GameObject* box = OrderBox.get()) {
                // Switched on again each frame, so the box can only be put away for good once this
                // walk is stopped.
                box->setActive(true);
            }
        }
        Transform& t = transform();
        const Vec3 at = t.position();
        const Vec3 gap = desination - at;
        const float left = gap.length();
        const float step = speed * static_cast<float>(engine().time().deltaTime());
        // The last step lands exactly on the target instead of overshooting. At speed 2 and a
        // frame of 0.02 s the step is 0.04, so a gap of 0.03 is closed at once, and a gap of 1 is
        // shortened by 0.04. The zero test keeps the division from running on an empty gap.
        t.setPosition(left <= step || left == 0.0f ? desination : at + gap * (step / left));
        co_await NextFrame{};
    }
}

// Ends the current walk but leaves the walking flag alone, so a new walk can follow directly.
// Clearing the handle makes a second call do nothing.
void ManController::stopWalk() {
    if (coroutine) {
        stopRoutine(coroutine);
        coroutine = {};
    }
}

void ManController::walk() {
    // Remembered so that after boarding the figure can go back to where it waited, the spot where
    // it fetches the box.
    tempManPos = transform().position();
    if (SpriteAnimator* a = animator.get()) {
        a->PlayWalkingAnimation();
    }
    walking = true;
    const TargetWalker* car = Car.get();
    const Vec3 to = car != nullptr ? car->transform().position() : tempManPos;
    trace("approaching");
    coroutine = startRoutine(walkCoroutine(to));
    hideCalled = true;
}

// PickedByCar decides which visit a trigger belongs to: the car's collider counts only before
// boarding, the two drop triggers only after. boarded() sets the flag, so touching the car again
// does not board the figure twice.
void ManController::onTriggerEnter(Collider& other) {
    const std::string& tag = other.gameObject().tag();
    if (tag == "Car" && !PickedByCar) {
        boarded();
    } else if (tag == "ManDropDetector" && PickedByCar) {
        payFare();
    } else if (tag == "ManDropPoint" && PickedByCar) {
        trace("returning");
        startRoutine(pickOrderReturn());
        setPlayerColor();
    }
}

void ManController::boarded() {
    stopWalk();
    // The figure gets in; the door stays open while it fetches the order box.
    PlayDoorOpenSound();
    TargetWalker* car = Car.get();
    if (car != nullptr) {
        ++car->menPicked;
    }
    trace("boarded");
    // The count has just been raised, so this holds on the boarding of the last passenger in the
    // list, and the last destination is then announced.
    if (car != nullptr && car->menPicked == static_cast<int>(car->MenToPickUpList.size())) {
        lastLocationPopUp();
    }
    if (links.ProgressBarActivity) {
        links.ProgressBarActivity(false);
    }
    walking = false;
    PickedByCar = true;
    if (SpriteAnimator* a = animator.get()) {
        a->StopWalkingAnimation();
    }
    // Getting in takes 0.35 s (0.1 delay, 0.25 fade); only then does the figure step out again to
    // fetch its box.
    fadeAlpha(0.0f, kFade, kBoardFadeDelay, [this] {
        lightPulse();
        setPlayerColor();
        walkTowardsDropPointAfterPickUp(tempManPos);
    });
}

// Puts the figure at the car in the driver's place and sets two things going at once: a fade whose
// end starts the walk to Tp, and StopReturnAnimation(), which times the rest.
void ManController::walkTowardsDropPointAfterPickUp(Vec3 Tp) {
    setPlayerColor();
    TargetWalker* car = Car.get();
    if (car != nullptr) {
        if (GameObject* driver = car->PlayerSprite.get()) {
            driver->setActive(false);
        }
        transform().setPosition(car->transform().position());
    }
    setAngle(transform());
    if (SpriteAnimator* a = animator.get()) {
        a->PlayWalkingAnimation();
    }
    walking = true;
    trace("fetching");
    // The walk starts after 0.35 s and is stopped at kFetchStand, 1.7 s, leaving about 1.35 s, or
    // 2.7 units at speed 2. The fade has to end before that stop, otherwise there would be no walk
    // to end yet and it would start afterwards.
    fadeAlpha(1.0f, kFade, kBoardFadeDelay,
              [this, Tp] { coroutine = startRoutine(walkCoroutinepickOrder(Tp)); });
    startRoutine(StopReturnAnimation());
}

Routine ManController::StopReturnAnimation() {
    setPlayerColor();
    co_await WaitSeconds{kFetchStand};
    setAlpha(1.0f);
    if (SpriteAnimator* a = animator.get()) {
        a->StopWalkingAnimation();
    }
    // Only the routine ends here. walking stays true, which the walk back below needs in order to
    // run.
    stopWalk();
    co_await WaitSeconds{kFetchTurn};
    setAngle(transform());
    setPlayerColor();
    {
        const TargetWalker* car = Car.get();
        const Vec3 to = car != nullptr ? car->transform().position() : transform().position();
        // kFetchReturn gives this walk 1.3 s, about 2.6 units at speed 2, before the figure is
        // hidden wherever it has got to.
        coroutine = startRoutine(walkCoroutinepickOrderReturn(to));
    }
    if (SpriteAnimator* a = animator.get()) {
        a->PlayWalkingAnimation();
    }
    co_await WaitSeconds{kFetchReturn};
    if (GameObject* box = OrderBox.get()) {
        // The return walk would switch the box on again in its next frame. That cannot happen, as
        // there is no wait between here and stopWalk() below.
        box->setActive(false);
    }
    // Back in with the box: the door shuts as the car sets off.
    playDoorCloseSound();
    releaseCar();
    TargetWalker* car = Car.get();
    if (car != nullptr) {
        if (GameObject* box = car->FoodBoxOnCar.get()) {
            box->setActive(true);
        }
    }
    setAlpha(0.0f);
    if (SpriteAnimator* a = animator.get()) {
        a->StopWalkingAnimation();
    }
    stopWalk();
    walking = false;
    if (car != nullptr) {
        if (GameObject* driver = car->PlayerSprite.get()) {
            driver->setActive(true);
        }
    }
    trace("riding");
}

// Counterpart of holdCar(). The same four fields are set together in both, so the car's flags and
// speed always agree.
void ManController::releaseCar() {
    if (TargetWalker* car = Car.get()) {
        car->m_running = true;
        car->pickUpAction = false;
        car->stopAction = false;
        car->m_speed = 1.0f;
    }
}

void ManController::holdCar() {
    if (TargetWalker* car = Car.get()) {
        car->m_running = false;
        car->pickUpAction = true;
        car->stopAction = true;
        car->m_speed = 0.0f;
    }
}

void ManController::walkTowardsDropPoint() {
    // The figure gets out with the box; the door stays open until the driver is back.
    PlayDoorOpenSound();
    TargetWalker* car = Car.get();
    if (car != nullptr) {
        if (GameObject* driver = car->PlayerSprite.get()) {
            driver->setActive(false);
        }
    }
    fadeAlpha(1.0f, kFade, 0.0);
    if (car != nullptr) {
        transform().setPosition(car->transform().position());
    }
    const IndexControl* point = ManDropPoint.get();
    if (point != nullptr) {
        transform().setRotation(point->transform().rotation());
    }
    if (SpriteAnimator* a = animator.get()) {
        a->PlayWalkingAnimation();
    }
    walking = true;
    trace("delivering");
    // Read after the figure was moved to the car, so without a drop point it simply stays there.
    const Vec3 to = point != nullptr ? point->transform().position() : transform().position();
    coroutine = startRoutine(walkCoroutine(to));
}

// Leaves this figure at the drop point, hidden, and lets a copy made from AnimMan walk back to the
// car in its place. The box is shown for kDropTurn and then put away as delivered.
Routine ManController::pickOrderReturn() {
    setPlayerColor();
    if (GameObject* box = OrderBox.get()) {
        box->setActive(true);
    }
    Engine& e = engine();
    G = copyOf(e, AnimMan);
    if (GameObject* back = G.get()) {
        back->setParent(&gameObject(), false); // at the template's own local placement
    }
    setAlpha(0.0f);
    if (GameObject* back = G.get()) {
        auto* r = back->getComponent<SpriteRenderer>();
        const SpriteRenderer* own = sprite();
        if (r != nullptr && own != nullptr) {
            r->sprite = own->sprite;
        }
    }
    co_await WaitSeconds{kDropTurn};
    setPlayerColor();
    setAngle(transform());
    if (GameObject* back = G.get()) {
        const TargetWalker* car = Car.get();
        const Vec3 to = car != nullptr ? car->transform().position() : back->transform().position();
        // The tween takes as long as the wait below, so the door shuts and the car is let go just
        // as the copy reaches it.
        e.tweens().position(back, to, kDropWalkBack).ease(Ease::InOutSine).target(back);
    }
    if (GameObject* box = OrderBox.get()) {
        box->setActive(false);
    }
    setPlayerColor();
    co_await WaitSeconds{kDropWalkBack};
    setPlayerColor();
    if (GameObject* back = G.get()) {
        if (auto* r = back->getComponent<SpriteRenderer>()) {
            r->setAlpha(0.0f);
        }
    }
    if (SpriteAnimator* a = animator.get()) {
        a->StopWalkingAnimation();
    }
    stopWalk();
    walking = false;
    playDoorCloseSound();
    releaseCar();
    if (TargetWalker* car = Car.get()) {
        if (GameObject* driver = car->PlayerSprite.get()) {
            driver->setActive(true);
        }
        if (GameObject* box = car->FoodBoxOnCar.get()) {
            box->setActive(false);
        }
    }
    trace("done");
}

// Settles the drop: counts it, draws fare and rating, shows the feedback panel and pays through
// the car. The random draws are made whether or not a display exists, so their order depends only
// on the rating.
void ManController::payFare() {
    Engine& e = engine();
    Random& rnd = e.random();
    TargetWalker* car = Car.get();
    GameCanvasControl* hud = GCC.get();
    if (car != nullptr) {
        // Raised before inspireText() is called, which takes MenDropped - 1 as the place of this
        // drop's emoji.
        ++car->MenDropped;
    }
    if (links.ProgressBarActivity) {
        links.ProgressBarActivity(true);
    }
    if (car != nullptr) {
        ++car->currentManIndex;
        // A new leg begins.
        car->m_running = true;
        car->pickUpAction = false;
        car->stopAction = false;
        car->DontShowLocation = false;
        car->DontShowTexting = false;
        car->DistanceTraveled = 0.0f;
    }
    const Vec3 p = transform().position();
    Fare fare;
    // The upper bound is exclusive, hence the + 1: the base fare is 20 to 44.
    fare.base = rnd.range(kBaseFareLow, kBaseFareHigh + 1);
    GameObject* popUp = copyOf(e, InspireText);

    fare.good = rnd.range(0, 2) == 0;
    fare.stars = 1; // the first star is lit by the panel's feedback view
    if (fare.good) {
        const int i = rnd.range(0, 16);
        if (hud != nullptr && i < static_cast<int>(hud->GoodFeedback.size())) {
            if (Text* t = hud->PickUpText.get()) {
                t->text = hud->GoodFeedback[static_cast<size_t>(i)];
            }
        }
        const bool fifth = rnd.range(0, 2) == 0;
        // A good ride shows 4 or 5 stars, the first one plus three plus perhaps the fifth; a bad
        // one shows 1 or 2.
        fare.stars += 3 + (fifth ? 1 : 0);
        if (hud != nullptr) {
            for (size_t s = 1; s <= 3; ++s) {
                showStar(*hud, s, true);
            }
            showStar(*hud, 4, fifth);
        }
    } else {
        const int i = rnd.range(0, 6);
        if (hud != nullptr && i < static_cast<int>(hud->BadFeedback.size())) {
            if (Text* t = hud->PickUpText.get()) {
                t->text = hud->BadFeedback[static_cast<size_t>(i)];
            }
        }
        const bool second = rnd.range(0, 2) == 0;
        fare.stars += second ? 1 : 0;
        if (hud != nullptr) {
            for (size_t s = 2; s <= 4; ++s) {
                showStar(*hud, s, false);
            }
            showStar(*hud, 1, second);
        }
    }
    e.log().line("222222222222222222222222222222222222222222222222222 == 4");

    if (hud != nullptr) {
        if (GameObject* picture = hud->OrderFoodImage.get();
            picture != nullptr && links.OrderspriteAndOrderstring) {
            const int order = links.OrderspriteAndOrderstring();
            auto* image = picture->getComponent<Image>();
            if (image != nullptr && order >= 0 &&
                order < static_cast<int>(hud->OrderSprite.size())) {
                image->sprite = hud->OrderSprite[static_cast<size_t>(order)];
            }
        }
    }
    GameObject* panel = hud != nullptr ? hud->PickUpPanel.get() : nullptr;
    if (panel != nullptr) {
        panel->setActive(true);
    }
    e.log().line("<color=blue><b>From start</b></color>");
    ShakePickupPanel();
    if (Haptics* haptics = e.services().haptics; haptics != nullptr && vibrationOn(e)) {
        haptics->vibrate();
    }
    if (panel != nullptr) {
        // The panel is hidden by shrinking it to nothing, not by deactivating it. The first step
        // of the next pulse brings it back to full size.
        e.tweens().scale(panel, Vec3{}, 0.2).delay(3.0).ease(Ease::OutExpo).target(panel);
    }
    if (links.UserOrderDetail) {
        links.UserOrderDetail(2);
    }
    e.log().line("<B>Middle Location Call</B>");

    inspireText(popUp, p);

    const LastDestinationControl* destination = LDC.get();
    // The multiplier is 2 unless every passenger has been picked up and the destination is marked
    // final, when it is 3. A base of 30 then pays 90 instead of 60.
    if (car != nullptr && destination != nullptr &&
        car->menPicked == static_cast<int>(car->MenToPickUpList.size()) &&
        destination->FinalorNormal == 1) {
        LDC->ActivateFireWorks();
        fare.multiplier = 3;
    }
    const int cash = fare.multiplier * fare.base;
    Trace& t = e.trace();
    if (t.enabled()) {
        t.emit("fare", TraceEvent()
                           .integer("index", Index)
                           .integer("base", fare.base)
                           .integer("multiplier", fare.multiplier)
                           .integer("fare", cash)
                           .str("rating", fare.good ? "good" : "bad")
                           .integer("stars", fare.stars));
    }
    trace("paid");
    const IndexControl* point = ManDropPoint.get();
    const bool middle = point != nullptr && point->middle;
    if (car != nullptr) {
        car->GiveMoney(p + Vec3{0.0f, middle ? 2.25f : 1.25f, 0.0f}, cash);
    }
    // Replaces the running flags and speed set at the start of the new leg: the car waits here
    // until pickOrderReturn() releases it.
    holdCar();
}

void ManController::inspireText(GameObject* popUp, Vec3 at) {
    if (popUp == nullptr) {
        return;
    }
    Engine& e = engine();
    // Made and dressed, but kept out of sight.
    popUp->setActive(false);
    const IndexControl* point = ManDropPoint.get();
    const bool right = point != nullptr && point->right;
    const bool middle = point != nullptr && point->middle;
    popUp->transform().setPosition(at + Vec3{right ? -0.25f : 0.25f, 0.0f, 0.0f});
    // Parented before the rise is worked out, because the tween below starts from the local height
    // under this figure.
    popUp->setParent(&gameObject());
    TweenManager& tweens = e.tweens();
    const float rise = middle ? 2.0f : 1.25f;
    tweens.localY(popUp, popUp->transform().localPosition().y + rise, 0.5).target(popUp);
    const float sx = transform().localScale().x;
    // Cancels the figure's own scale so the text ends at 0.95 whatever the figure's size: with a
    // scale of 0.5 the target is 1.9, and 1.9 times 0.5 is 0.95. A scale of zero would divide by
    // zero and uses 0.95 as it is.
    const float to = sx != 0.0f ? 0.95f / sx : 0.95f;
    tweens.scale(popUp, Vec3::one() * to, 0.5).ease(Ease::OutBack).target(popUp);
    GameCanvasControl* hud = GCC.get();
    KeyValueStore* store = e.services().store;
    const int n = hud != nullptr ? static_cast<int>(hud->InspirationTexts.size()) : 0;
    int k = store != nullptr ? store->getInt(ProgressKeys::InspireTextIndex) : 0;
    // A stored place beyond the texts (the list got shorter) starts them again.
    if (k < 0 || k >= n) {
        k = 0;
    }
    if (GameObject* label = popUp->child(0)) {
        if (auto* text = label->getComponent<TextMesh>()) {
            text->sortingOrder = 9;
            const TargetWalker* car = Car.get();
            const int d = car != nullptr ? car->MenDropped - 1 : 0;
            const int emoji =
                hud != nullptr && d >= 0 && d < static_cast<int>(hud->inspireEmoji.size())
                    ? hud->inspireEmoji[static_cast<size_t>(d)]
                    : 0;
            // n is above 0 only when there is a display, so this test also guards the pointer.
            // With no texts just the emoji tag is written.
            text->text = (n > 0 ? hud->InspirationTexts[static_cast<size_t>(k)] : std::string()) +
                         " <sprite=" + std::to_string(emoji) + ">";
        }
    }
    tweens.scale(popUp, Vec3{}, 0.5).delay(1.5).ease(Ease::InBack).target(popUp);
    if (store != nullptr) {
        // After the last text the place returns to 0 and the list is reshuffled: with 3 texts, k =
        // 2 ends the round. The text for this drop was read above, so swapping the list here does
        // not change it.
        if (k + 1 >= n) {
            store->setInt(ProgressKeys::InspireTextIndex, 0);
            if (DeviceSupport* device = DeviceSupport::Instance) {
                device->ReshuffleInspireText();
                // The display reads the run's shuffled order from the device fitting.
                if (hud != nullptr) {
                    hud->InspirationTexts = device->InspirationTexts;
                }
            }
        } else {
            store->setInt(ProgressKeys::InspireTextIndex, k + 1);
        }
    }
}

// Measures the destination's text to choose between the long and the short pop-up, then places the
// copy at the car, turned like it, and makes it the car's child so that it travels along.
void ManController::lastLocationPopUp() {
    Engine& e = engine();
    const LastDestinationControl* destination = LDC.get();
    const GameCanvasControl* hud = GCC.get();
    std::string s;
    if (destination != nullptr && destination->FinalorNormal == 1) {
        int c = hud != nullptr ? hud->cityInfoIndex : 0;
        if (c == 0) {
            const KeyValueStore* store = e.services().store;
            // City 0 is ambiguous, so the stored flag decides: entry 13 if it is 1, otherwise
            // entry 0.
            c = store != nullptr && store->getInt(ProgressKeys::NewYorkShown) == 1 ? 13 : 0;
        }
        if (hud != nullptr && c >= 0 && c < static_cast<int>(hud->lastLocation.size())) {
            s = hud->lastLocation[static_cast<size_t>(c)];
        }
    } else if (destination != nullptr) {
        s = LDC->LastLocationString();
    }
    GameObject* popUp = nullptr;
    // 14 characters still take the short pop-up and 15 the long one. With no destination the text
    // is empty and the short one is used.
    if (characters(s) >= kLongLocation) {
        popUp = copyOf(e, LastLocationInspireText);
        e.log().line("<B>Last Location Call</B>");
    } else {
        popUp = copyOf(e, InspireText);
        if (popUp != nullptr) {
            if (auto* changer = popUp->getComponentInChildren<SpriteChanger>()) {
                changer->ChangeSprite();
            }
        }
        e.log().line("<B>Middle Location Call</B>");
    }
    e.log().line("name ===============" + (popUp != nullptr ? popUp->name() : std::string()));
    TargetWalker* car = Car.get();
    if (popUp == nullptr || car == nullptr) {
        return;
    }
    car->lastLocationPopUp = popUp;
    popUp->transform().setPosition(car->transform().position());
    popUp->transform().setRotation(car->transform().rotation());
    popUp->setParent(&car->gameObject());
}

void ManController::ShakePickupPanel() {
    startRoutine(pulsePanel());
}

Routine ManController::pulsePanel() {
    GameCanvasControl* hud = GCC.get();
    GameObject* panel = hud != nullptr ? hud->PickUpPanel.get() : nullptr;
    if (panel != nullptr) {
        TweenManager& tweens = engine().tweens();
        // All steps are queued at once and spaced by their own delays, so the routine does not
        // wait between them.
        for (const PanelPulse& p : kPanelPulse) {
            tweens.scale(panel, Vec3::one() * p.scale, p.duration)
                .delay(p.delay)
                .ease(Ease::OutExpo)
                .target(panel);
        }
    }
    // The function needs a co_await or co_return to be a coroutine at all; this one is its only
    // suspension.
    co_await WaitSeconds{0.0};
}

void ManController::PlayDoorOpenSound() {
    if (AudioManager* sound = AudioManager::Instance) {
        sound->playSFX("DoorOpen", 0.5f);
    }
}

void ManController::playDoorCloseSound() {
    if (AudioManager* sound = AudioManager::Instance) {
        sound->playSFX("DoorClose", 0.5f);
    }
}

} // namespace cs
