#include "platform/store/SqliteFile.h"

#include <sqlite3.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>

namespace cs {

namespace {

// Every table the game keeps in its file; only these may sit beside "progress".
constexpr const char* kOwnTables[] = {"progress", "leaderboard"};

bool isOwnTable(const std::string& name) {
    for (const char* t : kOwnTables) {
        if (name == t) {
            return true;
        }
    }
    return false;
}

std::string joined(const std::vector<std::string>& names) {
    std::string out;
    for (const std::string& n : names) {
        out += (out.empty() ? "" : ", ") + n;
    }
    return out;
}

// A new file is made here rather than by SQLite, so it is private whatever the umask.
bool createPrivate(const std::string& path, std::string& error) {
    // O_EXCL makes the test for an existing file and the creation one step. A file that is already
    // there counts as success and keeps the mode it has.
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0) {
        if (errno == EEXIST) {
            return true;
        }
        error = std::strerror(errno);
        return false;
    }
    // The umask can take bits away from the mode given to open: with a umask of 0200 the file
    // would come out as 0400. fchmod ignores the umask and sets exactly 0600.
    const bool ok = ::fchmod(fd, 0600) == 0;
    if (!ok) {
        error = std::strerror(errno);
    }
    ::close(fd);
    return ok;
}

// SQLite opens what it is given; a FIFO would hang the open and a device or a folder fail
// with a vague "disk I/O error". Anything but a regular file (or a link to one) is refused
// first, by name.
bool notRegularFile(const std::string& path, std::string& error) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0 || S_ISREG(st.st_mode)) {
        return false; // absent (SQLite says so) or a plain file
    }
    const char* kind = S_ISFIFO(st.st_mode)                         ? "a named pipe"
                       : S_ISDIR(st.st_mode)                        ? "a directory"
                       : S_ISSOCK(st.st_mode)                       ? "a socket"
                       : S_ISCHR(st.st_mode) || S_ISBLK(st.st_mode) ? "a device"
                                                                    : "not a regular file";
    error = path + " is " + kind + ", not a progress database; it was left untouched";
    return true;
}

struct Rows {
    std::vector<std::vector<std::string>> rows;
    // Row callback for sqlite3_exec, with `out` pointing at the Rows to fill. NULL columns become
    // empty text, so a row keeps its full number of columns. Returning anything but 0 would abort
    // the query.
    static int add(void* out, int n, char** values, char**) {
        std::vector<std::string> row;
        for (int i = 0; i < n; ++i) {
            row.emplace_back(values[i] != nullptr ? values[i] : "");
        }
        static_cast<Rows*>(out)->rows.push_back(std::move(row));
        return 0;
    }
};

} // namespace

SqliteFile::~SqliteFile() {
    close();
}

bool SqliteFile::isBusy(int code) {
    // Extended result codes keep the primary code in the low byte: SQLITE_BUSY_RECOVERY is 261,
    // and 261 & 0xff is 5, SQLITE_BUSY.
    const int primary = code & 0xff;
    return primary == SQLITE_BUSY || primary == SQLITE_LOCKED;
}

// The order matters: sqlite3_close refuses to close a connection that still has unfinalised
// statements, and the private copy may go only once the connection reading it is closed. Calling
// it again does nothing more. problem_ is left alone, so the reason for a failed open can still be
// asked for afterwards.
void SqliteFile::close() {
    for (sqlite3_stmt* s : statements_) {
        sqlite3_finalize(s);
    }
    statements_.clear();
    if (db_ != nullptr) {
        sqlite3_close(db_);
        db_ = nullptr;
    }
    hasTable_ = false;
    if (!copyDir_.empty()) {
        std::error_code ec;
        std::filesystem::remove_all(copyDir_, ec);
        copyDir_.clear();
    }
}

bool SqliteFile::lockedByOther(const std::string& path) {
    // SQLite's locks are POSIX locks on the bytes from 1 GiB on (the pending, reserved and
    // shared bytes of its file format).
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        return false;
    }
    // F_GETLK takes no lock. It asks whether a write lock on these 512 bytes could be had, and the
    // system sets l_type to F_UNLCK if so; otherwise it describes a lock that stands in the way.
    // Since a write lock conflicts with both kinds, readers and writers are found alike.
    struct flock lock {};
    lock.l_type = F_WRLCK;
    lock.l_whence = SEEK_SET;
    lock.l_start = 0x40000000;
    lock.l_len = 512;
    const bool locked = ::fcntl(fd, F_GETLK, &lock) == 0 && lock.l_type != F_UNLCK;
    ::close(fd);
    return locked;
}

