#pragma once

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace cs {

/// The player's car.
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
