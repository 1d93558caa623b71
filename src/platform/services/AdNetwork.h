#pragma once

#include "platform/core/Signal.h"

#include <string>
#include <string_view>
#include <vector>

namespace cs {

enum class AdKind { Banner, Interstitial, RewardedVideo };
enum class AdEvent { Loaded, FailedToLoad, Opening, Started, Rewarded, Closed, LeftApplication };
enum class AdPosition { Top, Bottom };
/// How the local network answers loads: every one fills, none does, or by chance.
enum class AdMode { Always, Never, Flaky };

/// A load request; devices listed as test devices get test ads.
struct AdRequest {
    std::vector<std::string> testDevices;
    /// The player declined personalised ads: ask for ads not based on them.
    bool nonPersonalised = false;
};

struct AdReward {
    std::string type;
    double amount = 0.0;
};

/// One event of an ad, delivered on the main loop. `reward` is set for Rewarded only.
struct AdNotice {
    AdKind what = AdKind::Banner;
    AdEvent event = AdEvent::Loaded;
    AdReward reward;
};

/// What the ad overlay view draws this frame.
struct AdOverlay {
    bool bannerVisible = false;
    AdPosition bannerPosition = AdPosition::Bottom;
    /// An interstitial or a rewarded video covers the screen.
    bool fullScreen = false;
    AdKind showing = AdKind::Interstitial;
    /// Rewarded video: seconds of the countdown left. Interstitial: until it may be closed.
    double secondsLeft = 0.0;
    /// The whole length of that countdown.
    double seconds = 0.0;
    bool closeAvailable = false;
    /// The rewarded video has been watched to the end.
    bool rewardEarned = false;
};

/// The advertising SDK as the game's advertising controller uses it: a banner, an
/// interstitial and one shared rewarded video. Loads and shows answer later through
/// `events`, always on the main loop and never inside the call that caused them.
class AdNetwork {
public:
    virtual ~AdNetwork() = default;

    Signal<const AdNotice&> events;

    virtual void initialise(const std::string& appId) = 0;
    /// While a full-screen ad shows, hold the game (time scale 0), then give it back.
    virtual void setPauseWhileShowing(bool on) = 0;

    /// Replaces the banner with a new one for `unitId` and loads it; it shows once loaded
    /// unless hidden.
    virtual void loadBanner(const std::string& unitId, AdPosition position,
                            const AdRequest& request) = 0;
    virtual void showBanner() = 0;
    virtual void hideBanner() = 0;
    virtual void destroyBanner() = 0;

    /// Replaces the interstitial with a new one for `unitId` and loads it.
    virtual void loadInterstitial(const std::string& unitId, const AdRequest& request) = 0;
    virtual bool interstitialLoaded() const = 0;
    /// Shows the loaded interstitial; does nothing when none is loaded.
    virtual void showInterstitial() = 0;
    virtual void destroyInterstitial() = 0;

    /// Loads the shared rewarded video (a load already under way or done is kept).
    virtual void loadRewardedVideo(const std::string& unitId, const AdRequest& request) = 0;
    /// True only for a video that can be shown now.
    virtual bool rewardedVideoLoaded() const = 0;
    /// Shows the loaded video; does nothing when none is loaded.
    virtual void showRewardedVideo() = 0;

    /// For the overlay view.
    virtual const AdOverlay& overlay() const = 0;
    /// The view's close button; ignored while closing is not available.
    virtual void closePressed() = 0;
    /// The player followed the full-screen ad out of the game.
    virtual void adClicked() = 0;

    static const char* kindName(AdKind kind);
    static const char* eventName(AdEvent event);
    static const char* modeName(AdMode mode);
    /// "always", "never" or "flaky"; false for anything else.
    static bool parseMode(std::string_view text, AdMode& mode);
};

} // namespace cs
