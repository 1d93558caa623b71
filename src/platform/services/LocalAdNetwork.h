#pragma once

#include "platform/core/Engine.h"
#include "platform/services/AdNetwork.h"

#include <cstdint>
#include <string>
#include <vector>

namespace cs {

/// The desktop's own ad network. Loads answer after a latency with a fill decided by the
/// mode (always, never, or flaky: chance and latency drawn from the engine's Random, so a
/// seeded run repeats). A rewarded video is a countdown (5 s) with a close button from the
/// start; it pays only when the countdown ends before the player closes it. An
/// interstitial can be closed after a short delay. Clocks are real time (unscaled), so a
/// paused game still loads and counts down.
///
/// Every notice is queued and delivered from frameBegin, so listeners never run inside
/// a call of theirs; notices raised by listeners wait for the next frame. Writes "ad"
/// (what, event) to the trace for requests and for delivered notices.
class LocalAdNetwork final : public AdNetwork, public EngineSystem {
public:
    struct Config {
        AdMode mode = AdMode::Always;
        /// Flaky only: the chance that a load fills, and its latency range in seconds.
        double fillRate = 0.6;
        double minLatency = 0.5;
        double maxLatency = 0.5;
        double rewardedSeconds = 5.0;
        double interstitialCloseDelay = 1.0;
        /// Closes a finished ad by itself after this many seconds (headless runs have no
        /// one to press close); negative waits for the close button.
        double autoCloseAfter = -1.0;

        /// The defaults of a mode: latency 0.5 s, or 0.2 to 3 s with 60 % fill when flaky.
        static Config forMode(AdMode mode);
    };

    LocalAdNetwork(Engine& engine, const Config& config);

    void initialise(const std::string& appId) override;
    void setPauseWhileShowing(bool on) override { pauseWhileShowing_ = on; }

    void loadBanner(const std::string& unitId, AdPosition position,
                    const AdRequest& request) override;
    void showBanner() override;
    void hideBanner() override;
    void destroyBanner() override;

    void loadInterstitial(const std::string& unitId, const AdRequest& request) override;
    bool interstitialLoaded() const override { return interstitial_.state == State::Loaded; }
    void showInterstitial() override;
    void destroyInterstitial() override;

    void loadRewardedVideo(const std::string& unitId, const AdRequest& request) override;
    bool rewardedVideoLoaded() const override { return rewarded_.state == State::Loaded; }
    void showRewardedVideo() override;

    const AdOverlay& overlay() const override { return overlay_; }
    void closePressed() override;
    void adClicked() override;

    const Config& config() const { return config_; }
    /// Notices waiting for the next frame.
    size_t pendingNotices() const { return queue_.size(); }

    void frameBegin() override;

private:
    enum class State { Empty, Loading, Loaded };
    struct Slot {
        explicit Slot(AdKind k) : kind(k) {}
        AdKind kind;
        State state = State::Empty;
        double readyAt = 0.0;
        bool fills = false;
        std::string unit;
    };

    double now() const;
    void startLoad(Slot& slot, const std::string& unitId, const AdRequest& request);
    void resolve(Slot& slot);
    void openFullScreen(AdKind kind);
    void closeFullScreen();
    void post(AdKind what, AdEvent event, AdReward reward = {});
    void traceRequest(AdKind what, const char* event) const;

    Engine& engine_;
    Config config_;
    bool pauseWhileShowing_ = false;
    bool holding_ = false;
    double heldScale_ = 1.0;

    Slot banner_{AdKind::Banner};
    Slot interstitial_{AdKind::Interstitial};
    Slot rewarded_{AdKind::RewardedVideo};
    bool bannerHidden_ = false;

    AdOverlay overlay_;
    double shownAt_ = 0.0;
    double finishedAt_ = -1.0;

    std::vector<AdNotice> queue_;
    std::vector<AdNotice> delivering_;
};

} // namespace cs
