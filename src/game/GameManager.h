#pragma once

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/Templates.h"

#include <functional>
#include <string>
#include <vector>

namespace cs {

class AudioManager;
class Cam;
class CrossingControl;
class GameCanvasControl;
class GarageControl;
class GenerateRoad;
class LastDestinationControl;
class LevelGenerator;
class LocationGenerator;
class ManSpawner;
class TargetWalker;

/// The game scene's coordinator: makes the scene's working objects from their templates,
/// names and wires them, applies the first-start defaults of the progress store, and has
/// the level built when the scene starts.
class GameManager : public Component {
public:
    /// The templates the working objects are made from (set with the scene).
    struct Templates {
        TemplateId levelGenerator;
        TemplateId roads;
        TemplateId manSpawner;
        TemplateId lastDestination;
        TemplateId locationGenerator;
        TemplateId car;
    };

    static inline GameManager* Instance = nullptr;

    /// Traffic that hit the player car in this run.
    std::vector<ObjectRef> HitByCarEnemy;
    Templates templates;
    Ref<LevelGenerator> LG;
    Ref<GenerateRoad> RG;
    Ref<GameCanvasControl> GCC;
    Ref<ManSpawner> MS;
    Ref<LastDestinationControl> LDC;
    Ref<TargetWalker> Car;
    Ref<LocationGenerator> LoGe;
    Ref<Cam> MC;
    /// The crossing whose traffic first hit the car in this run.
    Ref<CrossingControl> DeadCrossing;
    /// The garage screen, scaled at set-up.
    Ref<GarageControl> GaC;
    Ref<AudioManager> AM;
    ObjectRef VIPGiftPanel;

    /// Called once the working objects exist, before anything starts (the scene's data).
    std::function<void(GameManager&)> configure;

    /// Opens the gift panel; false when the scene has none.
    bool ActivateVIPGiftPanel();
    /// A paid-out continue video: the car drives on from where it crashed, the crossing that
    /// hit it is cleared, and the screen fades back in over 0.25 s while touches are ignored.
    void GiveSecondChance();
    static constexpr float kSecondChanceFade = 0.25f;

protected:
    void awake() override;
    void start() override;
    void onDestroy() override;

private:
    void endSecondChanceFade();
    void applyFirstStartDefaults();
    void createWorkingObjects();
    void wire();
};

} // namespace cs
