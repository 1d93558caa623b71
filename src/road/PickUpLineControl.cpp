/*
 * Passes a pick-up line's index to its marker and dresses the stop at start. start does not pass
 * the index on, so setIndex has to be called once IndexNumber is set.
 */
#include "road/PickUpLineControl.h"

#include "driving/ManSpawner.h"
#include "platform/core/Engine.h"
#include "platform/render/SpriteRenderer.h"
#include "road/IndexControl.h"

namespace cs {

void PickUpLineControl::setIndex() {
    if (IndexControl* marker = IC.get()) {
        marker->IndexNumber = IndexNumber;
    }
}

void PickUpLineControl::start() {
    if (GameObject* bench = Banch.get()) {
        if (auto* r = bench->getComponent<SpriteRenderer>()) {
            r->color = ManSpawner::lineColour();
        }
    }
    // The highest index drawn below is 7, so with fewer than eight entries no tree is switched on.
    if (Treeassets.size() <= 7) {
        return;
    }
    // One behind the stop, one beside the bench, one ahead.
    Random& rnd = engine().random();
    // Upper bounds are left out: 0 to 3, 4 to 5 and 6 to 7, so no entry is picked twice.
    for (const auto& [from, to] : {std::pair{0, 4}, std::pair{4, 6}, std::pair{6, 8}}) {
        if (GameObject* tree = Treeassets[static_cast<size_t>(rnd.range(from, to))].get()) {
            tree->setActive(true);
        }
    }
}

} // namespace cs
