#include "content/CarTemplates.h"

#include "content/CarLooks.h"

#include "driving/CarEngineSimulator.h"
#include "driving/EnemyCarDetector.h"
#include "driving/TargetWalker.h"
#include "platform/audio/EngineSound.h"
#include "platform/core/World.h"
#include "platform/physics/BoxCollider2D.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/render/Interpolate.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/render/TextMesh.h"
#include "platform/render/TrailRenderer.h"

namespace cs {

namespace {

// The car waits on the first initial road, below the start line.
constexpr Vec3 kCarStartsAt{0.0f, 0.2f, 0.0f};
// The body picture is 1 x 2 units; the box is a little inside it.
constexpr Vec2 kCarBox{0.9f, 1.9f};
// Drawing orders round the body.
constexpr int kShadowOrder = CarTemplates::kCarOrder - 1;
constexpr int kOnBodyOrder = CarTemplates::kCarOrder + 1;
constexpr int kSkidOrder = CarTemplates::kCarOrder - 2;
constexpr int kTextOrder = CarTemplates::kCarOrder + 3;

GameObject* child(World& w, GameObject* parent, const char* name, const char* sprite, Vec3 at,
                  int order) {
    GameObject* o = w.createObject(name, parent);
    o->transform().setLocalPosition(at);
    auto* r = o->addComponent<SpriteRenderer>();
    r->sprite = Sprite(sprite);
    r->sortingOrder = order;
    return o;
}

GameObject* buildSkidMark(World& w) {
    GameObject* o = w.createObject("Skid Mark");
    auto* trail = o->addComponent<TrailRenderer>();
    trail->sprite = Sprite("effects/skid-mark");
    // Marks stay on the road for the rest of the level.
    trail->time = 600.0f;
    trail->startWidth = 0.8f;
    trail->endWidth = 0.8f;
    trail->minVertexDistance = 0.15f;
    trail->sortingOrder = kSkidOrder;
    trail->colorOverAge = ColorGradient(Color::rgb(0x262626, 150));
    return o;
}

GameObject* buildMoneyParticle(World& w) {
    GameObject* o = w.createObject("Money Particle");
    auto* p = o->addComponent<ParticleSystem>();
    p->sprite = Sprite("effects/money");
    p->bursts = {{0.0f, 14}};
    p->lifetime = {0.5f, 0.9f};
    p->speed = {1.5f, 3.5f};
    p->startSize = {0.25f, 0.4f};
    p->drag = 1.5f;
    p->destroyWhenDone = true;
    p->colorOverLife = ColorGradient(Color::white(), Color::rgb(0xffffff, 0));
    p->sortingOrder = kTextOrder;
    return o;
}

GameObject* buildCashText(World& w) {
    GameObject* o = w.createObject("Cash Text");
    o->transform().setLocalScale({0.4f, 0.4f, 0.4f});
    auto* t = o->addComponent<TextMesh>();
    t->fontSize = 0.7f;
    t->color = Color::rgb(0x2fbf4a);
    t->sortingOrder = kTextOrder;
    return o;
}

GameObject* buildCar(World& w, const CarTemplates::Set& set) {
    GameObject* o = w.createObject("Car");
    o->setTag("Car");
    o->transform().setPosition(kCarStartsAt);
    auto* car = o->addComponent<TargetWalker>();
    // The car stands where the level starts until the player's first touch.
    car->m_running = false;
    car->SkidMark = set.skidMark;
    car->MoneyParticle = set.moneyParticle;
    car->CashText = set.cashText;
    car->collisoinSprite = Sprite("effects/crash-ring");
    car->LightOffSprite = Sprite("cars/normal-0");
    car->LightOnSprite = Sprite("cars/normal-0-lit");
    car->SkidMarkColor = ColorGradient(Color::rgb(0x262626, 150));

    auto* body = o->addComponent<Rigidbody2D>();
    body->setBodyType(BodyType::Kinematic);
    o->addComponent<BoxCollider2D>()->setSize(kCarBox);
    // Drawn between fixed steps, smoothed over the pause at each point of the road.
    o->addComponent<Interpolate>()->smoothSteps = Interpolate::kMaxSmoothSteps;

    auto* sprite = o->addComponent<SpriteRenderer>();
    sprite->sprite = car->LightOffSprite;
    sprite->sortingOrder = CarTemplates::kCarOrder;
    car->SR = sprite;

    // Shadow, brake glow, exhaust, decorations and driver come with the chosen car's look.
    CarLooks::dress(*o, *car);
    if (GameObject* smoke = o->findChild("Exhaust Smoke"))
        car->CarSmoke = smoke->getComponent<ParticleSystem>();
    GameObject* box = child(w, o, "Food Box", "cars/order-box", {0.0f, -0.45f, 0.0f}, kOnBodyOrder);
    box->setActive(false);
    car->FoodBoxOnCar = box;

    // The warning rays start at the nose.
    GameObject* detector = w.createObject("Enemy Car Detector", o);
    detector->transform().setLocalPosition({0.0f, 0.8f, 0.0f});
    detector->addComponent<EnemyCarDetector>()->Car = car;

    return o;
}

} // namespace

CarTemplates::Set CarTemplates::registerAll(TemplateRegistry& registry) {
    Set set;
    set.skidMark = registry.addOnce("Skid Mark", buildSkidMark);
    set.moneyParticle = registry.addOnce("Money Particle", buildMoneyParticle);
    set.cashText = registry.addOnce("Cash Text", buildCashText);
    set.car = registry.addOnce("Car", [set](World& w) { return buildCar(w, set); });
    return set;
}

GameObject* CarTemplates::buildEngine(World& w) {
    GameObject* o = w.createObject("Car Engine");
    auto* speed = o->addComponent<CarEngineSimulator>();
    // Idle to full revs in about two seconds of gas.
    speed->accelerationValue = 3.0f;
    speed->pitchValue = 1.0f;
    // Off until the car first speeds up with sound on.
    o->addComponent<EngineSound>()->setEnabled(false);
    return o;
}

} // namespace cs
