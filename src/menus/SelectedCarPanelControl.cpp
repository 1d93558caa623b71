/*
 * Switches between two displays, one holding a picture per elite car and one whose car and shadow
 * sprites are swapped, then tells the object tagged "Car" to change. References that are not set
 * are skipped.
 */
#include "menus/SelectedCarPanelControl.h"

#include "menus/CarChanger.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/ui/Image.h"

namespace cs {

void SelectedCarPanelControl::onDestroy() {
    // A newer panel may already have registered itself in awake, so only its own pointer is
    // cleared.
    if (Instance == this) {
        Instance = nullptr;
    }
}

void SelectedCarPanelControl::showTheSelectedCar(const Sprite& carSprite,
                                                 const Sprite& shadowSprite, bool isVIP,
                                                 int carId) {
    GameObject* vip = VIPCarDisplay.get();
    GameObject* first = FirstCarDisplay.get();
    if (isVIP) {
        if (vip != nullptr) {
            vip->setActive(true);
            // The child index is the car id: carId 2 leaves only the third picture active, and an
            // id outside the range leaves none.
            for (int i = 0; i < vip->childCount(); ++i) {
                vip->child(i)->setActive(i == carId);
            }
        }
        if (first != nullptr) {
            first->setActive(false);
        }
    } else {
        if (vip != nullptr) {
            vip->setActive(false);
        }
        if (first != nullptr) {
            first->setActive(true);
        }
        if (Image* shadow = FirstCarShadow.get()) {
            shadow->sprite = shadowSprite;
        }
        if (Image* car = FirstCar.get()) {
            car->sprite = carSprite;
        }
    }
    // Runs for both kinds of car. ChangeCar takes no arguments, so the id given here is not passed
    // on.
    if (GameObject* car = world().findWithTag("Car")) {
        if (auto* changer = car->getComponent<CarChanger>()) {
            changer->ChangeCar();
        }
    }
}

} // namespace cs
