#pragma once

#include "platform/core/Component.h"
#include "platform/core/Signal.h"

#include <cstdint>
#include <functional>
#include <string>

namespace cs {

class AdNetwork;
struct AdNotice;

/// What a paid-out rewarded video buys; the requester sets it before showing the video.
enum class RewardType : int32_t { SecondChance = 0, DoubleScore = 1, GiveMoney100 = 2 };

/// The one place that talks to the ad network: a bottom banner, the interstitial between
/// levels and the rewarded video, whose reward it grants. Lives for the whole run.
class AdsController : public Component {
public:
    static inline AdsController* instance = nullptr;
    /// A banner has been requested (it is never taken down again).
    bool bannerView = false;
    /// An interstitial has been requested.
    bool interstitial = false;
    /// The network's shared rewarded video, taken at start-up.
    AdNetwork* rewardBasedVideo = nullptr;
    std::string appId = "curbside-local";
    std::string banneradUnitId = "curbside-banner";
    std::string interstitialadUnitId = "curbside-interstitial";
    std::string rewardadUnitId = "curbside-rewarded";
    bool loadbannerads = true;
    bool loadinterstitialads = true;
    bool loadvideoads = true;
    RewardType rewardtype = RewardType::DoubleScore;
    /// Paid out instead of `rewardtype` by the next video shown (a garage video car's
    /// count); dropped when that video closes, paid or not.
    std::function<void()> oneOffReward;

    static const char* rewardName(RewardType type);

    bool IsRewardAwailable() const;
    void ShowRewardBasedVideo();
    /// Not at the first level end since launch; otherwise the loaded one, or a new request.
    void ShowInterstitial();
    void RequestBanner();
    void RequestInterstitial();
    void RequestRewardBasedVideo();
    void hideBanner();
    void DestroyBanner();

protected:
    void awake() override;
    void start() override;
    void onDestroy() override;

private:
    AdNetwork* network() const;
    void onAdEvent(const AdNotice& notice);
    void grantReward();

    Signal<const AdNotice&>::Id listening_ = 0;
};

} // namespace cs
