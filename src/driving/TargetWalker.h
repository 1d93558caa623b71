#pragma once

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace cs {

/// The player's car. So far it carries what the scene set-up hands it and the run state the
/// destination and the sound read; driving along the road comes with the car itself.
class TargetWalker : public Component {
public:
    static inline TargetWalker* Inst = nullptr;
    /// Parent of the road pieces, in driving order.
    ObjectRef Roads;
    bool LevelComplete = false;
    bool GameOver = false;

protected:
    void awake() override { Inst = this; }
    void onDestroy() override;
};

} // namespace cs
