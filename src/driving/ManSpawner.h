#pragma once

#include "driving/ManController.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/Templates.h"
#include "platform/math/Color.h"

#include <vector>

namespace cs {

class DropLineControl;
class GameCanvasControl;
class LastDestinationControl;
class PickUpLineControl;
class TargetWalker;

/// Creates the level's passengers, one per pick-up line, each paired with the drop line
/// of the same number, all in the level's colour.
class ManSpawner : public Component {
public:
    static inline ManSpawner* Inst = nullptr;
    /// The figure templates, shuffled for each level.
    std::vector<TemplateId> Men = std::vector<TemplateId>(8);
    /// In road order; filled by the road builder.
    std::vector<Ref<PickUpLineControl>> PickUpPoints;
    /// Entry i is the drop line of pick-up line i.
    std::vector<Ref<DropLineControl>> DropOffPoints;
    Ref<TargetWalker> Car;
    Ref<GameCanvasControl> GCC;
    Ref<LastDestinationControl> LDC;
    /// The level's colour: figures and driver in ManColor[RndColor], benches and shelters
    /// in the next one.
    static inline int RndColor = 0;
    std::vector<Color> ManColor;
    /// Handed to every figure made.
    ManController::Links passengerLinks;

    /// Called once the road is laid.
    void SpawnMen();
    /// Shuffles the templates in place.
    void ReshuffleMen(std::vector<TemplateId>& MenArray);
    void setPickandDropPoint(int index, ManController& Man);

    /// The colour of benches and shelters; white when the palette is too short.
    static Color lineColour();

protected:
    void awake() override;
    void onDestroy() override {
        if (Inst == this) {
            Inst = nullptr;
        }
    }
};

} // namespace cs
