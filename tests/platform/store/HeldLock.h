#pragma once

#include <sqlite3.h>

#include <csignal>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

namespace cs::test {

/// Another program holding `BEGIN EXCLUSIVE` on a database file, from construction until
/// release() or destruction: a child process, so the lock is a real other process's lock.
class HeldLock {
public:
    explicit HeldLock(const std::string& path) {
        int ready[2], stop[2];
        if (::pipe(ready) != 0 || ::pipe(stop) != 0) {
            return;
        }
        child_ = ::fork();
        if (child_ == 0) {
            ::close(ready[0]);
            ::close(stop[1]);
            sqlite3* db = nullptr;
            char ok = 'n';
            if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK &&
                sqlite3_exec(db, "BEGIN EXCLUSIVE;", nullptr, nullptr, nullptr) == SQLITE_OK) {
                ok = 'y';
            }
            (void)!::write(ready[1], &ok, 1);
            char byte;
            (void)!::read(stop[0], &byte, 1); // until the parent lets go (or dies)
            ::_exit(0);
        }
        ::close(ready[1]);
        ::close(stop[0]);
        stop_ = stop[1];
        char ok = 'n';
        held_ = ::read(ready[0], &ok, 1) == 1 && ok == 'y';
        ::close(ready[0]);
    }
    HeldLock(const HeldLock&) = delete;
    HeldLock& operator=(const HeldLock&) = delete;
    ~HeldLock() { release(); }

    bool held() const { return held_; }
    void release() {
        if (child_ > 0) {
            ::close(stop_);
            int status = 0;
            ::waitpid(child_, &status, 0);
            child_ = -1;
        }
        held_ = false;
    }

private:
    pid_t child_ = -1;
    int stop_ = -1;
    bool held_ = false;
};

} // namespace cs::test
