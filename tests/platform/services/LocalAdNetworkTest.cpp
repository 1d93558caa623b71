/*
 * Drives LocalAdNetwork through loads, shows and closes on the engine's simulated clock and checks
 * what it reports and in which frame. The tests make requests through call(), move time with
 * runFor() or frames(), and read the notices that the listener from make() recorded. State such as
 * the overlay changes at once, while the matching notice waits for a later frame. The insideCall
 * flag turns a notice that comes too early into a failure.
 */
#include "platform/services/LocalAdNetwork.h"

#include "../core/EngineFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace cs {
namespace {

class AdTest : public test::EngineTest {
protected:
    void make(LocalAdNetwork::Config config) {
        ads = std::make_unique<LocalAdNetwork>(engine, config);
        // The engine is given a plain pointer, so TearDown() takes the network out again before
        // the unique_ptr destroys it.
        engine.addSystem(ads.get());
        ads->events.connect([this](const AdNotice& n) {
            EXPECT_FALSE(insideCall) << "an ad event ran inside a call to the network";
            heard.push_back(std::string(AdNetwork::kindName(n.what)) + " " +
                            AdNetwork::eventName(n.event));
            // Runs parallel to heard: the same index gives the name and the frame of one notice,
            // so both lists are cleared together.
            frameOf.push_back(engine.time().frameCount());
            if (onNotice) {
                onNotice(n);
            }
        });
    }
    void TearDown() override {
        if (ads) {
            engine.removeSystem(ads.get());
        }
    }
    // Every call goes through here, so a synchronous event would be caught.
    template <class F> void call(F&& f) {
        insideCall = true;
        f();
        insideCall = false;
    }
    // The target is set in game time, which stands still while the time scale is 0. A test that
    // pauses the game steps with frames() instead.
    void runFor(double seconds) { runUntil(engine.time().time() + seconds); }
    bool heardEvent(const std::string& e) const {
        return std::find(heard.begin(), heard.end(), e) != heard.end();
    }
    // Loads a video and waits until it is there.
    void loadVideo() {
        // One second is well past the load latency. The loaded notice is then cleared away, so a
        // test starts with an empty list and a video ready to show.
        call([&] { ads->loadRewardedVideo("unit-rv", {}); });
        runFor(1.0);
        ASSERT_TRUE(ads->rewardedVideoLoaded());
        heard.clear();
        frameOf.clear();
    }

