#pragma once

#include <string>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace cs {

/// One table of the game's database file, as the game lays it out.
struct SqliteTable {
    struct Column {
        std::string name;
        int keyPosition = 0; ///< place in the primary key counted from 1; 0 when not in it
        std::string type;    ///< the declared type, as the table's own statement gives it
    };
    std::string name;
    std::string createSql;
    std::vector<Column> columns;
};

/// Opening and closing the game's SQLite file, shared by the progress store and the
/// leaderboard. A file is the game's own when it is new, empty or holds a "progress"
/// table; anything else is refused untouched, as is a damaged file or a table of the
/// game's name laid out differently. A file locked by another program is told apart from
/// a damaged one. A new file is created private (0600), and SQLite gives its journal the
/// same mode. Read-only access never writes: a file a killed writer left with its journal
/// is read from a private copy in which the unfinished write is rolled back.
class SqliteFile {
public:
    enum class Access { ReadWrite, ReadOnly };
    enum class Problem { None, CannotOpen, InUse, Damaged, Foreign, Layout, CannotWrite };

    /// How long a locked file is waited for before giving up.
    static constexpr int kBusyWaitMs = 2000;

    SqliteFile() = default;
    SqliteFile(const SqliteFile&) = delete;
    SqliteFile& operator=(const SqliteFile&) = delete;
    ~SqliteFile();

    /// Opens path (or ":memory:") and makes sure `table` is there with its layout; read-only
    /// access never writes, so a missing table then just reads as empty (hasTable false).
    /// `what` names the contents in messages ("progress database"). On failure returns
    /// false with a message naming the file, and problem() says which kind.
    bool open(const std::string& path, Access access, const SqliteTable& table,
              const std::string& what, std::string& error);
    void close();

    sqlite3* db() const { return db_; }
    bool isOpen() const { return db_ != nullptr; }
    bool hasTable() const { return hasTable_; }
    Problem problem() const { return problem_; }
    /// A statement kept for the life of the connection (finalised by close); null on error.
    sqlite3_stmt* prepare(const char* sql);

    /// Moves the file at path (and its journal) aside to the first free "path.N.bak", taking
    /// SQLite's exclusive lock first so a file another program is using is refused (InUse)
    /// and left where it is. A file SQLite cannot read at all is moved all the same.
    /// `kept` is where it went.
    static Problem moveAside(const std::string& path, std::string& kept, std::string& error);

    /// True when the primary result code means another connection holds the lock.
    static bool isBusy(int code);

private:
    bool fail(Problem p, const std::string& message, std::string& error);
    static bool lockedByOther(const std::string& path);
    /// A journal a killed writer left, which a read-only connection cannot roll back.
    static bool leftUnfinished(const std::string& path, int code);
    bool openCopy(const std::string& path, const SqliteTable& table, const std::string& what,
                  std::string& error);

    sqlite3* db_ = nullptr;
    std::vector<sqlite3_stmt*> statements_;
    bool hasTable_ = false;
    Problem problem_ = Problem::None;
    std::string copyDir_; ///< the private copy a read-only open reads, if it needed one
};

} // namespace cs
