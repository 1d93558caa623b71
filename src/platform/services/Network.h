#pragma once

namespace cs {

enum class Reachability {
    NotReachable,
    ViaCarrierData,
    ViaLocalAreaNetwork,
};

/// Whether the device can reach a network, and how.
class Network {
public:
    virtual ~Network() = default;
    virtual Reachability reachability() const = 0;
    bool reachable() const { return reachability() != Reachability::NotReachable; }
};

/// The machine's real interfaces: reachable by local network when any interface other than
/// loopback is up with an address. `forceOffline` (the --offline option) says unreachable.
class SystemNetwork final : public Network {
public:
    explicit SystemNetwork(bool forceOffline = false) : offline_(forceOffline) {}
    Reachability reachability() const override;

private:
    bool offline_;
};

} // namespace cs
