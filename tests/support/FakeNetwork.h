#pragma once

#include "platform/services/Network.h"

namespace cs {

/// A network whose state tests set.
class FakeNetwork final : public Network {
public:
    Reachability state = Reachability::ViaLocalAreaNetwork;
    Reachability reachability() const override { return state; }
};

} // namespace cs
