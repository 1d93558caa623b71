#pragma once

#include <string>

namespace cs {

class GameSession;

/// `curbside --headless --map FILE`: the whole laid level in one picture, for review.
class LevelMap {
public:
    /// Lays the stored level in the session's game scene and draws all of it to a PNG.
    static bool render(GameSession& session, const std::string& file, std::string& error);
};

} // namespace cs
