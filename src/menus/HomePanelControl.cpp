/*
 * Slides the home screen's side buttons in and out, pulses the tap picture and puts the whole
 * screen away. EnableHomePanel starts the slides and the pulse, then refreshes the garage badge.
 * DiableHomePanel kills those tweens by id, plays the reverse and leaves a timer to call
 * DisableHomeScreen. The decorative cars follow the component through onEnable and onDisable.
 * References may be empty, so they are checked before use.
 */
#include "menus/HomePanelControl.h"

#include "game/ProgressKeys.h"
#include "hud/AudioManager.h"
#include "hud/HudTrace.h"
#include "hud/UiFade.h"
#include "menus/LeaderBoardManager.h"
#include "menus/MyGameManager.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/store/KeyValueStore.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace cs {

// Instance is cleared only while it still points here, since another panel's awake may already
// have put itself there.
void HomePanelControl::onDestroy() {
    if (Instance == this) {
        Instance = nullptr;
    }
}

// Tweens only the anchored x, so the button keeps its height; a button without a RectTransform is
// skipped. The lambdas hold a raw pointer to that rect, and the tween is given the button's object
// as its target.
void HomePanelControl::slideX(Image* button, float x, double delay, bool in) {
    auto* rect = button->gameObject().getComponent<RectTransform>();
    if (rect == nullptr) {
        return;
    }
    Tween t = engine().tweens().value([rect] { return rect->anchoredPosition.x; },
                                      [rect](float v) { rect->anchoredPosition.x = v; }, x, kSlide);
    t.delay(delay).ease(in ? Ease::OutBack : Ease::InBack).target(&button->gameObject());
    // Only slides in carry the id, so killing it in DiableHomePanel leaves any slide out alone.
    if (in) {
        t.id("ButtonAppearAnimation");
    }
}

void HomePanelControl::EnableHomePanel() {
    Engine& e = engine();
    if (Image* tap = taptext.get()) {
        // The pulse starts at half alpha, climbs to 1 in a second, falls back to 0.5 in the next
        // and repeats until its id is killed.
        tap->setAlpha(0.5f);
        Tween pulse = e.tweens().sequence();
        pulse.append(UiFade::alpha(e, tap, 1.0f, 1.0));
        pulse.append(UiFade::alpha(e, tap, 0.5f, 1.0));
        pulse.loops(-1, LoopType::Yoyo).id("TaptextAnimation").target(&tap->gameObject());
    }
    double d = 0.0;
    for (size_t i = 0; i < LeftSideButtons.size(); ++i) {
        if (Image* left = LeftSideButtons[i].get()) {
            slideX(left, kInX, d, true);
        }
        // The delay grows after each side even when the button is missing, so the columns
        // alternate: row 0 starts at 0 and 0.05 s, row 1 at 0.10 and 0.15 s.
        d += kStagger;
        if (Image* right = i < RightSideButtons.size() ? RightSideButtons[i].get() : nullptr) {
            slideX(right, -kInX, d, true);
        }
        d += kStagger;
    }
    HudTrace::ui(e, gameObject().name(), "shown");
    CheckForButtonState();
}

void HomePanelControl::DiableHomePanel() {
    Engine& e = engine();
    // Both must stop first: an unfinished slide in would keep writing the same x as the slide out,
    // and the endless pulse would fight the fade of the tap picture.
    e.tweens().killById("ButtonAppearAnimation");
    e.tweens().killById("TaptextAnimation");
    double d = 0.0;
    for (size_t i = 0; i < LeftSideButtons.size(); ++i) {
        if (Image* left = LeftSideButtons[i].get()) {
            slideX(left, -kInX, d, false);
            UiFade::alpha(e, left, 0.0f, 0.5).delay(d);
            GameObject& o = left->gameObject();
            // A left button keeps its pictures under its first child; they fade with the button's
            // own delay.
            if (o.childCount() > 0) {
                GameObject* first = o.child(0);
                for (int c = 0; c < first->childCount(); ++c) {
                    if (auto* img = first->child(c)->getComponent<Image>()) {
                        UiFade::alpha(e, img, 0.0f, 0.5).delay(d);
                    }
                }
            }
        }
        d += kStagger;
        if (Image* right = i < RightSideButtons.size() ? RightSideButtons[i].get() : nullptr) {
            slideX(right, kInX, d, false);
            UiFade::alpha(e, right, 0.0f, 0.5).delay(d);
            GameObject& o = right->gameObject();
            if (o.childCount() > 0) {
                // A right button is built differently: its first child is the text label, and the
                // pictures hang under the second.
                if (auto* label = o.child(0)->getComponent<Text>()) {
                    UiFade::alpha(e, label, 0.0f, 0.5).delay(d);
                }
            }
            if (o.childCount() > 1) {
                GameObject* second = o.child(1);
                for (int c = 0; c < second->childCount(); ++c) {
                    if (auto* img = second->child(c)->getComponent<Image>()) {
                        UiFade::alpha(e, img, 0.0f, 0.5).delay(d);
                    }
                }
            }
        }
        d += kStagger;
    }
    if (GameObject* pause = PauseButton.get()) {
        pause->setActive(true);
        HudTrace::ui(e, pause->name(), "shown");
    }
    if (Image* tap = taptext.get()) {
        UiFade::alpha(e, tap, 0.0f, 0.25);
    }
    // Half a second leaves time for any slide delayed by up to 0.25 s to finish, as a slide itself
    // takes 0.25 s.
    e.timers().schedule(*this, "DisableHomeScreen", 0.5, [this] { DisableHomeScreen(); });
}

void HomePanelControl::onEnable() {
    if (GameObject* cars = HomeCars.get(); cars != nullptr && !cars->activeSelf()) {
        cars->setActive(true);
    }
}

void HomePanelControl::onDisable() {
    if (GameObject* cars = HomeCars.get(); cars != nullptr && cars->activeSelf()) {
        cars->setActive(false);
    }
}

void HomePanelControl::DisableHomeScreen() {
    gameObject().setActive(false);
    if (GameObject* cars = HomeCars.get()) {
        cars->setActive(false);
    }
    HudTrace::ui(engine(), gameObject().name(), "hidden");
}

void HomePanelControl::CheckForButtonState() {
    GameObject* badge = IndicatorPanel.get();
    if (badge == nullptr) {
        return;
    }
    const KeyValueStore* store = engine().services().store;
    const int cash = store != nullptr ? store->getInt(ProgressKeys::Cash) : 0;
    // Without a menu manager the cars count as not all unlocked, so the cash alone decides;
    // without a store the cash is 0 and the badge stays off.
    const MyGameManager* menus = MyGameManager::Inst;
    const bool allUnlocked = menus != nullptr && menus->getNumberOfUnlockedCar();
    badge->setActive(cash >= 1000 && !allUnlocked);
}

void HomePanelControl::OnLeaderBoardButtonPressed() {
    HudTrace::ui(engine(), "LeaderBoardButton", "pressed");
    if (LeaderBoardManager* board = LeaderBoardManager::Instance) {
        board->showLeaderBoard();
    }
    if (AudioManager* sound = AudioManager::Instance) {
        sound->playSFX("Button", 0.5f);
    }
}

} // namespace cs
