#include "road/TreeManagerStateRoad.h"

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/physics/BoxCollider2D.h"
#include "platform/render/SpriteRenderer.h"

namespace cs {

void TreeManagerStateRoad::start() {
    for (const ObjectRef& t : RandomTree) {
        GameObject* tree = t.get();
        if (tree == nullptr) {
            continue;
        }
        // The area other objects clear it by: its picture's footprint.
        auto* box = tree->addComponent<BoxCollider2D>();
        box->setTrigger(true);
        if (const auto* sprite = tree->getComponent<SpriteRenderer>();
            sprite != nullptr && sprite->size.x > 0.0f) {
            box->setSize(sprite->size);
        }
        tree->setTag("RTree");
    }
    // Two draws, index 0 or 1 and then 1 or 2 of the shortened list: four trees at least.
    if (RoadType != "STATE" || RandomTree.size() < 4) {
        return;
    }
    Random& rnd = engine().random();
    for (const int upper : {2, 3}) {
        const size_t i = static_cast<size_t>(rnd.range(upper - 2, upper));
        if (GameObject* tree = RandomTree[i].get()) {
            world().destroy(tree);
        }
        RandomTree.erase(RandomTree.begin() + static_cast<std::ptrdiff_t>(i));
    }
}

} // namespace cs
