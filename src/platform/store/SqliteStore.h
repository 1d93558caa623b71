#pragma once

#include "platform/store/KeyValueStore.h"
#include "platform/store/SqliteFile.h"

#include <functional>
#include <map>
#include <optional>
#include <string>

struct sqlite3_stmt;

namespace cs {

/// The progress store in an SQLite database: one table "progress" (key, value) where the
/// value column keeps its SQLite type (INTEGER or TEXT). Each write is its own committed
/// transaction with full sync, so it survives the process being killed right after; the
/// writes of `atomically` share one. The game is the file's one writer while it runs (it
/// holds the data directory), and some screens read the same key every frame: each key is
/// read from the file once and then kept with what is written. An addition is still made
/// by the file itself, in one statement, so a kept value can never write back an old sum.
class SqliteStore final : public KeyValueStore {
public:
    SqliteStore() = default;
    SqliteStore(const SqliteStore&) = delete;
    SqliteStore& operator=(const SqliteStore&) = delete;
    ~SqliteStore() override;

    /// Opens (creating if absent) the database at path, or ":memory:". On failure returns
    /// false with a message naming the file; a damaged, foreign or locked file is left
    /// untouched. Read-only access never writes, not even to create the table.
    bool open(const std::string& path, std::string& error,
              SqliteFile::Access access = SqliteFile::Access::ReadWrite);
    bool isOpen() const { return file_.isOpen(); }
    /// What kind of failure the last open met.
    SqliteFile::Problem problem() const { return file_.problem(); }
    const std::string& path() const { return path_; }
    void close();

    using KeyValueStore::getInt;
    using KeyValueStore::getString;
    int32_t getInt(std::string_view key, int32_t fallback) const override;
    void setInt(std::string_view key, int32_t value) override;
    std::string getString(std::string_view key, std::string_view fallback) const override;
    void setString(std::string_view key, std::string_view value) override;
    bool hasKey(std::string_view key) const override;
    void deleteKey(std::string_view key) override;
    int32_t addInt(std::string_view key, int32_t delta) override;
    bool atomically(const std::function<void()>& writes) override;
    std::vector<std::pair<std::string, StoreValue>> entries() const override;
    /// Every key with its value as the file holds it, sorted by key.
    std::vector<std::pair<std::string, StoredValue>> storedEntries() const;

    /// The last write error (empty when the last write succeeded).
    const std::string& lastError() const { return lastError_; }
    /// The first write error since open (empty while every write succeeded).
    const std::string& firstError() const { return firstError_; }
    /// Told of every failed write, with its message.
    void setFailureHandler(std::function<void(const std::string&)> fn) {
        onFailure_ = std::move(fn);
    }
    /// Whether the file takes writes: a write that changes nothing, committed. False with
    /// the reason otherwise (a read-only file system, a full disk...), which then stands as
    /// the last error until a write succeeds.
    bool checkWritable(std::string& why);
    std::string saveProblem() const override { return lastWhy_; }
    /// The open connection, for what the store does not offer (the leaderboard's table,
    /// tests that stand in for a failing disk).
    sqlite3* connection() const { return file_.db(); }

private:
    std::optional<StoredValue> stored(std::string_view key) const;
    std::optional<StoredValue> readFile(std::string_view key) const;
    void remember(std::string_view key, std::optional<StoredValue> value);
    // After a write that failed, what the file holds is read again.
    void forget(std::string_view key);
    /// Whether the key already holds exactly this integer or this text.
    bool holds(std::string_view key, const int32_t* integer, std::string_view text) const;
    void fail(const char* what, std::string_view key);
    void reportError(const std::string& message, const std::string& why);
    void succeeded();
    /// A write went through: told now, or at the commit of the change it belongs to.
    void written(std::string_view key, std::optional<StoreValue> value, bool changed = true);
    bool changeBroken() const;
    bool exec(const char* sql);

    SqliteFile file_;
    std::string path_;
    std::string lastError_;
    sqlite3_stmt* get_ = nullptr;
    sqlite3_stmt* put_ = nullptr;
    sqlite3_stmt* del_ = nullptr;
    sqlite3_stmt* all_ = nullptr;
    sqlite3_stmt* add_ = nullptr;
    std::string firstError_;
    std::string lastWhy_;
    std::function<void(const std::string&)> onFailure_;
    // Inside `atomically`: how deep, whether a write failed, and what to tell at commit.
    int changeDepth_ = 0;
    bool changeFailed_ = false;
    std::vector<std::pair<std::string, std::optional<StoreValue>>> toldAtCommit_;
    // What each key read or written so far holds in the file (nullopt: absent).
    mutable std::map<std::string, std::optional<StoredValue>, std::less<>> known_;
};

} // namespace cs
