/*
 * Tests a store of integers and text under string keys, kept in an SQLite file, and the directory
 * and lock around that file. A store answers reads from values it has already read or written, so
 * many tests open a second store on the same path, or compare raw bytes, to learn what the file
 * really holds. Crash tests fork a child that opens its own connection and ends by _exit or
 * SIGKILL, so no destructor tidies up; the parent waits for it before it looks at the file.
 * Refusal tests check that the error explains the case and that the bytes stay as they were.
 */
#include "platform/store/SqliteStore.h"

#include "HeldLock.h"
#include "IntegrityCheck.h"
#include "platform/store/DataDirectory.h"

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/stat.h>

#include <algorithm>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <sys/wait.h>
#include <unistd.h>

namespace cs {
namespace {

namespace fs = std::filesystem;

// Gives a test an empty directory of its own and the path of a database in it. The file does not
// exist until a test creates it or opens a store there, so a test can first put something else at
// that path.
class StoreTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id keeps test programs running side by side apart, and the test name keeps
        // tests of one program apart. A directory of that name left by an earlier run is cleared
        // before use.
        dir = fs::temp_directory_path() /
              ("curbside-store-" + std::to_string(::getpid()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir);
        fs::create_directories(dir);
        path = (dir / "progress.db").string();
    }
    void TearDown() override { fs::remove_all(dir); }
    // A failed ASSERT returns from this helper but not from the calling test, which goes on with a
    // store that is not open. Tests that need the error text or another access mode call open
    // themselves.
    void openStore(SqliteStore& s) {
        std::string error;
        ASSERT_TRUE(s.open(path, error)) << error;
    }
    fs::path dir;
    std::string path;
};

TEST_F(StoreTest, EveryOperationWithTypedValues) {
    SqliteStore s;
    std::string error;
    ASSERT_TRUE(s.open(path, error)) << error;

    // Absent keys read as the defaults.
    EXPECT_EQ(s.getInt("CurrentLevel"), 0);
    EXPECT_EQ(s.getInt("AndroidReviewGiven", 0), 0);
    EXPECT_EQ(s.getInt("Missing", 9), 9);
    EXPECT_EQ(s.getString("CarType"), "");
    EXPECT_EQ(s.getString("CarType", "NormalCar"), "NormalCar");
    EXPECT_FALSE(s.hasKey("Vibration"));

    s.setInt("CurrentLevel", 7);
    s.setInt("Cash", -5);
    s.setInt("Big", INT32_MAX);
    s.setString("CarType", "VideoCar");
    s.setString("sysString", "-1234567890123");
    // Quotes and SQL inside a value must be stored as plain text; the read below has to return the
    // same characters and the table has to survive.
    s.setString("Quote", "it's \"fine\"; DROP TABLE progress; --");
    EXPECT_EQ(s.getInt("CurrentLevel"), 7);
    EXPECT_EQ(s.getInt("Cash"), -5);
    EXPECT_EQ(s.getInt("Big"), INT32_MAX);
    EXPECT_EQ(s.getString("CarType"), "VideoCar");
    EXPECT_EQ(s.getString("Quote"), "it's \"fine\"; DROP TABLE progress; --");
    EXPECT_TRUE(s.hasKey("CarType"));

    // A key holding the other type reads as the default.
    EXPECT_EQ(s.getInt("CarType", 3), 3);
    // The stored 7 is not turned into the text "7": a read of the wrong type gives the caller's
    // default, here "x".
    EXPECT_EQ(s.getString("CurrentLevel", "x"), "x");

    // Overwrite changes value and type.
    s.setString("CurrentLevel", "eight");
    // The key now holds text, so the integer read falls back to 0 although 7 was stored before.
    EXPECT_EQ(s.getInt("CurrentLevel"), 0);
    s.setInt("CurrentLevel", 8);
    EXPECT_EQ(s.getInt("CurrentLevel"), 8);

    s.setInt("isGDPRVerified", 1);
    s.deleteKey("isGDPRVerified");
    EXPECT_FALSE(s.hasKey("isGDPRVerified"));
    s.deleteKey("neverThere"); // deleting an absent key is harmless
    EXPECT_TRUE(s.lastError().empty());
    // Left are CurrentLevel, Cash, Big, CarType, sysString and Quote. Overwriting CurrentLevel
    // added no second row, and the deleted isGDPRVerified no longer counts.
    EXPECT_EQ(s.entries().size(), 6u);
}

TEST_F(StoreTest, KeysAreCaseSensitive) {
    SqliteStore s;
    openStore(s);
    s.setInt("NormalCar3", 1);
    EXPECT_EQ(s.getInt("normalcar3"), 0);
    EXPECT_EQ(s.getInt("NormalCar3"), 1);
}

TEST_F(StoreTest, ValuesPersistAcrossReopen) {
    {
        SqliteStore s;
        openStore(s);
        s.setInt("CurrentLevel", 12);
        s.setString("CarType", "VIPCar");
        s.setInt("Gone", 1);
        // The deletion has to reach the file as well; if it changed just the values in memory,
        // Gone would come back after the reopen.
        s.deleteKey("Gone");
    }
    SqliteStore s;
    openStore(s);
    EXPECT_EQ(s.getInt("CurrentLevel"), 12);
    EXPECT_EQ(s.getString("CarType"), "VIPCar");
    EXPECT_FALSE(s.hasKey("Gone"));
}

// The file change counter in the database header: one more for every write that reached it.
uint32_t changeCounter(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    // The counter sits in bytes 24 to 27, highest byte first, so 00 00 01 02 reads as 258. The
    // buffer ends right after it and starts as zeros, which makes a missing or too short file read
    // as 0.
    unsigned char b[28] = {};
    in.read(reinterpret_cast<char*>(b), sizeof b);
    return static_cast<uint32_t>(b[24]) << 24 | static_cast<uint32_t>(b[25]) << 16 |
           static_cast<uint32_t>(b[26]) << 8 | b[27];
}

TEST_F(StoreTest, AValueWrittenAgainAsItStandsIsReportedButNotWrittenAgain) {
    SqliteStore s;
    openStore(s);
    std::vector<std::string> seen;
    // The observer captures seen by reference, so seen is declared after the store but must not be
    // used by a write once it is gone; no write happens after the test's last line.
    s.setObserver([&seen](std::string_view key, const std::optional<StoreValue>&) {
        seen.emplace_back(key);
    });
    s.setInt("NormalCar0", 1);
    s.setString("CarType", "NormalCar");
    s.setString("Level", "3");
    // Taken after the first three writes, so the differences below count just the writes that
    // follow.
    const uint32_t written = changeCounter(path);
    s.setInt("NormalCar0", 1);
    s.setString("CarType", "NormalCar");
    EXPECT_EQ(changeCounter(path), written) << "nothing changed, nothing written";
    // Three first writes and two repeats make five reports, though the repeats left the file
    // alone.
    EXPECT_EQ(seen.size(), 5u) << "every write is still reported";

    // The same number as text, or another value, is a change.
    s.setInt("Level", 3);
    // Level held the text "3" and now gets the integer 3. The comparison that skips a write must
    // look at the type too, or this change would be lost.
    EXPECT_EQ(changeCounter(path), written + 1);
    s.setInt("NormalCar0", 0);
    s.setString("CarType", "VIPCar");
    // One for Level and one for each of the two new values: 1 + 2 = 3.
    EXPECT_EQ(changeCounter(path), written + 3);
    // A second store has nothing in memory yet, so its answers come from the file.
    SqliteStore again;
    openStore(again);
    EXPECT_EQ(again.getInt("Level"), 3);
    EXPECT_EQ(again.getInt("NormalCar0"), 0);
    EXPECT_EQ(again.getString("CarType"), "VIPCar");
}

TEST_F(StoreTest, WriteSurvivesSigkillRightAfterTheCallReturns) {
    int ready[2];
    ASSERT_EQ(::pipe(ready), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        ::close(ready[0]);
        SqliteStore s;
        std::string error;
        if (!s.open(path, error)) {
            ::_exit(3);
        }
        // Both calls must have returned before the byte goes into the pipe. The parent takes that
        // byte as proof that the values are stored, so nothing may be written after it.
        s.setInt("Cash", 4321);
        s.setString("CarType", "VideoCar");
        const char byte = 'k';
        (void)!::write(ready[1], &byte, 1);
        for (;;) {
            ::pause(); // killed here, with the database still open
        }
    }
    ::close(ready[1]);
    char byte = 0;
    // Blocks until the child reports. A child that could not open the store exits instead, which
    // closes the pipe, and the read then returns 0 and fails the test.
    ASSERT_EQ(::read(ready[0], &byte, 1), 1);
    ::close(ready[0]);
    ::kill(child, SIGKILL);
    int status = 0;
    ::waitpid(child, &status, 0);
    // Shows that the child was ended by the signal and did not exit by itself, which would have
    // tested an orderly end.
    ASSERT_TRUE(WIFSIGNALED(status));

    SqliteStore s;
    openStore(s);
    EXPECT_EQ(s.getInt("Cash"), 4321);
    EXPECT_EQ(s.getString("CarType"), "VideoCar");
}

// The same file serves all rounds, so a round also starts from what the previous kill left behind.
TEST_F(StoreTest, EveryAcknowledgedWriteSurvivesAKillDuringABurst) {
    // Each round a writer stores key after key as fast as it can and acknowledges each one
    // once the call returns; it is killed after a different number of acknowledgements.
    for (int round = 0; round < 60; ++round) {
        SCOPED_TRACE(round);
        int acks[2];
        ASSERT_EQ(::pipe(acks), 0);
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            ::close(acks[0]);
            SqliteStore s;
            std::string error;
            if (!s.open(path, error)) {
                ::_exit(3);
            }
            for (int32_t i = 1;; ++i) {
                // The numbers run over 500 keys in turn: write 1 goes to Burst1, write 500 to
                // Burst0 and write 501 to Burst1 again. Cash follows with the same number, so it
                // tells how far the writer got.
                s.setInt("Burst" + std::to_string(i % 500), i);
                s.setInt("Cash", i);
                // The number is sent after both calls returned without error, so an
                // acknowledgement covers the Burst key and Cash. Four bytes go into a pipe in one
                // piece, and the parent therefore never reads half a number.
                if (!s.lastError().empty() || ::write(acks[1], &i, sizeof i) != sizeof i) {
                    ::_exit(4);
                }
            }
        }
        ::close(acks[1]);
        // Gives 1 to 150 acknowledgements: round 0 waits for 1, round 1 for 38, round 4 for 149
        // and round 5 for 36. As 37 and 150 share no factor, the 60 rounds get 60 different
        // counts.
        const int killAfter = 1 + (round * 37) % 150;
        int32_t last = 0;
        int32_t value = 0;
        // Also ends when the writer dies early, because the read then meets the end of the pipe;
        // the check of the exit status below reports that case.
        while (last < killAfter && ::read(acks[0], &value, sizeof value) == sizeof value) {
            last = value;
        }
        ::kill(child, SIGKILL);
        // Acknowledgements already in the pipe were writes that returned before the kill.
        while (::read(acks[0], &value, sizeof value) == sizeof value) {
            // This loop ends because no write end is left open: the parent closed its own and the
            // child is being killed. Without it, last would be too low and later stored values
            // would look wrong.
            last = value;
        }
        ::close(acks[0]);
        int status = 0;
        ::waitpid(child, &status, 0);
        // A writer that met a store error exits with 3 or 4 and is caught here, before its file is
        // judged.
        ASSERT_TRUE(WIFSIGNALED(status)) << "the writer stopped on its own: " << status;

        ASSERT_EQ(test::integrityCheck(path), "ok");

        SqliteStore s;
        openStore(s);
        // The write after the last acknowledgement may have landed too, no other.
        const int32_t cash = s.getInt("Cash");
        EXPECT_TRUE(cash == last || cash == last + 1) << cash << " after " << last;
        // Looks at the last 500 acknowledged writes, one for each key. With last at 620 that is
        // 121 to 620; older numbers have been overwritten by then, and with fewer than 500 writes
        // the loop starts at 1.
        for (int32_t i = std::max(1, last - 499); i <= last; ++i) {
            const int32_t stored = s.getInt("Burst" + std::to_string(i % 500));
            // The second case is the write that landed without being acknowledged. With last at
            // 620, write 621 goes to Burst121, so the key checked for i = 121 may hold 621; no
            // other key may be ahead.
            ASSERT_TRUE(stored == i || (stored == i + 500 && stored == last + 1))
                << "Burst" << i % 500 << " holds " << stored << " after write " << i;
        }
    }
}

