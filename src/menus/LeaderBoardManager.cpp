/*
 * Reports progress to the game service and opens its leaderboard. A signed-out player is sent
 * through sign-in first; on success ProcessAuthentication calls showLeaderBoard again, which then
 * takes the signed-in path. Without a game service nothing happens.
 */
#include "menus/LeaderBoardManager.h"

#include "game/ProgressKeys.h"
#include "platform/core/Engine.h"
#include "platform/core/SingleInstance.h"
#include "platform/services/GameService.h"
#include "platform/store/KeyValueStore.h"

namespace cs {

void LeaderBoardManager::awake() {
    keepSingleInstance(this, Instance);
}

void LeaderBoardManager::onDestroy() {
    releaseSingleInstance(this, Instance);
}

void LeaderBoardManager::showLeaderBoard() {
    Engine& e = engine();
    GameService* service = e.services().gameService;
    if (service == nullptr) {
        return;
    }
    if (service->signedIn()) {
        const KeyValueStore* store = e.services().store;
        // The level in progress is one ahead of the last one finished, so a stored 5 is reported
        // as 4, while 0 or 1 reports nothing.
        const int level = store != nullptr ? store->getInt(ProgressKeys::CurrentLevel) : 0;
        // Nothing to report before the first level is done.
        if (level >= 2) {
            ReportScore(level - 1);
        }
        service->showLeaderboard(AndroidLeaderboard);
        return;
    }
    service->signIn([this](bool ok) { ProcessAuthentication(ok); });
}

void LeaderBoardManager::ProcessAuthentication(bool success) {
    if (!success) {
        return;
    }
    initializationSuccessFull = true;
    showLeaderBoard();
}

void LeaderBoardManager::ReportScore(int64_t score) {
    Engine& e = engine();
    GameService* service = e.services().gameService;
    // Checked again here because this method is public and can be called without going through
    // showLeaderBoard.
    if (service == nullptr || !service->signedIn()) {
        return;
    }
    e.log().line("Reporting score " + std::to_string(score) + " on leaderboard " +
                 AndroidLeaderboard);
    service->reportScore(AndroidLeaderboard, score);
}

} // namespace cs
