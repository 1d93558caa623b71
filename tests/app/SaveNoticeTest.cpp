// Failing saves are shown on screen and fail a headless run; the game plays on.
#include "RunBinary.h"
#include "app/SaveNoticeView.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/store/SqliteStore.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <filesystem>

namespace cs::test {
namespace {

namespace fs = std::filesystem;

TEST(SaveNotice, ShowsWhileSavesFailWithTheReasonAndGoesWhenOneSucceeds) {
    Engine engine;
    SqliteStore store;
    std::string error;
    ASSERT_TRUE(store.open(":memory:", error)) << error;
    engine.services().store = &store;
    GameObject* o = engine.world().createObject("Save Notice");
    o->setPersistent(true);
    auto* notice = o->addComponent<SaveNoticeView>();
    GameObject* strip = o->childCount() > 0 ? o->child(0) : nullptr;
    ASSERT_NE(strip, nullptr);
    engine.tick(1.0 / 60);
    EXPECT_FALSE(strip->activeSelf());

    // The disk refuses a save: the notice says so, and why.
    sqlite3_commit_hook(
        store.connection(), [](void*) { return 1; }, nullptr);
    store.setInt("Cash", 40);
    engine.tick(1.0 / 60);
    EXPECT_TRUE(strip->activeSelf());
    EXPECT_NE(notice->shown().find("constraint failed"), std::string::npos) << notice->shown();

    sqlite3_commit_hook(store.connection(), nullptr, nullptr);
    store.setInt("Cash", 40);
    engine.tick(1.0 / 60);
    EXPECT_FALSE(strip->activeSelf());
    EXPECT_TRUE(notice->shown().empty());
    engine.shutdown();
}

using UnsavedRun = RunTest;

TEST_F(UnsavedRun, AStoreThatCannotBeWrittenFailsAHeadlessRunThatStillPlays) {
    // No file may grow (a full disk, even for root): every save fails at its journal.
    const std::string data = "--data-dir " + dir.string();
    ASSERT_EQ(run("--headless --until 0.1 " + data).code, 0);
    const Result r =
        run("--headless --autopilot --until 60 --trace - " + data, "ulimit -f 0; trap '' XFSZ;");
    EXPECT_EQ(r.code, 1) << r.out;
    EXPECT_NE(r.out.find("progress store: cannot save to"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("curbside: progress was not saved"), std::string::npos) << r.out;
    // Played to the end all the same.
    EXPECT_NE(r.out.find("\"ev\":\"summary\",\"result\":\"finished\""), std::string::npos)
        << r.out.substr(r.out.size() > 1500 ? r.out.size() - 1500 : 0);
}

} // namespace
} // namespace cs::test
