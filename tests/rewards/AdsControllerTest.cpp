/*
 * Runs the ad controller inside the play screen with simulated ads: what it requests at the start,
 * what a reward video pays, and what happens when nothing has loaded. Results are read from the ad
 * overlay, the stored cash and captured log lines. Real time has to be advanced for a video to
 * play and for the next one to load.
 */
#include "../hud/PlayScreenFixture.h"

#include "game/ProgressKeys.h"
#include "menus/DeviceSupport.h"

#include <algorithm>

namespace cs::test {
namespace {

class AdsControllerTest : public PlayScreenTest {
protected:
    std::vector<std::string> lines;
    void SetUp() override {
        PlayScreenTest::SetUp();
        // Each line is copied into a string, because a string_view doesn't own its text.
        engine.log().addSink([this](std::string_view l) { lines.emplace_back(l); });
    }
    // Matches a whole line, not a part of one.
    bool logged(const std::string& line) const {
        return std::find(lines.begin(), lines.end(), line) != lines.end();
    }
};

TEST_F(AdsControllerTest, StartsWithTheThreeRequestsAndKeepsOneControllerForTheRun) {
    startWithAds(AdMode::Always);
    AdsController* first = AdsController::instance;
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(ads->overlay().bannerVisible);
    EXPECT_EQ(ads->overlay().bannerPosition, AdPosition::Bottom);
    EXPECT_TRUE(ads->interstitialLoaded());
    EXPECT_TRUE(first->IsRewardAwailable());
    EXPECT_EQ(first->rewardtype, RewardType::DoubleScore);

    reloadGame();
    // Comparing the pointer shows that the first controller survives the reload.
    EXPECT_EQ(AdsController::instance, first) << "the reloaded scene's copy removed itself";
    EXPECT_TRUE(ads->interstitialLoaded()) << "the first controller keeps its ads";
    EXPECT_TRUE(first->IsRewardAwailable());
}

TEST_F(AdsControllerTest, CashVideoPaysExactlyAHundredEachTime) {
    store.setInt(ProgressKeys::Cash, 7);
    startWithAds(AdMode::Always);
    AdsController& c = *AdsController::instance;
    for (int video = 1; video <= 2; ++video) {
        ASSERT_TRUE(c.IsRewardAwailable()) << video;
        c.rewardtype = RewardType::GiveMoney100;
        c.ShowRewardBasedVideo();
        runReal(5.2);
        ads->closePressed();
        runReal(0.6); // the next video loads
        // Starting from 7, the totals must be 107 and then 207; an exact match also catches a
        // video paid twice.
        EXPECT_EQ(store.getInt(ProgressKeys::Cash), 7 + 100 * video) << video;
    }
    EXPECT_EQ(c.rewardtype, RewardType::GiveMoney100) << "kept after granting";
}

TEST_F(AdsControllerTest, ShowingWithNothingLoadedAsksAgain) {
    startWithAds(AdMode::Never);
    AdsController& c = *AdsController::instance;
    c.ShowRewardBasedVideo();
    EXPECT_TRUE(logged("Reward based video ad is not ready yet"));
    // With 2 games played the interstitial is attempted and reports that it isn't ready; with 1 it
    // isn't attempted.
    DeviceSupport::Instance->GamesPlayed = 2;
    c.ShowInterstitial();
    EXPECT_TRUE(logged("Interstitial is not ready yet"));
    EXPECT_FALSE(ads->overlay().fullScreen);

    // Without this, the message logged above would still be found and the last check would fail.
    lines.clear();
    DeviceSupport::Instance->GamesPlayed = 1;
    c.ShowInterstitial();
    EXPECT_FALSE(logged("Interstitial is not ready yet")) << "the first level end asks nothing";
}

} // namespace
} // namespace cs::test
