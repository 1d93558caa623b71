#pragma once

#include "platform/core/Component.h"

namespace cs {

/// The garage screen's root; the game scene scales it to the play screen.
class GarageControl : public Component {};

} // namespace cs
