#include "platform/services/BrowserPage.h"
#include "platform/services/GameService.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

namespace {

using cs::BrowserPage;
using cs::LeaderboardEntry;

// The page parses the list with JSON.parse: whatever a player's name holds, it must arrive
// as the same entries, and a name that is not UTF-8 must not make the list unreadable.
TEST(BrowserPage, ScoresReachThePageAsReadableJson) {
    const std::vector<LeaderboardEntry> top = {
        {1, "Player", 41}, {2, "quote \" and \\ back", 7}, {3, "</script>\n", 1}};
    const nlohmann::json back = nlohmann::json::parse(BrowserPage::scoresJson(top));
    ASSERT_EQ(back.size(), top.size());
    for (size_t i = 0; i < top.size(); ++i) {
        EXPECT_EQ(back[i]["rank"], top[i].rank);
        EXPECT_EQ(back[i]["player"], top[i].player);
        EXPECT_EQ(back[i]["score"], top[i].score);
    }
    EXPECT_EQ(BrowserPage::scoresJson({}), "[]");
    const nlohmann::json broken =
        nlohmann::json::parse(BrowserPage::scoresJson({{1, std::string("caf\xe9"), 3}}));
    EXPECT_EQ(broken[0]["score"], 3);
}

} // namespace
