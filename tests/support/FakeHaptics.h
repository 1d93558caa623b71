#pragma once

#include "platform/services/Haptics.h"

#include <vector>

namespace cs {

/// Haptics for tests: keeps every pulse.
class FakeHaptics final : public Haptics {
public:
    std::vector<HapticKind> pulses;

protected:
    void deliver(HapticKind kind) override { pulses.push_back(kind); }
};

} // namespace cs
