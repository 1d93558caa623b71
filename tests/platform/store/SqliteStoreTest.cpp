#include "platform/store/SqliteStore.h"

#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <sys/wait.h>
#include <unistd.h>

namespace cs {
namespace {

namespace fs = std::filesystem;

class StoreTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir = fs::temp_directory_path() /
              ("curbside-store-" + std::to_string(::getpid()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir);
        fs::create_directories(dir);
        path = (dir / "progress.db").string();
    }
    void TearDown() override { fs::remove_all(dir); }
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
    s.setString("Quote", "it's \"fine\"; DROP TABLE progress; --");
    EXPECT_EQ(s.getInt("CurrentLevel"), 7);
    EXPECT_EQ(s.getInt("Cash"), -5);
    EXPECT_EQ(s.getInt("Big"), INT32_MAX);
    EXPECT_EQ(s.getString("CarType"), "VideoCar");
    EXPECT_EQ(s.getString("Quote"), "it's \"fine\"; DROP TABLE progress; --");
    EXPECT_TRUE(s.hasKey("CarType"));

    // A key holding the other type reads as the default.
    EXPECT_EQ(s.getInt("CarType", 3), 3);
    EXPECT_EQ(s.getString("CurrentLevel", "x"), "x");

    // Overwrite changes value and type.
    s.setString("CurrentLevel", "eight");
    EXPECT_EQ(s.getInt("CurrentLevel"), 0);
    s.setInt("CurrentLevel", 8);
    EXPECT_EQ(s.getInt("CurrentLevel"), 8);

    s.setInt("isGDPRVerified", 1);
    s.deleteKey("isGDPRVerified");
    EXPECT_FALSE(s.hasKey("isGDPRVerified"));
    s.deleteKey("neverThere"); // deleting an absent key is harmless
    EXPECT_TRUE(s.lastError().empty());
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
        s.deleteKey("Gone");
    }
    SqliteStore s;
    openStore(s);
    EXPECT_EQ(s.getInt("CurrentLevel"), 12);
    EXPECT_EQ(s.getString("CarType"), "VIPCar");
    EXPECT_FALSE(s.hasKey("Gone"));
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
    ASSERT_EQ(::read(ready[0], &byte, 1), 1);
    ::close(ready[0]);
    ::kill(child, SIGKILL);
    int status = 0;
    ::waitpid(child, &status, 0);
    ASSERT_TRUE(WIFSIGNALED(status));

    SqliteStore s;
    openStore(s);
    EXPECT_EQ(s.getInt("Cash"), 4321);
    EXPECT_EQ(s.getString("CarType"), "VideoCar");
}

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
        EXPECT_FALSE(s.lastError().empty());
    }
}

TEST_F(StoreTest, ForeignDatabaseLayoutIsRefused) {
    // Someone else's table of the same name with other columns.
    fs::remove(path);
    {
        std::string error;
        SqliteStore s;
        ASSERT_TRUE(s.open(path, error));
    }
    ASSERT_EQ(std::system(
                  ("sqlite3 '" + path + "' 'DROP TABLE progress; CREATE TABLE progress(a, b, c);'")
                      .c_str()),
              0);
    SqliteStore s;
    std::string error;
    EXPECT_FALSE(s.open(path, error));
    EXPECT_NE(error.find("unexpected layout"), std::string::npos) << error;
}

} // namespace
} // namespace cs