// Opening must fail with an error that names the file, and must not repair, truncate or replace
// it, so that the player's data stays there for a rescue.
TEST_F(StoreTest, DamagedFileIsReportedAndLeftUntouched) {
    struct Case {
        const char* name;
        std::string bytes;
    };
    std::string corruptHeader(4096, '\0');
    corruptHeader.replace(0, 16, "SQLite format 3");
    corruptHeader[16] = 0x10; // page size 4096
    corruptHeader[17] = 0x00;
    corruptHeader.replace(18, 6, "\x01\x01\x00\x40\x20\x20");
    corruptHeader.replace(100, 20, "garbage garbage page");
    const Case cases[] = {
        {"text", "this is not a database at all, just words\n"},
        {"torn", corruptHeader},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        {
            // Truncating replaces the previous case's file, so the cases do not affect each other.
            std::ofstream out(path, std::ios::binary | std::ios::trunc);
            out << c.bytes;
        }
        SqliteStore s;
        std::string error;
        EXPECT_FALSE(s.open(path, error));
        EXPECT_NE(error.find(path), std::string::npos) << error;
        EXPECT_FALSE(s.isOpen());
        std::ifstream in(path, std::ios::binary);
        std::string after((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        EXPECT_EQ(after, c.bytes);
        // Writes to a store that did not open are refused, not silently dropped.
        s.setInt("Cash", 1);
        // The caller of a setter gets no return value, so lastError is where a refused write
        // shows.
        EXPECT_FALSE(s.lastError().empty());
    }
}

// Returns the whole file for comparison. A file that cannot be opened gives an empty string, so
// where it matters the tests check separately that a file exists.
std::string fileBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// Runs the sqlite3 command-line program, which must be installed, and returns 0 when it succeeds.
// Path and statements stand in single quotes for the shell, so neither may contain a single quote.
int sql(const std::string& path, const std::string& statements) {
    return std::system(("sqlite3 '" + path + "' '" + statements + "'").c_str());
}

TEST_F(StoreTest, ForeignFilesAndOtherLayoutsAreRefusedUntouched) {
    // One file that must be refused: the statements that build it, the kind of problem to be
    // reported, and a piece of text the error must contain so that a user can see what was found.
    struct Case {
        const char* name;
        const char* sql;
        SqliteFile::Problem problem;
        const char* says;
    };
    const Case cases[] = {
        {"another program's tables",
         "CREATE TABLE notes(id, body); INSERT INTO notes VALUES(1, 2);",
         SqliteFile::Problem::Foreign, "holds other tables (notes) and no progress table"},
        {"progress of other columns", "CREATE TABLE progress(a, b, c);",
         SqliteFile::Problem::Layout, "columns: a, b, c"},
        {"progress without its key", "CREATE TABLE progress(key, value);",
         SqliteFile::Problem::Layout, "laid out differently"},
        // Declared types decide what SQLite keeps: TEXT values turn every number into text,
        // an INTEGER key refuses every name.
        {"progress with text values",
         "CREATE TABLE progress(key TEXT PRIMARY KEY NOT NULL, value TEXT NOT NULL);",
         SqliteFile::Problem::Layout, "columns: key TEXT, value TEXT"},
        {"progress with an integer key",
         "CREATE TABLE progress(key INTEGER PRIMARY KEY NOT NULL, value NOT NULL);",
         SqliteFile::Problem::Layout, "columns: key INTEGER, value"},
        {"progress as a view",
         "CREATE TABLE t(key, value); CREATE VIEW progress AS SELECT * FROM t;",
         SqliteFile::Problem::Layout, "view 'progress'"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Without this the statements would add their tables to the previous case's database.
        fs::remove(path);
        ASSERT_EQ(sql(path, c.sql), 0);
        const std::string before = fileBytes(path);
        SqliteStore s;
        std::string error;
        EXPECT_FALSE(s.open(path, error));
        EXPECT_EQ(s.problem(), c.problem);
        EXPECT_NE(error.find(path), std::string::npos) << error;
        EXPECT_NE(error.find(c.says), std::string::npos) << error;
        // SQLite gives "not an error" as its message when no call failed. These files are valid
        // databases, so the explanation has to come from the store and not from SQLite.
        EXPECT_EQ(error.find("not an error"), std::string::npos) << error;
        EXPECT_EQ(fileBytes(path), before);
    }
}

TEST_F(StoreTest, ReadOnlyOpenNeverWrites) {
    // A zero-length file is an empty database to SQLite: read-only, it stays zero bytes.
    { std::ofstream(path, std::ios::binary | std::ios::trunc); }
    {
        SqliteStore s;
        std::string error;
        // Opening for writing would create the table and make the file grow; here a database
        // without any table has to read as one without entries.
        ASSERT_TRUE(s.open(path, error, SqliteFile::Access::ReadOnly)) << error;
        EXPECT_TRUE(s.storedEntries().empty());
        EXPECT_EQ(s.getInt("CurrentLevel"), 0);
        s.setInt("Cash", 5);
        EXPECT_NE(s.lastError().find("read-only"), std::string::npos) << s.lastError();
    }
    // Checked after the store is closed, so a write made while closing would show too.
    EXPECT_EQ(fs::file_size(path), 0u);

    {
        SqliteStore s;
        openStore(s);
        s.setInt("Cash", 70);
    }
    // Read after the writing store is closed, so that its last change is part of the bytes
    // compared.
    const std::string before = fileBytes(path);
    {
        SqliteStore s;
        std::string error;
        ASSERT_TRUE(s.open(path, error, SqliteFile::Access::ReadOnly)) << error;
        EXPECT_EQ(s.getInt("Cash"), 70);
        s.deleteKey("Cash");
        EXPECT_FALSE(s.lastError().empty());
    }
    EXPECT_EQ(fileBytes(path), before);
}

TEST_F(StoreTest, ReadOnlyOpenReadsAroundAWriteAKilledWriterLeft) {
    {
        SqliteStore s;
        openStore(s);
        s.setInt("Cash", 5);
    }
    // A writer that dies in the middle of a large write, after some of it reached the file.
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        sqlite3* db = nullptr;
        sqlite3_open(path.c_str(), &db);
        // A cache of two pages cannot hold 3000 rows of 500 random bytes, about 1.5 MB, so SQLite
        // must write changed pages to the file before any commit. The child then exits without
        // commit or close, and the journal with the old pages stays behind.
        sqlite3_exec(db,
                     "PRAGMA cache_size=2; BEGIN; UPDATE progress SET value = 99 WHERE key = "
                     "'Cash'; WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n "
                     "WHERE i < 3000) INSERT INTO progress SELECT 'k' || i, randomblob(500) "
                     "FROM n;",
                     nullptr, nullptr, nullptr);
        ::_exit(0);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    // The journal proves that the transaction was cut off half way; without it the rest of the
    // test would show nothing.
    ASSERT_TRUE(fs::exists(path + "-journal"));
    const std::string file = fileBytes(path);
    const std::string journal = fileBytes(path + "-journal");
    {
        SqliteStore s;
        std::string error;
        ASSERT_TRUE(s.open(path, error, SqliteFile::Access::ReadOnly)) << error;
        // The old state must be seen: Cash is 5 and not the uncommitted 99, and none of the
        // inserted rows counts.
        EXPECT_EQ(s.getInt("Cash"), 5);
        EXPECT_FALSE(s.hasKey("k1"));
    }
    // A normal opening would roll back, changing the file and removing the journal. A read-only
    // one has to leave both as they are.
    EXPECT_EQ(fileBytes(path), file);
    EXPECT_EQ(fileBytes(path + "-journal"), journal);
    // The game's own opening finishes the rollback in place.
    SqliteStore s;
    openStore(s);
    EXPECT_EQ(s.getInt("Cash"), 5);
    EXPECT_FALSE(fs::exists(path + "-journal"));
}

TEST_F(StoreTest, LockedFileIsInUseNotDamagedAndIsNotMovedAside) {
    {
        SqliteStore s;
        openStore(s);
        s.setInt("CurrentLevel", 9);
    }
    const std::string before = fileBytes(path);
    // Taken after the bytes were read and the store closed, so the other process can get its
    // exclusive lock.
    test::HeldLock lock(path);
    ASSERT_TRUE(lock.held());
    SqliteStore s;
    std::string error;
    EXPECT_FALSE(s.open(path, error));
    EXPECT_EQ(s.problem(), SqliteFile::Problem::InUse);
    EXPECT_NE(error.find("in use by another program"), std::string::npos) << error;
    EXPECT_EQ(error.find("damaged"), std::string::npos) << error;
    // A locked file is whole, so the message must not suggest a reset, which would cost the player
    // the progress.
    EXPECT_EQ(error.find("reset"), std::string::npos) << error;

    std::string kept;
    // Moving is refused as well while another program uses the file.
    EXPECT_EQ(SqliteFile::moveAside(path, kept, error), SqliteFile::Problem::InUse);
    EXPECT_EQ(fileBytes(path), before);
    lock.release();

    // Free again: the file moves aside whole, and a second reset does not overwrite it.
    ASSERT_EQ(SqliteFile::moveAside(path, kept, error), SqliteFile::Problem::None) << error;
    EXPECT_EQ(kept, path + ".1.bak");
    EXPECT_FALSE(fs::exists(path));
    EXPECT_EQ(fileBytes(kept), before);
    {
        SqliteStore fresh;
        // With the old file moved away, opening makes a new database, which is why CurrentLevel
        // reads as 0.
        openStore(fresh);
        EXPECT_EQ(fresh.getInt("CurrentLevel"), 0);
    }
    ASSERT_EQ(SqliteFile::moveAside(path, kept, error), SqliteFile::Problem::None) << error;
    // The name .1.bak is taken, so the next free number is used and the first copy keeps its
    // bytes.
    EXPECT_EQ(kept, path + ".2.bak");
    EXPECT_EQ(fileBytes(path + ".1.bak"), before);
}

// Reads come from what the store has read and written; a write the file refused is not
// among them.
TEST_F(StoreTest, AWriteTheFileRefusedIsNotReadBack) {
    SqliteStore s;
    openStore(s);
    s.setInt("Cash", 5);
    s.setString("CarType", "VIPCar");
    EXPECT_EQ(s.getInt("Cash"), 5);
    {
        // The store stays open here; another process can still lock the file because the store
        // holds no lock between its calls.
        test::HeldLock lock(path);
        ASSERT_TRUE(lock.held());
        s.setInt("Cash", 9);
        EXPECT_FALSE(s.lastError().empty());
        s.deleteKey("CarType");
        EXPECT_FALSE(s.lastError().empty());
    }
    // Both refused changes must leave the values in memory alone, or the game would show an amount
    // the file does not have.
    EXPECT_EQ(s.getInt("Cash"), 5);
    EXPECT_EQ(s.getString("CarType"), "VIPCar");
    // Repeats the same change once the lock is gone. If the refused 9 had been remembered, this
    // write could pass for a repeat and be skipped, and the reopened store below would find 5.
    s.setInt("Cash", 9);
    s.deleteKey("CarType");
    EXPECT_EQ(s.getInt("Cash"), 9);
    EXPECT_FALSE(s.hasKey("CarType"));
    SqliteStore reopened;
    openStore(reopened);
    EXPECT_EQ(reopened.getInt("Cash"), 9);
    EXPECT_FALSE(reopened.hasKey("CarType"));
}

TEST_F(StoreTest, DamagedFileMovesAsideToo) {
    { std::ofstream(path, std::ios::binary) << "this is not a database at all, just words\n"; }
    std::string kept, error;
    // Moving aside does not need a readable database: text that SQLite rejects is kept under the
    // new name byte for byte.
    ASSERT_EQ(SqliteFile::moveAside(path, kept, error), SqliteFile::Problem::None) << error;
    EXPECT_EQ(fileBytes(kept), "this is not a database at all, just words\n");
    EXPECT_FALSE(fs::exists(path));
}

TEST_F(StoreTest, NewDirectoryAndDatabaseArePrivateWhateverTheUmask) {
    // With umask 022 or 0, files and directories created with the usual modes would be readable by
    // others, so private modes must be set on purpose.
    for (const mode_t mask : {mode_t{022}, mode_t{0}}) {
        SCOPED_TRACE(mask);
        const mode_t old = ::umask(mask);
        // The mask is printed in decimal, so 022 gives "data-18" and 0 gives "data-0". Both levels
        // are missing at first, so ensure has to create the parent too.
        const fs::path data = dir / ("data-" + std::to_string(mask)) / "curbside";
        std::string error;
        ASSERT_TRUE(DataDirectory::ensure(data.string(), error)) << error;
        const std::string db = (data / "progress.db").string();
        {
            SqliteStore s;
            ASSERT_TRUE(s.open(db, error)) << error;
            s.setInt("Cash", 1);
        }
        // The journal of a write in progress takes the database's mode.
        sqlite3* other = nullptr;
        ASSERT_EQ(sqlite3_open(db.c_str(), &other), SQLITE_OK);
        // The transaction is left open on purpose: the journal file exists until it ends, and its
        // mode is read below before the rollback.
        ASSERT_EQ(
            sqlite3_exec(other, "BEGIN; UPDATE progress SET value = 2;", nullptr, nullptr, nullptr),
            SQLITE_OK);
        const auto mode = [](const fs::path& p) {
            // Starts as zeros, so a file that is missing gives mode 0 and fails the comparison.
            struct stat st {};
            ::stat(p.c_str(), &st);
            return st.st_mode & 0777;
        };
        EXPECT_EQ(mode(data), 0700u);
        EXPECT_EQ(mode(db), 0600u);
        EXPECT_EQ(mode(db + "-journal"), 0600u);
        sqlite3_exec(other, "ROLLBACK;", nullptr, nullptr, nullptr);
        sqlite3_close(other);
        ::umask(old);
    }
    // A relative name of one part, as --data-dir may give it.
    const fs::path cwd = fs::current_path();
    fs::current_path(dir);
    std::string relativeError;
    // An EXPECT lets the test go on after a failure and restore the working directory, which
    // belongs to the whole process.
    EXPECT_TRUE(DataDirectory::ensure("relative", relativeError)) << relativeError;
    fs::current_path(cwd);
    EXPECT_TRUE(fs::is_directory(dir / "relative"));

    // A directory that is already there keeps its mode.
    const fs::path shared = dir / "shared";
    fs::create_directories(shared);
    // Set explicitly because the mode create_directories gives depends on the umask.
    fs::permissions(shared, fs::perms(0755));
    std::string error;
    ASSERT_TRUE(DataDirectory::ensure(shared.string(), error)) << error;
    EXPECT_EQ(fs::status(shared).permissions(), fs::perms(0755));
}

} // namespace
} // namespace cs

namespace cs {
namespace {

namespace fs = std::filesystem;

using AddTest = StoreTest;

// All cases share one file, so a case first puts its key into the state it starts from, adds, and
// then checks the returned value, the store's own reading and the file.
TEST_F(AddTest, AdditionsStopAtTheTopAndBottomOfEachKeysRange) {
    const ValueRule count = ValueRule::integer(0, INT32_MAX);
    const ValueRule fewVideos = ValueRule::integer(0, 4);
    struct Case {
        const char* key;
        const ValueRule* rule;
        std::optional<int32_t> before; // nullopt: absent
        int32_t delta;
        int32_t after;
    };
    // A sum past a limit stops there: INT32_MAX - 47 + 100 would be 53 too high and stays
    // INT32_MAX, 500 - 1000 gives 0, and 4 + 3 gives 4 for a key limited to 4. Without a rule the
    // limits of a 32-bit integer apply.
    const Case cases[] = {
        {"Cash", &count, INT32_MAX - 47, 100, INT32_MAX},
        {"Cash", &count, INT32_MAX, 1, INT32_MAX},
        {"Cash", &count, 500, -1000, 0},
        {"Cash", &count, std::nullopt, 30, 30},
        {"CurrentLevel", &count, INT32_MAX, 1, INT32_MAX},
        {"GamesPlayed", &count, INT32_MAX, 1, INT32_MAX},
        {"VideoRemained0", &fewVideos, 4, 3, 4},
        {"Unruled", nullptr, INT32_MAX, INT32_MAX, INT32_MAX},
        {"Unruled", nullptr, INT32_MIN, -1, INT32_MIN},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.key) + " + " + std::to_string(c.delta));
        SqliteStore s;
        openStore(s);
        // The store gets a pointer to a rule, or null for a key without one; the rules are locals
        // of the test and outlive the stores that use them.
        s.setRules([&c](std::string_view) { return c.rule; });
        if (c.before) {
            s.setInt(c.key, *c.before);
        } else {
            // Earlier cases left a value under Cash, so an absent key has to be made absent first.
            s.deleteKey(c.key);
        }
        EXPECT_EQ(s.addInt(c.key, c.delta), c.after);
        EXPECT_EQ(s.getInt(c.key), c.after);
        s.close();
        SqliteStore again;
        openStore(again);
        EXPECT_EQ(again.getInt(c.key), c.after) << "as the file holds it";
    }
}

TEST_F(AddTest, AnAdditionStartsFromTheFileNotFromAValueKeptEarlier) {
    SqliteStore first;
    SqliteStore second;
    openStore(first);
    openStore(second);
    first.setInt("Cash", 100);
    EXPECT_EQ(second.getInt("Cash"), 100); // now kept by the second store
    first.addInt("Cash", 130);
    // The file holds 100 + 130 = 230, so adding 30 gives 260. Starting from the 100 this store
    // read earlier would give 130 and lose the other store's addition.
    EXPECT_EQ(second.addInt("Cash", 30), 260);
    // Adding 0 also goes to the file, so the first store sees the 260 that the second one wrote.
    EXPECT_EQ(first.addInt("Cash", 0), 260);

    // A value the key cannot hold is added to as a read uses it, and reported as a read is.
    ASSERT_EQ(sqlite3_exec(first.connection(),
                           "UPDATE progress SET value = 'lots' WHERE key = 'Cash';", nullptr,
                           nullptr, nullptr),
              SQLITE_OK);
    SqliteStore third;
    openStore(third);
    const ValueRule count = ValueRule::integer(0, INT32_MAX);
    third.setRules([&count](std::string_view) { return &count; });
    std::vector<std::string> reports;
    third.setReporter([&reports](const std::string& line) { reports.push_back(line); });
    // The text "lots" is no number in the key's range, so it counts as 0 and the sum is 0 + 25 =
    // 25.
    EXPECT_EQ(third.addInt("Cash", 25), 25);
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_NE(reports[0].find("\"Cash\" holds \"lots\""), std::string::npos) << reports[0];
}

// SQLite's file system with a kill at the n-th opening of a journal: a crash in the middle
// of a save, at the point where the save starts to change the file.
struct KillAtJournalOpen {
    static inline sqlite3_vfs* real = nullptr;
    // SQLite keeps the pointer it is given at registration, so this object must live as long as
    // the process.
    static inline sqlite3_vfs shim{};
    static inline int left = 0;
    static int open(sqlite3_vfs*, sqlite3_filename name, sqlite3_file* file, int flags,
                    int* outFlags) {
        // The counter goes down just for journals of a main database, because the flag is tested
        // first. With left at 2 the first journal opens normally and the second opening kills the
        // process before the journal is opened.
        if ((flags & SQLITE_OPEN_MAIN_JOURNAL) != 0 && --left == 0) {
            ::raise(SIGKILL);
        }
        // The real file system gets itself as the first argument, not the copy, and does the
        // actual opening.
        return real->xOpen(real, name, file, flags, outFlags);
    }
    // Copies the default file system, replaces its open function and registers the copy as the new
    // default. It must run before the store opens, since a connection keeps the file system it was
    // opened with; here it runs in the child, so the parent is not affected.
    static void install(int n) {
        real = sqlite3_vfs_find(nullptr);
        shim = *real;
        shim.zName = "kill-at-journal-open";
        shim.xOpen = &open;
        left = n;
        sqlite3_vfs_register(&shim, 1);
    }
};

TEST_F(AddTest, AChangeOfSeveralKeysIsKeptWholeOrNotAtAllWhereverAKillFalls) {
    // A purchase: the car, choosing it and its price.
    auto purchase = [](SqliteStore& s) {
        // The four changes form one transaction, and the addition reads and writes Cash inside it.
        return s.atomically([&s] {
            s.setInt("NormalCar3", 1);
            s.setString("CarType", "NormalCar");
            s.setInt("CarId", 3);
            s.addInt("Cash", -1000);
        });
    };
    int killed = 0;
    int finished = 0;
    // Small numbers kill the child during its work; once n is larger than the count of journal
    // openings the child needs, the purchase finishes. The two counts at the end make sure that
    // both outcomes occurred.
    for (int n = 1; n <= 6; ++n) {
        SCOPED_TRACE("killed at journal open " + std::to_string(n));
        fs::remove(path);
        {
            SqliteStore s;
            openStore(s);
            s.setInt("Cash", 1500);
        }
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            KillAtJournalOpen::install(n);
            SqliteStore s;
            std::string error;
            ::_exit(s.open(path, error) && purchase(s) ? 0 : 3);
        }
        int status = 0;
        ::waitpid(child, &status, 0);
        const bool wasKilled = WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
        // A child that exits with 3 could not open the store or buy the car; that is a failure of
        // the test and not a simulated crash.
        ASSERT_TRUE(wasKilled || (WIFEXITED(status) && WEXITSTATUS(status) == 0)) << status;
        killed += wasKilled ? 1 : 0;
        finished += wasKilled ? 0 : 1;
        ASSERT_EQ(test::integrityCheck(path), "ok");
        SqliteStore s;
        openStore(s);
        const bool owned = s.getInt("NormalCar3") == 1;
        // The car is owned exactly when the child finished. Cash, CarId and CarType must then
        // agree with it: 1500 - 1000 = 500 with the car, the untouched 1500 without it.
        EXPECT_EQ(owned, !wasKilled);
        EXPECT_EQ(s.getInt("Cash"), owned ? 500 : 1500);
        EXPECT_EQ(s.getInt("CarId"), owned ? 3 : 0);
        EXPECT_EQ(s.getString("CarType"), owned ? "NormalCar" : "");
    }
    EXPECT_GT(killed, 0);
    EXPECT_GT(finished, 0);
}

