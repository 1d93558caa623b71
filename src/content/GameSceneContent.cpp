/*
 * Puts together the game scene: it fills the template registry, makes the camera, display, sound,
 * garage and coordinator, and joins them by pointers. Templates outlive a scene, so the larger
 * group is registered once and later loads find its members by name. The scene data reaches the
 * display directly, but the destination, the passenger spawner and the name plates do not exist
 * yet while the scene is built. Their share waits in a callback on the coordinator, which calls
 * configureDestinations and configureLocations once those objects are made. Objects are made
 * before whatever takes a pointer to them, so the order of the steps in build matters.
 */
#include "content/GameSceneContent.h"

#include "content/CarTemplates.h"
#include "content/DestinationTemplates.h"
#include "content/GarageContent.h"
#include "content/HudContent.h"
#include "content/MenuContent.h"
#include "content/PassengerTemplates.h"
#include "content/PlaneTemplates.h"
#include "content/RoadPictures.h"
#include "content/RoadTemplates.h"
#include "content/SceneData.h"
#include "content/TrafficTemplates.h"
#include "driving/Cam.h"
#include "driving/CarEngineSimulator.h"
#include "driving/ManController.h"
#include "driving/ManSpawner.h"
#include "driving/MapTiles.h"
#include "driving/TargetWalker.h"
#include "game/GameManager.h"
#include "game/LevelGenerator.h"
#include "hud/AudioManager.h"
#include "hud/GameCanvasControl.h"
#include "hud/GameOverPanelControl.h"
#include "hud/ProgresBarControl.h"
#include "hud/TimerManager.h"
#include "menus/DeviceSupport.h"
#include "menus/GarageControl.h"
#include "platform/audio/EngineSound.h"
#include "platform/core/Engine.h"
#include "platform/render/Camera2D.h"
#include "platform/render/Interpolate.h"
#include "platform/render/SpriteRenderer.h"
#include "rewards/AdsController.h"
#include "road/GenerateRoad.h"
#include "road/LastDestinationControl.h"
#include "road/LocationGenerator.h"
#include "road/StartLineControl.h"

namespace cs {

namespace {

// The ground under the town: the grass picture as a tile of 16 x 40 units with a copy on
// every side, kept under the camera. It waits switched off until the camera places it.
GameObject* buildBackgroundMap(World& w, GameObject* camera) {
    // The copies sit one tile apart around the middle one, so the nine pictures together cover 48
    // x 120 units. They are children of the map and move with it.
    const Vec2 tile{16.0f, 40.0f};
    GameObject* map = w.createObject("Background Map");
    // Takes the camera's place, so the camera must already be positioned when this is called.
    map->transform().setPosition(
        {camera->transform().position().x, camera->transform().position().y, 0.0f});
    RoadPictures::dress(map, "scenery/background-map", tile, 0);
    for (int across = -1; across <= 1; ++across) {
        for (int along = -1; along <= 1; ++along) {
            // The middle tile is the map object itself, dressed above; a copy here would draw the
            // same picture twice.
            if (across == 0 && along == 0) {
                continue;
            }
            GameObject* copy = w.createObject("Background Map Tile", map);
            // For example, across = -1 and along = 1 puts the copy at (-16, 40) from the middle
            // tile.
            copy->transform().setLocalPosition(
                {static_cast<float>(across) * tile.x, static_cast<float>(along) * tile.y, 0.0f});
            RoadPictures::dress(copy, "scenery/background-map", tile, 0);
        }
    }
    auto* tiles = map->addComponent<MapTiles>();
    tiles->camera = camera;
    tiles->tile = tile;
    map->setActive(false);
    return map;
}

// The customers' pictures, 15 of them.
std::string avatarSprite(int r) {
    // A number outside 0 to 14 falls back to picture 0, and one digit is padded to two: 7 gives
    // "figures/avatar-07", 12 gives "figures/avatar-12" and 20 gives "figures/avatar-00".
    const std::string n = std::to_string(r < 0 || r > 14 ? 0 : r);
    return "figures/avatar-" + std::string(n.size() < 2 ? "0" : "") + n;
}

Vec3 vec(SceneData::Vec2 v) {
    return {v.x, v.y, 0.0f};
}

} // namespace

// Each list is emptied or overwritten before it is filled, so a second call replaces the earlier
// values instead of adding to them.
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
    // One pass fills the five landmark lists, so the same index means the same landmark in each,
    // including its name on the display. A new landmark field needs its own clear above and its
    // push here to stay in step.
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
    // The ordinary destinations follow the same rule: entry i of each Normal list describes
    // destination i of the data.
    for (const SceneData::Destination& n : data.destinations) {
        d.NormalPlacementType.push_back(n.placementType);
        d.NormalLocationGap.push_back(vec(n.locationGap));
        d.NormalMonumentName.push_back(n.name);
        d.NormalMonumentScale.push_back(n.scale);
        d.NormalMonumentSprite.emplace_back(n.sprite);
        d.NormalLocatioinGeneralTypes.push_back(n.generalType);
    }
    hud.InspirationTexts = data.feedback.inspiration;
    hud.GoodFeedback = data.feedback.good;
    hud.BadFeedback = data.feedback.bad;
    hud.inspireEmoji = data.feedback.inspirationEmoji;
    hud.OrderSprite.assign(data.orders.pictures.begin(), data.orders.pictures.end());
}