// Tells a journal left by a dead writer from one in use. Without a journal there is nothing to
// roll back. With one, a read-only refusal (776, SQLITE_READONLY_ROLLBACK, has the low byte 8,
// SQLITE_READONLY) means that SQLite wanted to roll back and could not. A busy result counts only
// if no other process holds a lock, for otherwise the writer is still at work.
bool SqliteFile::leftUnfinished(const std::string& path, int code) {
    std::error_code ec;
    if (!std::filesystem::exists(path + "-journal", ec)) {
        return false;
    }
    const int primary = code & 0xff;
    return primary == SQLITE_READONLY || (isBusy(code) && !lockedByOther(path));
}

bool SqliteFile::openCopy(const std::string& path, const SqliteTable& table,
                          const std::string& what, std::string& error) {
    // A write cut off by a kill leaves a journal that only a writer can roll back. Read-only
    // access must not write, so the rollback happens in a private copy of the file and its
    // journal, which is read instead and removed on close.
    namespace fs = std::filesystem;
    // Lets go of the connection to the original before its bytes are copied, and removes an
    // earlier copy.
    close();
    std::error_code ec;
    const fs::path tmp = fs::temp_directory_path(ec);
    if (ec) {
        return fail(Problem::CannotOpen,
                    "cannot read " + what + " " + path +
                        ", which holds an unfinished write: no folder for a private copy (" +
                        ec.message() + "; set TMPDIR to a writable folder)",
                    error);
    }
    // mkdtemp writes the unique name over the six X's in place, so `dir` holds the real folder
    // afterwards. The folder is made with mode 0700, which keeps the copied progress private.
    std::string dir = (tmp / "curbside-read-XXXXXX").string();
    if (::mkdtemp(dir.data()) == nullptr) {
        return fail(Problem::CannotOpen,
                    "cannot read " + what + " " + path +
                        ", which holds an unfinished write: cannot make a private copy in " +
                        tmp.string() + ": " + std::strerror(errno),
                    error);
    }
    // SQLite looks for a journal under the database's own name plus "-journal". Both copies must
    // therefore share the new base name, or the unfinished write would not be rolled back.
    const std::string copy = dir + "/progress.db";
    fs::copy_file(path, copy, ec);
    if (!ec) {
        fs::copy_file(path + "-journal", copy + "-journal", ec);
    }
    bool ok = !ec;
    if (ok) {
        // Opened for writing so that SQLite can roll the journal back when it first reads the
        // copy. open() turns to openCopy() only for read-only access, so this call cannot lead to
        // another copy. If the copy has no table yet, it is created there and not in the original.
        ok = open(copy, Access::ReadWrite, table, what, error);
    } else {
        error = "cannot read " + what + " " + path +
                ", which holds an unfinished write: " + ec.message();
    }
    copyDir_ = dir; // after open, which closes (and would remove) any earlier copy
    if (!ok) {
        // Messages from the inner open() name the temporary file; the path the caller asked for is
        // put in its place.
        for (size_t at = error.find(copy); at != std::string::npos; at = error.find(copy)) {
            error.replace(at, copy.size(), path);
        }
        close();
    }
    return ok;
}

// The common way out of a failed open. It returns false so that callers can return its result
// directly. The message has to be complete before the call, because close() destroys the
// connection that sqlite3_errmsg reads from.
bool SqliteFile::fail(Problem p, const std::string& message, std::string& error) {
    problem_ = p;
    error = message;
    close();
    return false;
}

// The returned statement belongs to this object: callers reset it but must not finalise it, and
// must drop their pointer when close() runs. SQLITE_PREPARE_PERSISTENT tells SQLite that the
// statement will be kept for long and used often.
sqlite3_stmt* SqliteFile::prepare(const char* sql) {
    sqlite3_stmt* s = nullptr;
    if (db_ == nullptr ||
        sqlite3_prepare_v3(db_, sql, -1, SQLITE_PREPARE_PERSISTENT, &s, nullptr) != SQLITE_OK) {
        return nullptr;
    }
    statements_.push_back(s);
    return s;
}

