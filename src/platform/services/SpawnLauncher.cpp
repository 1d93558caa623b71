/*
 * Starts programs without waiting for them, in two builds. In a browser only a two-part xdg-open
 * command works, by opening a window; elsewhere the program is spawned and its pid kept in
 * children_, which later launches and the destructor clear of finished processes.
 */
#include "platform/services/SpawnLauncher.h"

#ifdef __EMSCRIPTEN__

#include <emscripten.h>

namespace cs {

SpawnLauncher::~SpawnLauncher() = default;

void SpawnLauncher::collectFinished() {}

bool SpawnLauncher::launch(const std::vector<std::string>& argv, std::string& error) {
    // A page starts no programs; the one it stands in for is the address opener.
    if (argv.size() == 2 && argv[0] == "xdg-open") {
        // (Asked with "noopener" the browser would answer null even when it opened it.)
        const int opened = EM_ASM_INT(
            {
                var opened = window.open(UTF8ToString($0), '_blank');
                if (!opened) {
                    return 0;
                }
                opened.opener = null;
                return 1;
            },
            argv[1].c_str());
        if (opened != 0) {
            return true;
        }
        error = "the browser did not open " + argv[1];
        return false;
    }
    error = argv.empty() || argv[0].empty() ? "nothing to start"
                                            : "cannot start " + argv[0] + " in a browser";
    return false;
}

} // namespace cs

#else

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <cstring>

extern char** environ;

namespace cs {

SpawnLauncher::~SpawnLauncher() {
    // Children still running are neither waited for nor stopped.
    collectFinished();
}

void SpawnLauncher::collectFinished() {
    std::erase_if(children_, [](pid_t pid) {
        int status = 0;
        // WNOHANG returns at once: 0 means still running, so the pid stays; the pid itself means
        // it was reaped, and a negative result leaves nothing to wait for. Unreaped children would
        // remain as zombies.
        const pid_t r = waitpid(pid, &status, WNOHANG);
        return r == pid || r < 0;
    });
}

bool SpawnLauncher::launch(const std::vector<std::string>& argv, std::string& error) {
    collectFinished();
    if (argv.empty() || argv[0].empty()) {
        error = "nothing to start";
        return false;
    }
    std::vector<char*> args;
    args.reserve(argv.size() + 1);
    for (const std::string& a : argv) {
        // The pointers borrow argv's strings, which outlive the spawn call; posix_spawnp also
        // needs the closing null.
        args.push_back(const_cast<char*>(a.c_str()));
    }
    args.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // Gives the child an empty standard input, so it can't take input meant for this program.
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    pid_t pid = 0;
    const int rc = posix_spawnp(&pid, args[0], &actions, nullptr, args.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    // posix_spawnp returns the error number itself, so strerror gets rc rather than errno.
    if (rc != 0) {
        error = "cannot start " + argv[0] + ": " + std::strerror(rc);
        return false;
    }
    children_.push_back(pid);
    return true;
}

} // namespace cs

#endif
