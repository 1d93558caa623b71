#pragma once

#include <string>
#include <unordered_set>

/// The folder of SVG sprites that data files refer to by name: a sprite's name is its path
/// under the folder without ".svg", e.g. "icons/order-00".
class SpriteFolder {
public:
    /// The listing that stands in for the SVG files where they are not shipped (the browser
    /// build): one name a line.
    static constexpr const char* kListing = "names.txt";

    /// An empty `directory` checks only the form of names (for data checks before the art
    /// exists). A directory holding `kListing` is checked against that list alone.
    explicit SpriteFolder(std::string directory);

    /// Empty when `name` is well formed and its SVG exists, else what was expected, phrased to
    /// follow "expected ".
    std::string check(const std::string& name) const;

private:
    std::string directory_;
    bool listed_ = false;
    std::unordered_set<std::string> names_;
};
