/*
 * Checks how the progress store treats saved values that break the game's rule for their key.
 * Values are written into a real database file from outside, between a close and a reopen, and
 * then read through the store. A bad value must be replaced on reading, reported once, and left in
 * the file as it was.
 */
#include "game/ProgressRules.h"
#include "platform/store/SqliteStore.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <unistd.h>

namespace cs {
namespace {

namespace fs = std::filesystem;

// A store with the game's rules over a file written by hand.
class ProgressRulesTest : public ::testing::Test {
protected:
    // The file name joins the process id and the test name, so parallel runs do not share a file,
    // and a leftover from an earlier run is removed before opening. The rules and the reporter are
    // set once here and stay in force when storeRaw() reopens the store.
    void SetUp() override {
        path = (fs::temp_directory_path() /
                ("curbside-rules-" + std::to_string(::getpid()) + "-" +
                 ::testing::UnitTest::GetInstance()->current_test_info()->name() + ".db"))
                   .string();
        fs::remove(path);
        std::string error;
        ASSERT_TRUE(store.open(path, error)) << error;
        store.setRules(&ProgressRules::ruleFor);
        store.setReporter([this](const std::string& line) { log.push_back(line); });
    }
    // The store is closed first, so the file is no longer in use when it is removed.
    void TearDown() override {
        store.close();
        fs::remove(path);
    }
    // Stores a value as an SQL literal, whatever its type, as a hand edit between two runs
    // would: the store keeps what it has read while it is open.
    void storeRaw(const std::string& key, const std::string& literal) {
        // Needs the sqlite3 command-line tool on the path. The literal is pasted in as written, so
        // 'seven' with its single quotes arrives as text, 2.5 as a real number and x'00ff' as a
        // blob. An earlier row with the same key is replaced.
        store.close();
        const std::string cmd = "sqlite3 '" + path +
                                "' \"INSERT OR REPLACE INTO progress(key, value) VALUES('" + key +
                                "', " + literal + ");\"";
        ASSERT_EQ(std::system(cmd.c_str()), 0);
        std::string error;
        ASSERT_TRUE(store.open(path, error)) << error;
    }
    std::string path;
    SqliteStore store;
    std::vector<std::string> log;
};

// Numbers beyond a limit are pulled to that limit, while values of the wrong type or width give 0
// or empty text.
TEST_F(ProgressRulesTest, ValuesAKeyCannotHoldAreReportedAndReadByTheKeysRule) {
    struct Case {
        const char* key;
        const char* literal;
        StoreValue used;
        const char* line; // the whole report, or null when the value is fine
    };
    // The first number is 2^40 + 7, and cutting it to 32 bits would give a believable level 7; the
    // rule must give 0. In the same way 4294967297 is 2^32 + 1 and would be cut to 1.
    // AndroidReviewAppearNum shows the upper limit, where 9 reads as 3.
    const Case cases[] = {
        {"CurrentLevel", "1099511627783", 0,
         "progress store: \"CurrentLevel\" holds 1099511627783, which is not a 32-bit integer; "
         "using 0"},
        {"CurrentLevel", "-3", 0,
         "progress store: \"CurrentLevel\" holds -3, below the lowest value 0; using 0"},
        {"CurrentLevel", "'seven'", 0,
         "progress store: \"CurrentLevel\" holds \"seven\", which is text, not an integer; "
         "using 0"},
        {"CurrentLevel", "2.5", 0,
         "progress store: \"CurrentLevel\" holds 2.5, which is a real number, not an integer; "
         "using 0"},
        {"CurrentLevel", "61", 61, nullptr},
        {"Cash", "-5", 0, "progress store: \"Cash\" holds -5, below the lowest value 0; using 0"},
        {"AndroidReviewAppearNum", "9", 3,
         "progress store: \"AndroidReviewAppearNum\" holds 9, above the highest value 3; using 3"},
        {"VideoRemained2", "7", 4,
         "progress store: \"VideoRemained2\" holds 7, above the highest value 4; using 4"},
        {"NormalCar3", "2", 1,
         "progress store: \"NormalCar3\" holds 2, above the highest value 1; using 1"},
        {"Audio", "1", 1, nullptr},
        {"CarType", "5", std::string(),
         "progress store: \"CarType\" holds 5, which is an integer, not text; using \"\""},
        {"CarType", "'Truck'", std::string(),
         "progress store: \"CarType\" holds \"Truck\", which is not one of \"\", "
         "\"NormalCar\", \"VideoCar\", \"VIPCar\"; using \"\""},
        {"CarType", "'VIPCar'", std::string("VIPCar"), nullptr},
        {"sysString", "x'00ff'", std::string(),
         "progress store: \"sysString\" holds a blob of 2 bytes, which is a blob, not text; "
         "using \"\""},
        // A key without a rule still never reads a truncated number.
        {"SomethingElse", "4294967297", 0,
         "progress store: \"SomethingElse\" holds 4294967297, which is not a 32-bit integer; "
         "using 0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.key) + " = " + c.literal);
        // Emptied before the store is reopened, so that a line reported while opening would be
        // counted as well as one from reading.
        log.clear();
        storeRaw(c.key, c.literal);
        for (int read = 0; read < 3; ++read) {
            // The type held in used decides which getter is called, so a text key needs a string
            // in the table even when the expected value is empty.
            if (std::holds_alternative<int32_t>(c.used)) {
                EXPECT_EQ(store.getInt(c.key), std::get<int32_t>(c.used));
            } else {
                EXPECT_EQ(store.getString(c.key), std::get<std::string>(c.used));
            }
        }
        // One line however often it is read, and the file keeps what it held.
        if (c.line != nullptr) {
            ASSERT_EQ(log.size(), 1u);
            EXPECT_EQ(log[0], c.line);
        } else {
            EXPECT_TRUE(log.empty()) << log[0];
        }
        // A value that was refused still counts as stored; replacing it on reading does not make
        // the key absent.
        EXPECT_TRUE(store.hasKey(c.key));
    }
    bool kept = false;
    for (const auto& [key, v] : store.storedEntries()) {
        // 61 was the last value written for CurrentLevel. The cases after it reopened the file for
        // other keys, and the row must have survived that.
        kept = kept || (key == "CurrentLevel" && v.integer == 61);
    }
    EXPECT_TRUE(kept);
}

} // namespace
} // namespace cs
