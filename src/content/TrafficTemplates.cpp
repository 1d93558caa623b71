/*
 * Builds the road traffic out of components and registers each builder as a named template.
 * registerAll() and find() go through the same names, so a set can be fetched again from the
 * registry alone. Cars and the train share the shadow and body helpers, and both carry an
 * EnemyCarControl, which looks up the body, collider and sprites put together here.
 */
#include "content/TrafficTemplates.h"

#include "content/CarTemplates.h"
#include "content/GameLayers.h"
#include "driving/EnemyCarControl.h"
#include "driving/EnemyCarFollowScript.h"
#include "driving/PoliceCarLightControl.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/World.h"
#include "platform/physics/BoxCollider2D.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/render/Interpolate.h"
#include "platform/render/SpriteRenderer.h"

#include <string>

namespace cs {

namespace {

// One below the vehicles' own order, so a shadow never covers a car or wagon drawn at kCarOrder.
constexpr int kShadowOrder = CarTemplates::kCarOrder - 1;

// One vehicle's picture and drawn size; buildCar derives the shadow and the collision box from the
// same size.
struct Look {
    const char* sprite;
    Vec2 size; // world units, from the picture at 128 px a unit
};

// Ten cars, the police car, and the truck last.
const Look kLooks[TrafficTemplates::kCarKinds + 1] = {
    {"traffic/car-0", {1.0f, 2.0f}},       {"traffic/car-1", {1.0f, 1.8125f}},
    {"traffic/car-2", {1.0f, 2.0f}},       {"traffic/car-3", {1.0f, 2.125f}},
    {"traffic/car-4", {1.0f, 2.0f}},       {"traffic/car-5", {1.0f, 2.0f}},
    {"traffic/car-6", {0.9375f, 1.6875f}}, {"traffic/car-7", {1.0f, 2.0625f}},
    {"traffic/car-8", {1.0f, 2.0f}},       {"traffic/car-9", {1.0f, 2.125f}},
    {"traffic/police", {1.0f, 2.0f}},      {"traffic/truck", {1.125f, 3.0f}},
};

// Adds a child slightly larger than `size`, 0.15 below `y` in the parent's space. A 1 by 2 car
// gets a 1.05 by 2.04 shadow, which shows mainly at its lower end.
GameObject* shadow(World& w, GameObject* parent, Vec2 size, float y) {
    GameObject* o = w.createObject("Shadow", parent);
    o->transform().setLocalPosition({0.0f, y - 0.15f, 0.0f});
    auto* r = o->addComponent<SpriteRenderer>();
    r->sprite = Sprite("cars/shadow");
    r->size = {size.x * 1.05f, size.y * 1.02f};
    r->sortingOrder = kShadowOrder;
    return o;
}

// A body on the traffic layer that the player's car crashes into.
void body(GameObject* o, Vec2 box, Vec2 offset = {}) {
    o->setTag("EnemyCar");
    o->setLayer(GameLayers::kEnemyCar);
    auto* rb = o->addComponent<Rigidbody2D>();
    // A kinematic body moves by the velocity it is given and is not pushed by impacts;
    // EnemyCarControl sets that velocity at the physics step.
    rb->setBodyType(BodyType::Kinematic);
    auto* collider = o->addComponent<BoxCollider2D>();
    collider->setSize(box);
    collider->setOffset(offset);
    o->addComponent<Interpolate>();
}

GameObject* buildCar(World& w, const Look& look) {
    GameObject* o = w.createObject(std::string("Traffic ") + look.sprite);
    // The shadow is the first child: a car on a fly-over draws it just under itself.
    shadow(w, o, look.size, 0.0f);
    // The box is a little smaller than the picture, so grazing the drawn edge is no crash: a 1 by
    // 2 car collides as 0.9 by 1.88.
    body(o, {look.size.x * 0.9f, look.size.y * 0.94f});
    auto* sprite = o->addComponent<SpriteRenderer>();
    sprite->sprite = Sprite(look.sprite);
    sprite->size = look.size;
    sprite->sortingOrder = CarTemplates::kCarOrder;
    o->addComponent<EnemyCarControl>();
    // Added switched off: a car that follows no path is moved by EnemyCarControl's velocity alone.
    o->addComponent<EnemyCarFollowScript>()->setEnabled(false);
    if (std::string(look.sprite) == "traffic/police") {
        // Two beams on the roof, a quarter turn apart, sweep slowly round as the car goes
        // (the light bar's own 10 degrees a second).
        GameObject* lights = w.createObject("Lights", o);
        lights->transform().setLocalPosition({0.0f, 0.1f, 0.0f});
        lights->addComponent<PoliceCarLightControl>();
        const char* beams[] = {"traffic/police-beam-red", "traffic/police-beam-blue"};
        for (int i = 0; i < 2; ++i) {
            GameObject* beam = w.createObject("Beam", lights);
            beam->transform().setLocalRotation(90.0f * static_cast<float>(i));
            auto* r = beam->addComponent<SpriteRenderer>();
            r->sprite = Sprite(beams[i]);
            // One above the car's order, so the beams are drawn over the roof.
            r->sortingOrder = CarTemplates::kCarOrder + 1;
        }
    }
    return o;
}

// The object's origin is the middle of the engine, and everything else lies behind it along
// negative y. The whole train is 11.75 long, so its middle is (11.75 - 4.25) / 2 = 3.75 behind the
// origin; the shadow and the collision box are both centred there.
GameObject* buildTrain(World& w) {
    GameObject* o = w.createObject("Train");
    constexpr float engineLength = 4.25f;
    constexpr float wagonLength = 3.75f;
    constexpr float width = 1.25f;
    shadow(w, o, {width, TrafficTemplates::kTrainLength},
           -(TrafficTemplates::kTrainLength - engineLength) * 0.5f);
    // The wagons trail behind the engine.
    for (int i = 0; i < 2; ++i) {
        // EnemyCarControl finds the wagons by this exact name when it changes their pictures; the
        // shadow child has a sprite too and must not match.
        GameObject* wagon = w.createObject("Wagon", o);
        // The wagon centres come out at -4 and -7.75. The engine ends at -2.125, the first wagon
        // at -5.875 and the second at -9.625, with no gap between them.
        wagon->transform().setLocalPosition(
            {0.0f, -(engineLength + wagonLength) * 0.5f - static_cast<float>(i) * wagonLength,
             0.0f});
        auto* r = wagon->addComponent<SpriteRenderer>();
        r->sprite = Sprite("traffic/train-0-wagon");
        r->size = {width, wagonLength};
        r->sortingOrder = CarTemplates::kCarOrder;
    }
    body(o, {width * 0.9f, TrafficTemplates::kTrainLength - 0.1f},
         {0.0f, -(TrafficTemplates::kTrainLength - engineLength) * 0.5f});
    auto* sprite = o->addComponent<SpriteRenderer>();
    sprite->sprite = Sprite("traffic/train-0");
    sprite->size = {width, engineLength};
    sprite->sortingOrder = CarTemplates::kCarOrder;
    auto* control = o->addComponent<EnemyCarControl>();
    control->isTrain = true;
    // The two lists run in parallel: a single index picks the engine and the wagons that belong to
    // it, so they must keep the same order and length.
    control->TrainSprite = {Sprite("traffic/train-0"), Sprite("traffic/train-1")};
    control->WagonSprite = {Sprite("traffic/train-0-wagon"), Sprite("traffic/train-1-wagon")};
    // The train's own sound source: the horn swells and fades with the train's distance.
    auto* sound = o->addComponent<AudioSource>();
    sound->name = "ASTrain";
    // Silent at first; EnemyCarControl::fixedUpdate raises the volume when the player's car is
    // near.
    sound->setVolume(0.0f);
    control->ASTrain = sound;
    return o;
}

// The registry key of a car kind. Registering and finding both build it here, so the two cannot
// drift apart.
std::string carName(int i) {
    return "Traffic Car " + std::to_string(i);
}

} // namespace

TrafficTemplates::Set TrafficTemplates::registerAll(TemplateRegistry& registry) {
    Set set;
    // The bound is inclusive because the table holds kCarKinds + 1 looks; the truck, at index
    // kCarKinds, is pushed last.
    for (int i = 0; i <= kCarKinds; ++i) {
        const Look& look = kLooks[i];
        // The builder runs later and keeps a reference to its look. That holds because the table
        // lives as long as the program; a look local to this function would dangle.
        set.cars.push_back(
            registry.addOnce(carName(i), [&look](World& w) { return buildCar(w, look); }));
    }
    set.train = registry.addOnce("Train", buildTrain);
    return set;
}

TrafficTemplates::Set TrafficTemplates::find(const TemplateRegistry& registry) {
    Set set;
    for (int i = 0; i <= kCarKinds; ++i) {
        // A kind that is not registered is skipped, so `cars` may be shorter than the table, but
        // its order is kept.
        if (const TemplateId t = registry.find(carName(i))) {
            set.cars.push_back(t);
        }
    }
    set.train = registry.find("Train");
    return set;
}

} // namespace cs
