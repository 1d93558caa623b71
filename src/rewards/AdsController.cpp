/*
 * Loads, shows and reloads a banner, interstitials and rewarded videos through the engine's ad
 * service, and pays the player when a reward is reported. start subscribes to the service's
 * notices; from then on onAdEvent drives reloading and payment, so showing a video pays nothing by
 * itself. The reward is chosen through oneOffReward or rewardtype, which are read only when the
 * Rewarded notice arrives and so must still hold the choice then. Without an ad service, requests
 * and shows do nothing.
 */
#include "rewards/AdsController.h"

#include "game/GameManager.h"
#include "game/ProgressKeys.h"
#include "hud/AudioManager.h"
#include "hud/GameOverPanelControl.h"
#include "hud/HudTrace.h"
#include "menus/DeviceSupport.h"
#include "menus/GarageControl.h"
#include "menus/HomePanelControl.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/SingleInstance.h"
#include "platform/services/AdNetwork.h"
#include "platform/store/KeyValueStore.h"
#include "platform/ui/AdOverlayView.h"

namespace cs {

namespace {
// Ad requests mark this device as a test device.
constexpr const char* kTestDevice = "SIMULATOR";

// A player who switched personalised ads off gets ads that are not based on them.
AdRequest CreateAdRequest(Engine& engine) {
    AdRequest request;
    request.testDevices.emplace_back(kTestDevice);
    const KeyValueStore* store = engine.services().store;
    // With no store the flag stays false.
    request.nonPersonalised = store != nullptr && store->getInt(ProgressKeys::ToggleAds) != 0;
    return request;
}
} // namespace

const char* AdsController::rewardName(RewardType type) {
    switch (type) {
    case RewardType::SecondChance:
        return "SecondChance";
    case RewardType::DoubleScore:
        return "DoubleScore";
    case RewardType::GiveMoney100:
        return "GiveMoney100";
    }
    // Reached only by a value outside the enumerators, for which grantReward has no case either.
    return "DoubleScore";
}

void AdsController::awake() {
    // A reloaded scene brings a second copy; it removes itself before it starts.
    keepSingleInstance(this, instance);
}

void AdsController::onDestroy() {
    // The id is still zero in a copy that never started or found no ad service. Otherwise the
    // connected handler holds this object's pointer and has to go before the object does.
    if (AdNetwork* ads = network(); ads != nullptr && listening_ != 0) {
        ads->events.disconnect(listening_);
    }
    releaseSingleInstance(this, instance);
}

AdNetwork* AdsController::network() const {
    return engine().services().ads;
}

void AdsController::start() {
    instance = this;
    AdNetwork* ads = network();
    if (ads == nullptr) {
        return;
    }
    ads->setPauseWhileShowing(true);
    ads->initialise(appId);
    rewardBasedVideo = ads;
    // Connected ahead of the first requests below, so a notice raised during loading already
    // reaches onAdEvent.
    listening_ = ads->events.connect([this](const AdNotice& n) { onAdEvent(n); });
    // The ad's own view: banner strip and full-screen card, above every screen of the game.
    auto* view = world().createObject("Ad View", &gameObject())->addComponent<AdOverlayView>();
    // The ad card's buttons click like every other button of the game.
    view->buttonPressed.connect([] {
        // Looked up at each press instead of captured, so a missing audio manager costs only the
        // sound.
        if (AudioManager* sound = AudioManager::Instance) {
            sound->playSFX("Button", 0.5f);
        }
    });
    if (loadbannerads) {
        RequestBanner();
    }
    if (loadinterstitialads) {
        RequestInterstitial();
    }
    if (loadvideoads) {
        RequestRewardBasedVideo();
    }
}

bool AdsController::IsRewardAwailable() const {
    // Before start has stored the pointer, the engine's service is asked directly.
    const AdNetwork* ads = rewardBasedVideo != nullptr ? rewardBasedVideo : network();
    return ads != nullptr && ads->rewardedVideoLoaded();
}

void AdsController::ShowRewardBasedVideo() {
    AdNetwork* ads = network();
    if (ads == nullptr) {
        return;
    }
    if (ads->rewardedVideoLoaded()) {
        ads->showRewardedVideo();
        return;
    }
    engine().log().line("Reward based video ad is not ready yet");
    // This only begins a load; the caller has to ask again to show the video. A oneOffReward
    // already set stays pending meanwhile.
    RequestRewardBasedVideo();
}

void AdsController::ShowInterstitial() {
    const DeviceSupport* device = DeviceSupport::Instance;
    // Counts of 0 and 1 stop here, 2 is the first to pass. A missing DeviceSupport is treated as
    // too early, and this return also skips the request below.
    if (device == nullptr || device->GamesPlayed <= 1) {
        return;
    }
    AdNetwork* ads = network();
    if (ads == nullptr) {
        return;
    }
    if (ads->interstitialLoaded()) {
        ads->showInterstitial();
        return;
    }
    engine().log().line("Interstitial is not ready yet");
    RequestInterstitial();
}

void AdsController::RequestBanner() {
    AdNetwork* ads = network();
    if (ads == nullptr) {
        return;
    }
    // The flag records a request, not a finished load, and hideBanner leaves it set, so a hidden
    // banner is also destroyed before its replacement loads.
    if (bannerView) {
        ads->destroyBanner();
    }
    ads->loadBanner(banneradUnitId, AdPosition::Bottom, CreateAdRequest(engine()));
    bannerView = true;
}

void AdsController::RequestInterstitial() {
    AdNetwork* ads = network();
    if (ads == nullptr) {
        return;
    }
    // Nothing in these methods resets this flag, so each request after the first destroys the
    // previous interstitial, shown or not.
    if (interstitial) {
        ads->destroyInterstitial();
    }
    ads->loadInterstitial(interstitialadUnitId, CreateAdRequest(engine()));
    interstitial = true;
}

void AdsController::RequestRewardBasedVideo() {
    if (AdNetwork* ads = network()) {
        ads->loadRewardedVideo(rewardadUnitId, CreateAdRequest(engine()));
    }
}

void AdsController::hideBanner() {
    if (AdNetwork* ads = network(); ads != nullptr && bannerView) {
        ads->hideBanner();
    }
}

void AdsController::DestroyBanner() {
    if (AdNetwork* ads = network(); ads != nullptr && bannerView) {
        ads->destroyBanner();
        // Clearing the flag turns later hideBanner and DestroyBanner calls into no-ops until a
        // banner is requested again.
        bannerView = false;
    }
}

void AdsController::onAdEvent(const AdNotice& notice) {
    if (notice.what == AdKind::Interstitial && notice.event == AdEvent::Closed) {
        // Loading the next one as soon as this one closes gives it time to be ready for the next
        // ShowInterstitial.
        RequestInterstitial();
        return;
    }
    if (notice.what != AdKind::RewardedVideo) {
        return;
    }
    if (notice.event == AdEvent::Closed) {
        // A one-off left over from an unpaid video would otherwise be paid by a later one in place
        // of rewardtype.
        oneOffReward = nullptr;
    } else if (notice.event == AdEvent::LeftApplication) {
        RequestRewardBasedVideo();
    } else if (notice.event == AdEvent::Rewarded) {
        RequestRewardBasedVideo();
        grantReward();
    }
}

void AdsController::grantReward() {
    if (engine().trace().enabled()) {
        // Traced ahead of the payout, because oneOffReward is emptied below and could no longer be
        // told from a rewardtype grant.
        engine().trace().emit(
            "ad", TraceEvent()
                      .str("what", AdNetwork::kindName(AdKind::RewardedVideo))
                      .str("event", "grant")
                      .str("reward", oneOffReward ? "one-off" : rewardName(rewardtype)));
    }
    if (oneOffReward) {
        // Moved to a local and cleared before the call, so the reward may set a new oneOffReward
        // without losing it or destroying the function being run. The explicit nullptr is needed
        // because a moved-from std::function has unspecified content.
        const std::function<void()> reward = std::move(oneOffReward);
        oneOffReward = nullptr;
        reward();
        return;
    }
    switch (rewardtype) {
    case RewardType::SecondChance:
        if (GameManager* manager = GameManager::Instance) {
            manager->GiveSecondChance();
        }
        if (HomePanelControl* home = HomePanelControl::Instance) {
            // Only an inactive button is switched on, so the trace records a real change.
            if (GameObject* pause = home->PauseButton.get();
                pause != nullptr && !pause->activeSelf()) {
                pause->setActive(true);
                HudTrace::ui(engine(), pause->name(), "shown");
            }
        }
        break;
    case RewardType::DoubleScore:
        if (GameOverPanelControl* panel = GameOverPanelControl::Instance) {
            panel->Give2XMoney();
        }
        break;
    case RewardType::GiveMoney100:
        // The stored cash grows whether or not a garage exists, for example from 250 to 350.
        if (KeyValueStore* store = engine().services().store) {
            store->addInt(ProgressKeys::Cash, 100);
        }
        if (GarageControl* garage = GarageControl::Instance) {
            garage->GiveDollar(100);
        }
        break;
    }
}

} // namespace cs
