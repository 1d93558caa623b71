#pragma once

#include "platform/core/Component.h"

namespace cs {

/// The garage screen's root. The screen itself (pages, car buttons, the unlock roulette)
/// hangs below it once it is built; the game scene only scales it to the play screen.
class GarageControl : public Component {};

} // namespace cs
