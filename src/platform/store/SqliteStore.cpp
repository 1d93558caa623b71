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
    ~Stmt() {
        if (s != nullptr) {
            sqlite3_reset(s);
            sqlite3_clear_bindings(s);
        }
    }
    void text(int i, std::string_view v) {
        sqlite3_bind_text(s, i, v.data(), static_cast<int>(v.size()), SQLITE_TRANSIENT);
    }
};

} // namespace

SqliteStore::~SqliteStore() {
    close();
}

void SqliteStore::close() {
    for (sqlite3_stmt** s : {&get_, &put_, &del_, &all_}) {
        if (*s != nullptr) {
            sqlite3_finalize(*s);
            *s = nullptr;
        }
    }
    if (db_ != nullptr) {
        sqlite3_close(db_);
        db_ = nullptr;
    }
}

bool SqliteStore::open(const std::string& path, std::string& error) {
    close();
    path_ = path;
    sqlite3* db = nullptr;
    const int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX;
    if (sqlite3_open_v2(path.c_str(), &db, flags, nullptr) != SQLITE_OK) {
        error = "cannot open progress database " + path + ": " +
                (db ? sqlite3_errmsg(db) : "out of memory");
        sqlite3_close(db);
        return false;
    }
    sqlite3_busy_timeout(db, 2000);
    // Reading the schema is the first thing that touches the file: a damaged or foreign
    // file fails here, before anything is written to it.
    const char* setup =
        "PRAGMA synchronous=FULL;"
        "CREATE TABLE IF NOT EXISTS progress(key TEXT PRIMARY KEY NOT NULL, value NOT NULL);";
    char* msg = nullptr;
    std::string check;
    auto firstRow = [](void* out, int, char** values, char**) {
        auto* s = static_cast<std::string*>(out);
        if (s->empty() && values[0] != nullptr) {
            *s = values[0];
        }
        return 0;
    };
    bool ok = sqlite3_exec(db, "PRAGMA quick_check;", firstRow, &check, &msg) == SQLITE_OK;
    if (ok && check != "ok") {
        msg = sqlite3_mprintf("integrity check: %s", check.c_str());
        ok = false;
    }
    if (!ok || sqlite3_exec(db, setup, nullptr, nullptr, &msg) != SQLITE_OK) {
        error = "progress database " + path + " is damaged or not a progress database (" +
                (msg ? msg : sqlite3_errmsg(db)) +
                "); it was left untouched: move it away or run 'curbside progress reset'";
        sqlite3_free(msg);
        sqlite3_close(db);
        return false;
    }
    db_ = db;
    get_ = prepare("SELECT value, typeof(value) FROM progress WHERE key = ?1;");
    put_ = prepare("INSERT INTO progress(key, value) VALUES(?1, ?2) "
                   "ON CONFLICT(key) DO UPDATE SET value = excluded.value;");
    del_ = prepare("DELETE FROM progress WHERE key = ?1;");
    all_ = prepare("SELECT key, value, typeof(value) FROM progress ORDER BY key;");
    if (!get_ || !put_ || !del_ || !all_) {
        error = "progress database " + path + " has an unexpected layout (" + sqlite3_errmsg(db) +
                "); it was left untouched: move it away or run 'curbside progress reset'";
        close();
        return false;
    }
    return true;
}

sqlite3_stmt* SqliteStore::prepare(const char* sql) const {
    sqlite3_stmt* s = nullptr;
    if (sqlite3_prepare_v3(db_, sql, -1, SQLITE_PREPARE_PERSISTENT, &s, nullptr) != SQLITE_OK) {
        return nullptr;
    }
    return s;
}

void SqliteStore::reportError(const std::string& message) {
    lastError_ = message;
    std::fprintf(stderr, "%s\n", message.c_str());
}

void SqliteStore::fail(const char* what, std::string_view key) {
    reportError(std::string("progress store: could not ") + what + " '" + std::string(key) +
                "' in " + path_ + ": " + (db_ ? sqlite3_errmsg(db_) : "database not open"));
}

int32_t SqliteStore::getInt(std::string_view key, int32_t fallback) const {
    if (db_ == nullptr) {
        return fallback;
    }
    Stmt st(get_);
    st.text(1, key);
    if (sqlite3_step(get_) == SQLITE_ROW && sqlite3_column_type(get_, 0) == SQLITE_INTEGER) {
        return static_cast<int32_t>(sqlite3_column_int(get_, 0));
    }
    return fallback;
}

std::string SqliteStore::getString(std::string_view key, std::string_view fallback) const {
    if (db_ == nullptr) {
        return std::string(fallback);
    }
    Stmt st(get_);
    st.text(1, key);
    if (sqlite3_step(get_) == SQLITE_ROW && sqlite3_column_type(get_, 0) == SQLITE_TEXT) {
        const auto* p = reinterpret_cast<const char*>(sqlite3_column_text(get_, 0));
        return std::string(p, static_cast<size_t>(sqlite3_column_bytes(get_, 0)));
    }
    return std::string(fallback);
}

bool SqliteStore::hasKey(std::string_view key) const {
    if (db_ == nullptr) {
        return false;
    }
    Stmt st(get_);
    st.text(1, key);
    return sqlite3_step(get_) == SQLITE_ROW;
}

void SqliteStore::setInt(std::string_view key, int32_t value) {
    if (db_ == nullptr) {
        fail("save", key);
        return;
    }
    {
        Stmt st(put_);
        st.text(1, key);
        sqlite3_bind_int(put_, 2, value);
        if (sqlite3_step(put_) != SQLITE_DONE) {
            fail("save", key);
            return;
        }
    }
    lastError_.clear();
    BrowserDisk::sync();
    notify(key, StoreValue{value});
}

void SqliteStore::setString(std::string_view key, std::string_view value) {
    if (db_ == nullptr) {
        fail("save", key);
        return;
    }
    {
        Stmt st(put_);
        st.text(1, key);
        st.text(2, value);
        if (sqlite3_step(put_) != SQLITE_DONE) {
            fail("save", key);
            return;
        }
    }
    lastError_.clear();
    BrowserDisk::sync();
    notify(key, StoreValue{std::string(value)});
}

void SqliteStore::deleteKey(std::string_view key) {
    if (db_ == nullptr) {
        fail("delete", key);
        return;
    }
    {
        Stmt st(del_);
        st.text(1, key);
        if (sqlite3_step(del_) != SQLITE_DONE) {
            fail("delete", key);
            return;
        }
    }
    lastError_.clear();
    BrowserDisk::sync();
    notify(key, std::nullopt);
}

std::vector<std::pair<std::string, StoreValue>> SqliteStore::entries() const {
    std::vector<std::pair<std::string, StoreValue>> out;
    if (db_ == nullptr) {
        return out;
    }
    Stmt st(all_);
    while (sqlite3_step(all_) == SQLITE_ROW) {
        std::string key(reinterpret_cast<const char*>(sqlite3_column_text(all_, 0)),
                        static_cast<size_t>(sqlite3_column_bytes(all_, 0)));
        if (sqlite3_column_type(all_, 1) == SQLITE_INTEGER) {
            out.emplace_back(std::move(key), StoreValue{sqlite3_column_int(all_, 1)});
        } else {
            const auto* p = reinterpret_cast<const char*>(sqlite3_column_text(all_, 1));
            out.emplace_back(std::move(key),
                             StoreValue{std::string(
                                 p ? p : "", static_cast<size_t>(sqlite3_column_bytes(all_, 1)))});
        }
    }
    return out;
}

} // namespace cs