TEST_F(AddTest, AChangeWhoseCommitFailsLeavesNothingAndTellsNothing) {
    SqliteStore s;
    openStore(s);
    s.setInt("Cash", 1500);
    std::vector<std::string> told;
    s.setObserver([&told](std::string_view key, const std::optional<StoreValue>&) {
        told.emplace_back(key);
    });
    std::vector<std::string> failures;
    s.setFailureHandler([&failures](const std::string& m) { failures.push_back(m); });
    // The disk refuses the commit.
    sqlite3_commit_hook(
        s.connection(), [](void*) { return 1; }, nullptr);
    // SQLite turns a commit into a rollback when the commit hook returns anything but 0, so both
    // changes run without error and fail at the very end.
    EXPECT_FALSE(s.atomically([&s] {
        s.setInt("NormalCar3", 1);
        s.addInt("Cash", -1000);
    }));
    // Observers are told after a successful commit, so nobody acts on a change that was rolled
    // back.
    EXPECT_TRUE(told.empty());
    ASSERT_EQ(failures.size(), 1u);
    EXPECT_NE(failures[0].find("could not commit"), std::string::npos) << failures[0];
    EXPECT_EQ(s.firstError(), failures[0]);
    // Read again from the file, not from what the change wrote.
    EXPECT_EQ(s.getInt("NormalCar3"), 0);
    EXPECT_EQ(s.getInt("Cash"), 1500);

    // Removes the hook, so the same change can go through on the same store.
    sqlite3_commit_hook(s.connection(), nullptr, nullptr);
    EXPECT_TRUE(s.atomically([&s] {
        s.setInt("NormalCar3", 1);
        s.addInt("Cash", -1000);
    }));
    // The reports come in the order of the writes, once the commit has succeeded.
    EXPECT_EQ(told, (std::vector<std::string>{"NormalCar3", "Cash"}));
    EXPECT_TRUE(s.lastError().empty());
}

