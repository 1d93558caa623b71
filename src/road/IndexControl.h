#pragma once

#include "platform/core/Component.h"

namespace cs {

/// The marker of a stop line: where a passenger waits or is dropped, and its number.
class IndexControl : public Component {
public:
    bool right = false;  // the drop point lies on the right of the road
    bool middle = false; // it lies in the middle
    int IndexNumber = 0; // written by its line
};

} // namespace cs
