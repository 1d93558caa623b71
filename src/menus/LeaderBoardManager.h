#pragma once

#include "platform/core/Component.h"

#include <cstdint>
#include <string>

namespace cs {

/// The game service's leaderboard: the levels the player has completed are reported as the
/// score, and the home screen's button opens the board (signing in first when needed).
class LeaderBoardManager : public Component {
public:
    static inline LeaderBoardManager* Instance = nullptr;
    std::string AndroidLeaderboard = "curbside.levels";
    bool initializationSuccessFull = false;

    void showLeaderBoard();
    void ProcessAuthentication(bool success);
    void ReportScore(int64_t score);

protected:
    void awake() override;
    void onDestroy() override;
};

} // namespace cs