TEST_F(AddTest, WritabilityIsCheckedWithARealWriteThatChangesNothing) {
    {
        SqliteStore s;
        openStore(s);
        s.setInt("Cash", 7);
        std::string why;
        EXPECT_TRUE(s.checkWritable(why)) << why;
        // The check has to write to learn anything, but it must leave no row of its own: Cash is
        // still the one entry.
        EXPECT_EQ(s.entries().size(), 1u);
        s.setString("", "a hand-made key");
        EXPECT_TRUE(s.checkWritable(why)) << why;
        SqliteStore other;
        openStore(other);
        EXPECT_EQ(other.getString(""), "a hand-made key") << "the check kept what it found";
        s.deleteKey("");
        sqlite3_commit_hook(
            s.connection(), [](void*) { return 1; }, nullptr);
        // The hook lets statements run and makes the commit fail, so the check notices this just
        // because it really commits.
        EXPECT_FALSE(s.checkWritable(why));
        EXPECT_FALSE(why.empty());
    }
    SqliteStore reader;
    std::string error;
    ASSERT_TRUE(reader.open(path, error, SqliteFile::Access::ReadOnly)) << error;
    std::string why;
    EXPECT_FALSE(reader.checkWritable(why));
    EXPECT_EQ(why, "the file was opened read-only");
}

