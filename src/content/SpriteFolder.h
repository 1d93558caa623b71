#pragma once

#include <string>

/// The folder of SVG sprites that data files refer to by name: a sprite's name is its path
/// under the folder without ".svg", e.g. "icons/order-00".
class SpriteFolder {
public:
    /// An empty `directory` checks only the form of names (for data checks before the art
    /// exists).
    explicit SpriteFolder(std::string directory);

    /// Empty when `name` is well formed and its SVG exists, else what was expected, phrased to
    /// follow "expected ".
    std::string check(const std::string& name) const;

private:
    std::string directory_;
};
