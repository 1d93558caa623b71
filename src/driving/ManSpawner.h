#pragma once

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

#include <vector>

namespace cs {

class DropLineControl;
class GameCanvasControl;
class LastDestinationControl;
class PickUpLineControl;
class TargetWalker;

/// Creates the level's passengers, one per pick-up line, each paired with the drop line
/// of the same number.
class ManSpawner : public Component {
public:
    static inline ManSpawner* Inst = nullptr;
    Ref<GameCanvasControl> GCC;
    Ref<TargetWalker> Car;
    Ref<LastDestinationControl> LDC;
    /// In road order; filled by the road builder.
    std::vector<Ref<PickUpLineControl>> PickUpPoints;
    /// Entry i is the drop line of pick-up line i.
    std::vector<Ref<DropLineControl>> DropOffPoints;

    /// Called once the road is laid.
    void SpawnMen();
    /// How often SpawnMen was called.
    int spawnRequests() const { return spawnRequests_; }

protected:
    void awake() override { Inst = this; }
    void onDestroy() override {
        if (Inst == this) {
            Inst = nullptr;
        }
    }

private:
    int spawnRequests_ = 0;
};

} // namespace cs
