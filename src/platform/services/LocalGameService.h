#pragma once

#include "platform/core/Engine.h"
#include "platform/services/GameService.h"
#include "platform/store/SqliteFile.h"

#include <string>
#include <vector>

struct sqlite3_stmt;

namespace cs {

/// The desktop's game service: a local player and leaderboards kept in a table
/// "leaderboard" (board, player, score; the best score per player stays) of the progress
/// database file, which it opens by path beside the progress store. Sign-in answers after
/// a short real-time delay and can be set to fail. Writes "leaderboard" to the trace.
class LocalGameService final : public GameService, public EngineSystem {
public:
    static constexpr int kShownEntries = 10;

    explicit LocalGameService(Engine& engine);
    LocalGameService(const LocalGameService&) = delete;
    LocalGameService& operator=(const LocalGameService&) = delete;
    ~LocalGameService() override;

    /// Opens (creating the table if needed) the database at path, or ":memory:".
    bool open(const std::string& path, std::string& error);
    void close();
    bool isOpen() const { return file_.isOpen(); }

    void setSignInSucceeds(bool ok) { signInSucceeds_ = ok; }
    void setSignInDelay(double seconds) { signInDelay_ = seconds; }
    void setPlayerName(std::string name) { player_ = std::move(name); }
    const std::string& playerName() const { return player_; }

    bool signedIn() const override { return signedIn_; }
    void signIn(std::function<void(bool)> done) override;
    void reportScore(const std::string& board, int64_t score,
                     std::function<void(bool)> done = {}) override;
    void showLeaderboard(const std::string& board) override;
    void closeLeaderboard() override;
    const LeaderboardView& leaderboard() const override { return view_; }
    std::vector<LeaderboardEntry> topEntries(const std::string& board, int limit) const override;

    void frameBegin() override;

private:
    struct Pending {
        double readyAt;
        std::function<void()> run;
    };

    bool store(const std::string& board, int64_t score);
    void later(double delay, std::function<void()> fn);
    void trace(TraceEvent e) const;

    Engine& engine_;
    SqliteFile file_;
    sqlite3_stmt* put_ = nullptr;
    sqlite3_stmt* top_ = nullptr;
    std::string path_;
    std::string player_ = "Player";
    bool signInSucceeds_ = true;
    double signInDelay_ = 0.3;
    bool signedIn_ = false;
    bool signingIn_ = false;
    std::vector<std::function<void(bool)>> signInWaiters_;
    LeaderboardView view_;
    std::vector<Pending> pending_;
};

} // namespace cs
