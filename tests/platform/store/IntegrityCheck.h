#pragma once

#include <sqlite3.h>

#include <string>

namespace cs::test {

/// SQLite's full integrity check of a database file: "ok" when it is whole.
inline std::string integrityCheck(const std::string& path) {
    sqlite3* db = nullptr;
    std::string result = "cannot open";
    // Read-write, as the game opens it: a writer killed mid-transaction leaves a hot journal
    // that only a writable connection rolls back (a read-only one fails with SQLITE_BUSY).
    if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK) {
        result.clear();
        sqlite3_exec(
            db, "PRAGMA integrity_check;",
            [](void* out, int, char** v, char**) {
                auto* s = static_cast<std::string*>(out);
                *s += (s->empty() ? "" : "; ") + std::string(v[0] != nullptr ? v[0] : "");
                return 0;
            },
            &result, nullptr);
        if (result.empty()) {
            result = sqlite3_errmsg(db);
        }
    }
    sqlite3_close(db);
    return result;
}

} // namespace cs::test
