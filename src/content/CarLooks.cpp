/*
 * Holds the tables of car pictures, glow colours and skid colours, and builds the parts the
 * player's car wears. The tables are function-local statics, made on first use and then shared by
 * reference. configure copies them into a CarChanger as parallel lists, so a car's place in its
 * table is its index there. dress makes the child objects, hands them to the TargetWalker and the
 * changer, and calls configure on the way. It should run once per car, as a second call would add
 * the parts again.
 */
#include "content/CarLooks.h"

#include "content/RoadPictures.h"
#include "driving/ShadowControl.h"
#include "driving/TargetWalker.h"
#include "menus/CarChanger.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/SpriteRenderer.h"

namespace cs {

namespace {

// The body is drawn at 7: shadow, glow and smoke under it, decorations and driver on it.
constexpr int kUnderCar = 6;
constexpr int kOnCar = 8;
constexpr Color kShadowTint = Color::rgb(0x10131F, 95);
constexpr Color kRubber = Color::rgb(0x202128, 170);

// One name gives both pictures: "normal-0" becomes cars/normal-0 and cars/normal-0-lit, so a new
// car needs a picture under each.
CarLooks::Look car(const std::string& name, unsigned glow, float glowAt) {
    return {"cars/" + name, "cars/" + name + "-lit", Color::rgb(glow, 220), glowAt};
}

// The alpha falls from the given value to 0 while the hue moves from the first colour to the
// second, so the second colour is only approached, never seen at full strength.
ColorGradient fading(unsigned from, unsigned to, unsigned alpha) {
    return ColorGradient({{0.0f, Color::rgb(from, alpha)}, {1.0f, Color::rgb(to, 0)}});
}

GameObject* exhaust(World& w, GameObject& car) {
    // CarTemplates looks this object up by name to give the walker its smoke, so the name has to
    // match there.
    GameObject* o = w.createObject("Exhaust Smoke", &car);
    // The pipe is at the rear, right of centre; the puffs drift backwards.
    o->transform().setLocalPosition({0.24f, -0.92f, 0.0f});
    o->transform().setLocalRotation(180.0f);
    auto* smoke = o->addComponent<ParticleSystem>();
    smoke->sprite = Sprite("effects/smoke");
    // With no bursts, only the steady rate feeds the smoke: 9 puffs a second, living 0.45 to 0.8
    // seconds, leave about 4 to 7 in the air at once.
    smoke->bursts.clear();
    smoke->loop = true;
    smoke->rateOverTime = 9.0f;
    smoke->lifetime = {0.45f, 0.8f};
    smoke->speed = {0.4f, 0.9f};
    smoke->startSize = {0.16f, 0.26f};
    smoke->spin = {-60.0f, 60.0f};
    smoke->spreadAngle = 40.0f;
    smoke->drag = 1.5f;
    smoke->startColor = Color::rgb(0xE9ECF2, 150);
    smoke->colorOverLife = ColorGradient(Color::white(), Color::rgb(0xFFFFFF, 0));
    smoke->sizeOverLife = FloatCurve(0.7f, 1.8f);
    smoke->sortingOrder = kUnderCar;
    return o;
}

} // namespace

const std::vector<CarLooks::Look>& CarLooks::normalCars() {
    static const std::vector<Look> cars = {
        car("normal-0", 0xFF3046, -0.98f), car("normal-1", 0xFF2D55, -1.04f),
        car("normal-2", 0xFF4A2E, -1.06f), car("normal-3", 0xFF3B30, -1.05f),
        car("normal-4", 0xFF3046, -1.02f), car("normal-5", 0xFF2D7A, -1.05f),
        car("normal-6", 0xFF4F8B, -0.99f), car("normal-7", 0xFF3A3A, -1.04f),
        car("normal-8", 0xFF5A2A, -1.06f),
    };
    return cars;
}

const std::vector<CarLooks::Look>& CarLooks::videoCars() {
    static const std::vector<Look> cars = {
        car("video-0", 0xFF3046, -1.01f), car("video-1", 0xFF4030, -1.03f),
        car("video-2", 0xFF2D55, -1.06f), car("video-3", 0xFF3FA0, -1.05f),
        car("video-4", 0xFF3A3A, -1.05f), car("video-5", 0xFF6A30, -1.03f),
    };
    return cars;
}

const std::vector<CarLooks::Elite>& CarLooks::eliteCars() {
    static const std::vector<Elite> cars = {
        // Spoiler: dark red rubber.
        {car("elite-0", 0xFF1F3A, -1.06f), fading(0x5A0E1C, 0x2A0A10, 190), "cars/elite-0-deco"},
        // Neon underglow: cyan marks.
        {car("elite-1", 0xFF2DD2, -1.05f), fading(0x22D3EE, 0x0E7490, 170), "cars/elite-1-deco"},
        // Racing stripes: blue and white.
        {car("elite-2", 0xFF3355, -1.06f), fading(0x2F5BEA, 0xDDE6FF, 170), "cars/elite-2-deco"},
        // Flames: burnt orange.
        {car("elite-3", 0xFF7A1A, -1.06f), fading(0xFF8A1F, 0xB4230C, 190), "cars/elite-3-deco"},
    };
    return cars;
}

const ColorGradient& CarLooks::normalSkid() {
    static const ColorGradient skid(kRubber, Color::rgb(0x202128, 0));
    return skid;
}

void CarLooks::configure(CarChanger& changer) {
    changer.NormalSkidMarkColor = normalSkid();
    // The four lists grow together, one entry each per look, so index i means the same car in all
    // of them. Clearing first keeps a second call from doubling them, say 9 normal cars to 18.
    const auto fill = [](const std::vector<Look>& looks, std::vector<Sprite>& off,
                         std::vector<Sprite>& on, std::vector<Color>& glow,
                         std::vector<float>& glowAt) {
        off.clear();
        on.clear();
        glow.clear();
        glowAt.clear();
        for (const Look& l : looks) {
            off.emplace_back(l.body);
            on.emplace_back(l.lit);
            glow.push_back(l.glow);
            glowAt.push_back(l.glowAt);
        }
    };
    fill(normalCars(), changer.NormalCarLightOffSprites, changer.NormalCarLightOnSprites,
         changer.NormalCarBottomLightColors, changer.NormlCarBottomLightPosition);
    fill(videoCars(), changer.VideoCarLightOffSprites, changer.VideoCarLightOnSprites,
         changer.VideoCarBottomLightColors, changer.VideoCarBottomLightPosition);
    // fill takes plain looks, so the elite ones are gathered first. Their skid colours go into a
    // list of their own in the same loop and so keep the same index.
    std::vector<Look> elite;
    changer.VIPSkidMarkColors.clear();
    for (const Elite& e : eliteCars()) {
        elite.push_back(e.look);
        changer.VIPSkidMarkColors.push_back(e.skid);
    }
    fill(elite, changer.VIPCarLightOffSprites, changer.VIPCarLightOnSprites,
         changer.VIPCarBottomLightColors, changer.VIPCarBottomLightPosition);
}

void CarLooks::dress(GameObject& car, TargetWalker& walker) {
    World& w = car.world();
    // The shadow borrows the first normal car's body picture under a dark tint. The ShadowControl
    // and the walker both point to this one object.
    GameObject* shadow =
        RoadPictures::add(w, &car, "Car Shadow", "cars/normal-0", {}, {}, kUnderCar);
    shadow->getComponent<SpriteRenderer>()->color = kShadowTint;
    car.addComponent<ShadowControl>()->CarShadow = shadow;
    walker.CarShadow = shadow;

    // Off until the car brakes.
    GameObject* glow =
        RoadPictures::add(w, &car, "Brake Light Glow", "effects/brake-glow", {}, {}, kUnderCar);
    glow->setActive(false);
    walker.CarLightShadow = glow;

    GameObject* smoke = exhaust(w, car);

    auto* changer = car.addComponent<CarChanger>();
    configure(*changer);
    changer->Car = &walker;
    changer->CarSmoke = smoke;
    // Decorations are appended in eliteCars order, so entry i belongs to elite car i in the lists
    // configure has filled. They start hidden.
    for (const Elite& e : eliteCars()) {
        GameObject* deco =
            RoadPictures::add(w, &car, "Elite Decoration", e.decoration, {}, {}, kOnCar);
        deco->setActive(false);
        changer->VIPOObjectToActivate.emplace_back(deco);
    }

    // The figure sits in the front seat until the chosen car places it.
    walker.PlayerSprite =
        RoadPictures::add(w, &car, "Driver", "cars/driver", {0.0f, 0.065f}, {}, kOnCar);
}

} // namespace cs
