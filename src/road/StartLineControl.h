#pragma once

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

#include <functional>

namespace cs {

/// The start or the finish line: fades away as the car crosses it. Crossing the start
/// line sends the plane spawner up and opens the first passenger's order panel.
class StartLineControl : public Component {
public:
    /// The order panel's view the start line asks for; wired by the play-screen display,
    /// and an unwired call does nothing.
    std::function<void(int no)> UserOrderDetail;

    float TimeToAnimate = 0.5f;
    /// A second picture that fades with the line; the line's text takes its colour.
    ObjectRef FadeObject;
    ObjectRef PlaneController;

    static constexpr double kPanelPop = 0.2;
    static constexpr double kPanelShown = 3.0;
    /// The text shrinks to this as it fades.
    static constexpr float kTextScale = 0.25f;

protected:
    void onTriggerEnter(Collider& other) override;
    /// The text fades with FadeObject.
    void update() override;

private:
    void fromStart();
};

} // namespace cs
