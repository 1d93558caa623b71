#include "content/DestinationTemplates.h"

#include "platform/core/World.h"
#include "road/LastDestinationControl.h"
#include "road/LocationControl.h"

namespace cs {

GameObject* DestinationTemplates::buildLocationPoint(World& w) {
    GameObject* root = w.createObject("LocationPoint");
    auto* plate = root->addComponent<LocationControl>();
    plate->LocationIndiator = w.createObject("LocationIndiator", root);
    w.createObject("locationText", root);
    return root;
}

GameObject* DestinationTemplates::buildLastDestination(World& w) {
    GameObject* o = w.createObject("Last Destination");
    o->setTag("LastDestination");
    o->addComponent<LastDestinationControl>();
    return o;
}

} // namespace cs
