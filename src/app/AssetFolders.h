#pragma once

#include <filesystem>
#include <string>

namespace cs {

/// Where the game's read-only files are. Installed, they sit in <prefix>/share/curbside beside
/// <prefix>/bin/curbside, wherever the prefix was moved; a build runs from the source tree's
/// assets and its own rasterised sprites.
struct AssetFolders {
    std::string assets;  ///< data/ and the sprite sources (sprites/*.svg, sprites/slices.json)
    std::string sprites; ///< the rasterised sprites
    std::string slices;  ///< the sprites' slice table

    /// For this process: the installed folders when the binary runs installed, else the
    /// build's; $CURBSIDE_ASSETS, when set, names `assets`.
    static AssetFolders current();

    /// The rule behind `current`: `installed` (relative to the binary's folder) when it holds
    /// a data folder, else `build`; a non-empty `override` replaces `assets`.
    static AssetFolders find(const std::filesystem::path& executable, const std::string& installed,
                             const AssetFolders& build, const char* override);
};

} // namespace cs
