#include "content/GameSceneContent.h"

#include "content/CarTemplates.h"
#include "content/DestinationTemplates.h"
#include "content/PlaneTemplates.h"
#include "content/HudContent.h"
#include "content/MenuContent.h"
#include "content/RoadTemplates.h"
#include "content/SceneData.h"
#include "driving/Cam.h"
#include "driving/CarEngineSimulator.h"
#include "driving/ManSpawner.h"
#include "driving/TargetWalker.h"
#include "game/GameManager.h"
#include "game/LevelGenerator.h"
#include "hud/AudioManager.h"
#include "hud/GameCanvasControl.h"
#include "hud/GameOverPanelControl.h"
#include "hud/TimerManager.h"
#include "menus/DeviceSupport.h"
#include "menus/GarageControl.h"
#include "platform/audio/EngineSound.h"
#include "platform/core/Engine.h"
#include "platform/render/Camera2D.h"
#include "platform/render/Interpolate.h"
#include "platform/render/SpriteRenderer.h"
#include "road/GenerateRoad.h"
#include "road/LastDestinationControl.h"
#include "road/LocationGenerator.h"
#include "rewards/AdsController.h"

namespace cs {

namespace {

Vec3 vec(SceneData::Vec2 v) {
    return {v.x, v.y, 0.0f};
}

TemplateId addOnce(TemplateRegistry& registry, const char* name,
                   TemplateRegistry::Builder builder) {
    const TemplateId existing = registry.find(name);
    return existing ? existing : registry.add(name, std::move(builder));
}

} // namespace

void GameSceneContent::configureDestinations(LastDestinationControl& d, GameCanvasControl& hud,
                                             const SceneData& data) {
    d.PlacementType.clear();
    for (const SceneData::City& c : data.cities) {
        d.PlacementType.push_back(c.placementType);
    }
    d.locationGap.clear();
    d.monumentScale.clear();
    d.monumentSprite.clear();
    d.ParticlePadding.clear();
    hud.lastLocation.clear();
    for (const SceneData::Landmark& l : data.landmarks) {
        d.locationGap.push_back(vec(l.locationGap));
        d.monumentScale.push_back(l.scale);
        d.monumentSprite.emplace_back(l.sprite);
        d.ParticlePadding.push_back(vec(l.particlePadding));
        hud.lastLocation.push_back(l.name);
    }
    d.NormalPlacementType.clear();
    d.NormalLocationGap.clear();
    d.NormalMonumentName.clear();
    d.NormalMonumentScale.clear();
    d.NormalMonumentSprite.clear();
    d.NormalLocatioinGeneralTypes.clear();
    for (const SceneData::Destination& n : data.destinations) {
        d.NormalPlacementType.push_back(n.placementType);
        d.NormalLocationGap.push_back(vec(n.locationGap));
        d.NormalMonumentName.push_back(n.name);
        d.NormalMonumentScale.push_back(n.scale);
        d.NormalMonumentSprite.emplace_back(n.sprite);
        d.NormalLocatioinGeneralTypes.push_back(n.generalType);
    }
    hud.InspirationTexts = data.feedback.inspiration;
}

void GameSceneContent::configureLocations(LocationGenerator& generator, const SceneData& data) {
    generator.locationSprite.assign(data.markerIcons.begin(), data.markerIcons.end());
    generator.Location_Index = data.placeIcons;
    for (const SceneData::City& c : data.cities) {
        if (std::vector<std::string>* list = generator.locationsOf(c.index)) {
            *list = c.places;
        }
    }
}

void GameSceneContent::build(Engine& engine, const SceneData* data) {
    TemplateRegistry& templates = engine.templates();
    // Templates outlive scenes: register them with the first game scene.
    if (!templates.find("Roads")) {
        const RoadTemplates::Set set = RoadTemplates::registerAll(templates);
        templates.add("Level Generator", [](World& w) {
            GameObject* o = w.createObject("Level Generator");
            o->addComponent<LevelGenerator>();
            return o;
        });
        templates.add("Roads", [set](World& w) {
            GameObject* o = w.createObject("Roads");
            RoadTemplates::configure(*o->addComponent<GenerateRoad>(), set);
            return o;
        });
        templates.add("Man Spawner", [](World& w) {
            GameObject* o = w.createObject("Man Spawner");
            o->addComponent<ManSpawner>();
            return o;
        });
        templates.add("Start Line", [start = set.startLine, &templates](World&) {
            return templates.spawn(start);
        });
        templates.add("Finish Line", [finish = set.finishLine, &templates](World&) {
            return templates.spawn(finish);
        });
    }
    const TemplateId car = CarTemplates::registerAll(templates).car;
    const TemplateId destination =
        addOnce(templates, "Last Destination", DestinationTemplates::buildLastDestination);
    const TemplateId locations = addOnce(templates, "Location Generator", [](World& w) {
        GameObject* o = w.createObject("Location Generator");
        o->addComponent<LocationGenerator>();
        return o;
    });
    const std::vector<TemplateId> fireworks = DestinationTemplates::registerFireworks(templates);
    const TemplateId plane = PlaneTemplates::registerPlane(templates);

    World& w = engine.world();
    // First, so the run's device fitting is there when the coordinator wakes; a copy from a
    // later load removes itself.
    w.createObject("Device Support")->addComponent<DeviceSupport>();
    // Also for the whole run: the ads and the driving clock.
    w.createObject("Ads Controller")->addComponent<AdsController>();
    w.createObject("Timer Manager")->addComponent<TimerManager>();

    // The camera looks at the start of the road until it follows the car.
    GameObject* camera = w.createObject("Main Camera");
    camera->setTag("MainCamera");
    camera->transform().setPosition({0.0f, 6.0f, -10.0f});
    camera->addComponent<Camera2D>()->orthographicSize = 8.0f;
    auto* cameraControl = camera->addComponent<Cam>();
    // Drawn shifted with the car, so the car keeps its place on screen between steps.
    auto* cameraBlend = camera->addComponent<Interpolate>();

    GameObject* hudObject = w.createObject("Game Canvas");
    auto* hud = hudObject->addComponent<GameCanvasControl>();
    HudContent::build(w, *hud, data);
    if (GameOverPanelControl* panel = hud->GOPC.get()) {
        panel->MoneyParticle = addOnce(templates, "Money Burst", HudContent::buildMoneyBurst);
        panel->MoneyText = addOnce(templates, "Money Text", HudContent::buildMoneyText);
    }
    auto* sound = w.createObject("Audio Manager")->addComponent<AudioManager>();
    GameObject* carEngine = CarTemplates::buildEngine(w);
    sound->carEngineSimulator = carEngine->getComponent<CarEngineSimulator>();
    sound->resm = carEngine->getComponent<EngineSound>();
    GameObject* garageObject = w.createObject("Garage Screen");
    auto* garage = garageObject->addComponent<GarageControl>();
    garageObject->setActive(false);

    GameObject* managerObject = w.createObject("Game Manager");
    auto* manager = managerObject->addComponent<GameManager>();
    manager->GCC = hud;
    manager->MC = cameraControl;
    manager->GaC = garage;
    manager->AM = sound;
    manager->templates.car = car;
    manager->templates.levelGenerator = templates.find("Level Generator");
    manager->templates.roads = templates.find("Roads");
    manager->templates.manSpawner = templates.find("Man Spawner");
    manager->templates.locationGenerator = locations;
    manager->templates.lastDestination = destination;
    // Filled once the set-up has made the working objects, before the level is laid.
    manager->configure = [hud, data, fireworks, cameraBlend](GameManager& m) {
        if (TargetWalker* c = m.Car.get()) {
            cameraBlend->follow = &c->gameObject();
        }
        LastDestinationControl* d = m.LDC.get();
        if (d != nullptr) {
            d->MonumentParticle = fireworks;
        }
        if (data == nullptr) {
            return;
        }
        if (d != nullptr) {
            configureDestinations(*d, *hud, *data);
        }
        if (LocationGenerator* generator = m.LoGe.get()) {
            configureLocations(*generator, *data);
        }
    };
    MenuContent::build(engine, *hud, *manager, *camera);
    templates.spawn(templates.find("Start Line"));
    templates.spawn(templates.find("Finish Line"));
    PlaneTemplates::buildController(w, plane);
}

} // namespace cs
