/*
 * Prepares the car scene for tests with traffic and crossings. SetUp registers the templates,
 * crossing() lays one of them and hands it a container and the car, and spawners() collects the
 * spawners it carries. Build the car before calling crossing(), because the pointer is passed on
 * as it stands at that moment.
 */
#pragma once

#include "CarFixture.h"

#include "content/GameLayers.h"
#include "content/RoadsideTemplates.h"
#include "content/TrafficTemplates.h"
#include "driving/CarSpawner.h"
#include "game/GameManager.h"
#include "game/ProgressKeys.h"
#include "road/CrossingControl.h"

#include <string>
#include <vector>

namespace cs::test {

/// The car test scene with the traffic templates, the crossing templates and a scene
/// coordinator to take the crash report.
class TrafficTest : public CarTest {
protected:
    void SetUp() override {
        CarTest::SetUp();
        GameLayers::nameAll(physics.layers());
        traffic = TrafficTemplates::registerAll(engine.templates());
        for (int c = 0; c < 43; ++c) {
            // c is captured by value, so each builder keeps its own index and crossingTemplates[i]
            // builds crossing i, for i from 0 to 42.
            crossingTemplates.push_back(
                engine.templates().add("Crossing " + std::to_string(c), [c](World& w) {
                    return RoadsideTemplates::buildCrossing(w, c);
                }));
        }
        audio.declareClip("Beep");
        audio.declareClip("TrainHorn");
    }

    GameManager* coordinator() {
        if (GameManager::Instance == nullptr) {
            world().createObject("Game Manager")->addComponent<GameManager>();
        }
        // Instance is read again here, so a newly added GameManager has to set it while it is
        // being added.
        return GameManager::Instance;
    }

    /// A crossing template laid at the origin for the stored level, wired to the car.
    CrossingControl* crossing(int index, int level = 1) {
        // The level is stored before the spawn, so the crossing can already read it when it is set
        // up.
        store.setInt(ProgressKeys::CurrentLevel, level);
        GameObject* o = engine.templates().spawn(crossingTemplates[static_cast<size_t>(index)]);
        auto* control = o->getComponent<CrossingControl>();
        control->number = index;
        container = world().createObject("Enemy Cars");
        control->setCrossingParameters(container, car);
        return control;
    }

    std::vector<CarSpawner*> spawners(const CrossingControl& c) {
        std::vector<CarSpawner*> out;
        for (const Ref<CarSpawner>& s : c.CarSpawners) {
            if (s) {
                out.push_back(s.get());
            }
        }
        return out;
    }

    TrafficTemplates::Set traffic;
    std::vector<TemplateId> crossingTemplates;
    ObjectRef container;
};

} // namespace cs::test
