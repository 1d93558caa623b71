#pragma once

#include <vector>

namespace cs {

/// The game's 60 levels as data. A level is two parallel lists: the road kinds of its
/// pieces in driving order and the crossing codes placed on the same pieces. The two
/// initial roads, the connectors and the final stretch are not in the lists: the road
/// builder adds them.
class LevelCatalogue {
public:
    static constexpr int kLevelCount = 60;

    /// All 120 lists in level order: level n's road kinds at 2n - 2, its codes at 2n - 1.
    static const std::vector<std::vector<int>>& lists();
    /// Road kinds of level n (1 to 60; values outside are clamped).
    static const std::vector<int>& roadKinds(int level);
    /// Crossing codes of level n (1 to 60; values outside are clamped).
    static const std::vector<int>& crossingCodes(int level);

private:
    static int clampLevel(int level);
};

} // namespace cs
