/*
 * Checks how AssetFolders::find chooses between installed folders, the build's folders and an
 * override. The fixture lays out a small installed tree in the temporary directory; the tests vary
 * the executable's path, the relative install path and the override, and compare the paths
 * returned.
 */
#include "app/AssetFolders.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <unistd.h>

namespace cs {
namespace {

namespace fs = std::filesystem;

// An installed tree, <prefix>/bin/curbside and <prefix>/share/curbside/data, and a build.
class AssetFoldersTest : public ::testing::Test {
protected:
    // The process id keeps test processes that run at once apart; clearing first drops what an
    // earlier process with the same id left behind.
    AssetFoldersTest()
        : prefix(fs::temp_directory_path() / ("curbside-prefix-" + std::to_string(::getpid()))) {
        fs::remove_all(prefix);
        fs::create_directories(prefix / "bin");
        fs::create_directories(prefix / "share/curbside/data");
    }
    ~AssetFoldersTest() override { fs::remove_all(prefix); }

    fs::path prefix;
    const AssetFolders build{"/src/assets", "/build/sprites", "/src/assets/sprites/slices.json"};
};

TEST_F(AssetFoldersTest, AnInstalledBinaryTakesTheFoldersBesideIt) {
    const std::string share = (prefix / "share/curbside").string();
    const AssetFolders f =
        AssetFolders::find(prefix / "bin/curbside", "../share/curbside", build, nullptr);
    // The relative path counts from the binary's folder and comes back normalised:
    // bin/../share/curbside becomes share/curbside. The sprites path is expected although the
    // fixture makes no such folder.
    EXPECT_EQ(f.assets, share);
    EXPECT_EQ(f.sprites, share + "/sprites");
    EXPECT_EQ(f.slices, share + "/sprites/slices.json");

    const AssetFolders named =
        AssetFolders::find(prefix / "bin/curbside", "../share/curbside", build, "/elsewhere");
    EXPECT_EQ(named.assets, "/elsewhere") << "$CURBSIDE_ASSETS wins";
    EXPECT_EQ(named.sprites, share + "/sprites");
}

TEST_F(AssetFoldersTest, WithoutAnInstalledDataFolderTheBuildsFoldersServe) {
    struct Case {
        fs::path executable;
        std::string installed;
        const char* override;
        std::string assets;
    };
    const Case cases[] = {
        {"/build/curbside", "../share/curbside", nullptr, "/src/assets"}, // a build tree
        {prefix / "bin/curbside", "../share/elsewhere", nullptr, "/src/assets"},
        {{}, "../share/curbside", nullptr, "/src/assets"}, // the binary's place is unknown
        {"/build/curbside", "../share/curbside", "", "/src/assets"}, // empty means unset
        {"/build/curbside", "../share/curbside", "/mine", "/mine"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.executable.string() + " " + c.installed);
        const AssetFolders f = AssetFolders::find(c.executable, c.installed, build, c.override);
        EXPECT_EQ(f.assets, c.assets);
        // The override moves the assets alone: even the "/mine" row keeps the build's sprites and
        // slices.
        EXPECT_EQ(f.sprites, build.sprites);
        EXPECT_EQ(f.slices, build.slices);
    }
}

} // namespace
} // namespace cs
