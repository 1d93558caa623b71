/*
 * Hides the splash images and loads the game scene in awake, then arms timed loads of the same
 * scene. The delay in onEnable depends on the network state, and start adds a load one second
 * after the mediation report; both end in LoadGame.
 */
#include "rewards/StartSceneControl.h"

#include "platform/core/Engine.h"
#include "platform/services/Mediation.h"
#include "platform/services/Network.h"

namespace cs {

void StartSceneControl::awake() {
    for (ObjectRef* splash : {&splash_iPhoneX, &splash_iPhone, &splash_iPad}) {
        if (GameObject* o = splash->get()) {
            o->setActive(false);
        }
    }
    cancelInvoke();
    engine().scenes().load(kGameSceneIndex);
}

void StartSceneControl::onEnable() {
    invoke("LoadGame", isInternetAvailable() ? 4.0 : 1.0, [this] { LoadGame(); });
}

void StartSceneControl::start() {
    if (Mediation* m = engine().services().mediation) {
        reportSubscription_ = m->initialised.connect(
            [this](const MediationReport&) { invoke("LoadGame", 1.0, [this] { LoadGame(); }); });
        subscribed_ = true;
    }
}

void StartSceneControl::onDestroy() {
    // The listener captures this component, so it has to be removed before the component goes.
    if (Mediation* m = engine().services().mediation; m != nullptr && subscribed_) {
        m->initialised.disconnect(reportSubscription_);
        subscribed_ = false;
    }
}

void StartSceneControl::LoadGame() {
    // Drops the hand-overs still pending, so a slower one cannot load the scene a second time.
    cancelInvoke();
    engine().scenes().load(kGameSceneIndex);
}

bool StartSceneControl::isInternetAvailable() const {
    const Network* n = engine().services().network;
    if (n == nullptr) {
        return false;
    }
    const Reachability r = n->reachability();
    return r == Reachability::ViaCarrierData || r == Reachability::ViaLocalAreaNetwork;
}

} // namespace cs
