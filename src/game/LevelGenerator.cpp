/*
 * Maps the stored level to a catalogue level, copies that level's two lists into the component's
 * fields and then calls the road builder. The copies are made before DrawRoad, so the builder
 * starts with the new level in place. With no store the level counts as 0 and catalogue level 1 is
 * built.
 */
#include "game/LevelGenerator.h"

#include "game/LevelCatalogue.h"
#include "game/ProgressKeys.h"
#include "platform/core/Engine.h"
#include "platform/store/KeyValueStore.h"
#include "road/GenerateRoad.h"

namespace cs {

LevelGenerator::LevelGenerator() : RoadTypes(LevelCatalogue::lists()) {}

int LevelGenerator::CatalogueLevel(int storedLevel) {
    if (storedLevel < 1) {
        return 1;
    }
    if (storedLevel <= LevelCatalogue::kLevelCount) {
        return storedLevel;
    }
    // The remainder picks one of 40 repeating levels: 61 gives 21, 80 gives 0 and so 40, 81 gives
    // 41, 100 gives 60, and 101 is back at 21.
    const int r = storedLevel % 40;
    return r > 20 ? r : r + 40;
}

void LevelGenerator::generateRoadMap() {
    KeyValueStore* store = engine().services().store;
    int level = store != nullptr ? store->getInt(ProgressKeys::CurrentLevel) : 0;
    // A stored value below 1 (only 0 in practice: nothing played yet) starts at level 1.
    if (level < 1 && store != nullptr) {
        store->setInt(ProgressKeys::CurrentLevel, 1);
        level = store->getInt(ProgressKeys::CurrentLevel);
    }
    const int n = CatalogueLevel(level);
    LevelNumber = 2 * n - 2;
    const size_t kinds = static_cast<size_t>(LevelNumber);
    if (kinds + 1 < RoadTypes.size()) {
        RoadType = RoadTypes[kinds];
        crossingIndex = RoadTypes[kinds + 1];
    } else {
        RoadType.clear();
        crossingIndex.clear();
    }
    if (GenerateRoad* builder = GR.get()) {
        builder->DrawRoad();
    }
}

} // namespace cs