TEST(DataDirectoryLockTest, OneHolderAtATimeAndADeadHoldersLockIsFree) {
    const fs::path dir =
        fs::temp_directory_path() / ("curbside-lock-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    std::string error;
    // Whether another process could take it now.
    auto takenElsewhere = [&dir] {
        const pid_t child = ::fork();
        if (child == 0) {
            DataDirectoryLock other;
            std::string e;
            ::_exit(other.take(dir.string(), e) == DataDirectoryLock::Result::InUse ? 1 : 0);
        }
        int status = 0;
        ::waitpid(child, &status, 0);
        return WIFEXITED(status) && WEXITSTATUS(status) == 1;
    };
    {
        DataDirectoryLock lock;
        ASSERT_EQ(lock.take(dir.string(), error), DataDirectoryLock::Result::Held) << error;
        EXPECT_TRUE(takenElsewhere());
        DataDirectoryLock second; // a second game in this process is a second game too
        // A POSIX record lock belongs to the process and would be granted a second time here, so
        // the lock must also keep out a second holder in the same process.
        EXPECT_EQ(second.take(dir.string(), error), DataDirectoryLock::Result::InUse);
    }
    // The block above has ended, and the destructor has given the lock back.
    EXPECT_FALSE(takenElsewhere());
    // A holder killed outright leaves the directory free.
    const pid_t holder = ::fork();
    if (holder == 0) {
        // The kill leaves the lock object no chance to clean up, so the system has to free the
        // lock. The parent waits for the child's death before it asks again.
        DataDirectoryLock lock;
        std::string e;
        lock.take(dir.string(), e);
        ::raise(SIGKILL);
    }
    ::waitpid(holder, nullptr, 0);
    EXPECT_FALSE(takenElsewhere());
    DataDirectoryLock missing;
    // A directory that does not exist is a failure of its own kind, not a sign that another game
    // is running, and the error has to name it.
    EXPECT_EQ(missing.take((dir / "absent").string(), error), DataDirectoryLock::Result::Failed);
    EXPECT_NE(error.find("absent"), std::string::npos) << error;
    fs::remove_all(dir);
}

} // namespace
} // namespace cs
