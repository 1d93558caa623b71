#pragma once

#include "app/RoadDump.h"
#include "platform/core/Engine.h"
#include "platform/store/SqliteStore.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace cs::test {

/// One level laid in an engine of its own, with the objects the game scene makes for the
/// road and an in-memory progress store.
class LaidLevel {
public:
    /// Before the road is laid: configure the level objects.
    using Setup = std::function<void(RoadDump::Level&)>;

    /// Stores `storedLevel` (0 leaves "CurrentLevel" absent), gives every destination the
    /// final stretch `placement` and lays the road through the catalogue.
    explicit LaidLevel(int storedLevel, int placement = 0, uint64_t seed = 7,
                       const Setup& setup = {});

    /// The same objects, without laying anything yet.
    static std::unique_ptr<LaidLevel> unlaid(int storedLevel, uint64_t seed = 7);

    Engine& engine() { return *engine_; }
    SqliteStore& store() { return store_; }
    GenerateRoad& roads() { return *level.roads; }
    /// The builder's children: the pieces the car drives, in order.
    const std::vector<GameObject*>& pieces() const;
    /// The kind of each piece, read from its surface.
    std::vector<int> kinds() const;
    /// Index of the piece nearest to a point.
    int pieceAt(Vec3 at) const;
    /// The sampled path of a piece (empty without one).
    std::vector<Vec3> path(int piece) const;

    RoadDump::Level level;

private:
    struct Unlaid {};
    LaidLevel(Unlaid, int storedLevel, uint64_t seed);

    SqliteStore store_;
    std::unique_ptr<Engine> engine_;
};

} // namespace cs::test