bool SqliteFile::open(const std::string& path, Access access, const SqliteTable& table,
                      const std::string& what, std::string& error) {
    close();
    problem_ = Problem::None;
    const bool writable = access == Access::ReadWrite;
    const bool memory = path == ":memory:";
    // Without SQLite's own mutex the connection, and the statements made from it, must not be used
    // by two threads at once.
    int flags = SQLITE_OPEN_NOMUTEX;
    if (!writable) {
        flags |= SQLITE_OPEN_READONLY;
    } else if (memory) {
        flags |= SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE;
    } else {
        std::string why;
        // An existing path of whatever kind passes here, since it already exists, and is judged by
        // notRegularFile() below. SQLITE_OPEN_CREATE is left out of the flags for a file on disk,
        // so SQLite cannot make one with a mode of its own.
        if (!createPrivate(path, why)) {
            return fail(Problem::CannotOpen, "cannot create " + what + " " + path + ": " + why,
                        error);
        }
        flags |= SQLITE_OPEN_READWRITE;
    }
    if (!memory) {
        std::string why;
        if (notRegularFile(path, why)) {
            return fail(Problem::CannotOpen, what + " " + why, error);
        }
    }
    if (sqlite3_open_v2(path.c_str(), &db_, flags, nullptr) != SQLITE_OK) {
        // SQLite hands back a connection even when opening fails, except when it has no memory for
        // one. The message comes from that connection, and fail() then closes it.
        const std::string why = db_ != nullptr ? sqlite3_errmsg(db_) : "out of memory";
        return fail(Problem::CannotOpen, "cannot open " + what + " " + path + ": " + why, error);
    }
    sqlite3_busy_timeout(db_, kBusyWaitMs);

    const std::string untouched = "; it was left untouched";
    auto inUse = [&] {
        return fail(Problem::InUse,
                    what + " " + path + " is in use by another program (it stayed locked for " +
                        std::to_string(kBusyWaitMs / 1000) +
                        " s); close that program and try again",
                    error);
    };
    // Reading comes first: a damaged, foreign or locked file is found before anything is
    // written to it.
    Rows check;
    char* msg = nullptr;
    // A sound database answers with the single row "ok". Damage can show in two ways, as an error
    // code or as rows that describe it under SQLITE_OK, so both are looked at below.
    int rc = sqlite3_exec(db_, "PRAGMA quick_check;", &Rows::add, &check, &msg);
    std::string why = msg != nullptr ? msg : sqlite3_errmsg(db_);
    sqlite3_free(msg);
    msg = nullptr;
    // Tested before the plain busy case, because a dead writer's journal can also show up as busy.
    // The other way round, the user would be told to close a program that is not running.
    if (!writable && !memory && leftUnfinished(path, rc)) {
        return openCopy(path, table, what, error);
    }
    if (isBusy(rc)) {
        return inUse();
    }
    if (rc == SQLITE_OK &&
        (check.rows.empty() || check.rows[0].empty() || check.rows[0][0] != "ok")) {
        why = "integrity check: " +
              (check.rows.empty() || check.rows[0].empty() ? "no answer" : check.rows[0][0]);
        // Turns a bad answer into an error code, so that both forms of damage share the branch
        // below.
        rc = SQLITE_CORRUPT;
    }
    if (rc != SQLITE_OK) {
        return fail(Problem::Damaged,
                    what + " " + path + " is damaged (" + why + ")" + untouched +
                        ": move it away or run 'curbside progress reset', which keeps a copy",
                    error);
    }

    Rows schema;
    // In LIKE a bare underscore matches any character, so it is escaped: only names that begin
    // with "sqlite_", which SQLite reserves for itself, are left out. Views are listed too,
    // because a view could bear the name of the wanted table.
    rc = sqlite3_exec(db_,
                      "SELECT type, name FROM sqlite_master WHERE type IN ('table', 'view') "
                      "AND name NOT LIKE 'sqlite\\_%' ESCAPE '\\' ORDER BY name;",
                      &Rows::add, &schema, &msg);
    why = msg != nullptr ? msg : sqlite3_errmsg(db_);
    sqlite3_free(msg);
    msg = nullptr;
    if (isBusy(rc)) {
        return inUse();
    }
    if (rc != SQLITE_OK) {
        return fail(Problem::Damaged, what + " " + path + " is damaged (" + why + ")" + untouched,
                    error);
    }
    bool hasProgress = false;
    bool found = false;
    std::string foundType;
    std::vector<std::string> others;
    for (const auto& row : schema.rows) {
        hasProgress = hasProgress || row[1] == "progress";
        if (row[1] == table.name) {
            found = true;
            foundType = row[0];
        }
        if (!isOwnTable(row[1])) {
            others.push_back(row[1]);
        }
    }
    // A file with only a "notes" table is refused. One with "progress" and "notes" passes, as does
    // one with only "leaderboard" or with no tables at all.
    if (!hasProgress && !others.empty()) {
        return fail(Problem::Foreign,
                    path + " is not a progress database: it holds other tables (" + joined(others) +
                        ") and no progress table" + untouched +
                        "; use another --data-dir or move the file away",
                    error);
    }
    if (found) {
        Rows info;
        const std::string sql = "PRAGMA table_info(\"" + table.name + "\");";
        rc = sqlite3_exec(db_, sql.c_str(), &Rows::add, &info, nullptr);
        if (isBusy(rc)) {
            return inUse();
        }
        // A view of the right name fails on its type. The number of columns is compared first, and
        // the loop looks into table.columns only while `same` holds, so the index stays within it.
        // The loop still runs to the end after a mismatch, because the message lists all the
        // columns found.
        bool same =
            rc == SQLITE_OK && foundType == "table" && info.rows.size() == table.columns.size();
        std::vector<std::string> names;
        for (size_t i = 0; i < info.rows.size(); ++i) {
            const auto& row = info.rows[i]; // cid, name, type, notnull, default, pk
            names.push_back(row.size() > 2 ? row[1] + (row[2].empty() ? "" : " " + row[2])
                                           : std::string("?"));
            // A column of another declared type changes what SQLite keeps in it (a TEXT value
            // turns numbers into text; an INTEGER key refuses every name).
            if (same && (row.size() < 6 || row[1] != table.columns[i].name ||
                         sqlite3_stricmp(row[2].c_str(), table.columns[i].type.c_str()) != 0 ||
                         row[5] != std::to_string(table.columns[i].keyPosition))) {
                same = false;
            }
        }
        if (!same) {
            return fail(Problem::Layout,
                        what + " " + path + " has a " + foundType + " '" + table.name +
                            "' laid out differently (columns: " +
                            (names.empty() ? std::string("none") : joined(names)) + ")" +
                            untouched + ": move it away",
                        error);
        }
        hasTable_ = true;
    }
    if (writable) {
        // synchronous=FULL makes SQLite wait for the disk at its critical moments, so a commit
        // that has returned survives a power cut. The setting belongs to the connection and not to
        // the file, so it is made at each writable open. The table is created only if the schema
        // query did not find it.
        const std::string setup =
            "PRAGMA synchronous=FULL;" + (found ? std::string() : table.createSql + ";");
        rc = sqlite3_exec(db_, setup.c_str(), nullptr, nullptr, &msg);
        why = msg != nullptr ? msg : sqlite3_errmsg(db_);
        sqlite3_free(msg);
        if (isBusy(rc)) {
            return inUse();
        }
        if (rc != SQLITE_OK) {
            return fail(Problem::CannotWrite, "cannot write " + what + " " + path + ": " + why,
                        error);
        }
        hasTable_ = true;
    }
    return true;
}

