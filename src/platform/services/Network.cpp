/*
 * Works out reachability afresh on each call: forced offline wins, then the browser's online flag
 * or a scan of the network interfaces decides. A failed scan counts as unreachable.
 */
#include "platform/services/Network.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#else
#include <ifaddrs.h>
#include <net/if.h>
#include <sys/socket.h>
#endif

namespace cs {

Reachability SystemNetwork::reachability() const {
    if (offline_) {
        return Reachability::NotReachable;
    }
#ifdef __EMSCRIPTEN__
    // A page sees no interfaces, only whether the browser thinks it is online.
    const int online = EM_ASM_INT({ return navigator.onLine ? 1 : 0; });
    return online != 0 ? Reachability::ViaLocalAreaNetwork : Reachability::NotReachable;
#else
    ifaddrs* list = nullptr;
    if (getifaddrs(&list) != 0) {
        return Reachability::NotReachable;
    }
    bool up = false;
    for (ifaddrs* i = list; i != nullptr && !up; i = i->ifa_next) {
        // getifaddrs can list an interface without an address, so this check must precede reading
        // the family.
        if (i->ifa_addr == nullptr) {
            continue;
        }
        const int family = i->ifa_addr->sa_family;
        const bool inet = family == AF_INET || family == AF_INET6;
        // A match ends the loop; loopback is excluded because it is up even on a disconnected
        // machine.
        up = inet && (i->ifa_flags & IFF_UP) && (i->ifa_flags & IFF_RUNNING) &&
             !(i->ifa_flags & IFF_LOOPBACK);
    }
    freeifaddrs(list);
    return up ? Reachability::ViaLocalAreaNetwork : Reachability::NotReachable;
#endif
}

} // namespace cs
