#pragma once

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

#include <vector>

namespace cs {

class ParticleSystem;

/// The player's car. So far it carries what the scene set-up hands it and the run state the
/// destination and the sound read; driving along the road comes with the car itself.
class TargetWalker : public Component {
public:
    static inline TargetWalker* Inst = nullptr;
    float m_speed = 5.0f;
    bool m_running = true;
    std::vector<ObjectRef> MenToPickUpList;
    int menPicked = 0;
    int MenDropped = 0;
    /// Parent of the road pieces, in driving order.
    ObjectRef Roads;
    bool LevelComplete = false;
    bool GameOver = false;
    bool TouchDetected = false;
    bool ContinueState = false;
    Ref<ParticleSystem> CarSmoke;

protected:
    void awake() override { Inst = this; }
    void onDestroy() override;
};

} // namespace cs
