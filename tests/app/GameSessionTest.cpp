#include "app/GameSession.h"
#include "platform/physics/PhysicsWorld.h"

#include <gtest/gtest.h>

namespace cs::test {
namespace {

// The engine names only "Default"; a run's physics must know the game's traffic layer, or
// rays cast along "EnemyCar" would see nothing.
TEST(GameSession, PhysicsKnowsTheGamesLayers) {
    Options options;
    options.command = Options::Command::Headless;
    GameSession session(options);
    const PhysicsWorld* physics = PhysicsWorld::of(session.engine());
    ASSERT_NE(physics, nullptr);
    EXPECT_EQ(physics->layers().nameToLayer("Default"), 0);
    EXPECT_EQ(physics->layers().nameToLayer("EnemyCar"), 8);
    EXPECT_EQ(physics->layers().maskOf("EnemyCar"), LayerMask{1} << 8);
}

} // namespace
} // namespace cs::test
