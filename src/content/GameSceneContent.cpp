#include "content/GameSceneContent.h"

#include "content/DestinationTemplates.h"
#include "content/RoadTemplates.h"
#include "content/SceneData.h"
#include "driving/ManSpawner.h"
#include "game/GameManager.h"
#include "game/LevelGenerator.h"
#include "hud/GameCanvasControl.h"
#include "platform/core/Engine.h"
#include "platform/render/Camera2D.h"
#include "road/GenerateRoad.h"
#include "road/LastDestinationControl.h"
#include "road/LocationGenerator.h"

namespace cs {

void GameSceneContent::configureDestinations(LastDestinationControl& d, GameCanvasControl& hud,
                                             const SceneData& data) {
    d.PlacementType.clear();
    for (const SceneData::City& c : data.cities) {
        d.PlacementType.push_back(c.placementType);
    }
    d.locationGap.clear();
    hud.lastLocation.clear();
    for (const SceneData::Landmark& l : data.landmarks) {
        d.locationGap.push_back({l.locationGap.x, l.locationGap.y});
        hud.lastLocation.push_back(l.name);
    }
    d.NormalPlacementType.clear();
    d.NormalLocationGap.clear();
    d.NormalMonumentName.clear();
    for (const SceneData::Destination& n : data.destinations) {
        d.NormalPlacementType.push_back(n.placementType);
        d.NormalLocationGap.push_back({n.locationGap.x, n.locationGap.y});
        d.NormalMonumentName.push_back(n.name);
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
        templates.add("Location Generator", [](World& w) {
            GameObject* o = w.createObject("Location Generator");
            o->addComponent<LocationGenerator>();
            return o;
        });
        templates.add("Start Line", [start = set.startLine, &templates](World&) {
            return templates.spawn(start);
        });
        templates.add("Finish Line", [finish = set.finishLine, &templates](World&) {
            return templates.spawn(finish);
        });
    }
    // The destination's configured lists come from the scene data, so it is built per scene.
    World& w = engine.world();
    // The camera looks at the start of the road until the car's camera takes over.
    GameObject* camera = w.createObject("Main Camera");
    camera->setTag("MainCamera");
    camera->transform().setPosition({0.0f, 6.0f, -10.0f});
    camera->addComponent<Camera2D>()->orthographicSize = 8.0f;

    GameObject* hudObject = w.createObject("Game Canvas");
    auto* hud = hudObject->addComponent<GameCanvasControl>();

    GameObject* managerObject = w.createObject("Game Manager");
    auto* manager = managerObject->addComponent<GameManager>();
    manager->GCC = hud;
    manager->templates.levelGenerator = templates.find("Level Generator");
    manager->templates.roads = templates.find("Roads");
    manager->templates.manSpawner = templates.find("Man Spawner");
    manager->templates.locationGenerator = templates.find("Location Generator");
    const TemplateId destination = templates.find("Last Destination");
    manager->templates.lastDestination =
        destination ? destination
                    : templates.add("Last Destination", DestinationTemplates::buildLastDestination);
    if (data != nullptr) {
        // Filled once the set-up has made the destination, before the level is laid.
        manager->configure = [hud, data](GameManager& m) {
            if (LastDestinationControl* d = m.LDC.get()) {
                configureDestinations(*d, *hud, *data);
            }
        };
    }
    templates.spawn(templates.find("Start Line"));
    templates.spawn(templates.find("Finish Line"));
}

} // namespace cs
