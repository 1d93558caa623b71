/*
 * Picks the asset folders by starting from the build's paths, switching to the installed ones if
 * their data folder exists, and applying the environment's override last.
 */
#include "app/AssetFolders.h"

#include <cstdlib>
#include <system_error>

namespace cs {

namespace {

AssetFolders inFolder(const std::string& assets, const std::string& sprites) {
    return {assets, sprites, assets + "/sprites/slices.json"};
}

std::filesystem::path runningBinary() {
    std::error_code ec;
    std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    // An empty path on failure makes `find` skip the installed folders.
    return ec ? std::filesystem::path() : exe;
}

} // namespace

AssetFolders AssetFolders::find(const std::filesystem::path& executable,
                                const std::string& installed, const AssetFolders& build,
                                const char* override) {
    AssetFolders found = build;
    if (!executable.empty() && !installed.empty()) {
        // With `installed` as "../share/curbside", /opt/bin/curbside gives /opt/share/curbside;
        // the ".." is folded as text, without touching the disk.
        const std::filesystem::path share =
            (executable.parent_path() / installed).lexically_normal();
        std::error_code ec;
        // With `ec`, a failed lookup counts as no folder instead of throwing.
        if (std::filesystem::is_directory(share / "data", ec)) {
            // The installed sprites sit beside their sources.
            const std::string dir = share.string();
            found = inFolder(dir, dir + "/sprites");
        }
    }
    if (override != nullptr && *override != '\0') {
        // `sprites` and `slices` keep the paths chosen above.
        found.assets = override;
    }
    return found;
}

AssetFolders AssetFolders::current() {
    return find(runningBinary(), CURBSIDE_INSTALLED_ASSET_DIR,
                inFolder(CURBSIDE_DEFAULT_ASSET_DIR, CURBSIDE_DEFAULT_SPRITE_DIR),
                std::getenv("CURBSIDE_ASSETS"));
}

} // namespace cs
