#pragma once

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/Routine.h"
#include "platform/core/Templates.h"

#include <vector>

namespace cs {

/// The small cars that drive along the road of the home picture: one appears at a spawn
/// point every ten seconds or so, and only the newest one moves.
class HomeCarMoveManager : public Component {
public:
    std::vector<TemplateId> CarList;
    /// The two spawn points; a car starts under one of them.
    std::vector<ObjectRef> CarDestroyer;
    bool isLongRoad = false;
    ObjectRef RunCar;

    static constexpr float kSpeed = 5.0f;

protected:
    void start() override;
    /// Put away with the home picture, the cars come again when it shows again.
    void onEnable() override;
    void update() override;

private:
    Routine spawnCars();
    bool started_ = false;
};

} // namespace cs
