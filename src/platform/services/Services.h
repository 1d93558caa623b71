#pragma once

namespace cs {

class KeyValueStore;
class Network;
class Mediation;
class Screen;
class Input;
class AudioSystem;
class Application;
class Haptics;
class AdNetwork;
class GameService;
class Clock;

/// The device and application services the game reaches through the engine. Each points
/// at a desktop implementation in the game and at a fake in tests; any may be null.
struct Services {
    KeyValueStore* store = nullptr;
    Network* network = nullptr;
    Mediation* mediation = nullptr;
    Screen* screen = nullptr;
    Input* input = nullptr;
    AudioSystem* audio = nullptr;
    /// Product name, identifier and version, addresses, quit, keep-awake, share, frame rate.
    Application* application = nullptr;
    Haptics* haptics = nullptr;
    AdNetwork* ads = nullptr;
    /// Sign-in and leaderboards.
    GameService* gameService = nullptr;
    /// The calendar (gift periods).
    Clock* clock = nullptr;
};

} // namespace cs