    std::unique_ptr<LocalAdNetwork> ads;
    std::vector<std::string> heard;
    std::vector<uint64_t> frameOf;
    std::function<void(const AdNotice&)> onNotice;
    bool insideCall = false;
};

TEST_F(AdTest, LoadsAnswerAfterTheLatencyOnTheMainLoop) {
    make(LocalAdNetwork::Config::forMode(AdMode::Always));
    call([&] { ads->loadRewardedVideo("unit-rv", {}); });
    EXPECT_FALSE(ads->rewardedVideoLoaded());
    // The two steps bracket the latency: nothing yet at 0.45 s, loaded by 0.55 s.
    runFor(0.45);
    EXPECT_FALSE(ads->rewardedVideoLoaded());
    EXPECT_TRUE(heard.empty());
    runFor(0.1);
    EXPECT_TRUE(ads->rewardedVideoLoaded());
    EXPECT_EQ(heard, (std::vector<std::string>{"rewarded loaded"}));
    // Asking again while one is loaded keeps it and says nothing.
    call([&] { ads->loadRewardedVideo("unit-rv", {}); });
    runFor(1.0);
    EXPECT_TRUE(ads->rewardedVideoLoaded());
    EXPECT_EQ(heard.size(), 1u);
}

TEST_F(AdTest, NeverModeFailsEveryLoadAndShowingNothingDoesNothing) {
    make(LocalAdNetwork::Config::forMode(AdMode::Never));
    call([&] {
        ads->loadRewardedVideo("unit-rv", {});
        ads->loadInterstitial("unit-i", {});
        ads->loadBanner("unit-b", AdPosition::Bottom, {});
    });
    runFor(1.0);
    EXPECT_FALSE(ads->rewardedVideoLoaded());
    EXPECT_FALSE(ads->interstitialLoaded());
    EXPECT_FALSE(ads->overlay().bannerVisible);
    // The three loads were requested together and the order of their failures does not matter
    // here, so the names are sorted before comparing.
    std::vector<std::string> sorted = heard;
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(sorted, (std::vector<std::string>{"banner failed", "interstitial failed",
                                                "rewarded failed"}));
    heard.clear();
    call([&] {
        ads->showRewardedVideo();
        ads->showInterstitial();
    });
    // Longer than the 5 seconds a video lasts, so a show that had wrongly started would have been
    // heard by now.
    runFor(6.0);
    EXPECT_TRUE(heard.empty());
    EXPECT_FALSE(ads->overlay().fullScreen);
}

TEST_F(AdTest, VideoWatchedToTheEndPaysOnceThenCloses) {
    make(LocalAdNetwork::Config::forMode(AdMode::Always));
    loadVideo();
    call([&] { ads->showRewardedVideo(); });
    EXPECT_FALSE(ads->rewardedVideoLoaded()) << "a shown video is used up";
    EXPECT_TRUE(ads->overlay().fullScreen);
    EXPECT_EQ(ads->overlay().showing, AdKind::RewardedVideo);
    EXPECT_TRUE(ads->overlay().closeAvailable);
    EXPECT_TRUE(heard.empty());
    // Showing changed the overlay inside the call; it takes this frame to deliver the two notices.
    frames(1);
    EXPECT_EQ(heard, (std::vector<std::string>{"rewarded opening", "rewarded started"}));

    runFor(2.0);
    // The video counts down from 5 seconds, so 2 seconds in leaves about 3. The tolerance is just
    // over one frame of 1/60 s, about 0.017 s, which covers the single frame run above.
    EXPECT_NEAR(ads->overlay().secondsLeft, 3.0, 0.02);
    EXPECT_FALSE(heardEvent("rewarded rewarded"));
    // Brings the total to 5.1 s, just past the end. The further 2 seconds below show that the
    // reward is not paid again while the ad stays up.
    runFor(3.1);
    EXPECT_TRUE(ads->overlay().rewardEarned);
    EXPECT_EQ(ads->overlay().secondsLeft, 0.0);
    EXPECT_EQ(std::count(heard.begin(), heard.end(), "rewarded rewarded"), 1);
    EXPECT_TRUE(ads->overlay().fullScreen) << "it stays until the player closes it";
    runFor(2.0);
    EXPECT_EQ(std::count(heard.begin(), heard.end(), "rewarded rewarded"), 1);

    call([&] { ads->closePressed(); });
    EXPECT_FALSE(ads->overlay().fullScreen);
    EXPECT_FALSE(heardEvent("rewarded closed"));
    frames(1);
    EXPECT_EQ(heard.back(), "rewarded closed");
}

TEST_F(AdTest, VideoClosedEarlyPaysNothing) {
    make(LocalAdNetwork::Config::forMode(AdMode::Always));
    loadVideo();
    call([&] { ads->showRewardedVideo(); });
    // Stops just short of the 5 seconds. The 10 seconds after closing would reveal a reward that
    // was still counting down.
    runFor(4.9);
    call([&] { ads->closePressed(); });
    runFor(10.0);
    EXPECT_EQ(heard, (std::vector<std::string>{"rewarded opening", "rewarded started",
                                               "rewarded closed"}));
    EXPECT_FALSE(ads->overlay().rewardEarned);
    EXPECT_FALSE(ads->rewardedVideoLoaded()) << "no new video without a request";
}

TEST_F(AdTest, ListenersThatAskAgainHearBackInALaterFrame) {
    make(LocalAdNetwork::Config::forMode(AdMode::Always));
    // As the game does: on the reward, request the next video at once.
    onNotice = [&](const AdNotice& n) {
        if (n.event == AdEvent::Rewarded) {
            ads->loadRewardedVideo("unit-rv", {});
            // A load request queues nothing by itself; its answer is only made once the latency
            // has passed.
            EXPECT_EQ(ads->pendingNotices(), 0u);
        }
        if (n.event == AdEvent::Loaded) {
            ads->showRewardedVideo(); // opening comes next frame, not now
            // The two waiting notices are opening and started. They must not join the round of
            // delivery that is running now.
            EXPECT_EQ(ads->pendingNotices(), 2u);
        }
    };
    call([&] { ads->loadRewardedVideo("unit-rv", {}); });
    // Stops at the first notice, so that the single frame after it is exactly the next one. The
    // limit of 100 frames ends the wait if no notice comes.
    for (int i = 0; i < 100 && heard.empty(); ++i) {
        frames(1);
    }
    ASSERT_EQ(heard, (std::vector<std::string>{"rewarded loaded"}));
    frames(1);
    EXPECT_EQ(heard.size(), 3u);
    EXPECT_EQ(frameOf[1], frameOf[0] + 1);
    runFor(5.1);
    ASSERT_TRUE(heardEvent("rewarded rewarded"));
    // Detached because the next loaded notice would ask for another show while the finished video
    // is still on screen.
    onNotice = nullptr;
    runFor(0.6);
    EXPECT_TRUE(ads->rewardedVideoLoaded()) << "loads while the last video is on screen";
}

TEST_F(AdTest, InterstitialClosesOnlyAfterItsDelayAndIsReplacedOnRequest) {
    make(LocalAdNetwork::Config::forMode(AdMode::Always));
    call([&] { ads->loadInterstitial("unit-i", {}); });
    runFor(0.6);
    ASSERT_TRUE(ads->interstitialLoaded());
    call([&] { ads->showInterstitial(); });
    EXPECT_FALSE(ads->interstitialLoaded());
    runFor(0.5);
    EXPECT_FALSE(ads->overlay().closeAvailable);
    // Pressing close before the button is available must be ignored. It is missing at 0.5 s and
    // there by 1.1 s, after the rewarded video has loaded.
    call([&] { ads->closePressed(); });
    EXPECT_TRUE(ads->overlay().fullScreen) << "the close button is not there yet";
    // A second full-screen ad does not stack on the first.
    call([&] { ads->loadRewardedVideo("unit-rv", {}); });
    runFor(0.6);
    call([&] { ads->showRewardedVideo(); });
    EXPECT_EQ(ads->overlay().showing, AdKind::Interstitial);
    // A show that is refused must not use up the loaded video.
    EXPECT_TRUE(ads->rewardedVideoLoaded());
    EXPECT_TRUE(ads->overlay().closeAvailable);
    call([&] { ads->closePressed(); });
    frames(1);
    EXPECT_EQ(heard.back(), "interstitial closed");

    // A new request replaces one still loading: only the last answers.
    heard.clear();
    call([&] { ads->loadInterstitial("unit-i", {}); });
    // The latency is about 0.5 s. The first request would have answered by 0.6 s, but the second,
    // made at 0.3 s, starts the wait anew, so nothing is there at 0.6 s and a single answer has
    // come by 0.9 s.
    runFor(0.3);
    call([&] { ads->loadInterstitial("unit-i", {}); });
    runFor(0.3);
    EXPECT_FALSE(ads->interstitialLoaded());
    runFor(0.3);
    EXPECT_EQ(heard, (std::vector<std::string>{"interstitial loaded"}));
}

TEST_F(AdTest, BannerAtTheBottomHidesAndDestroyedLoadsNeverAnswer) {
    make(LocalAdNetwork::Config::forMode(AdMode::Always));
    call([&] { ads->loadBanner("unit-b", AdPosition::Bottom, {}); });
    EXPECT_FALSE(ads->overlay().bannerVisible);
    runFor(0.6);
    EXPECT_TRUE(ads->overlay().bannerVisible);
    EXPECT_EQ(ads->overlay().bannerPosition, AdPosition::Bottom);
    // Hiding keeps the loaded banner, so showing it again needs no new load.
    call([&] { ads->hideBanner(); });
    EXPECT_FALSE(ads->overlay().bannerVisible);
    call([&] { ads->showBanner(); });
    EXPECT_TRUE(ads->overlay().bannerVisible);

    heard.clear();
    // Destroying the banner cancels the load still under way, and neither a loaded nor a failed
    // notice may follow.
    call([&] {
        ads->loadBanner("unit-b", AdPosition::Bottom, {});
        ads->destroyBanner();
    });
    runFor(1.0);
    EXPECT_TRUE(heard.empty());
    EXPECT_FALSE(ads->overlay().bannerVisible);
}

TEST_F(AdTest, FlakyModeRepeatsWithTheSeedAndMixesOutcomes) {
    auto outcomes = [](uint64_t seed) {
        EngineConfig c = makeConfig();
        c.seed = seed;
        // Every run gets an engine of its own, so its random choices start from the given seed and
        // not from where an earlier run stopped.
        Engine e(c);
        LocalAdNetwork net(e, LocalAdNetwork::Config::forMode(AdMode::Flaky));
        e.addSystem(&net);
        std::vector<std::string> got;
        net.events.connect([&](const AdNotice& n) {
            // The frame number is part of the text, so two runs are equal only if their timing
            // matches as well as their results.
            got.push_back(std::string(AdNetwork::eventName(n.event)) + "@" +
                          std::to_string(e.time().frameCount()));
        });
        for (int i = 0; i < 30; ++i) {
            net.loadInterstitial("unit-i", {});
            // Rounds before this one left i notices, so the loop ends once this round adds its
            // own: round 3 runs while there are 3. The limit of 200 frames keeps a load without an
            // answer from hanging the test.
            for (int f = 0; f < 200 && !net.interstitialLoaded() && got.size() == size_t(i); ++f) {
                e.tick();
            }
            // Drops a loaded ad so that the next round starts with none; otherwise its loop would
            // end before the first tick.
            net.destroyInterstitial();
        }
        return got;
    };
    const auto a = outcomes(11);
    EXPECT_EQ(a, outcomes(11));
    EXPECT_NE(a, outcomes(12));
    const auto fails = std::count_if(
        a.begin(), a.end(), [](const std::string& s) { return s.rfind("failed", 0) == 0; });
    // Wide bounds on purpose: 4 to 26 failures out of 30 show a mix without fixing the exact rate.
    EXPECT_GT(fails, 3);
    EXPECT_LT(fails, 27);
}

TEST_F(AdTest, FullScreenAdsHoldTheGameWhenAsked) {
    make(LocalAdNetwork::Config::forMode(AdMode::Always));
    ads->setPauseWhileShowing(true);
    loadVideo();
    call([&] { ads->showRewardedVideo(); });
    EXPECT_EQ(engine.time().timeScale(), 0.0);
    const double before = engine.time().time();
    // 400 frames at 60 a second are about 6.7 s of real time, more than the 5 s video, while game
    // time does not move.
    frames(400); // real time runs on: the countdown ends
    EXPECT_EQ(engine.time().time(), before);
    EXPECT_TRUE(heardEvent("rewarded rewarded"));
    call([&] { ads->closePressed(); });
    EXPECT_EQ(engine.time().timeScale(), 1.0);
}

TEST_F(AdTest, HeadlessAdsCloseThemselvesAndTraceEverything) {
    LocalAdNetwork::Config c = LocalAdNetwork::Config::forMode(AdMode::Always);
    // Counts from the end of the video: the ad is still up after 5.0 s and gone by 5.6 s without
    // closePressed().
    c.autoCloseAfter = 0.5;
    make(c);
    std::vector<std::string> lines;
    engine.trace().capture([&](const std::string& l) {
        if (l.find("\"ev\":\"ad\"") != std::string::npos) {
            // Unlike the notices, the trace also holds the request and the show. loadVideo()
            // clears heard but not these lines, so the list begins with the request.
            lines.push_back(l.substr(l.find("\"what\"")));
        }
    });
    loadVideo();
    call([&] { ads->showRewardedVideo(); });
    runFor(5.0);
    EXPECT_TRUE(ads->overlay().fullScreen);
    runFor(0.6);
    EXPECT_FALSE(ads->overlay().fullScreen);
    const std::vector<std::string> expected = {
        R"("what":"rewarded","event":"request"})", R"("what":"rewarded","event":"loaded"})",
        R"("what":"rewarded","event":"show"})",    R"("what":"rewarded","event":"opening"})",
        R"("what":"rewarded","event":"started"})", R"("what":"rewarded","event":"rewarded"})",
        R"("what":"rewarded","event":"closed"})"};
    EXPECT_EQ(lines, expected);
}

} // namespace
} // namespace cs
