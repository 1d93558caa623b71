/*
 * Builds the working objects of a game, links them to each other and brings the car back after a
 * crash at a crossing. Spawning and linking happen in awake(), so the links are in place when
 * start() asks for the road map. The second chance runs in two halves: GiveSecondChance() puts the
 * car into a protected state and starts an overlay fade, and the end of that fade calls
 * endSecondChanceFade() to lift the protection.
 */
#include "game/GameManager.h"

#include "driving/Cam.h"
#include "driving/ManSpawner.h"
#include "driving/TargetWalker.h"
#include "game/LevelGenerator.h"
#include "game/ProgressKeys.h"
#include "hud/AudioManager.h"
#include "hud/GameCanvasControl.h"
#include "hud/GameOverPanelControl.h"
#include "hud/UiFade.h"
#include "menus/DeviceSupport.h"
#include "menus/GarageControl.h"
#include "platform/core/Engine.h"
#include "platform/physics/Collider.h"
#include "platform/render/ParticleSystem.h"
#include "platform/services/Application.h"
#include "platform/services/Clock.h"
#include "platform/store/KeyValueStore.h"
#include "platform/ui/Image.h"
#include "road/CrossingControl.h"
#include "road/GenerateRoad.h"
#include "road/LastDestinationControl.h"
#include "road/LocationGenerator.h"

