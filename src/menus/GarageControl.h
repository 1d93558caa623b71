#pragma once

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"

namespace cs {

/// The garage screen's root; the game scene scales it to the play screen.
class GarageControl : public Component {
public:
    /// Shows the garage (the home screen's garage button).
    void open() { gameObject().setActive(true); }
    /// The garage's back button.
    void OnBackButtonPressed() { gameObject().setActive(false); }
};

} // namespace cs
