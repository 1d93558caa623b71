#pragma once

namespace cs {

class KeyValueStore;
class Network;
class Mediation;
class Screen;

/// The device and application services the game reaches through the engine. Each points
/// at a desktop implementation in the game and at a fake in tests; any may be null.
struct Services {
    KeyValueStore* store = nullptr;
    Network* network = nullptr;
    Mediation* mediation = nullptr;
    Screen* screen = nullptr;
};

} // namespace cs