SqliteFile::Problem SqliteFile::moveAside(const std::string& path, std::string& kept,
                                          std::string& error) {
    namespace fs = std::filesystem;
    if (notRegularFile(path, error)) {
        return Problem::CannotOpen;
    }
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr) !=
        SQLITE_OK) {
        error = "cannot open " + path + ": " + (db != nullptr ? sqlite3_errmsg(db) : "no memory");
        // A failed open can still leave a connection to be released; closing a null one does
        // nothing.
        sqlite3_close(db);
        return Problem::CannotOpen;
    }
    sqlite3_busy_timeout(db, kBusyWaitMs);
    // Held while the file moves: nobody can be half-way through a write to it.
    const int rc = sqlite3_exec(db, "BEGIN EXCLUSIVE;", nullptr, nullptr, nullptr);
    // Only a lock held elsewhere stops the move. Other errors, such as a file that is no database,
    // go on without a transaction, which is why `rc` is tested again before the rollback.
    if (isBusy(rc)) {
        error = path + " is in use by another program; nothing was reset: close that program " +
                "and try again";
        sqlite3_close(db);
        return Problem::InUse;
    }
    std::error_code ec;
    // With "progress.db.1.bak" present, the next try is "progress.db.2.bak". A number is also
    // passed over when only a journal bears it, since SQLite could take that journal for the moved
    // file's own.
    for (int n = 1;; ++n) {
        kept = path + "." + std::to_string(n) + ".bak";
        if (!fs::exists(kept, ec) && !fs::exists(kept + "-journal", ec)) {
            break;
        }
    }
    Problem result = Problem::None;
    // The new name is in the same folder, so the rename copies no data, and the open connection
    // keeps its lock on the file under its new name.
    if (std::rename(path.c_str(), kept.c_str()) != 0) {
        error = "cannot move " + path + " to " + kept + ": " + std::strerror(errno);
        result = Problem::CannotWrite;
    } else {
        // The journal goes with the file it belongs to, under the name SQLite looks for.
        for (const char* suffix : {"-journal", "-wal", "-shm"}) {
            const std::string from = path + suffix;
            // Side files that do not exist are skipped. If one cannot be moved, the others are
            // still tried and the database stays at `kept`; `error` then tells of the last
            // failure.
            if (fs::exists(from, ec) && std::rename(from.c_str(), (kept + suffix).c_str()) != 0) {
                error = "cannot move " + from + " beside " + kept + ": " + std::strerror(errno);
                result = Problem::CannotWrite;
            }
        }
    }
    if (rc == SQLITE_OK) {
        sqlite3_exec(db, "ROLLBACK;", nullptr, nullptr, nullptr);
    }
    sqlite3_close(db);
    return result;
}

} // namespace cs
