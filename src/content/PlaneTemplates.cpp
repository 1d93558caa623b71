#include "content/PlaneTemplates.h"

#include "content/RoadPictures.h"
#include "driving/PlaneController.h"
#include "driving/Plane_Movement.h"
#include "driving/Rotate.h"
#include "driving/ShadowControl.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/render/SpriteRenderer.h"

namespace cs {

namespace {

// High above everything on the ground, fly-over traffic included; its shadow falls on the
// cars as well.
constexpr int kShadowOrder = 13;
// Over the road and its traffic, under the play screen's interface (20 and up).
constexpr int kPlaneOrder = 18;
constexpr int kPropellerOrder = 19;
constexpr float kScale = 0.7f;
// Seconds between two chances of a plane: longer than a plane lives.
constexpr float kInterval = 5.0f;

GameObject* buildPlane(World& w) {
    GameObject* root = w.createObject("Plane");
    root->transform().setLocalScale({kScale, kScale, 1.0f});
    root->addComponent<Plane_Movement>();
    RoadPictures::add(w, root, "Plane Body", "sky/plane", {}, {}, kPlaneOrder);
    // Nose of the picture: 0.83 units above its centre.
    GameObject* propeller = RoadPictures::add(w, root, "Propeller", "sky/plane-propeller",
                                              {0.0f, 0.83f}, {}, kPropellerOrder);
    propeller->addComponent<Rotate>();
    // The root has no picture of its own, so the shadow keeps the plane's silhouette.
    auto* shadow = root->addComponent<ShadowControl>();
    shadow->offset = {0.9f, -1.3f};
    shadow->CarShadow =
        RoadPictures::add(w, root, "Plane Shadow", "sky/plane-shadow", {}, {}, kShadowOrder);
    return root;
}

} // namespace

TemplateId PlaneTemplates::registerPlane(TemplateRegistry& registry) {
    const TemplateId existing = registry.find("Plane");
    return existing ? existing : registry.add("Plane", buildPlane);
}

GameObject* PlaneTemplates::buildController(World& w, TemplateId plane) {
    GameObject* o = w.createObject("Plane Controller");
    // Off before it wakes: it starts at the start line.
    o->setActive(false);
    auto* controller = o->addComponent<PlaneController>();
    controller->planePrefab = plane;
    controller->initTime = kInterval;
    return o;
}

} // namespace cs
