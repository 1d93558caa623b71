/*
 * Runs the garage's strip of car pages: which page is in front, how the strip slides to it, which
 * buttons and label go with its kind of car, and how a car is won by a random draw or by watching
 * videos. SelectedSubPanelNumber ties it together: page changes set it, and update() eases the
 * scroll position towards it and refreshes the buttons. unlockRandomColor() locks the controls for
 * a draw, and EndOfCharacterUlock() releases them. A watched video is written to the key-value
 * store first, and the pages are asked to redraw after that.
 */
#include "menus/GarageControl.h"

#include "driving/TargetWalker.h"
#include "game/ProgressKeys.h"
#include "hud/GameCanvasControl.h"
#include "menus/ButtonControl.h"
#include "menus/GarageTrace.h"
#include "menus/HomePanelControl.h"
#include "menus/MenuFeedback.h"
#include "menus/MyGameManager.h"
#include "menus/RandomUnlockButtonControl.h"
#include "menus/SelectedCarPanelControl.h"
#include "menus/SubGarageControl.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/TextMesh.h"
#include "platform/store/KeyValueStore.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Text.h"
#include "rewards/AdsController.h"
#include "rewards/RewardedVideoButtonControl.h"

#include <algorithm>

namespace cs {

namespace {
// Gives the trace its word for a page's kind. The first flag set wins, and a missing page or one
// without a flag gives an empty string.
const char* kindOf(const SubGarageControl* p) {
    if (p == nullptr) {
        return "";
    }
    return p->Normal ? "normal" : p->Video ? "video" : p->Legendary ? "elite" : "";
}
// A missing page matches nothing, not even another missing page, so ButtonAtivity() counts it as a
// change of kind.
bool sameKind(const SubGarageControl* a, const SubGarageControl* b) {
    return a != nullptr && b != nullptr && a->Normal == b->Normal && a->Video == b->Video &&
           a->Legendary == b->Legendary;
}
} // namespace

// Gives null for an index outside the strip, an empty reference or a panel without the component,
// so callers may pass any index but must test the result.
SubGarageControl* GarageControl::page(int index) const {
    if (index < 0 || index >= pageCount()) {
        return nullptr;
    }
    Image* panel = SubPanels[static_cast<size_t>(index)].get();
    return panel != nullptr ? panel->gameObject().getComponent<SubGarageControl>() : nullptr;
}

void GarageControl::awake() {
    Instance = this;
    for (int i = 0; i < pageCount(); ++i) {
        if (SubGarageControl* p = page(i)) {
            // The page gets its links to the garage and the selected-car panel before its first
            // draw, so both are in place by then.
            p->Garage = this;
            p->SCPC = SCPC;
            p->RepresentButtonForFirstTime();
        }
    }
}

void GarageControl::onDestroy() {
    // A newer garage may have put itself into Instance by now, and its entry must stay.
    if (Instance == this) {
        Instance = nullptr;
    }
}

void GarageControl::open() {
    if (!gameObject().activeSelf()) {
        gameObject().setActive(true);
    }
}

// Runs on opening and again in every update(), so if other code permits touching while the garage
// is up, the next frame takes it back.
void GarageControl::closeTouchGate() {
    // The play screen under the garage must not take the garage's presses as gas.
    if (GameCanvasControl* hud = GameCanvasControl::Instance) {
        hud->permitTouching = false;
    }
    if (TargetWalker* car = TargetWalker::Inst) {
        car->TouchDetected = false;
    }
}

void GarageControl::onEnable() {
    const MyGameManager* menus = MyGameManager::Inst;
    const GameObject* home = menus != nullptr ? menus->HomePanel.get() : nullptr;
    // Noted at opening, because OnBackButtonPressed() needs to know what was on screen then, not
    // what is there at closing.
    homeUnder_ = home != nullptr && home->activeSelf();
    closeTouchGate();
    GarageTrace::plain(engine(), "opened");
    engine().tweens().scale(&gameObject(), {1.1f, 1.1f, 1.1f}, 0.25);
    // Only the first opening jumps to the chosen car's page; later ones keep the page last
    // selected. The jump also sets startComplete, without which update() does not slide the strip.
    if (!FirstMoveDone) {
        FirstMoveDone = true;
        GotoDirectCurrentSeletedPanel(GetSelectedCarPanelIndex());
    }
}

void GarageControl::onDisable() {
    // Left larger than the resting size, so the next opening shrinks from 1.25 to 1.1 in
    // onEnable().
    transform().setLocalScale({1.25f, 1.25f, 1.25f});
}

void GarageControl::update() {
    closeTouchGate();
    if (dragging || !startComplete) {
        return;
    }
    LerpToButton();
}

// Finds the page of the stored car by kind and id. Normal cars are looked for on pages 0 to 2 and
// video cars on page 3, while the VIP kind goes to the last page. Anything that matches no page
// gives page 0, so the order of the pages in the strip matters here.
int GarageControl::GetSelectedCarPanelIndex() const {
    const KeyValueStore* store = engine().services().store;
    if (store == nullptr) {
        return 0;
    }
    const std::string kind = store->getString(ProgressKeys::CarType);
    const int id = store->getInt(ProgressKeys::CarId);
    auto holds = [this, id](int p) {
        const SubGarageControl* s = page(p);
        // IndexMin belongs to the page and IndexMax does not: a page from 0 to 9 holds ids 0 to 8.
        return s != nullptr && id >= s->IndexMin && id < s->IndexMax;
    };
    if (kind == ProgressKeys::NormalCar) {
        for (int p = 0; p < 3; ++p) {
            if (holds(p)) {
                return p;
            }
        }
        return 0;
    }
    if (kind == ProgressKeys::VideoCar) {
        return holds(3) ? 3 : 0;
    }
    if (kind == ProgressKeys::VIPCar) {
        // An empty strip would give -1 here; the limit turns it into 0.
        return std::max(0, pageCount() - 1);
    }
    return 0;
}

// Puts the strip on a page at once, without the slide, and sets startComplete, which lets update()
// and selectPage() work from then on.
void GarageControl::GotoDirectCurrentSeletedPanel(int selectedPanelNo) {
    SelectedSubPanelNumber = selectedPanelNo;
    if (ScrollRect* sr = SR.get(); sr != nullptr && pageCount() > 1) {
        // Pages are spread evenly over the scroll range 0 to 1: with five pages, page 3 sits at 3
        // / 4 = 0.75. A single page is left out above because it would divide by zero.
        const float at = static_cast<float>(selectedPanelNo) / static_cast<float>(pageCount() - 1);
        sr->setHorizontalNormalizedPosition(std::min(at, 1.0f));
    }
    startComplete = true;
    if (selectedPanelNo == pageCount() - 1) {
        represetAllTheButtons();
    }
    ButtonAtivity();
}

void GarageControl::LerpToButton() {
    ScrollRect* sr = SR.get();
    if (sr == nullptr || pageCount() < 2) {
        return;
    }
    const float target = std::min(
        static_cast<float>(SelectedSubPanelNumber) / static_cast<float>(pageCount() - 1), 1.0f);
    const float from = sr->horizontalNormalizedPosition();
    // Each frame covers a share of the distance still left, about a sixth at 60 frames a second,
    // so the strip starts fast and settles gently. The limit of 1 keeps a frame longer than 0.1 s
    // from overshooting the page.
    const float k = std::min(1.0f, 10.0f * static_cast<float>(engine().time().deltaTime()));
    sr->setHorizontalNormalizedPosition(from + (target - from) * k);
    ButtonAtivity();
}

// Works out where a swipe should end but does not select that page itself. A small swipe steps
// from the selected page and stops at either end; any other takes the page nearest to the strip's
// present position.
int GarageControl::GetCurrentSubPanelNumber(bool smallSwipe, int direction) {
    const int n = pageCount();
    if (n < 2) {
        return 0;
    }
    if (smallSwipe) {
        const int t = SelectedSubPanelNumber + direction;
        return t >= n - 1 ? n - 1 : std::max(t, 0);
    }
    // The distance between two pages, and half of it. With five pages these are 0.25 and 0.125, so
    // page 1 reaches from 0.125 up to 0.375, and a position of 0.4 gives page 2.
    const float a = 1.0f / static_cast<float>(n - 1);
    const float b = a / 2.0f;
    ScrollRect* sr = SR.get();
    const float at =
        std::clamp(sr != nullptr ? sr->horizontalNormalizedPosition() : 0.0f, 0.0f, 1.0f);
    for (int i = 0; i <= n - 2; ++i) {
        const float lo = i == 0 ? 0.0f : a * static_cast<float>(i) - b;
        const float hi = a * static_cast<float>(i) + b;
        if (at >= lo && at < hi) {
            return i;
        }
    }
    // Positions past the last boundary, 0.875 with five pages, belong to the last page.
    return n - 1;
}

void GarageControl::selectPage(int index) {
    // disableScrolling is set during a draw, so a press cannot move the selection off the page
    // whose car is being drawn.
    if (disableScrolling || !startComplete || index < 0 || index >= pageCount()) {
        return;
    }
    MenuFeedback::click(engine());
    // Only the number changes here; the slide, dots, buttons and label follow in the next
    // update().
    SelectedSubPanelNumber = index;
}

// Fades the panel and its text out and back in, an eighth of a second each way, while the panel's
// colour moves to the new one over the same quarter second.
void GarageControl::changeLabel(const Color& colour, const std::string& label) {
    Engine& e = engine();
    if (Image* bg = UnlockTypePanel.get()) {
        GameObject* o = &bg->gameObject();
        e.tweens()
            .value([bg] { return bg->alpha(); }, [bg](float a) { bg->setAlpha(a); }, 0.0f, 0.125)
            .target(o)
            .onComplete([&e, bg, o] {
                e.tweens()
                    .value([bg] { return bg->alpha(); }, [bg](float a) { bg->setAlpha(a); }, 1.0f,
                           0.125)
                    .target(o);
            });
        // The colour's own tween leaves the alpha to the fade.
        const Color to = colour;
        e.tweens()
            .color([bg] { return bg->color; },
                   [bg](Color c) {
                       bg->color = Color{c.r, c.g, c.b, bg->color.a};
                   },
                   Color{to.r, to.g, to.b, bg->color.a}, 0.25)
            .target(o);
    }
    if (Text* t = UnlockTypeText.get()) {
        GameObject* o = &t->gameObject();
        e.tweens()
            .value([t] { return t->alpha(); }, [t](float a) { t->setAlpha(a); }, 0.0f, 0.125)
            .target(o)
            .onComplete([&e, t, o, label] {
                // Swapped while the text is invisible. The callback holds its own copy of the
                // label, since the caller's string may be gone by now.
                t->text = label;
                e.tweens()
                    .value([t] { return t->alpha(); }, [t](float a) { t->setAlpha(a); }, 1.0f,
                           0.125)
                    .target(o);
            });
    }
}

// Brings the dots, buttons and label in line with the selected page. LerpToButton() calls it every
// frame, so whatever starts a tween here must wait for a change of kind, or the label's fade would
// begin anew each frame.
void GarageControl::ButtonAtivity() {
    if (GameObject* dots = ScrollIndicators.get()) {
        for (int i = 0; i < dots->childCount(); ++i) {
            if (auto* dot = dots->child(i)->getComponent<Image>()) {
                dot->color = i == SelectedSubPanelNumber ? scrollOnColor : scrollOffColor;
            }
        }
    }
    SubGarageControl* selected = page(SelectedSubPanelNumber);
    SubGarageControl* previous = page(previousSubPanelNumber);
    // Compared with the page of the last call, so it holds for one call after a move between
    // kinds. Going from one normal page to another leaves the label alone.
    const bool kindChanged = !sameKind(selected, previous);
    RandomUnlockButtonControl* random = RandomUnLockButton.get();
    RewardedVideoButtonControl* video = CashRewardedButton.get();
    auto hideButtons = [random, video] {
        if (random != nullptr) {
            random->DisableTheButton();
        }
        if (video != nullptr) {
            video->DisableTheButton();
        }
    };
    if (selected != nullptr && selected->Normal) {
        // Tested on every call, not just on a change of kind: normal pages differ in what is still
        // locked, and the last locked car can be won while its page is in front.
        if (!selected->LockedCar.empty()) {
            if (random != nullptr) {
                random->gameObject().setActive(true);
            }
            if (video != nullptr) {
                video->gameObject().setActive(true);
            }
        } else {
            hideButtons();
        }
        if (kindChanged) {
            changeLabel(NormalUnlockColor, "UNLOCK FOR CASH");
        }
    } else if (selected != nullptr && selected->Video) {
        if (kindChanged) {
            hideButtons();
            changeLabel(VideoUnlockColor, "WATCH VIDEOS");
        }
    } else if (selected != nullptr && selected->Legendary) {
        if (kindChanged) {
            hideButtons();
            changeLabel(legendarUnlockColor, "ELITE CARS");
        }
    }
    previousSubPanelNumber = SelectedSubPanelNumber;
    // Keeps the trace to one line per page change instead of one per frame.
    if (tracedPage_ != SelectedSubPanelNumber) {
        tracedPage_ = SelectedSubPanelNumber;
        GarageTrace::page(engine(), SelectedSubPanelNumber, kindOf(selected));
    }
}

void GarageControl::represetAllTheButtons() {
    for (int i = 0; i < pageCount(); ++i) {
        if (SubGarageControl* p = page(i)) {
            p->RepresentAllButtons();
        }
    }
}

// Starts a random draw on the page in front, provided it is a normal page with a locked car and no
// draw running. The scrolling, both offer buttons and the back button are locked before the draw
// begins, and they stay so until EndOfCharacterUlock() is called.
void GarageControl::unlockRandomColor() {
    SubGarageControl* p = page(SelectedSubPanelNumber);
    if (p == nullptr || !p->Normal || p->LockedCar.empty() || p->drawing()) {
        return;
    }
    if (ScrollRect* sr = SR.get()) {
        sr->horizontal = false;
    }
    disableScrolling = true;
    if (RandomUnlockButtonControl* random = RandomUnLockButton.get()) {
        random->stopClickActivity = true;
    }
    if (RewardedVideoButtonControl* video = CashRewardedButton.get()) {
        video->stopClickActivity = true;
    }
    if (Button* back = BackButton.get()) {
        back->interactable = false;
    }
    startStripAnimation();
    p->UnlockRandomCar();
}

// Releases each lock that unlockRandomColor() sets, so a control added there needs its counterpart
// here. The sway of the page is ended separately, by stopStripAnimation().
void GarageControl::EndOfCharacterUlock() {
    if (ScrollRect* sr = SR.get()) {
        sr->horizontal = true;
    }
    disableScrolling = false;
    if (RandomUnlockButtonControl* random = RandomUnLockButton.get()) {
        random->stopClickActivity = false;
    }
    if (RewardedVideoButtonControl* video = CashRewardedButton.get()) {
        video->stopClickActivity = false;
    }
    if (Button* back = BackButton.get()) {
        back->interactable = true;
    }
}

void GarageControl::startStripAnimation() {
    Image* panel = SelectedSubPanelNumber < pageCount()
                       ? SubPanels[static_cast<size_t>(SelectedSubPanelNumber)].get()
                       : nullptr;
    if (panel == nullptr) {
        return;
    }
    GameObject* o = &panel->gameObject();
    // The sway loops back and forth without end, so its handle is kept for stopStripAnimation() to
    // kill.
    sway_ = engine()
                .tweens()
                .scale(o, {1.03f, 1.03f, 1.0f}, 0.3)
                .ease(Ease::InOutSine)
                .loops(-1, LoopType::Yoyo)
                .target(o)
                .play();
}

void GarageControl::stopStripAnimation() {
    engine().tweens().kill(sway_);
    sway_ = {};
    // The sway can be cut off in mid-swing, so the scale is put back to 1. Every page is reset,
    // which works whichever one is selected by now.
    for (const Ref<Image>& panel : SubPanels) {
        if (Image* p = panel.get()) {
            p->transform().setLocalScale({1, 1, 1});
        }
    }
}

void GarageControl::OnBackButtonPressed() {
    MenuFeedback::sound("Button", 0.5f);
    if (HomePanelControl* home = HomePanelControl::Instance) {
        home->CheckForButtonState();
    }
    gameObject().setActive(false);
    GarageTrace::plain(engine(), "closed");
    if (GameCanvasControl* hud = GameCanvasControl::Instance) {
        // Must come after the garage is switched off, as an active garage shuts the gate again in
        // its next update().
        hud->permitTouching = true;
    }
    if (MyGameManager* menus = MyGameManager::Inst) {
        // Back to the screen it was opened from: the home screen only if it was up then,
        // so a level-end panel is not left under the home panel.
        if (GameObject* home = menus->HomePanel.get(); home != nullptr && homeUnder_) {
            home->setActive(true);
        }
        menus->setScreen("CarPurchasePanelClose");
        // Back on the home screen with another building behind it.
        if (Image* building = menus->BuildingSP.get();
            building != nullptr && !menus->Building.empty()) {
            const int n = static_cast<int>(menus->Building.size());
            building->sprite = menus->Building[static_cast<size_t>(engine().random().range(0, n))];
        }
    }
}

// Counts one watched video towards a car. With 2 left it stores 1 and redraws the pages; with 1
// left it stores 0, unlocks the car, makes it the chosen one and plays its unlock flash.
void GarageControl::OnReceivedCarReward(int CarId) {
    Engine& e = engine();
    KeyValueStore* store = e.services().store;
    if (store == nullptr) {
        return;
    }
    const std::string key = ProgressKeys::indexed(ProgressKeys::VideoRemained, CarId);
    const int remaining = store->getInt(key) - 1;
    // The last video's count and the car it unlocks are one change.
    store->atomically([&] {
        store->setInt(key, remaining);
        if (remaining == 0) {
            store->setInt(ProgressKeys::indexed(ProgressKeys::VideoCar, CarId), 1);
            store->setString(ProgressKeys::CarType, ProgressKeys::VideoCar);
            store->setInt(ProgressKeys::CarId, CarId);
        }
    });
    GarageTrace::video(e, CarId, remaining);
    if (remaining != 0) {
        MenuFeedback::haptic(e, HapticKind::Light);
        represetAllTheButtons();
        return;
    }
    GarageTrace::unlocked(e, ProgressKeys::VideoCar, CarId, "video");
    GarageTrace::chosen(e, ProgressKeys::VideoCar, CarId);
    represetAllTheButtons();
    for (int i = 0; i < pageCount(); ++i) {
        SubGarageControl* p = page(i);
        if (p == nullptr || !p->Video) {
            continue;
        }
        for (const Ref<ButtonControl>& ref : p->CarButtons) {
            if (ButtonControl* b = ref.get(); b != nullptr && b->CarId == CarId) {
                b->PlayUnlockAnimation();
                // Ends the search on this page only; the other video pages are still looked
                // through.
                break;
            }
        }
    }
}

void GarageControl::showCarVideo(int carId) {
    AdsController* ads = AdsController::instance;
    if (ads == nullptr) {
        return;
    }
    MenuFeedback::click(engine());
    // With no video ready, no reward is set, so this press does not count towards the car and the
    // player has to press again.
    if (!ads->IsRewardAwailable()) {
        ads->ShowRewardBasedVideo(); // asks for a new one
        return;
    }
    // The reward comes later, when the garage may be gone, so the callback keeps a Ref and tests
    // it instead of holding a bare pointer.
    Ref<GarageControl> self = this;
    ads->oneOffReward = [self, carId] {
        if (GarageControl* garage = self.get()) {
            garage->OnReceivedCarReward(carId);
        }
    };
    ads->ShowRewardBasedVideo();
}

// Shows a payment with sound, haptics, a burst of notes and a rising "+amount"; it changes no
// balance itself.
void GarageControl::GiveDollar(int amount) {
    Engine& e = engine();
    MenuFeedback::sound("RewardedButton", 0.5f);
    MenuFeedback::haptic(e, HapticKind::Light);
    RewardedVideoButtonControl* button = CashRewardedButton.get();
    // The effects start at the cash button, or at the garage's own position when there is none.
    const Vec3 at = button != nullptr ? button->transform().position() : transform().position();
    if (GameObject* burst = e.templates().spawn(MoneyParticle, at, 0.0f)) {
        if (auto* particles = burst->getComponent<ParticleSystem>()) {
            particles->sortingOrder = 21;
        }
    }
    GameObject* floating = e.templates().spawn(MoneyText, at, 0.0f);
    auto* mesh = floating != nullptr ? floating->getComponent<TextMesh>() : nullptr;
    if (mesh == nullptr) {
        return;
    }
    mesh->text = "+" + std::to_string(amount);
    // Starts invisible, then fades in for 0.5 s, stays for 0.5 s and fades out in 0.25 s, 1.25 s
    // in all.
    mesh->color.a = 0.0f;
    auto get = [mesh] { return mesh->color.a; };
    auto set = [mesh](float a) { mesh->color.a = a; };
    // The text's template removes it once it has faded.
    e.tweens().value(get, set, 1.0f, 0.5).target(floating).onComplete([&e, get, set, floating] {
        e.tweens().value(get, set, 0.0f, 0.25).delay(0.5).target(floating);
    });
    // Rises during the fade-in only; the easing carries it a little past its end point and back.
    e.tweens().position(floating, at + Vec3{0.0f, 1.25f, 0.0f}, 0.5).ease(Ease::OutBack);
}

} // namespace cs
