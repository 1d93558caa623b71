#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace cs {

struct LeaderboardEntry {
    int rank = 0; ///< 1 for the best score
    std::string player;
    int64_t score = 0;
};

/// What the leaderboard overlay view draws.
struct LeaderboardView {
    bool visible = false;
    std::string board;
    std::vector<LeaderboardEntry> entries;
};

/// The platform's game service: signing in the local player and leaderboards. Outcomes
/// arrive later through the callbacks, always on the main loop.
class GameService {
public:
    virtual ~GameService() = default;

    virtual bool signedIn() const = 0;
    /// Signs the local player in; `done` gets whether it worked.
    virtual void signIn(std::function<void(bool)> done) = 0;
    /// Reports a score to a leaderboard; only a signed-in player's reports count.
    virtual void reportScore(const std::string& board, int64_t score,
                             std::function<void(bool)> done = {}) = 0;
    /// Opens the leaderboard screen for a board; the interface draws leaderboard().
    virtual void showLeaderboard(const std::string& board) = 0;
    virtual void closeLeaderboard() = 0;
    virtual const LeaderboardView& leaderboard() const = 0;
    /// The best entries of a board, best first, at most `limit`.
    virtual std::vector<LeaderboardEntry> topEntries(const std::string& board, int limit) const = 0;
};

} // namespace cs
