/*
 * Turns the object's boxes into triggers at start, then destroys and logs "RTree" objects that
 * enter. Other tags and trees already destroyed are ignored, so a later contact does not delete or
 * log a tree twice.
 */
#include "road/TreeDestroyer.h"

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/physics/BoxCollider2D.h"

namespace cs {

void TreeDestroyer::start() {
    for (BoxCollider2D* box : gameObject().getComponents<BoxCollider2D>()) {
        box->setTrigger(true);
    }
}

void TreeDestroyer::onTriggerEnter(Collider& other) {
    GameObject& tree = other.gameObject();
    if (!tree.compareTag("RTree") || tree.destroyed()) {
        return;
    }
    world().destroy(&tree);
    engine().log().line("=================Tree Deleted================");
}

} // namespace cs
