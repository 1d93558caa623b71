#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace cs {

struct LeaderboardEntry;

/// The phone services a browser page offers, reached through the page's own script
/// (web/page.js). On the desktop there is no page: each call does nothing and says so.
class BrowserPage {
public:
    /// True in the browser build.
    static bool present();
    /// Holds the screen awake while on; the page lets go while it is hidden and takes it
    /// again when shown.
    static void keepAwake(bool on);
    /// A vibration of `milliseconds`, where the device has a motor.
    static void vibrate(int milliseconds);
    /// The page's share sheet, or the clipboard with a short "Copied" where there is none.
    /// False when there is no page.
    static bool share(const std::string& subject, const std::string& text);
    /// The top list on a card over the game.
    static void showScores(const std::vector<LeaderboardEntry>& top);
    /// The entries as the page reads them: a JSON array of {rank, player, score}.
    static std::string scoresJson(const std::vector<LeaderboardEntry>& top);
};

} // namespace cs
