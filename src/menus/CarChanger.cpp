/*
 * Applies the stored car kind and id to the player's car each time the component is enabled.
 * ChangeCar picks the lists of the kind, checks the id against them and only then writes to the
 * car, so a rejected choice changes nothing. Seating the driver is a static step of its own, which
 * the garage buttons use too.
 */
#include "menus/CarChanger.h"

#include "driving/TargetWalker.h"
#include "game/ProgressKeys.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/store/KeyValueStore.h"

#include <cstddef>
#include <string>

namespace cs {

namespace {

// Points at the component's own lists without copying them; it is used only within one ChangeCar
// call.
struct KindLooks {
    const std::vector<Sprite>* off;
    const std::vector<Sprite>* on;
    const std::vector<Color>* glow;
    const std::vector<float>* glowAt;
};

// The id has to fit all four lists, so the shortest one decides: with sizes 9, 9, 8 and 9, id 8 is
// refused. The sign is tested before the cast because a negative id would turn into a huge index.
bool holds(const KindLooks& k, int id) {
    const auto within = [id](size_t n) { return id >= 0 && static_cast<size_t>(id) < n; };
    return within(k.off->size()) && within(k.on->size()) && within(k.glow->size()) &&
           within(k.glowAt->size());
}

void setActive(const ObjectRef& ref, bool on) {
    if (GameObject* o = ref.get()) {
        o->setActive(on);
    }
}

} // namespace

void CarChanger::onDestroy() {
    // Cleared only while it still points here, since the awake of another CarChanger may have
    // replaced it.
    if (Instance == this) {
        Instance = nullptr;
    }
}

void CarChanger::placeDriver(Transform& figure, int carId) {
    struct Seat {
        Vec3 at;
        float scale; // 0: the figure keeps its scale
    };
    // Indexed by car id: id 5 sits at y -0.065 with scale 1.1, while going from id 5 to id 0 moves
    // the figure but leaves it at 1.1.
    static constexpr Seat kSeats[] = {
        {{0.0f, 0.065f, 0.0f}, 0.0f},    {{0.0f, 0.065f, 0.0f}, 0.0f},
        {{0.0f, -0.193f, 0.0f}, 0.0f},   {{0.0f, -0.159f, 0.0f}, 0.0f},
        {{0.0f, 0.065f, 0.0f}, 1.1f},    {{0.0f, -0.065f, 0.0f}, 1.1f},
        {{0.0f, 0.065f, 0.0f}, 0.0f},    {{0.0f, 0.015f, 0.0f}, 0.0f},
        {{0.042f, -0.284f, 0.0f}, 1.4f},
    };
    if (carId < 0 || static_cast<size_t>(carId) >= std::size(kSeats)) {
        return;
    }
    const Seat& seat = kSeats[carId];
    figure.setLocalPosition(seat.at);
    if (seat.scale > 0.0f) {
        figure.setLocalScale({seat.scale, seat.scale, seat.scale});
    }
}

void CarChanger::ChangeCar() {
    const KeyValueStore* store = engine().services().store;
    const std::string type = store != nullptr ? store->getString(ProgressKeys::CarType) : "";
    const int id = store != nullptr ? store->getInt(ProgressKeys::CarId) : 0;

    KindLooks kind{};
    if (type == ProgressKeys::NormalCar) {
        kind = {&NormalCarLightOffSprites, &NormalCarLightOnSprites, &NormalCarBottomLightColors,
                &NormlCarBottomLightPosition};
    } else if (type == ProgressKeys::VideoCar) {
        engine().log().line("INDEX = " + std::to_string(id));
        kind = {&VideoCarLightOffSprites, &VideoCarLightOnSprites, &VideoCarBottomLightColors,
                &VideoCarBottomLightPosition};
    } else if (type == ProgressKeys::VIPCar) {
        engine().log().line("INDEX = " + std::to_string(id));
        kind = {&VIPCarLightOffSprites, &VIPCarLightOnSprites, &VIPCarBottomLightColors,
                &VIPCarBottomLightPosition};
    } else {
        return;
    }
    // Elite cars read one more list, the skid-mark colours, so their id must fit that one as well.
    const bool elite = type == ProgressKeys::VIPCar;
    // A hand-edited store may name a car the lists do not have: keep the car as it is.
    if (!holds(kind, id) || (elite && static_cast<size_t>(id) >= VIPSkidMarkColors.size())) {
        return;
    }
    TargetWalker* car = Car.get();
    if (car == nullptr) {
        return;
    }
    const size_t i = static_cast<size_t>(id);
    const Sprite& off = (*kind.off)[i];
    if (auto* body = car->gameObject().getComponent<SpriteRenderer>()) {
        body->sprite = off;
    }
    car->LightOnSprite = (*kind.on)[i];
    car->LightOffSprite = off;
    if (GameObject* shadow = car->CarShadow.get()) {
        if (auto* picture = shadow->getComponent<SpriteRenderer>()) {
            // The shadow gets the same lights-off sprite as the body, so the two outlines match.
            picture->sprite = off;
        }
    }
    if (GameObject* glow = car->CarLightShadow.get()) {
        if (auto* picture = glow->getComponent<SpriteRenderer>()) {
            picture->color = (*kind.glow)[i];
        }
        glow->transform().setLocalPosition({0.0f, (*kind.glowAt)[i], 0.0f});
    }
    if (GameObject* driver = car->PlayerSprite.get()) {
        placeDriver(driver->transform(), id);
    }

    car->SkidMarkColor = elite ? VIPSkidMarkColors[i] : NormalSkidMarkColor;
    // The loop compares instead of indexing by id, so this list may be shorter than the others: an
    // elite car without an entry just shows no decoration. Any other kind switches all of them
    // off.
    for (size_t d = 0; d < VIPOObjectToActivate.size(); ++d) {
        setActive(VIPOObjectToActivate[d], elite && d == i);
    }
    // Elite car 1 glows with neon instead of smoking.
    setActive(CarSmoke, !(elite && id == 1));
}

} // namespace cs
