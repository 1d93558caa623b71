/*
 * Draws one car's button from its state flags and handles its presses. RepresentButton turns the
 * flags into sprites, colours and badges, while OnButtonPressed hands the car id to the page and
 * then seats the driver for the stored car. The scale read on enable is the resting size that the
 * press effect and the selection pulse are both computed from.
 */
#include "menus/ButtonControl.h"

#include "driving/TargetWalker.h"
#include "game/ProgressKeys.h"
#include "menus/CarChanger.h"
#include "menus/GarageControl.h"
#include "menus/MenuFeedback.h"
#include "menus/SelectedCarPanelControl.h"
#include "menus/SubGarageControl.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/store/KeyValueStore.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

#include <string>

namespace cs {

namespace {
constexpr const char* kUnlockFlash = "playLockAnimationSeq";

void show(const Ref<Image>& image, bool on) {
    if (Image* i = image.get()) {
        i->gameObject().setActive(on);
    }
}
} // namespace

Image* ButtonControl::background() const {
    return gameObject().getComponent<Image>();
}

void ButtonControl::awake() {
    // Connecting in awake and not in onEnable means that showing the button again does not add
    // another handler.
    if (auto* button = gameObject().getComponent<Button>()) {
        button->onClick.connect([this] { OnButtonPressed(); });
    }
}

void ButtonControl::onEnable() {
    // Reading x alone is enough because setScale writes the same factor to all three axes.
    savedScale = transform().localScale().x;
}

void ButtonControl::onDisable() {
    // A button disabled in the middle of a press would otherwise stay at 0.95 of its size, and the
    // next onEnable would take that as the resting size.
    setScale(savedScale);
}

void ButtonControl::setScale(float s) {
    transform().setLocalScale({s, s, s});
}

void ButtonControl::startHover(RectTransform* picture, float rise) {
    // RepresentButton runs again on later redraws, so animationSet lets the endless tween start
    // once; a second one would take an already raised y as its base.
    if (picture == nullptr || animationSet) {
        return;
    }
    animationSet = true;
    // The end point is fixed from the y at the start: from y 0 with a rise of 10 the picture
    // swings between 0 and 10, taking 1.5 seconds each way.
    engine()
        .tweens()
        .value([picture] { return picture->anchoredPosition.y; },
               [picture](float y) { picture->anchoredPosition.y = y; },
               picture->anchoredPosition.y + rise, 1.5)
        .loops(-1, LoopType::Yoyo)
        .target(&picture->gameObject());
}

void ButtonControl::RepresentButton() {
    Image* bg = background();
    // Used by the elite and unlocked cases only; a locked car returns later without touching its
    // background or the selected-car panel.
    auto drawSelection = [this, bg](bool vip) {
        if (bg != nullptr) {
            bg->sprite = isSelected ? selectedBG : UnSelectedBG;
            bg->color = isSelected ? selectedColor : UnselectedColor;
        }
        if (isSelected) {
            if (SelectedCarPanelControl* panel = SCPC.get()) {
                panel->showTheSelectedCar(CarSprite, CarShadowSprite, vip, CarId);
            }
        }
    };
    if (isVIPButton) {
        const KeyValueStore* store = engine().services().store;
        if (CarId == 3 && store != nullptr &&
            store->getInt(ProgressKeys::indexed(ProgressKeys::VIPCar, 3)) == 1) {
            if (GameObject* label = WeekDetails.get()) {
                label->setActive(false);
            }
        }
        startHover(VIPCarSprite.get(), 5.0f);
        drawSelection(true);
        return;
    }
    Image* car = Car.get();
    Image* shadow = CarShadow.get();
    if (isUnlocked) {
        // The unlock flash tweens the same background colour, so it has to end before
        // drawSelection sets that colour, or it would write over it.
        engine().tweens().killById(kUnlockFlash);
        drawSelection(false);
        if (car != nullptr) {
            car->sprite = CarSprite;
            car->color = Color::white();
            startHover(car->gameObject().getComponent<RectTransform>(), 10.0f);
        }
        if (shadow != nullptr) {
            shadow->sprite = CarShadowSprite;
        }
        show(VideoAndInstaDisplay, false);
        return;
    }
    if (car != nullptr) {
        car->sprite = CarShadowSprite;
        car->color = Color::black();
    }
    if (shadow != nullptr) {
        shadow->sprite = CarShadowSprite;
    }
    Image* badge = VideoAndInstaDisplay.get();
    Text* count = remainingVideoNumberText.get();
    if (isInstaButton) {
        show(InstaIcon, true);
        if (badge != nullptr) {
            // This switches off the Image alone, while show() below activates its object: the
            // social-page car has an active badge object without the badge's own picture.
            badge->setEnabled(false);
        }
        show(VideoIcon, false);
        if (count != nullptr) {
            count->gameObject().setActive(false);
        }
        show(VideoAndInstaDisplay, true);
    } else if (isVideoButton) {
        show(InstaIcon, false);
        if (badge != nullptr) {
            badge->setEnabled(true);
            badge->color = RewardedVideoButtonColor;
        }
        show(VideoIcon, true);
        if (count != nullptr) {
            count->gameObject().setActive(true);
            count->text = "X" + std::to_string(NumberOfVideoRemained);
        }
        show(VideoAndInstaDisplay, true);
    }
}

void ButtonControl::OnButtonPressed() {
    Engine& e = engine();
    SubGarageControl* page = SGC.get();
    // A press on the chosen car skips the page but still goes on to seat the driver below.
    if (isSelected) {
        MenuFeedback::click(e);
    } else if (!isUnlocked && !isVIPButton) {
        // The social-page flag is tested first here and in RepresentButton, so a button with both
        // flags acts as a social-page one in both places.
        if (page != nullptr && isInstaButton) {
            page->UnlockCar(CarId, true);
        } else if (page != nullptr && isVideoButton) {
            page->UnlockCar(CarId, false);
            // Still locked: the press asks for one of the car's videos.
            if (GarageControl* garage = page->Garage.get()) {
                garage->showCarVideo(CarId);
            }
        }
        // A locked car's press ends here and leaves the driver figure alone.
        return;
    } else {
        MenuFeedback::click(e);
        if (page != nullptr) {
            page->UnlockCar(CarId, false);
        }
    }
    // Read after UnlockCar, so that a choice stored during that call is the one used for the seat.
    const KeyValueStore* store = e.services().store;
    const int chosen = store != nullptr ? store->getInt(ProgressKeys::CarId) : 0;
    e.log().line("CarID After purchase == " + std::to_string(chosen));
    if (TargetWalker* walker = TargetWalker::Inst) {
        if (GameObject* driver = walker->PlayerSprite.get()) {
            CarChanger::placeDriver(driver->transform(), chosen);
        }
    }
}

void ButtonControl::onPointerDown(const PointerEvent&) {
    // Taken from the resting size and not the current one, so repeated presses do not shrink the
    // button further.
    setScale(0.95f * savedScale);
}

void ButtonControl::onPointerUp(const PointerEvent&) {
    setScale(savedScale);
}

void ButtonControl::PlaySlectionAnimation() {
    Engine& e = engine();
    MenuFeedback::sound("CarSelection", 0.5f);
    MenuFeedback::haptic(e, HapticKind::Light);
    Image* bg = background();
    GameObject* self = &gameObject();
    // Jumps to 105% and shrinks back over 0.2 seconds; the tween's end is the resting size, so
    // ticks in quick succession do not add up.
    setScale(1.05f * savedScale);
    e.tweens().scale(self, {savedScale, savedScale, savedScale}, 0.2);
    if (bg != nullptr) {
        bg->color = SelectionAnimationColor;
        e.tweens()
            .color([bg] { return bg->color; }, [bg](Color c) { bg->color = c; }, UnselectedColor,
                   0.2)
            .target(self);
    }
}

void ButtonControl::PlayUnlockAnimation() {
    Engine& e = engine();
    MenuFeedback::sound("CarUnlock", 0.5f);
    MenuFeedback::haptic(e, HapticKind::Medium);
    Image* bg = background();
    if (bg == nullptr) {
        return;
    }
    // One pass takes 0.2 + 0.2 = 0.4 seconds, so the four passes last 1.6 seconds and end on
    // selectedColor. The shared id is what lets RepresentButton stop the flash early.
    auto get = [bg] { return bg->color; };
    auto set = [bg](Color c) { bg->color = c; };
    GameObject* self = &gameObject();
    e.tweens()
        .sequence()
        .append(e.tweens().color(get, set, SelectionAnimationColor, 0.2))
        .append(e.tweens().color(get, set, selectedColor, 0.2))
        .loops(4, LoopType::Restart)
        .id(kUnlockFlash)
        .target(self);
}

} // namespace cs
