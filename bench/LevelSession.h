#pragma once

#include "app/GameSession.h"
#include "app/Options.h"
#include "game/ProgressKeys.h"

#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <unistd.h>

namespace cs::bench {

/// A scratch folder of this bench run's own: two benches at once must not share a store.
inline std::filesystem::path scratchDir(const std::string& name) {
    return std::filesystem::temp_directory_path() /
           ("curbside-bench-" + name + "-" + std::to_string(::getpid()));
}

/// Opens a headless game session in a data folder of its own with `level` stored, runs
/// `fn` on it and removes the folder; false with a message when the session cannot open.
inline bool withLevelSession(const std::string& name, int level,
                             const std::function<bool(GameSession&)>& fn) {
    const std::string dataDir = scratchDir(name).string();
    bool ok = false;
    {
        // The session goes before its data folder does.
        Options o;
        o.command = Options::Command::Headless;
        o.dataDir = dataDir;
        GameSession session(o);
        std::string error;
        if (!session.open(error)) {
            std::printf("%s: %s\n", name.c_str(), error.c_str());
            return false;
        }
        session.store().setInt(ProgressKeys::CurrentLevel, level);
        ok = fn(session);
    }
    std::filesystem::remove_all(dataDir);
    return ok;
}

} // namespace cs::bench
