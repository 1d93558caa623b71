/*
 * Dresses the stop at the end of the road and words the last passenger's request. Two sets of
 * parallel tables drive it: one indexed by the HUD's city index for a final destination, the other
 * by the stored NormalLocationCount for an ordinary one. PlaceLastPosition picks the row, fills in
 * picture and name plate and moves the object there once. The fireworks run on a timer that renews
 * itself and read the padding row of savedCityIndex, so a final placement has to come before
 * ActivateFireWorks.
 */
#include "road/LastDestinationControl.h"

#include "driving/TargetWalker.h"
#include "game/ProgressKeys.h"
#include "hud/AudioManager.h"
#include "hud/GameCanvasControl.h"
#include "menus/SettingsPanelControl.h"
#include "platform/core/Engine.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/services/Haptics.h"
#include "platform/store/KeyValueStore.h"
#include "road/LocationControl.h"

#include <array>

namespace cs {

namespace {

// An index past either end gives a value-initialised T: 0 for a scale, an empty string for a name.
// A row missing from one table therefore does not disturb what the other tables supply.
template <class T> T at(const std::vector<T>& v, int i) {
    return (i >= 0 && i < static_cast<int>(v.size())) ? v[static_cast<size_t>(i)] : T{};
}

int storedInt(Engine& engine, const char* key) {
    const KeyValueStore* store = engine.services().store;
    return store != nullptr ? store->getInt(key) : 0;
}

// In seconds: bursts fall at about 0.2, 1.7, 3.2 and so on after the fireworks are started.
constexpr double kFirstBurst = 0.2;
constexpr double kBurstEvery = 1.5;
constexpr float kBurstJitter = 0.35f;

// The requests for the general types that have their own wording.
struct TypedRequests {
    const char* type;
    std::vector<const char*> texts;
};

const std::array<TypedRequests, 4>& typedRequests() {
    static const std::array<TypedRequests, 4> table = {{
        {"Office",
         {"Take me to the office", "Get me to the office", "Going to the office",
          "Hurry, I am late for the office!", "Hurry, I am late for my meeting!",
          "Let\u2019s go to the Office", "Bring me to the Office"}},
        {"Work",
         {"Take me to work", "Get me to work", "Going to work", "Hurry, I am late for work!",
          "Hurry, I am late for my meeting!", "Let\u2019s go to work", "Bring me to work"}},
        {"School",
         {"Take me to school", "Get me to school", "Going to school",
          "Hurry, I am late for school!", "Let\u2019s go to school", "Bring me to school"}},
        {"Home",
         {"Take me to home", "Get me to home", "Going to home", "Home, Please",
          "Let\u2019s go to home", "Bring me to home"}},
    }};
    return table;
}

} // namespace

void LastDestinationControl::onDestroy() {
    // A newer instance may have taken over Inst in awake, and its pointer must survive this one's
    // end.
    if (Inst == this) {
        Inst = nullptr;
    }
}

// Reads the counter afresh at each call and stores nothing, so it can be asked before the
// destination is placed. An index outside the table yields 0.
int LastDestinationControl::returnPlacementType(int finalOrNormal, int cityIndex) const {
    if (finalOrNormal == 1) {
        return at(PlacementType, cityIndex);
    }
    return at(NormalPlacementType, storedInt(engine(), ProgressKeys::NormalLocationCount));
}

void LastDestinationControl::PlaceLastPosition(Vec3 lastDropPositiion, int finalOrNormal) {
    const GameCanvasControl* hud = GameCanvasControl::Instance;
    // Leaving here without a HUD keeps set false, so a later call can still place the destination.
    if (hud == nullptr || set) {
        return;
    }
    Vec3 gap;
    float scale = 1.0f;
    Sprite picture;
    if (finalOrNormal == 1) {
        int e = hud->cityInfoIndex;
        savedCityIndex = e;
        // City 0 has two landmarks: with NewYorkShown stored as 1, row 13 replaces row 0, and
        // savedCityIndex follows so that the fireworks use the same row.
        if (e == 0 && storedInt(engine(), ProgressKeys::NewYorkShown) == 1) {
            e = 13;
            savedCityIndex = e;
        }
        entry_ = e;
        scale = at(monumentScale, e);
        picture = at(monumentSprite, e);
        name_ = at(hud->lastLocation, e);
        gap = at(locationGap, e);
    } else {
        const int n = storedInt(engine(), ProgressKeys::NormalLocationCount);
        entry_ = n;
        scale = at(NormalMonumentScale, n);
        picture = at(NormalMonumentSprite, n);
        name_ = at(NormalMonumentName, n);
        gap = at(NormalLocationGap, n);
    }
    if (SpriteRenderer* monument = Monument.get()) {
        monument->sprite = picture;
        monument->transform().setLocalScale({scale, scale, scale});
    }
    if (LocationControl* plate = LocationName.get()) {
        plate->setLoationName(name_);
    }
    transform().setPosition(lastDropPositiion + gap);
    engine().log().line(finalOrNormal == 1 ? "-100" : "+100");
    set = true;
}

std::string LastDestinationControl::LastLocationString() {
    const int n = storedInt(engine(), ProgressKeys::NormalLocationCount);
    // Counts 0 and 1 have fixed sentences; the type table is consulted for other counts.
    if (n == 0) {
        return "Take me to the post office";
    }
    if (n == 1) {
        return "Hurry, I\u2019m late for work!";
    }
    const std::string type = at(NormalLocatioinGeneralTypes, n);
    Random& random = engine().random();
    for (const TypedRequests& t : typedRequests()) {
        if (type == t.type) {
            return t.texts[static_cast<size_t>(random.range(0, static_cast<int>(t.texts.size())))];
        }
    }
    // The integer range leaves out its upper bound, so 0 to 5 come up and 5 takes the default. A
    // type "Museum" with a draw of 0 gives "Take me to the Museum".
    switch (random.range(0, 6)) {
    case 0:
        return "Take me to the " + type;
    case 1:
        return type + ", Please";
    case 2:
        return "Get me to the " + type;
    case 3:
        return "Let\u2019s go to the " + type;
    case 4:
        return "Bring me to the " + type;
    default:
        return "Going to the " + type;
    }
}

void LastDestinationControl::ActivateFireWorks() {
    engine().timers().schedule(*this, "burst", kFirstBurst, [this] { burst(); });
}

void LastDestinationControl::burst() {
    Engine& e = engine();
    Random& random = e.random();
    const Vec3 padding = at(ParticlePadding, savedCityIndex);
    // With padding.x at 2 the burst lands about 1.65 to 2.35 to one side, at a height between 0
    // and padding.y.
    const float side = random.range(0, 2) == 0 ? 1.0f : -1.0f;
    const Vec3 offset{side * padding.x + random.range(-kBurstJitter, kBurstJitter),
                      random.range(0.0f, padding.y), 0.0f};
    if (!MonumentParticle.empty()) {
        const TemplateId effect = MonumentParticle[static_cast<size_t>(
            random.range(0, static_cast<int>(MonumentParticle.size())))];
        if (GameObject* spark = e.templates().spawn(effect)) {
            spark->transform().setPosition(transform().position() + offset);
        }
    }
    // Once the level is complete the bursts go on quietly.
    const bool vibrationOn = SettingsPanelControl::vibrationOn(e);
    // An unassigned car counts as a level still running, so it does not silence the feedback.
    const TargetWalker* car = Car.get();
    if (vibrationOn && (car == nullptr || !car->LevelComplete)) {
        if (Haptics* haptics = e.services().haptics) {
            haptics->light();
        }
        if (AudioManager* sound = AudioManager::Instance) {
            sound->playSFX("FireWork", 0.25f);
        }
    }
    // Each burst books the next one, even when no effect was spawned.
    e.timers().schedule(*this, "burst", kBurstEvery, [this] { burst(); });
}

} // namespace cs
