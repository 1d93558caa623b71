/*
 * Checks the JSON description of a laid road, first straight from a LaidLevel and then through the
 * file written for a running game scene. The first test compares the description with the objects
 * it was made from, such as the pieces and the finish line. The second starts the game scene from
 * a level number put into an in-memory store, ticks once and reads the written file back.
 */
#include "LaidLevel.h"

#include "app/RoadDump.h"
#include "content/GameScenes.h"
#include "game/GameManager.h"
#include "game/ProgressKeys.h"
#include "platform/core/Engine.h"
#include "platform/store/SqliteStore.h"
#include "road/GenerateRoad.h"
#include "road/LocationGenerator.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>

namespace cs {
namespace {

using nlohmann::json;
using test::LaidLevel;

TEST(RoadDump, DescribesLevelOneAsLaid) {
    LaidLevel laid(1);
    const json d = RoadDump::describe(laid.level);
    // Compared as a whole set, so a field added to the dump fails this test just as a missing one
    // does.
    const std::set<std::string> fields = {
        "stored_level", "catalogue_level", "city",      "final",   "placement", "pieces",
        "pickups",      "drops",           "crossings", "markers", "finish",    "destination"};
    std::set<std::string> present;
    for (auto it = d.begin(); it != d.end(); ++it) {
        present.insert(it.key());
    }
    EXPECT_EQ(present, fields);
    EXPECT_EQ(d["stored_level"], 1);
    EXPECT_EQ(d["catalogue_level"], 1);
    EXPECT_EQ(d["city"], 0);
    EXPECT_EQ(d["final"], 0);
    EXPECT_EQ(d["placement"], 0);

    const json& pieces = d["pieces"];
    ASSERT_EQ(pieces.size(), laid.pieces().size());
    const std::vector<int> kinds = laid.kinds();
    for (size_t i = 0; i < pieces.size(); ++i) {
        EXPECT_EQ(pieces[i]["kind"], kinds[i]);
        EXPECT_EQ(pieces[i]["name"], laid.pieces()[i]->name());
        ASSERT_GE(pieces[i]["path"].size(), 2u);
    }
    EXPECT_NEAR(pieces[0]["path"][0][1].get<float>(), 4.16f, 0.01f);

    ASSERT_EQ(d["pickups"].size(), 1u);
    EXPECT_EQ(d["pickups"][0]["index"], 0);
    EXPECT_EQ(d["pickups"][0]["piece"], 0);
    ASSERT_EQ(d["drops"].size(), 1u);
    EXPECT_EQ(d["drops"][0]["piece"], 7);
    std::vector<int> on;
    int number = 0;
    for (const json& c : d["crossings"]) {
        // Named as the trace names it, with what it carries and the way the road runs there.
        EXPECT_EQ(c["number"], number++);
        EXPECT_EQ(c["kind"], "one-way");
        EXPECT_EQ(c["direction"], "up");
        on.push_back(c["piece"]);
        EXPECT_EQ(c["segment"], 0);
        EXPECT_TRUE(c["template"] == 0 || c["template"] == 1);
        // The sign may be turned either way, 90 or -90, so only the amount is checked.
        EXPECT_NEAR(std::abs(c["sign"].get<float>()), 90.0f, 1e-3f);
    }
    EXPECT_EQ(on, (std::vector<int>{1, 2, 6}));
    const Vec3 finish = laid.level.finishLine->transform().position();
    EXPECT_FLOAT_EQ(d["finish"]["x"].get<float>(), finish.x);
    EXPECT_FLOAT_EQ(d["finish"]["y"].get<float>(), finish.y);
    EXPECT_EQ(d["markers"].size(), laid.level.locations->gameObject().children().size());
    EXPECT_EQ(d["destination"]["entry"], 0);
}

TEST(RoadDump, WritesTheLevelTheGameSceneLaidToAFile) {
    // Declared before the engine, whose services hold only a pointer to it, so that it is
    // destroyed after the engine.
    SqliteStore store;
    std::string error;
    ASSERT_TRUE(store.open(":memory:", error)) << error;
    // Has to be stored before the scene starts, as the road is laid for this level.
    store.setInt(ProgressKeys::CurrentLevel, 81);
    EngineConfig config;
    config.deterministic = true;
    Engine engine(config);
    engine.services().store = &store;
    GameScenes::registerAll(engine);
    engine.start(GameScenes::kGame);
    engine.tick();
    ASSERT_NE(GameManager::Instance, nullptr);
    const GameManager& manager = *GameManager::Instance;
    const std::filesystem::path file =
        std::filesystem::temp_directory_path() / "curbside-road-dump-test.json";
    ASSERT_TRUE(RoadDump::write(manager, file.string(), error)) << error;
    std::ifstream in(file);
    const json d = json::parse(in);
    // Removed before the checks below, so that a failing one leaves no file behind.
    std::filesystem::remove(file);
    EXPECT_EQ(d["stored_level"], 81);
    // Unlike level 1, this level has different stored and catalogue numbers, so mixing up the two
    // would show here.
    EXPECT_EQ(d["catalogue_level"], 41);
    EXPECT_EQ(d["city"], 9);
    EXPECT_EQ(d["pieces"].size(), manager.RG->gameObject().children().size());
    EXPECT_EQ(d["pickups"].size(), d["drops"].size());

    // A file that cannot be opened gives false, and the error names its path.
    EXPECT_FALSE(RoadDump::write(manager, "/nonexistent-dir/road.json", error));
    EXPECT_NE(error.find("/nonexistent-dir/road.json"), std::string::npos);
}

} // namespace
} // namespace cs
