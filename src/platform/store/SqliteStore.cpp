/*
 * Keeps the progress table behind prepared statements, with a memory of the keys already read.
 * Reads go through stored(), which asks known_ before the file, and then through settle(), which
 * applies the key's rule. A successful write changes the table, then known_, then the error state,
 * and last calls written(), which tells the observer or queues the news while a change is open.
 * atomically() wraps such writes in one transaction and drops both the queue and known_ if it
 * fails. The statements belong to file_; a null one means closed, read-only or no table, and each
 * method tests its own before use.
 */
#include "platform/store/SqliteStore.h"

#include "platform/store/BrowserDisk.h"

#include <sqlite3.h>

#include <cstdio>

namespace cs {

namespace {

// Binds and steps a prepared statement, resetting it whatever happens.
struct Stmt {
    sqlite3_stmt* s;
    explicit Stmt(sqlite3_stmt* st) : s(st) {}
    // Resetting ends the statement's run, and with it the read lock that an unfinished SELECT
    // would keep on the file. Clearing the bindings keeps a value from being carried over to the
    // next use.
    ~Stmt() {
        if (s != nullptr) {
            sqlite3_reset(s);
            sqlite3_clear_bindings(s);
        }
    }
    void text(int i, std::string_view v) {
        // SQLITE_TRANSIENT makes SQLite copy the bytes at once, so the view need not outlive this
        // call. The length is passed because a string_view need not end in a zero.
        sqlite3_bind_text(s, i, v.data(), static_cast<int>(v.size()), SQLITE_TRANSIENT);
    }
};

// Copies a column out of the current row, which is gone once the statement is stepped or reset.
// The type is asked first, because reading a value in another form may convert it. The byte count
// is fetched after the pointer, as SQLite advises, and keeps zeros inside the value. Columns count
// from 0 here, while bound parameters count from 1.
StoredValue column(sqlite3_stmt* s, int i) {
    StoredValue v;
    switch (sqlite3_column_type(s, i)) {
    case SQLITE_INTEGER:
        v.type = StoredValue::Type::Integer;
        v.integer = sqlite3_column_int64(s, i);
        break;
    case SQLITE_FLOAT:
        v.type = StoredValue::Type::Real;
        v.real = sqlite3_column_double(s, i);
        break;
    case SQLITE_BLOB: {
        v.type = StoredValue::Type::Blob;
        const auto* p = static_cast<const char*>(sqlite3_column_blob(s, i));
        // SQLite gives a null pointer for a blob of no length; the empty literal stands in for it
        // with a count of 0.
        v.bytes.assign(p != nullptr ? p : "", static_cast<size_t>(sqlite3_column_bytes(s, i)));
        break;
    }
    default: { // TEXT (NULL cannot be stored: the column is NOT NULL)
        v.type = StoredValue::Type::Text;
        const auto* p = reinterpret_cast<const char*>(sqlite3_column_text(s, i));
        v.bytes.assign(p != nullptr ? p : "", static_cast<size_t>(sqlite3_column_bytes(s, i)));
        break;
    }
    }
    return v;
}

// The `value` column has no declared type, so SQLite keeps integers as integers and text as text.
// The column list must say the same as the statement above it, since SqliteFile::open compares an
// existing table with this list: a change to one without the other would make files the game
// created itself be refused.
SqliteTable progressTable() {
    SqliteTable t;
    t.name = "progress";
    t.createSql = "CREATE TABLE progress(key TEXT PRIMARY KEY NOT NULL, value NOT NULL)";
    t.columns = {{"key", 1, "TEXT"}, {"value", 0, ""}};
    return t;
}

} // namespace

SqliteStore::~SqliteStore() {
    close();
}

void SqliteStore::close() {
    // The pointers are dropped before file_.close() finalises the statements behind them.
    get_ = put_ = del_ = all_ = add_ = nullptr;
    changeDepth_ = 0;
    changeFailed_ = false;
    toldAtCommit_.clear();
    known_.clear();
    file_.close();
}

bool SqliteStore::open(const std::string& path, std::string& error, SqliteFile::Access access) {
    close();
    path_ = path;
    if (!file_.open(path, access, progressTable(), "progress database", error)) {
        return false;
    }
    if (!file_.hasTable()) {
        // The statements stay null, which readFile() takes as an absent key and the writing
        // methods as a store that cannot be written.
        return true; // read-only and new: every key is absent
    }
    // Each statement is checked as it is made, so the message is that statement's own.
    const bool writable = access == SqliteFile::Access::ReadWrite;
    bool ok = (get_ = file_.prepare("SELECT value FROM progress WHERE key = ?1;")) != nullptr &&
              (all_ = file_.prepare("SELECT key, value FROM progress ORDER BY key;")) != nullptr;
    // In a read-only store these three stay null, and the writing methods recognise it by that.
    if (ok && writable) {
        ok = (put_ = file_.prepare("INSERT INTO progress(key, value) VALUES(?1, ?2) ON "
                                   "CONFLICT(key) DO UPDATE SET value = excluded.value;")) !=
                 nullptr &&
             (del_ = file_.prepare("DELETE FROM progress WHERE key = ?1;")) != nullptr &&
             // ?2 the addition, ?3 what an unusable stored value reads as, ?4 and ?5 the
             // key's range. SQLite adds in 64 bits, so the sum of two 32-bit values is exact
             // before it is held to the range.
             (add_ = file_.prepare(
                  "INSERT INTO progress(key, value) VALUES(?1, min(max(?2, ?4), ?5)) ON "
                  "CONFLICT(key) DO UPDATE SET value = min(max((CASE WHEN typeof(value) = "
                  "'integer' AND value BETWEEN -2147483648 AND 2147483647 THEN "
                  "min(max(value, ?4), ?5) ELSE ?3 END) + ?2, ?4), ?5) RETURNING value;")) !=
                 nullptr;
    }
    // The message is read before close(), which ends the connection it comes from.
    if (!ok) {
        error = "cannot read progress database " + path + ": " + sqlite3_errmsg(file_.db());
        close();
        return false;
    }
    return true;
}

// Clears the current problem only; firstError_ keeps the first failure.
void SqliteStore::succeeded() {
    lastError_.clear();
    lastWhy_.clear();
}

void SqliteStore::reportError(const std::string& message, const std::string& why) {
    lastError_ = message;
    lastWhy_ = why;
    if (firstError_.empty()) {
        firstError_ = message;
    }
    // A failure inside a change marks the whole change, so atomically() rolls it back even if the
    // callback goes on and returns normally.
    if (changeDepth_ > 0) {
        changeFailed_ = true;
    }
    std::fprintf(stderr, "%s\n", message.c_str());
    if (onFailure_) {
        onFailure_(message);
    }
}

bool SqliteStore::exec(const char* sql) {
    return file_.isOpen() && sqlite3_exec(file_.db(), sql, nullptr, nullptr, nullptr) == SQLITE_OK;
}

// Inside a change the news waits in toldAtCommit_, so that the observer does not hear of writes
// that are later rolled back. Outside one it goes out at once. With `changed` false the disk sync
// is left out but the observer is still told.
void SqliteStore::written(std::string_view key, std::optional<StoreValue> value, bool changed) {
    if (changeDepth_ > 0) {
        toldAtCommit_.emplace_back(std::string(key), std::move(value));
        return;
    }
    if (changed) {
        BrowserDisk::sync();
    }
    notify(key, value);
}

bool SqliteStore::changeBroken() const {
    // After a failed statement SQLite may have rolled the change back already; a later
    // write must not then go to the file on its own.
    return changeDepth_ > 0 && changeFailed_;
}

// Call it outside atomically(): SQLite refuses a BEGIN within a transaction, and the ROLLBACK
// after that failure would end the outer change.
bool SqliteStore::checkWritable(std::string& why) {
    if (put_ == nullptr) {
        why = file_.isOpen() ? "the file was opened read-only" : "the database is not open";
        reportError("progress store: cannot save to " + path_ + ": " + why, why);
        return false;
    }
    // A real write that leaves the file as it was: it needs the file, its folder (for the
    // journal) and room on the disk, as every save does. The row of the empty key is
    // written as it stands, or made and taken away again if there is none.
    const bool had = readFile("").has_value();
    // The chain stops at the first statement that fails. BEGIN IMMEDIATE asks for the write lock
    // straight away, so a locked file shows up here and not half-way through.
    if (!exec("BEGIN IMMEDIATE;") ||
        !exec("INSERT INTO progress(key, value) VALUES('', 0) ON CONFLICT(key) DO UPDATE SET "
              "value = value;") ||
        (!had && !exec("DELETE FROM progress WHERE key = '';")) || !exec("COMMIT;")) {
        // Taken before the ROLLBACK, which would replace the connection's last error with its own
        // result.
        why = sqlite3_errmsg(file_.db());
        exec("ROLLBACK;");
        known_.clear();
        reportError("progress store: cannot save to " + path_ + ": " + why, why);
        return false;
    }
    return true;
}

// Adds within a single SQL statement, so no other program can write between the reading and the
// writing of the number. It returns what the table now holds or, when nothing could be written,
// what a read of the key gives.
int32_t SqliteStore::addInt(std::string_view key, int32_t delta) {
    if (add_ == nullptr) {
        fail("save", key);
        return getInt(key);
    }
    if (changeBroken()) {
        return getInt(key);
    }
    // Read first only so that an unusable stored value is reported as any read reports it.
    static_cast<void>(getInt(key));
    // With a range of 0 to 999 and a delta of 50, a stored 980 gives 1030 and is kept as 999. A
    // stored text counts as the rule's fallback, so a fallback of 10 gives 60. An absent key takes
    // the delta alone, held to the range.
    const ValueRule* rule = ruleFor(key);
    const bool ranged = rule != nullptr && rule->kind == ValueRule::Kind::Integer;
    int64_t result = 0;
    {
        Stmt st(add_);
        st.text(1, key);
        sqlite3_bind_int(add_, 2, delta);
        sqlite3_bind_int(add_, 3, ranged ? rule->fallbackInteger : 0);
        sqlite3_bind_int(add_, 4, ranged ? rule->min : INT32_MIN);
        sqlite3_bind_int(add_, 5, ranged ? rule->max : INT32_MAX);
        int rc = sqlite3_step(add_);
        // RETURNING hands over the new value as a row first. The statement ends, and outside a
        // transaction commits, only on the second step, so an error in saving can still appear
        // there.
        if (rc == SQLITE_ROW) {
            result = sqlite3_column_int64(add_, 0);
            rc = sqlite3_step(add_);
        }
        // The remembered value is dropped first, so the read on the way out asks the file again.
        if (rc != SQLITE_DONE) {
            forget(key);
            fail("save", key);
            return getInt(key);
        }
    }
    StoredValue kept;
    kept.type = StoredValue::Type::Integer;
    kept.integer = result;
    remember(key, kept);
    succeeded();
    const auto value = static_cast<int32_t>(result);
    written(key, StoreValue{value});
    return value;
}

bool SqliteStore::atomically(const std::function<void()>& writes) {
    // A nested call starts no transaction of its own. Its writes stand or fall with the outer
    // change, and false here means that something in that change has failed so far.
    if (changeDepth_ > 0) {
        writes(); // part of the change already open
        return !changeFailed_;
    }
    auto failedChange = [this](const char* what) {
        const std::string why =
            put_ == nullptr ? std::string(file_.isOpen() ? "opened read-only" : "database not open")
                            : std::string(sqlite3_errmsg(file_.db()));
        reportError(std::string("progress store: could not ") + what + " in " + path_ + ": " + why,
                    why);
    };
    // Taking the write lock before the callback means that a locked or read-only file is found
    // while nothing has been written; `writes` is then not run at all.
    if (put_ == nullptr || !exec("BEGIN IMMEDIATE;")) {
        failedChange("save a change of several keys");
        return false;
    }
    changeDepth_ = 1;
    changeFailed_ = false;
    toldAtCommit_.clear();
    writes();
    // From here on written() delivers directly again, so an observer that writes during the
    // notifications below is not queued into a change that has ended.
    changeDepth_ = 0;
    bool kept = !changeFailed_;
    if (kept && !exec("COMMIT;")) {
        failedChange("commit a change of several keys");
        kept = false;
    }
    if (!kept) {
        // SQLite may have ended the transaction itself after an error; the ROLLBACK then fails,
        // and its result is ignored.
        exec("ROLLBACK;");
        // What the change wrote is gone from the file: everything is read again.
        known_.clear();
        toldAtCommit_.clear();
        return false;
    }
    BrowserDisk::sync();
    // Moved into a local list because an observer may start a change of its own, which clears
    // toldAtCommit_ while this loop is still running.
    auto told = std::move(toldAtCommit_);
    toldAtCommit_.clear();
    for (const auto& [key, value] : told) {
        notify(key, value);
    }
    return true;
}

void SqliteStore::fail(const char* what, std::string_view key) {
    std::string why = "database not open";
    if (file_.isOpen()) {
        why = put_ == nullptr ? "opened read-only" : sqlite3_errmsg(file_.db());
    }
    reportError(std::string("progress store: could not ") + what + " '" + std::string(key) +
                    "' in " + path_ + ": " + why,
                why);
}

// Absence is remembered as well, as an entry holding nullopt, so asking again for a missing key
// does not go to the file. Nothing is remembered without a read statement. What another program
// writes to a remembered key is not seen until the entry is dropped.
std::optional<StoredValue> SqliteStore::stored(std::string_view key) const {
    const auto it = known_.find(key);
    if (it != known_.end()) {
        return it->second;
    }
    std::optional<StoredValue> v = readFile(key);
    if (get_ != nullptr) {
        known_.emplace(std::string(key), v);
    }
    return v;
}

// Reads past known_, straight from the table, and leaves known_ as it was.
std::optional<StoredValue> SqliteStore::readFile(std::string_view key) const {
    if (get_ == nullptr) {
        return std::nullopt;
    }
    Stmt st(get_);
    st.text(1, key);
    if (sqlite3_step(get_) != SQLITE_ROW) {
        return std::nullopt;
    }
    return column(get_, 0);
}

void SqliteStore::remember(std::string_view key, std::optional<StoredValue> value) {
    const auto it = known_.find(key);
    if (it != known_.end()) {
        it->second = std::move(value);
    } else {
        known_.emplace(std::string(key), std::move(value));
    }
}

// Used after a failed write, when the remembered value can no longer be relied on; the next read
// fetches it from the file.
void SqliteStore::forget(std::string_view key) {
    const auto it = known_.find(key);
    if (it != known_.end()) {
        known_.erase(it);
    }
}

int32_t SqliteStore::getInt(std::string_view key, int32_t fallback) const {
    const std::optional<StoredValue> v = stored(key);
    if (!v) {
        return fallback;
    }
    return std::get<int32_t>(settle(key, *v, ValueRule::Kind::Integer, StoreValue{fallback}));
}

std::string SqliteStore::getString(std::string_view key, std::string_view fallback) const {
    const std::optional<StoredValue> v = stored(key);
    if (!v) {
        return std::string(fallback);
    }
    return std::get<std::string>(
        settle(key, *v, ValueRule::Kind::Text, StoreValue{std::string(fallback)}));
}

bool SqliteStore::hasKey(std::string_view key) const {
    return stored(key).has_value();
}

// Compares the raw stored value, type included, before any rule is applied: the text "5" is not
// the integer 5, so setInt(key, 5) over it does write. A non-null `integer` selects the integer
// comparison, and `text` is then ignored.
bool SqliteStore::holds(std::string_view key, const int32_t* integer, std::string_view text) const {
    const std::optional<StoredValue> v = stored(key);
    if (!v) {
        return false;
    }
    return integer != nullptr ? v->type == StoredValue::Type::Integer && v->integer == *integer
                              : v->type == StoredValue::Type::Text && v->bytes == text;
}

void SqliteStore::setInt(std::string_view key, int32_t value) {
    if (put_ == nullptr) {
        fail("save", key);
        return;
    }
    // A value written again as it stands (the owned first car at every start) costs a
    // synced write for nothing; it is still reported as a write.
    if (changeBroken()) {
        return;
    }
    if (holds(key, &value, {})) {
        succeeded();
        written(key, StoreValue{value}, false);
        return;
    }
    {
        // The inner block resets the statement before written() runs, since an observer may call
        // back into the store and use the same statement again.
        Stmt st(put_);
        st.text(1, key);
        sqlite3_bind_int(put_, 2, value);
        if (sqlite3_step(put_) != SQLITE_DONE) {
            forget(key);
            fail("save", key);
            return;
        }
    }
    StoredValue kept;
    kept.type = StoredValue::Type::Integer;
    kept.integer = value;
    remember(key, kept);
    succeeded();
    written(key, StoreValue{value});
}

void SqliteStore::setString(std::string_view key, std::string_view value) {
    if (put_ == nullptr) {
        fail("save", key);
        return;
    }
    if (changeBroken()) {
        return;
    }
    // An equal value skips the table write and the sync, as in setInt, but the observer still
    // hears of it.
    if (holds(key, nullptr, value)) {
        succeeded();
        written(key, StoreValue{std::string(value)}, false);
        return;
    }
    {
        Stmt st(put_);
        st.text(1, key);
        st.text(2, value);
        if (sqlite3_step(put_) != SQLITE_DONE) {
            forget(key);
            fail("save", key);
            return;
        }
    }
    StoredValue kept;
    kept.type = StoredValue::Type::Text;
    kept.bytes.assign(value.data(), value.size());
    remember(key, kept);
    succeeded();
    written(key, StoreValue{std::string(value)});
}

void SqliteStore::deleteKey(std::string_view key) {
    if (del_ == nullptr) {
        fail("delete", key);
        return;
    }
    if (changeBroken()) {
        return;
    }
    {
        Stmt st(del_);
        st.text(1, key);
        // Deleting a key that is not there also ends in SQLITE_DONE, so it counts as a success and
        // is reported as a delete.
        if (sqlite3_step(del_) != SQLITE_DONE) {
            forget(key);
            fail("delete", key);
            return;
        }
    }
    // Remembers that the key is absent, where forget() would send the next read to the file.
    remember(key, std::nullopt);
    succeeded();
    written(key, std::nullopt);
}

// Lists the table itself and not known_, which holds only the keys used so far. Inside a change
// the rows include its own uncommitted writes, since they are read over the same connection.
std::vector<std::pair<std::string, StoredValue>> SqliteStore::storedEntries() const {
    std::vector<std::pair<std::string, StoredValue>> out;
    if (all_ == nullptr) {
        return out;
    }
    Stmt st(all_);
    while (sqlite3_step(all_) == SQLITE_ROW) {
        const auto* k = reinterpret_cast<const char*>(sqlite3_column_text(all_, 0));
        std::string key(k != nullptr ? k : "", static_cast<size_t>(sqlite3_column_bytes(all_, 0)));
        out.emplace_back(std::move(key), column(all_, 1));
    }
    return out;
}

std::vector<std::pair<std::string, StoreValue>> SqliteStore::entries() const {
    std::vector<std::pair<std::string, StoreValue>> out;
    for (auto& [key, v] : storedEntries()) {
        const ValueRule* rule = ruleFor(key);
        // Without a rule the stored type decides: text is read as text, and the rest is judged as
        // an integer with 0 as its fallback. A real number or a blob is therefore put to the
        // integer rule.
        const ValueRule::Kind kind = rule != nullptr                     ? rule->kind
                                     : v.type == StoredValue::Type::Text ? ValueRule::Kind::Text
                                                                         : ValueRule::Kind::Integer;
        const StoreValue fallback =
            kind == ValueRule::Kind::Text ? StoreValue{std::string()} : StoreValue{0};
        StoreValue used = settle(key, v, kind, fallback);
        // The key is moved only after settle() has used it for the lookup and the report.
        out.emplace_back(std::move(key), std::move(used));
    }
    return out;
}

} // namespace cs
