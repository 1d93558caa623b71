// The game and `curbside progress` against locked, foreign and odd progress files.
#include "../platform/store/HeldLock.h"
#include "RunBinary.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>

namespace {

namespace fs = std::filesystem;
using cs::test::fileBytes;
using cs::test::Result;
using cs::test::run;
using ProgressFile = cs::test::RunTest;

// One snapshot of the database serves two checks: the bytes must be unchanged after the refused
// commands, and the backup made by the later reset must equal them.
TEST_F(ProgressFile, LockedFileIsReportedInUseAndResetRefusesItThenKeepsACopy) {
    const std::string data = "--data-dir " + dir.string();
    ASSERT_EQ(run("--headless --level 4 --until 0.1 " + data).code, 0);
    const fs::path db = dir / "progress.db";
    const std::string before = fileBytes(db);
    {
        // The lock lasts only for this block, so the reset after it meets an unlocked file.
        cs::test::HeldLock lock(db.string());
        ASSERT_TRUE(lock.held());
        for (const std::string& args : {"--headless --until 0.1 " + data, "progress show " + data,
                                        "progress reset " + data}) {
            SCOPED_TRACE(args);
            const Result r = run(args);
            EXPECT_NE(r.code, 0);
            EXPECT_NE(r.out.find("in use by another program"), std::string::npos) << r.out;
            // A busy file must not be mistaken for a broken one: advice to reset would lead a
            // player to put good progress aside.
            EXPECT_EQ(r.out.find("damaged"), std::string::npos) << r.out;
            EXPECT_EQ(r.out.find("run 'curbside progress reset'"), std::string::npos) << r.out;
        }
        EXPECT_EQ(fileBytes(db), before);
    }
    const Result reset = run("progress reset " + data);
    ASSERT_EQ(reset.code, 0) << reset.out;
    // The fixture starts without a directory, so no earlier backup exists and the first copy takes
    // number 1.
    const fs::path kept = dir / "progress.db.1.bak";
    EXPECT_NE(reset.out.find(kept.string()), std::string::npos) << reset.out;
    EXPECT_FALSE(fs::exists(db));
    EXPECT_EQ(fileBytes(kept), before);
    // The copy is a progress file the game can still read.
    EXPECT_NE(run("progress show --data-dir " + dir.string()).out.find("no progress stored"),
              std::string::npos);
}

// Both files must keep their bytes, but the outcomes differ: a foreign database makes the commands
// fail, while a zero-length file lets "progress show" succeed.
TEST_F(ProgressFile, ForeignAndEmptyFilesAreNeverWritten) {
    struct Case {
        const char* name;
        const char* sql; // null: a zero-length file
        // Null means that "progress show" must succeed; the game itself is then not started.
        const char* gameSays;
    };
    const Case cases[] = {
        {"another program's database", "CREATE TABLE notes(id, body);",
         "is not a progress database"},
        {"zero-length file", nullptr, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(dir);
        fs::create_directories(dir);
        const fs::path db = dir / "progress.db";
        if (c.sql != nullptr) {
            // The shell gets the SQL in single quotes, so a case's statement cannot contain one
            // itself.
            ASSERT_EQ(std::system(("sqlite3 '" + db.string() + "' '" + c.sql + "'").c_str()), 0);
        } else {
            // The temporary stream creates the file and closes it at the end of the statement,
            // leaving zero bytes.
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

// The path exists but is a regular file, and its content is compared at the end to show that
// neither command replaced it.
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
    EXPECT_EQ(fileBytes(file), "x");
}

// The value of one key as the sqlite3 client prints it.
std::string storedValue(const fs::path& db, const std::string& key) {
    // SQLite's quote() keeps the type visible: integer 0 prints as 0, text 0 as '0'. The key is
    // pasted into the statement, so it must not contain quotes.
    const std::string cmd = "sqlite3 '" + db.string() +
                            "' \"SELECT quote(value) FROM progress WHERE key = '" + key + "'\"";
    std::unique_ptr<FILE, int (*)(FILE*)> p(::popen(cmd.c_str(), "r"), ::pclose);
    char line[256] = {};
    // A key without a row prints nothing, which gives an empty string. Only the first line is
    // read, up to 255 characters.
    if (std::fgets(line, sizeof line, p.get()) == nullptr) {
        return "";
    }
    std::string v = line;
    while (!v.empty() && v.back() == '\n') {
        v.pop_back();
    }
    return v;
}

// The cases run in order on one database, so what an earlier case stored can still be there in a
// later one.
TEST_F(ProgressFile, StoredValuesAKeyCannotHoldAreReportedAndGrantNothingAgain) {
    const std::string data = "--data-dir " + dir.string();
    // The UPDATE statements below change only rows that exist, so a normal run has to store the
    // keys first.
    ASSERT_EQ(run("--headless --until 0.1 " + data).code, 0);
    const fs::path db = dir / "progress.db";
    struct Case {
        const char* name;
        const char* sql;
        const char* says;
        bool freshGiftPeriod = false; // an unreadable stamp starts a new gift period
    };
    const Case cases[] = {
        {"a level past 32 bits",
         "UPDATE progress SET value = 1099511627783 WHERE key = 'CurrentLevel';",
         "\"CurrentLevel\" holds 1099511627783, which is not a 32-bit integer; using 0"},
        {"an integer gift stamp", "UPDATE progress SET value = 12345 WHERE key = 'sysString';",
         "\"sysString\" holds 12345, which is an integer, not text", true},
        {"an integer car kind", "UPDATE progress SET value = 3 WHERE key = 'CarType';",
         "\"CarType\" holds 3, which is an integer, not text"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The elite cars given back by hand show whether the grant runs again.
        const std::string sql =
            std::string(c.sql) + " UPDATE progress SET value = 0 WHERE key LIKE 'VIPCar_';";
        // Double quotes enclose the SQL here because it contains single-quoted text. In the LIKE
        // pattern the underscore matches exactly one character, so VIPCar0 is set to 0.
        ASSERT_EQ(std::system(("sqlite3 '" + db.string() + "' \"" + sql + "\"").c_str()), 0);
        // Read after the UPDATE and before the game runs, so in the gift stamp case this is the
        // bad value 12345.
        const std::string stamp = storedValue(db, "sysString");
        const Result r = run("--headless --until 0.1 --dump-road - " + data);
        EXPECT_EQ(r.code, 0) << r.out;
        EXPECT_NE(r.out.find(c.says), std::string::npos) << r.out;
        // Still the integer 0 set by hand, so the run did not grant the car again.
        EXPECT_EQ(storedValue(db, "VIPCar0"), "0");
        if (c.freshGiftPeriod) {
            // Rewritten as a time stamp (text) from now on, without any grant.
            const std::string now = storedValue(db, "sysString");
            EXPECT_NE(now, stamp);
            // quote() puts text in single quotes, so a leading quote shows that the integer was
            // replaced by text.
            EXPECT_EQ(now.front(), '\'') << now;
        } else {
            EXPECT_EQ(storedValue(db, "sysString"), stamp);
        }
        // 1099511627783 is 2^40 + 7, so cutting it to its low 32 bits would give a believable
        // level 7 instead of the reported 0.
        EXPECT_EQ(r.out.find("\"stored_level\":7"), std::string::npos);
    }
}

} // namespace