namespace cs {

namespace {
// Null means either that the template gave no object or that the object lacks a T. In the second
// case the named object has still been spawned.
template <class T> T* spawnAs(Engine& engine, TemplateId t, const char* name) {
    GameObject* o = engine.templates().spawn(t);
    if (o == nullptr) {
        return nullptr;
    }
    o->setName(name);
    return o->getComponent<T>();
}
} // namespace

void GameManager::awake() {
    Instance = this;
    applyFirstStartDefaults();
    createWorkingObjects();
    // The hook runs after spawning and linking, so it can reach and adjust the finished objects.
    if (configure) {
        configure(*this);
    }
    if (GarageControl* garage = GaC.get()) {
        garage->transform().setLocalScale({1.25f, 1.25f, 1.25f});
    }
}

void GameManager::applyFirstStartDefaults() {
    KeyValueStore* store = engine().services().store;
    if (store == nullptr) {
        return;
    }
    // Written at every start, whereas the car type below is filled in only while empty, so a
    // stored choice survives.
    store->setInt(ProgressKeys::indexed(ProgressKeys::NormalCar, 0), 1);
    if (store->getString(ProgressKeys::CarType).empty()) {
        store->setString(ProgressKeys::CarType, "NormalCar");
    }
    // The elite grant: the first start of the application has no gift-cycle start yet. A
    // stamp that is there but unreadable (a wrong type) is no first start: it grants nothing.
    if (!store->hasKey(ProgressKeys::SysString)) {
        for (int i = 0; i < 3; ++i) {
            store->setInt(ProgressKeys::indexed(ProgressKeys::VIPCar, i), 1);
        }
        // Storing the stamp is what keeps the grant from repeating: the next start finds the key
        // and skips this block. Without a clock the stamp encodes 0, but the key still exists.
        const Clock* clock = engine().services().clock;
        store->setString(ProgressKeys::SysString,
                         DeviceSupport::encodeStamp(clock != nullptr ? clock->nowSeconds() : 0));
    }
}

void GameManager::createWorkingObjects() {
    Engine& e = engine();
    Car = spawnAs<TargetWalker>(e, templates.car, "Car");
    LG = spawnAs<LevelGenerator>(e, templates.levelGenerator, "Level Generator");
    RG = spawnAs<GenerateRoad>(e, templates.roads, "Roads");
    MS = spawnAs<ManSpawner>(e, templates.manSpawner, "Man Spawner");
    LDC = spawnAs<LastDestinationControl>(e, templates.lastDestination, "Last Destination");
    LoGe = spawnAs<LocationGenerator>(e, templates.locationGenerator, "Location Generator");
    // Linking comes last because it hands around pointers to all the objects spawned above.
    wire();
}

// Each receiver is checked for null, but most of the pointers handed out are not, so a missing
// object reaches its partners as a null link.
void GameManager::wire() {
    TargetWalker* car = Car.get();
    if (GameCanvasControl* hud = GCC.get()) {
        hud->Car = car;
    }
    if (car != nullptr && RG) {
        car->Roads = &RG->gameObject();
    }
    if (LevelGenerator* lg = LG.get()) {
        lg->GR = RG.get();
    }
    if (GenerateRoad* rg = RG.get()) {
        rg->LG = LG.get();
        rg->GCC = GCC.get();
        rg->MS = MS.get();
        rg->LDC = LDC.get();
        rg->Car = car;
        rg->LoGe = LoGe.get();
    }
    if (ManSpawner* ms = MS.get()) {
        ms->GCC = GCC.get();
        ms->Car = car;
        ms->LDC = LDC.get();
    }
    if (Cam* camera = MC.get()) {
        camera->Car = car;
    }
    if (LastDestinationControl* ldc = LDC.get()) {
        ldc->Car = car;
    }
    if (AudioManager* sound = AM.get()) {
        sound->Car = car;
    }
}

void GameManager::start() {
    if (Application* app = engine().services().application) {
        app->setKeepAwake(true);
    }
    if (DeviceSupport* device = DeviceSupport::Instance) {
        device->GCC = GCC.get();
        device->setUpDeviceSupport();
    }
    if (LevelGenerator* lg = LG.get()) {
        lg->generateRoadMap();
    }
}

// Returns false when there is no panel, so the caller can tell that nothing was shown.
bool GameManager::ActivateVIPGiftPanel() {
    GameObject* panel = VIPGiftPanel.get();
    if (panel == nullptr) {
        return false;
    }
    panel->setActive(true);
    return true;
}

// Does nothing unless a crossing is recorded in DeadCrossing. The touch lock, the disabled
// collider, ContinueState and the stopped smoke all last until endSecondChanceFade() undoes them.
void GameManager::GiveSecondChance() {
    CrossingControl* crossing = DeadCrossing.get();
    if (crossing == nullptr) {
        return;
    }
    TargetWalker* car = Car.get();
    GameCanvasControl* hud = GCC.get();
    if (car != nullptr) {
        if (ParticleSystem* smoke = car->CarSmoke.get()) {
            smoke->stop();
        }
    }
    if (hud != nullptr) {
        hud->permitTouching = false;
        if (Image* overlay = hud->OverlayImage.get()) {
            // The overlay starts opaque and fades to alpha 0 over kSecondChanceFade, covering the
            // view while the crossing is cleared below.
            overlay->setAlpha(1.0f);
            UiFade::alpha(engine(), overlay, 0.0f, kSecondChanceFade).onComplete([this] {
                endSecondChanceFade();
            });
            overlay->gameObject().setActive(true);
        }
    }
    crossing->destoryTheCrossingCar();
    if (car != nullptr) {
        if (auto* box = car->gameObject().getComponent<Collider>()) {
            // With its collider off, the car cannot crash again while the fade runs.
            box->setEnabled(false);
        }
        car->ContinueState = true;
        car->m_running = true;
        // The car is running again but starts from a standstill, not at its speed before the
        // crash.
        car->m_speed = 0.0f;
        car->GameOver = false;
    }
    if (Cam* camera = MC.get()) {
        camera->followCamera = true;
    }
    if (hud != nullptr) {
        if (GameOverPanelControl* panel = hud->GOPC.get()) {
            panel->gameObject().setActive(false);
        }
    }
    // The car that hit is usually one of the crossing's own, already on its way out.
    for (const ObjectRef& hit : HitByCarEnemy) {
        if (GameObject* o = hit.get(); o != nullptr && !o->destroyed()) {
            world().destroy(o);
        }
    }
    // Emptied so that a later second chance does not go through these cars again.
    HitByCarEnemy.clear();
    if (AudioManager* sound = AM.get()) {
        sound->BGMusicActivity();
    }
}

void GameManager::endSecondChanceFade() {
    GameCanvasControl* hud = GCC.get();
    if (hud != nullptr) {
        if (Image* overlay = hud->OverlayImage.get()) {
            overlay->gameObject().setActive(false);
        }
        hud->permitTouching = true;
    }
    // The car and the HUD are looked up afresh, since either may have gone while the fade ran.
    if (TargetWalker* car = Car.get()) {
        if (auto* box = car->gameObject().getComponent<Collider>()) {
            box->setEnabled(true);
        }
        car->ContinueState = false;
        if (ParticleSystem* smoke = car->CarSmoke.get()) {
            smoke->play();
        }
    }
}

void GameManager::onDestroy() {
    // Cleared only while it still points here. If a second manager's awake() has already replaced
    // Instance, destroying the first one leaves the newer pointer alone.
    if (Instance == this) {
        Instance = nullptr;
    }
}

} // namespace cs
