/*
 * Keeps each player's best score per board in SQLite and answers sign-in and score reports through
 * callbacks. Scores are written and read at once through two prepared statements, while answers go
 * into a queue that frameBegin empties by unscaled time, so no callback runs inside the call that
 * asked for it. Without an open database sign-in still works, but reports answer false and boards
 * read as empty.
 */
#include "platform/services/LocalGameService.h"

#include "platform/services/BrowserPage.h"

#include <sqlite3.h>

#include <algorithm>

namespace cs {

LocalGameService::LocalGameService(Engine& engine) : engine_(engine) {}

LocalGameService::~LocalGameService() {
    close();
}

void LocalGameService::close() {
    // A null statement is how store and topEntries recognise a closed database, so both pointers
    // are dropped along with the file.
    put_ = top_ = nullptr;
    file_.close();
}

bool LocalGameService::open(const std::string& path, std::string& error) {
    close();
    path_ = path;
    SqliteTable table;
    table.name = "leaderboard";
    table.createSql = "CREATE TABLE leaderboard(board TEXT NOT NULL, player TEXT NOT NULL, "
                      "score INTEGER NOT NULL, PRIMARY KEY(board, player))";
    table.columns = {{"board", 1, "TEXT"}, {"player", 2, "TEXT"}, {"score", 0, "INTEGER"}};
    // The progress store holds the same file open; a lock is waited for, then reported.
    if (!file_.open(path, SqliteFile::Access::ReadWrite, table, "leaderboard database", error)) {
        return false;
    }
    // Each statement is checked as it is made, so the message is that statement's own.
    put_ = file_.prepare(
        "INSERT INTO leaderboard(board, player, score) VALUES(?1, ?2, ?3) "
        "ON CONFLICT(board, player) DO UPDATE SET score = max(score, excluded.score);");
    // The second prepare is skipped when the first fails, so sqlite3_errmsg below still describes
    // the first failure, and testing top_ alone covers both.
    top_ = put_ == nullptr ? nullptr
                           : file_.prepare("SELECT player, score FROM leaderboard WHERE "
                                           "board = ?1 ORDER BY score DESC, player ASC LIMIT ?2;");
    if (top_ == nullptr) {
        error = "cannot read the leaderboard in " + path + ": " + sqlite3_errmsg(file_.db());
        close();
        return false;
    }
    return true;
}

void LocalGameService::trace(TraceEvent e) const {
    if (engine_.trace().enabled()) {
        engine_.trace().emit("leaderboard", e);
    }
}

void LocalGameService::later(double delay, std::function<void()> fn) {
    // A negative delay counts as zero, which still means the next frameBegin that looks at the
    // queue, not now.
    pending_.push_back({engine_.time().unscaledTime() + std::max(0.0, delay), std::move(fn)});
}

void LocalGameService::signIn(std::function<void(bool)> done) {
    if (signedIn_) {
        later(0.0, [done] {
            if (done) {
                done(true);
            }
        });
        return;
    }
    signInWaiters_.push_back(std::move(done));
    if (signingIn_) {
        return; // one attempt at a time; every caller hears its outcome
    }
    signingIn_ = true;
    // Capturing this is sound because the queue belongs to this object. The outcome setting is
    // read when the delay ends, so a change made while waiting still counts.
    later(signInDelay_, [this] {
        const bool ok = signInSucceeds_;
        signingIn_ = false;
        signedIn_ = ok;
        trace(TraceEvent().str("event", "signin").boolean("ok", ok));
        std::vector<std::function<void(bool)>> waiters;
        // The list is emptied before any waiter runs: after a failure a waiter may call signIn
        // again, which starts a new attempt and appends to signInWaiters_ without disturbing this
        // loop.
        waiters.swap(signInWaiters_);
        for (auto& w : waiters) {
            if (w) {
                w(ok);
            }
        }
    });
}

bool LocalGameService::store(const std::string& board, int64_t score) {
    if (put_ == nullptr) {
        return false;
    }
    sqlite3_bind_text(put_, 1, board.data(), static_cast<int>(board.size()), SQLITE_TRANSIENT);
    sqlite3_bind_text(put_, 2, player_.data(), static_cast<int>(player_.size()), SQLITE_TRANSIENT);
    sqlite3_bind_int64(put_, 3, score);
    // A lower score is also a success: with 50 stored, reporting 30 keeps 50 and the step still
    // ends in SQLITE_DONE.
    const bool ok = sqlite3_step(put_) == SQLITE_DONE;
    sqlite3_reset(put_);
    sqlite3_clear_bindings(put_);
    return ok;
}

void LocalGameService::reportScore(const std::string& board, int64_t score,
                                   std::function<void(bool)> done) {
    const bool ok = signedIn_ && store(board, score);
    trace(TraceEvent()
              .str("event", "report")
              .str("board", board)
              .integer("score", score)
              .boolean("ok", ok));
    // An open view of the same board is read again so that it shows the new score.
    if (ok && view_.visible && view_.board == board) {
        view_.entries = topEntries(board, kShownEntries);
    }
    later(0.0, [done, ok] {
        if (done) {
            done(ok);
        }
    });
}

std::vector<LeaderboardEntry> LocalGameService::topEntries(const std::string& board,
                                                           int limit) const {
    std::vector<LeaderboardEntry> out;
    if (top_ == nullptr || limit <= 0) {
        return out;
    }
    sqlite3_bind_text(top_, 1, board.data(), static_cast<int>(board.size()), SQLITE_TRANSIENT);
    sqlite3_bind_int(top_, 2, limit);
    while (sqlite3_step(top_) == SQLITE_ROW) {
        LeaderboardEntry e;
        // Rank is the row's position, so ties do not share one: two players on 90 get 1 and 2, in
        // name order.
        e.rank = static_cast<int>(out.size()) + 1;
        const auto* name = reinterpret_cast<const char*>(sqlite3_column_text(top_, 0));
        e.player.assign(name ? name : "", static_cast<size_t>(sqlite3_column_bytes(top_, 0)));
        e.score = sqlite3_column_int64(top_, 1);
        out.push_back(std::move(e));
    }
    // The statement is shared by later calls, and SQLite refuses new bindings until it has been
    // reset.
    sqlite3_reset(top_);
    sqlite3_clear_bindings(top_);
    return out;
}

void LocalGameService::showLeaderboard(const std::string& board) {
    view_.visible = true;
    view_.board = board;
    view_.entries = topEntries(board, kShownEntries);
    BrowserPage::showScores(view_.entries);
    trace(TraceEvent().str("event", "show").str("board", board));
}

void LocalGameService::closeLeaderboard() {
    if (view_.visible) {
        view_.visible = false;
        trace(TraceEvent().str("event", "close"));
    }
}

void LocalGameService::frameBegin() {
    if (pending_.empty()) {
        return;
    }
    // The small allowance lets an entry run when rounding leaves the clock a hair short of its
    // time.
    const double now = engine_.time().unscaledTime() + 1e-9;
    std::vector<Pending> due;
    for (auto it = pending_.begin(); it != pending_.end();) {
        if (it->readyAt <= now) {
            // Due entries leave the queue before any of them runs, since a callback that calls
            // later would grow pending_ and invalidate the iterator.
            due.push_back(std::move(*it));
            it = pending_.erase(it);
        } else {
            ++it;
        }
    }
    // Callbacks may ask again; what they ask waits for a later frame.
    for (Pending& p : due) {
        p.run();
    }
}

} // namespace cs
