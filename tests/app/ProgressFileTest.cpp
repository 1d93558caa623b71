// The game and `curbside progress` against locked, foreign and odd progress files.
#include "../platform/store/HeldLock.h"
#include "RunBinary.h"
#include "platform/store/DataDirectory.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sys/stat.h>

namespace {

namespace fs = std::filesystem;
using cs::test::fileBytes;
using cs::test::Result;
using cs::test::run;
using ProgressFile = cs::test::RunTest;

// Both commands and the game meet the same locked file first; only after the lock is gone does
// reset go through, moving the file aside rather than deleting it. The bytes taken before the lock
// are the reference for the untouched original and for the copy.
TEST_F(ProgressFile, LockedFileIsReportedInUseAndResetRefusesItThenKeepsACopy) {
    const std::string data = "--data-dir " + dir.string();
    ASSERT_EQ(run("--headless --level 4 --until 0.1 " + data).code, 0);
    const fs::path db = dir / "progress.db";
    const std::string before = fileBytes(db);
    {
        // The inner block ends this lock's life before the reset further down, which is expected
        // to succeed on the same file.
        cs::test::HeldLock lock(db.string());
        ASSERT_TRUE(lock.held());
        for (const std::string& args : {"--headless --until 0.1 " + data, "progress show " + data,
                                        "progress reset " + data}) {
            SCOPED_TRACE(args);
            const Result r = run(args);
            EXPECT_NE(r.code, 0);
            EXPECT_NE(r.out.find("in use by another program"), std::string::npos) << r.out;
            // A lock is a passing state, so the message must not call the file damaged, nor advise
            // a reset that would be refused for the same reason.
            EXPECT_EQ(r.out.find("damaged"), std::string::npos) << r.out;
            EXPECT_EQ(r.out.find("run 'curbside progress reset'"), std::string::npos) << r.out;
        }
        EXPECT_EQ(fileBytes(db), before);
    }
    const Result reset = run("progress reset " + data);
    ASSERT_EQ(reset.code, 0) << reset.out;
    // SetUp starts from a directory that does not exist, so no earlier copy can be there and the
    // first one gets the number 1.
    const fs::path kept = dir / "progress.db.1.bak";
    EXPECT_NE(reset.out.find(kept.string()), std::string::npos) << reset.out;
    EXPECT_FALSE(fs::exists(db));
    EXPECT_EQ(fileBytes(kept), before);
    // The copy is a progress file the game can still read.
    EXPECT_NE(run("progress show --data-dir " + dir.string()).out.find("no progress stored"),
              std::string::npos);
}

// The lock is on the whole data directory here, not on the database file. Starting a game and
// resetting are refused while it is held, but showing the progress still works.
TEST_F(ProgressFile, WhileAGameHoldsTheDataDirectoryASecondIsRefusedAndResetWaits) {
    const std::string data = "--data-dir " + dir.string();
    ASSERT_EQ(run("--headless --level 4 --until 0.1 " + data).code, 0);
    const fs::path db = dir / "progress.db";
    const std::string before = fileBytes(db);
    {
        // The test stands in for the running game.
        cs::DataDirectoryLock game;
        std::string error;
        ASSERT_EQ(game.take(dir.string(), error), cs::DataDirectoryLock::Result::Held) << error;
        // `progress show` is left out of this list because it is expected to succeed under the
        // lock; it is checked on its own below.
        for (const std::string& args : {"--headless --autopilot --until 5 " + data,
                                        "--headless --soak 1 " + data, "progress reset " + data}) {
            SCOPED_TRACE(args);
            const Result r = run(args);
            EXPECT_EQ(r.code, 1);
            EXPECT_EQ(std::count(r.out.begin(), r.out.end(), '\n'), 1) << r.out;
            // rfind with position 0 can match only at the very start, so this is a prefix test.
            // With the single newline above it means the whole output is one message from the
            // program.
            EXPECT_EQ(r.out.rfind("curbside: ", 0), 0u) << r.out;
            EXPECT_NE(r.out.find(dir.string()), std::string::npos) << r.out;
        }
        EXPECT_EQ(fileBytes(db), before);
        EXPECT_TRUE(fs::exists(db)) << "reset moved the file from under the game";
        const Result show = run("progress show " + data);
        EXPECT_EQ(show.code, 0) << show.out;
        // The 4 comes from `--level 4` in the first run, so show reads the real stored data and
        // not an empty default.
        EXPECT_NE(show.out.find("CurrentLevel = 4"), std::string::npos) << show.out;
    }
    const Result reset = run("progress reset " + data);
    EXPECT_EQ(reset.code, 0) << reset.out;
}

TEST_F(ProgressFile, OddPathsAreRefusedInOneLineWithoutHangingOrAborting) {
    fs::create_directories(dir);
    const std::string loop = (dir / "loop").string();
    // The link points to itself, so following it never reaches a directory and the system gives up
    // with its error for too many links.
    fs::create_symlink(loop, loop);
    const fs::path fifoDir = dir / "fifo";
    fs::create_directories(fifoDir);
    // Opening a FIFO for reading normally blocks until a writer comes, and here none ever does.
    ASSERT_EQ(::mkfifo((fifoDir / "progress.db").c_str(), 0600), 0);
    struct Case {
        std::string args;
        std::string says;
    };
    const Case cases[] = {
        {"--headless --until 0.1 --data-dir " + loop, "symbolic links"},
        {"progress show --data-dir " + loop, "symbolic links"},
        {"progress reset --data-dir " + loop, "symbolic links"},
        {"--headless --until 0.1 --data-dir " + fifoDir.string(), "is a named pipe"},
        {"progress show --data-dir " + fifoDir.string(), "is a named pipe"},
        {"progress reset --data-dir " + fifoDir.string(), "is a named pipe"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args);
        const Result r = run(c.args, "timeout 20"); // a FIFO must not hang the open
        // A hang comes back as 124, the code of `timeout` itself, and an abort as 128 plus the
        // signal number, so requiring exactly 1 rules out both.
        EXPECT_EQ(r.code, 1) << r.out;
        EXPECT_EQ(std::count(r.out.begin(), r.out.end(), '\n'), 1) << r.out;
        EXPECT_NE(r.out.find(c.says), std::string::npos) << r.out;
    }
}

TEST_F(ProgressFile, AReaderWithoutATemporaryFolderSaysSoOfAnUnfinishedWrite) {
    // A journal a killed writer left makes a reader roll back in a private copy.
    const std::string data = "--data-dir " + dir.string();
    ASSERT_EQ(run("--headless --until 0.1 " + data).code, 0);
    const fs::path db = dir / "progress.db";
    const std::string make = "sqlite3 '" + db.string() +
                             "' 'PRAGMA journal_mode=DELETE;' >/dev/null && cp '" + db.string() +
                             "' '" + db.string() + "-journal'";
    ASSERT_EQ(std::system(make.c_str()), 0);
    std::ofstream(dir / "file") << "x";
    // Two ways for TMPDIR to be unusable: a path that does not exist, and one that exists but is a
    // regular file.
    for (const std::string& tmp : {(dir / "absent").string(), (dir / "file").string()}) {
        SCOPED_TRACE(tmp);
        const Result r = run("progress show " + data, "TMPDIR=" + tmp);
        EXPECT_EQ(r.code, 1) << r.out;
        EXPECT_EQ(std::count(r.out.begin(), r.out.end(), '\n'), 1) << r.out;
        EXPECT_NE(r.out.find("TMPDIR"), std::string::npos) << r.out;
    }
}

TEST_F(ProgressFile, ForeignAndEmptyFilesAreNeverWritten) {
    struct Case {
        // A null `gameSays` means that no refusal is expected: show must then succeed, and the
        // game is not started on that file.
        const char* name;
        const char* sql; // null: a zero-length file
        const char* gameSays;
    };
    const Case cases[] = {
        {"another program's database", "CREATE TABLE notes(id, body);",
         "is not a progress database"},
        {"zero-length file", nullptr, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The fixture clears the directory only around the whole test, so each case has to remove
        // the database of the one before it.
        fs::remove_all(dir);
        fs::create_directories(dir);
        const fs::path db = dir / "progress.db";
        if (c.sql != nullptr) {
            ASSERT_EQ(std::system(("sqlite3 '" + db.string() + "' '" + c.sql + "'").c_str()), 0);
        } else {
            // Opening for output and closing at once is enough to create the file with no bytes in
            // it.
            std::ofstream(db, std::ios::binary);
        }
        const std::string before = fileBytes(db);
        const Result show = run("progress show --data-dir " + dir.string());
        EXPECT_EQ(fileBytes(db), before) << show.out;
        if (c.gameSays != nullptr) {
            EXPECT_NE(show.code, 0);
            EXPECT_NE(show.out.find(c.gameSays), std::string::npos) << show.out;
            const Result game = run("--headless --until 0.1 --data-dir " + dir.string());
            EXPECT_NE(game.code, 0);
            EXPECT_NE(game.out.find(c.gameSays), std::string::npos) << game.out;
            EXPECT_NE(game.out.find(db.string()), std::string::npos) << game.out;
            EXPECT_EQ(fileBytes(db), before);
        } else {
            EXPECT_EQ(show.code, 0) << show.out;
        }
    }
}

TEST_F(ProgressFile, ProgressCommandsRefuseADataDirectoryThatIsAFile) {
    fs::create_directories(dir);
    const fs::path file = dir / "plain";
    std::ofstream(file) << "x";
    for (const char* action : {"show", "reset"}) {
        SCOPED_TRACE(action);
        const Result r = run(std::string("progress ") + action + " --data-dir " + file.string());
        EXPECT_NE(r.code, 0);
        EXPECT_NE(r.out.find("is not a directory"), std::string::npos) << r.out;
    }
    // Reset must not have moved or emptied the file it was wrongly pointed at.
    EXPECT_EQ(fileBytes(file), "x");
}

// The value of one key as the sqlite3 client prints it.
std::string storedValue(const fs::path& db, const std::string& key) {
    // quote() keeps the storage type visible: an integer prints bare, as 12345, while text prints
    // inside single quotes. Callers rely on this to tell the two apart.
    const std::string cmd = "sqlite3 '" + db.string() +
                            "' \"SELECT quote(value) FROM progress WHERE key = '" + key + "'\"";
    std::unique_ptr<FILE, int (*)(FILE*)> p(::popen(cmd.c_str(), "r"), ::pclose);
    char line[256] = {};
    // No output, as when the key has no row, gives an empty string. Otherwise only the first line
    // is read, up to 255 characters.
    if (std::fgets(line, sizeof line, p.get()) == nullptr) {
        return "";
    }
    std::string v = line;
    while (!v.empty() && v.back() == '\n') {
        v.pop_back();
    }
    return v;
}

TEST_F(ProgressFile, StoredValuesAKeyCannotHoldAreReportedAndGrantNothingAgain) {
    const std::string data = "--data-dir " + dir.string();
    ASSERT_EQ(run("--headless --until 0.1 " + data).code, 0);
    const fs::path db = dir / "progress.db";
    struct Case {
        const char* name;
        const char* sql;
        const char* says;
        bool freshGiftPeriod = false; // an unreadable stamp starts a new gift period
    };
    // 1099511627783 is 2^40 + 7, so cutting it to 32 bits would leave 7, a believable level. The
    // last check in the loop looks for that 7.
    const Case cases[] = {
        {"a level past 32 bits",
         "UPDATE progress SET value = 1099511627783 WHERE key = 'CurrentLevel';",
         "\"CurrentLevel\" holds 1099511627783, which is not a 32-bit integer; using 0"},
        {"an integer gift stamp", "UPDATE progress SET value = 12345 WHERE key = 'sysString';",
         "\"sysString\" holds 12345, which is an integer, not text", true},
        {"an integer car kind", "UPDATE progress SET value = 3 WHERE key = 'CarType';",
         "\"CarType\" holds 3, which is an integer, not text"},
    };
    // The database is not recreated between cases, so each update lands on what the earlier runs
    // left.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The elite cars given back by hand show whether the grant runs again.
        const std::string sql =
            std::string(c.sql) + " UPDATE progress SET value = 0 WHERE key LIKE 'VIPCar_';";
        // The SQL stands in double quotes for the shell because its own text literals use single
        // quotes.
        ASSERT_EQ(std::system(("sqlite3 '" + db.string() + "' \"" + sql + "\"").c_str()), 0);
        // Read after the update and before the run, so in the gift stamp case this is the bare
        // 12345 and in the others whatever stamp the last run left.
        const std::string stamp = storedValue(db, "sysString");
        const Result r = run("--headless --until 0.1 --dump-road - " + data);
        EXPECT_EQ(r.code, 0) << r.out;
        EXPECT_NE(r.out.find(c.says), std::string::npos) << r.out;
        // The key was set to 0 just before the run, so any repeated grant would show here as
        // another value.
        EXPECT_EQ(storedValue(db, "VIPCar0"), "0");
        if (c.freshGiftPeriod) {
            // Rewritten as a time stamp (text) from now on, without any grant.
            const std::string now = storedValue(db, "sysString");
            EXPECT_NE(now, stamp);
            // The leading quote mark from quote() proves that the new stamp is stored as text.
            EXPECT_EQ(now.front(), '\'') << now;
        } else {
            // A bad value under another key must not disturb the gift period, so the stamp stays
            // exactly as it was.
            EXPECT_EQ(storedValue(db, "sysString"), stamp);
        }
        EXPECT_EQ(r.out.find("\"stored_level\":7"), std::string::npos);
    }
}

} // namespace
