#pragma once

#include "platform/core/Component.h"

namespace cs {

/// The parent of every name plate along the road; the road builder puts them here.
class LocationGenerator : public Component {};

} // namespace cs