void GameSceneContent::configureLocations(LocationGenerator& generator, const SceneData& data) {
    generator.locationSprite.assign(data.markerIcons.begin(), data.markerIcons.end());
    generator.Location_Index = data.placeIcons;
    for (const SceneData::City& c : data.cities) {
        // A city whose index the generator has no list for yields null and is skipped; the other
        // cities still get their places.
        if (std::vector<std::string>* list = generator.locationsOf(c.index)) {
            *list = c.places;
        }
    }
}

void GameSceneContent::build(Engine& engine, const SceneData* data) {
    // The registry belongs to the engine and is still there for the next scene, whereas the
    // objects made further down go into the current world.
    TemplateRegistry& templates = engine.templates();
    // Templates outlive scenes: register them with the first game scene.
    if (!templates.find("Roads")) {
        // Crossings find the traffic templates by name as they are built.
        TrafficTemplates::registerAll(templates);
        const RoadTemplates::Set set = RoadTemplates::registerAll(templates);
        templates.add("Level Generator", [](World& w) {
            GameObject* o = w.createObject("Level Generator");
            o->addComponent<LevelGenerator>();
            return o;
        });
        // The set is captured by value, because this function runs long after build has returned
        // and its locals are gone.
        templates.add("Roads", [set](World& w) {
            GameObject* o = w.createObject("Roads");
            RoadTemplates::configure(*o->addComponent<GenerateRoad>(), set);
            return o;
        });
        const PassengerTemplates::Set passengers = PassengerTemplates::registerAll(templates);
        templates.add("Man Spawner", [passengers](World& w) {
            GameObject* o = w.createObject("Man Spawner");
            auto* spawner = o->addComponent<ManSpawner>();
            spawner->Men = passengers.men;
            spawner->passengerLinks.avtarSprite = [](int r) { return Sprite(avatarSprite(r)); };
            // The order panel and the progress bar the figures report to.
            spawner->passengerLinks.UserOrderDetail = [](int no) {
                // The display is looked up at the moment of the call. This function is kept in a
                // template that outlives the scene, so a captured pointer could refer to the
                // display of a scene already unloaded.
                if (GameCanvasControl* hud = GameCanvasControl::Instance) {
                    hud->UserOrderDetail(no);
                }
            };
            spawner->passengerLinks.ProgressBarActivity = [](bool dropped) {
                if (ProgresBarControl* bar = ProgresBarControl::Instance) {
                    bar->ProgressBarActivity(dropped);
                }
            };
            spawner->passengerLinks.OrderspriteAndOrderstring = [] {
                const GameCanvasControl* hud = GameCanvasControl::Instance;
                // Without a display the order index falls back to 0.
                return hud != nullptr ? hud->orderIndex() : 0;
            };
            return o;
        });
        // Gives the road set's start line a fixed name, so that the end of build can find it on
        // later loads too, when the set itself is no longer at hand.
        templates.add("Start Line", [start = set.startLine, &templates](World&) {
            return templates.spawn(start);
        });
        templates.add("Finish Line", [finish = set.finishLine, &templates](World&) {
            return templates.spawn(finish);
        });
    }
    // From here on registration runs with every scene load, outside the check above, because the
    // handles are needed as locals further down.
    const TemplateId car = CarTemplates::registerAll(templates).car;
    const TemplateId destination =
        templates.addOnce("Last Destination", DestinationTemplates::buildLastDestination);
    const TemplateId locations = templates.addOnce("Location Generator", [](World& w) {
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

    // The camera looks at the start of the road until it follows the car; `Cam` sets its
    // height from where the car is to sit on screen.
    GameObject* camera = w.createObject("Main Camera");
    camera->setTag("MainCamera");
    // Placed before the background map is built, since the map copies this x and y.
    camera->transform().setPosition({0.0f, 0.0f, Cam::kDepth});
    camera->addComponent<Camera2D>()->orthographicSize = 8.0f;
    auto* cameraControl = camera->addComponent<Cam>();
    // Made before the road, so at the road's drawing order it lies under it.
    cameraControl->map = buildBackgroundMap(w, camera);
    // Drawn shifted with the car, so the car keeps its place on screen between steps.
    auto* cameraBlend = camera->addComponent<Interpolate>();

    GameObject* hudObject = w.createObject("Game Canvas");
    auto* hud = hudObject->addComponent<GameCanvasControl>();
    HudContent::build(w, *hud, data);
    // The result panel is optional here; without one the money effects are simply not set.
    if (GameOverPanelControl* panel = hud->GOPC.get()) {
        panel->MoneyParticle = templates.addOnce("Money Burst", HudContent::buildMoneyBurst);
        panel->MoneyText = templates.addOnce("Money Text", HudContent::buildMoneyText);
    }
    auto* sound = w.createObject("Audio Manager")->addComponent<AudioManager>();
    GameObject* carEngine = CarTemplates::buildEngine(w);
    // Both parts of the engine sound sit on the one object that buildEngine returns.
    sound->carEngineSimulator = carEngine->getComponent<CarEngineSimulator>();
    sound->resm = carEngine->getComponent<EngineSound>();
    GarageControl* garage = GarageContent::build(w);
    garage->MoneyParticle = templates.addOnce("Money Burst", HudContent::buildMoneyBurst);
    garage->MoneyText = templates.addOnce("Money Text", HudContent::buildMoneyText);
    // This is the "Garage Screen" object, which carries GarageControl and starts switched off, not
    // the canvas above it.
    hud->Garage = &garage->gameObject();

    GameObject* managerObject = w.createObject("Game Manager");
    auto* manager = managerObject->addComponent<GameManager>();
    manager->GCC = hud;
    manager->MC = cameraControl;
    manager->GaC = garage;
    manager->AM = sound;
    manager->templates.car = car;
    // Found by name because the block that registers these runs only with the first game scene; on
    // a later load this is the only way to their handles.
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
            // Set before the check on the data, so the fireworks are there even when a test passes
            // no scene data.
            d->MonumentParticle = fireworks;
        }
        if (data == nullptr) {
            return;
        }
        if (d != nullptr) {
            // The data pointer is kept by the callback and read when the coordinator runs it, so
            // the data must still exist then.
            configureDestinations(*d, *hud, *data);
        }
        if (ManSpawner* spawner = m.MS.get()) {
            spawner->ManColor.clear();
            for (const HexColour& c : data->palette.passengerColours) {
                // Red, green and blue are packed into one number with red highest: 255, 128, 0
                // becomes 0xFF8000. The opacity travels separately.
                spawner->ManColor.push_back(Color::rgb((c.r << 16) | (c.g << 8) | c.b, c.a));
            }
        }
        if (LocationGenerator* generator = m.LoGe.get()) {
            configureLocations(*generator, *data);
        }
    };
    // Takes the display, coordinator and camera by reference, so it comes after all three are made
    // and joined.
    MenuContent::build(engine, *hud, *manager, *camera);
    GameObject* planes = PlaneTemplates::buildController(w, plane);
    // The start line sends the planes up and opens the first order; the finish ends them.
    for (const char* line : {"Start Line", "Finish Line"}) {
        // Both lines are spawned right away, while the scene is being built. A line that cannot be
        // spawned, or that has no StartLineControl, is passed over.
        GameObject* o = templates.spawn(templates.find(line));
        if (auto* control = o != nullptr ? o->getComponent<StartLineControl>() : nullptr) {
            control->PlaneController = planes;
            control->UserOrderDetail = [](int no) {
                if (GameCanvasControl* hud = GameCanvasControl::Instance) {
                    hud->UserOrderDetail(no);
                }
            };
        }
    }
}

} // namespace cs
