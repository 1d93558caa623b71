/*
 * Tests the check that a sprite name is well formed and stands for a real picture. An empty result
 * means the name is accepted; otherwise the text says what is wrong. The folder tests build a
 * small tree in the temporary directory, ask about names in it and remove it again.
 */
#include "content/SpriteFolder.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace {

namespace fs = std::filesystem;

TEST(SpriteFolder, NamesAreLowerCasePathsWithoutExtension) {
    const SpriteFolder formOnly("");
    for (const char* name : {"icons/order-00", "a", "emoji/emoji_1", "a/b/c-2"}) {
        EXPECT_EQ(formOnly.check(name), "") << name;
    }
    for (const char* name : {"", "/icons/a", "icons/", "icons//a", "../icons/a", "icons/a.svg",
                             "Icons/a", "icons/a b", "icons\\a", "./a"}) {
        EXPECT_NE(formOnly.check(name), "") << '"' << name << '"';
    }
}

TEST(SpriteFolder, FindsOnlySvgFilesThatExist) {
    // The process id keeps test processes running at the same time out of each other's folders.
    const fs::path dir =
        fs::temp_directory_path() / ("curbside-sprite-folder-" + std::to_string(getpid()));
    // Makes "icons" as well, which the files below need, and leaves a directory where a sprite
    // file would be expected.
    fs::create_directories(dir / "icons" / "folder.svg");
    std::ofstream(dir / "icons" / "there.svg").put('\n');
    std::ofstream(dir / "icons" / "raster.png").put('\n');

    const SpriteFolder folder(dir.string());
    EXPECT_EQ(folder.check("icons/there"), "");
    const std::string missing = folder.check("icons/missing");
    // The message has to carry the full path that was tried, so that a reader can see where the
    // file was expected.
    EXPECT_NE(missing.find((dir / "icons" / "missing.svg").string()), std::string::npos) << missing;
    EXPECT_NE(folder.check("icons/raster"), "");
    // A directory named like a sprite is no picture.
    EXPECT_NE(folder.check("icons/folder"), "");

    fs::remove_all(dir);
}

// Where the SVG files are not shipped, their listing answers; a listed name needs no file
// and a file that is not listed does not count.
TEST(SpriteFolder, AListingStandsInForTheFiles) {
    const fs::path dir =
        fs::temp_directory_path() / ("curbside-sprite-listing-" + std::to_string(getpid()));
    fs::create_directories(dir / "icons");
    std::ofstream(dir / "icons" / "unlisted.svg").put('\n');
    // Mixes a CRLF ending, an LF ending and a blank last line. A carriage return left on the first
    // entry would make "icons/there" fail to match.
    std::ofstream(dir / SpriteFolder::kListing) << "icons/there\r\ncars/normal-0\n\n";

    const SpriteFolder folder(dir.string());
    EXPECT_EQ(folder.check("icons/there"), "");
    EXPECT_EQ(folder.check("cars/normal-0"), "");
    const std::string missing = folder.check("icons/unlisted");
    EXPECT_NE(missing.find((dir / SpriteFolder::kListing).string()), std::string::npos) << missing;
    EXPECT_NE(folder.check("icons/There"), "");

    fs::remove_all(dir);
}

} // namespace
