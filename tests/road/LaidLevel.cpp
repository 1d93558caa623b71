/*
 * Builds the road's level objects in a private engine, wires them together and has the catalogue
 * lay the road, so that tests can inspect the result. The order is fixed: the store is opened and
 * given to the engine, the stored level is written, the objects are wired, then placements and the
 * caller's setup are applied before laying starts. The queries read the road builder's current
 * children, so a piece index is a position in that list.
 */
#include "LaidLevel.h"

#include "content/DestinationTemplates.h"
#include "content/RoadTemplates.h"
#include "driving/ManSpawner.h"
#include "game/LevelGenerator.h"
#include "game/ProgressKeys.h"
#include "hud/GameCanvasControl.h"
#include "road/FollowPath.h"
#include "road/GenerateRoad.h"
#include "road/LastDestinationControl.h"
#include "road/LocationGenerator.h"
#include "road/PathPoints.h"
#include "road/RoadSurface.h"

#include <stdexcept>
#include <string>

namespace cs::test {

namespace {

// The road's objects wired as the game scene wires them, without the rest of the scene, so
// a test can change them before anything is laid.
RoadDump::Level makeLevel(Engine& engine) {
    World& w = engine.world();
    // Registered first because the same set configures the builder and supplies the two line
    // templates spawned at the end.
    const RoadTemplates::Set set = RoadTemplates::registerAll(engine.templates());
    RoadDump::Level level;
    w.beginBuild();
    level.hud = w.createObject("Game Canvas")->addComponent<GameCanvasControl>();
    level.catalogue = w.createObject("Level Generator")->addComponent<LevelGenerator>();
    level.roads = w.createObject("Roads")->addComponent<GenerateRoad>();
    level.spawner = w.createObject("Man Spawner")->addComponent<ManSpawner>();
    level.destination =
        DestinationTemplates::buildLastDestination(w)->getComponent<LastDestinationControl>();
    level.locations = w.createObject("Location Generator")->addComponent<LocationGenerator>();
    RoadTemplates::configure(*level.roads, set);
    level.catalogue->GR = level.roads;
    level.roads->LG = level.catalogue;
    level.roads->GCC = level.hud;
    level.roads->MS = level.spawner;
    level.spawner->GCC = level.hud;
    level.roads->LDC = level.destination;
    level.roads->LoGe = level.locations;
    w.endBuild();
    level.startLine = engine.templates().spawn(set.startLine);
    level.finishLine = engine.templates().spawn(set.finishLine);
    return level;
}

EngineConfig config(uint64_t seed) {
    EngineConfig c;
    c.deterministic = true;
    c.seed = seed;
    return c;
}

} // namespace

LaidLevel::LaidLevel(Unlaid, int storedLevel, uint64_t seed)
    : engine_(std::make_unique<Engine>(config(seed))) {
    std::string error;
    if (!store_.open(":memory:", error)) {
        throw std::runtime_error(error);
    }
    // The engine gets a plain pointer. `store_` is declared before `engine_`, so it is destroyed
    // after it and outlives its user.
    engine_->services().store = &store_;
    if (storedLevel != 0) {
        store_.setInt(ProgressKeys::CurrentLevel, storedLevel);
    }
    level = makeLevel(*engine_);
}

LaidLevel::LaidLevel(int storedLevel, int placement, uint64_t seed, const Setup& setup)
    : LaidLevel(Unlaid{}, storedLevel, seed) {
    // Every entry gets the same value, so whichever one is picked gives the requested placement.
    // Setup runs afterwards and can still override it.
    level.destination->PlacementType.assign(13, placement);
    level.destination->NormalPlacementType.assign(10, placement);
    if (setup) {
        setup(level);
    }
    level.catalogue->generateRoadMap();
}

std::unique_ptr<LaidLevel> LaidLevel::unlaid(int storedLevel, uint64_t seed) {
    // The constructor is private, so `std::make_unique` could not call it.
    return std::unique_ptr<LaidLevel>(new LaidLevel(Unlaid{}, storedLevel, seed));
}

const std::vector<GameObject*>& LaidLevel::pieces() const {
    return level.roads->gameObject().children();
}

std::vector<int> LaidLevel::kinds() const {
    std::vector<int> out;
    for (const GameObject* p : pieces()) {
        const RoadSurface* s = p->getComponent<RoadSurface>();
        // A piece without a surface gives -1 instead of being skipped, which keeps the indexes in
        // step with `pieces()`.
        out.push_back(s ? s->kind : -1);
    }
    return out;
}

int LaidLevel::pieceAt(Vec3 at) const {
    int best = -1;
    float bestDistance = 0.0f;
    for (size_t i = 0; i < pieces().size(); ++i) {
        const float d = Vec3::distance(pieces()[i]->transform().position(), at);
        // The first piece is always taken, and ties keep the lower index: distances 5, 2, 2 give
        // 1. With no pieces the result stays -1.
        if (best < 0 || d < bestDistance) {
            best = static_cast<int>(i);
            bestDistance = d;
        }
    }
    return best;
}

std::vector<Vec3> LaidLevel::path(int piece) const {
    // `piece` must be a valid index, so check for the -1 of `pieceAt` first.
    const PathPoints* pp = pieces()[static_cast<size_t>(piece)]->getComponent<PathPoints>();
    FollowPath* follow = pp ? pp->m_pathController.get() : nullptr;
    return follow ? follow->GetBerzierPoints(follow->segmentsForCurve) : std::vector<Vec3>{};
}

} // namespace cs::test
