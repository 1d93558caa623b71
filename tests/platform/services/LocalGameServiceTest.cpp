/*
 * Checks LocalGameService, which keeps a leaderboard in the same database file as the player's
 * progress. A score counts only after a sign-in, and the best score of each player stands.
 * Callbacks are queued and handed out by frameBegin(); the tests call that by hand because the
 * service is not added to the engine as a system. Opening must fail, with a message that says why,
 * on a file it cannot reach or a leaderboard of another shape.
 */
#include "platform/services/LocalGameService.h"

#include "../core/EngineFixture.h"
#include "platform/store/SqliteStore.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <unistd.h>

namespace cs {
namespace {

namespace fs = std::filesystem;

class GameServiceTest : public test::EngineTest {
protected:
    void SetUp() override {
        dir = fs::temp_directory_path() /
              ("curbside-board-" + std::to_string(::getpid()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir);
        fs::create_directories(dir);
        path = (dir / "progress.db").string();
    }
    void TearDown() override { fs::remove_all(dir); }

    std::unique_ptr<LocalGameService> openService() {
        auto s = std::make_unique<LocalGameService>(engine);
        std::string error;
        EXPECT_TRUE(s->open(path, error)) << error;
        return s;
    }
    // Signs in and runs frames until the answer comes.
    bool signIn(LocalGameService& s) {
        std::optional<bool> result;
        s.signIn([&](bool ok) { result = ok; });
        // Gives up after 120 frames, and an answer that never came then counts as false.
        for (int i = 0; i < 120 && !result; ++i) {
            s.frameBegin();
            frames(1);
        }
        return result.value_or(false);
    }
    fs::path dir;
    std::string path;
};

TEST_F(GameServiceTest, LeaderboardPersistsBesideTheProgress) {
    SqliteStore store;
    std::string error;
    ASSERT_TRUE(store.open(path, error)) << error;
    // Written before the service opens the file, while Cash below is written with both open.
    // Reading the two back shows that neither side harmed the other's table.
    store.setInt("CurrentLevel", 7);
    {
        auto s = openService();
        ASSERT_TRUE(signIn(*s));
        s->reportScore("board-levels", 6);
        s->reportScore("board-levels", 3); // a worse score does not replace the best
        store.setInt("Cash", 120);         // both hold the file open at once
    }
    store.close();

    ASSERT_TRUE(store.open(path, error)) << error;
    EXPECT_EQ(store.getInt("CurrentLevel"), 7);
    EXPECT_EQ(store.getInt("Cash"), 120);
    auto s = openService();
    const auto top = s->topEntries("board-levels", 10);
    ASSERT_EQ(top.size(), 1u);
    EXPECT_EQ(top[0].player, s->playerName());
    EXPECT_EQ(top[0].score, 6);
    EXPECT_EQ(top[0].rank, 1);
    EXPECT_FALSE(s->signedIn()) << "the sign-in lasts one run";
}

TEST_F(GameServiceTest, ALeaderboardOfAnotherLayoutIsRefusedUntouched) {
    // Uses the sqlite3 command-line tool, which has to be installed. The progress table has the
    // proper shape, so the refusal can only be about the leaderboard.
    ASSERT_EQ(std::system(("sqlite3 '" + path +
                           "' 'CREATE TABLE progress(key TEXT PRIMARY KEY NOT NULL, value NOT "
                           "NULL); CREATE TABLE leaderboard(name, points);'")
                              .c_str()),
              0);
    const auto before = fs::file_size(path);
    LocalGameService s(engine);
    std::string error;
    EXPECT_FALSE(s.open(path, error));
    EXPECT_NE(error.find("'leaderboard' laid out differently (columns: name, points)"),
              std::string::npos)
        << error;
    // "not an error" is SQLite's text for success. Finding it would mean the message was built
    // from a result code that had not failed.
    EXPECT_EQ(error.find("not an error"), std::string::npos) << error;
    EXPECT_EQ(fs::file_size(path), before);
}

TEST_F(GameServiceTest, ReportsCountOnlyWhenSignedInAndAnswerLater) {
    auto s = openService();
    std::vector<bool> answers;
    // A report made before signing in still gets its answer, which is false, and leaves nothing on
    // the board.
    s->reportScore("b", 5, [&](bool ok) { answers.push_back(ok); });
    EXPECT_TRUE(answers.empty()) << "the answer comes on a later frame";
    frames(1);
    s->frameBegin();
    EXPECT_EQ(answers, std::vector<bool>{false});
    EXPECT_TRUE(s->topEntries("b", 10).empty());

    ASSERT_TRUE(signIn(*s));
    s->reportScore("b", 5, [&](bool ok) { answers.push_back(ok); });
    s->frameBegin();
    EXPECT_EQ(answers, (std::vector<bool>{false, true}));
    EXPECT_EQ(s->topEntries("b", 10).size(), 1u);
}

TEST_F(GameServiceTest, AFailingSignInCanBeTriedAgain) {
    auto s = openService();
    s->setSignInSucceeds(false);
    int calls = 0;
    // This attempt is left pending, so the helper below joins it. One failed result then answers
    // both callbacks, and calls stands at 1.
    s->signIn([&](bool) { ++calls; });
    EXPECT_EQ(calls, 0);
    EXPECT_FALSE(signIn(*s));
    EXPECT_EQ(calls, 1) << "both callers of the same attempt hear once";
    EXPECT_FALSE(s->signedIn());
    s->setSignInSucceeds(true);
    EXPECT_TRUE(signIn(*s));
    EXPECT_TRUE(s->signedIn());
    EXPECT_TRUE(signIn(*s)) << "signing in again when signed in just says yes";
}

TEST_F(GameServiceTest, BoardsAndPlayersAreKeptApartAndRankedBestFirst) {
    auto s = openService();
    ASSERT_TRUE(signIn(*s));
    // A board name full of quotes and SQL must be handled as plain data. If it were pasted into a
    // statement, the table could be lost and the later queries on "levels" would fail.
    const std::string sneaky = "x'); DROP TABLE leaderboard; --";
    struct Report {
        const char* player;
        std::string board;
        int64_t score;
    };
    // Ann improves from 4 to 12, while Bob's later 1 leaves his 9 standing. Bob and Cid tie at 9
    // and still get ranks 3 and 4, with Bob first. Dee's negative score counts as an entry, which
    // makes five players on "levels", and INT64_MAX proves the full 64-bit range.
    const Report reports[] = {
        {"Ann", "levels", 4},  {"Bob", "levels", 9},         {"Cid", "levels", 9},
        {"Dee", "levels", -2}, {"Ann", "levels", 12},        {"Eve", sneaky, 100},
        {"Bob", "levels", 1},  {"Fay", "levels", INT64_MAX},
    };
    for (const Report& r : reports) {
        // The name applies to the reports that follow, so one sign-in can fill the board for
        // several players.
        s->setPlayerName(r.player);
        s->reportScore(r.board, r.score);
    }
    const auto top = s->topEntries("levels", 4);
    ASSERT_EQ(top.size(), 4u);
    const std::pair<std::string, int64_t> expected[] = {
        {"Fay", INT64_MAX}, {"Ann", 12}, {"Bob", 9}, {"Cid", 9}};
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(top[i].player, expected[i].first);
        EXPECT_EQ(top[i].score, expected[i].second);
        EXPECT_EQ(top[i].rank, static_cast<int>(i) + 1);
    }
    EXPECT_EQ(s->topEntries("levels", 100).size(), 5u);
    ASSERT_EQ(s->topEntries(sneaky, 10).size(), 1u);
    EXPECT_TRUE(s->topEntries("other", 10).empty());
}

TEST_F(GameServiceTest, TheOverlayShowsTheBoardAndFollowsReports) {
    auto s = openService();
    ASSERT_TRUE(signIn(*s));
    s->reportScore("levels", 2);
    s->showLeaderboard("levels");
    ASSERT_TRUE(s->leaderboard().visible);
    ASSERT_EQ(s->leaderboard().entries.size(), 1u);
    s->reportScore("levels", 6);
    // The open leaderboard is refreshed by the report itself, without another showLeaderboard().
    EXPECT_EQ(s->leaderboard().entries[0].score, 6);
    s->closeLeaderboard();
    EXPECT_FALSE(s->leaderboard().visible);
}

TEST_F(GameServiceTest, AnUnopenableFileIsNamed) {
    LocalGameService s(engine);
    std::string error;
    // The parent directory does not exist and opening must not create it, so the path has to
    // appear in the error.
    EXPECT_FALSE(s.open((dir / "missing" / "progress.db").string(), error));
    EXPECT_NE(error.find("missing/progress.db"), std::string::npos) << error;
}

} // namespace
} // namespace cs
