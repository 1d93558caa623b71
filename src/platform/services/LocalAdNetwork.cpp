/*
 * Simulates loading and showing ads on the engine's unscaled clock. A load call marks its slot
 * Loading, with the fill and the ready time already decided; frameBegin() resolves slots whose
 * time has come, advances the one full-screen ad and then emits the queued notices. Showing a
 * full-screen ad uses up its Loaded slot and opens the shared overlay_. Nothing but frameBegin()
 * finishes a load or delivers a notice, so it has to run each frame.
 */
#include "platform/services/LocalAdNetwork.h"

#include <algorithm>

namespace cs {

namespace {
// Absorbs floating-point rounding in time sums, so a deadline reached exactly is not missed by one
// frame.
constexpr double kSlack = 1e-9;
}

// Only Flaky changes the latency range. The other modes wait minLatency and don't read maxLatency,
// because startLoad() draws a latency only when flaky.
LocalAdNetwork::Config LocalAdNetwork::Config::forMode(AdMode mode) {
    Config c;
    c.mode = mode;
    if (mode == AdMode::Flaky) {
        c.minLatency = 0.2;
        c.maxLatency = 3.0;
    }
    return c;
}

LocalAdNetwork::LocalAdNetwork(Engine& engine, const Config& config)
    : engine_(engine), config_(config) {
    // Both buffers get room because frameBegin() swaps them; more than 16 notices simply makes
    // them grow.
    queue_.reserve(16);
    delivering_.reserve(16);
}

double LocalAdNetwork::now() const {
    return engine_.time().unscaledTime();
}

void LocalAdNetwork::traceRequest(AdKind what, const char* event) const {
    if (engine_.trace().enabled()) {
        engine_.trace().emit("ad", TraceEvent().str("what", kindName(what)).str("event", event));
    }
}

void LocalAdNetwork::post(AdKind what, AdEvent event, AdReward reward) {
    queue_.push_back({what, event, std::move(reward)});
}

void LocalAdNetwork::initialise(const std::string& appId) {
    if (engine_.trace().enabled()) {
        engine_.trace().emit("ad", TraceEvent()
                                       .str("what", "network")
                                       .str("event", "initialise")
                                       .str("app", appId)
                                       .str("mode", modeName(config_.mode)));
    }
}

// Overwrites whatever the slot held: an interstitial that was Loaded goes back to Loading and
// can't be shown until resolve() runs.
void LocalAdNetwork::startLoad(Slot& slot, const std::string& unitId, const AdRequest& request) {
    slot.state = State::Loading;
    slot.unit = unitId;
    double latency = config_.minLatency;
    switch (config_.mode) {
    case AdMode::Always:
        slot.fills = true;
        break;
    case AdMode::Never:
        slot.fills = false;
        break;
    case AdMode::Flaky: {
        Random& r = engine_.random();
        // Fill is drawn before latency, and latency is drawn even for a load that will fail, so
        // each flaky load takes the same draws in the same order. With fillRate 0.6 a draw of 0.45
        // fills and 0.7 does not.
        slot.fills = r.value() < config_.fillRate;
        latency =
            r.range(static_cast<float>(config_.minLatency), static_cast<float>(config_.maxLatency));
        break;
    }
    }
    // A negative latency counts as zero; the load is then resolved by the next frameBegin().
    slot.readyAt = now() + std::max(0.0, latency);
    if (request.nonPersonalised && engine_.trace().enabled()) {
        engine_.trace().emit("ad", TraceEvent()
                                       .str("what", kindName(slot.kind))
                                       .str("event", "request")
                                       .str("ads", "non-personalised"));
    } else {
        traceRequest(slot.kind, "request");
    }
}

void LocalAdNetwork::resolve(Slot& slot) {
    if (slot.fills) {
        slot.state = State::Loaded;
        post(slot.kind, AdEvent::Loaded);
        // A banner hidden while it was loading still becomes Loaded but stays invisible until
        // showBanner().
        if (slot.kind == AdKind::Banner) {
            overlay_.bannerVisible = !bannerHidden_;
        }
    } else {
        slot.state = State::Empty;
        post(slot.kind, AdEvent::FailedToLoad);
    }
}

void LocalAdNetwork::loadBanner(const std::string& unitId, AdPosition position,
                                const AdRequest& request) {
    // A new banner replaces the old one, shown or still loading.
    overlay_.bannerVisible = false;
    overlay_.bannerPosition = position;
    bannerHidden_ = false;
    startLoad(banner_, unitId, request);
}

void LocalAdNetwork::showBanner() {
    bannerHidden_ = false;
    // While the banner is still loading this stays false, but the cleared bannerHidden_ lets
    // resolve() show it on arrival.
    overlay_.bannerVisible = banner_.state == State::Loaded;
    traceRequest(AdKind::Banner, "show");
}

void LocalAdNetwork::hideBanner() {
    bannerHidden_ = true;
    overlay_.bannerVisible = false;
    traceRequest(AdKind::Banner, "hide");
}

void LocalAdNetwork::destroyBanner() {
    // Leaving Loading also cancels a pending load: frameBegin() skips the slot, so no Loaded or
    // FailedToLoad follows.
    banner_.state = State::Empty;
    overlay_.bannerVisible = false;
    traceRequest(AdKind::Banner, "destroy");
}

void LocalAdNetwork::loadInterstitial(const std::string& unitId, const AdRequest& request) {
    startLoad(interstitial_, unitId, request);
}

void LocalAdNetwork::showInterstitial() {
    traceRequest(AdKind::Interstitial, "show");
    // Refused silently, with no notice. If another ad covers the screen, the loaded one keeps its
    // slot and can be shown later.
    if (interstitial_.state != State::Loaded || overlay_.fullScreen) {
        return;
    }
    interstitial_.state = State::Empty; // an interstitial shows once
    openFullScreen(AdKind::Interstitial);
}

void LocalAdNetwork::destroyInterstitial() {
    interstitial_.state = State::Empty;
    traceRequest(AdKind::Interstitial, "destroy");
}

void LocalAdNetwork::loadRewardedVideo(const std::string& unitId, const AdRequest& request) {
    // A video that is loading or loaded is kept, even if the unit differs. A new load starts only
    // after a failed one or once the video has been shown.
    if (rewarded_.state != State::Empty) {
        traceRequest(AdKind::RewardedVideo, "request kept");
        return;
    }
    startLoad(rewarded_, unitId, request);
}

void LocalAdNetwork::showRewardedVideo() {
    traceRequest(AdKind::RewardedVideo, "show");
    if (rewarded_.state != State::Loaded || overlay_.fullScreen) {
        return;
    }
    rewarded_.state = State::Empty;
    openFullScreen(AdKind::RewardedVideo);
}

void LocalAdNetwork::openFullScreen(AdKind kind) {
    const bool video = kind == AdKind::RewardedVideo;
    overlay_.fullScreen = true;
    overlay_.showing = kind;
    overlay_.rewardEarned = false;
    overlay_.secondsLeft = video ? config_.rewardedSeconds : config_.interstitialCloseDelay;
    overlay_.seconds = overlay_.secondsLeft;
    // A video can be closed at once, at the cost of the reward; an interstitial waits for its
    // delay unless that is zero or less.
    overlay_.closeAvailable = video || config_.interstitialCloseDelay <= 0.0;
    shownAt_ = now();
    // Negative means the ad has not finished; frameBegin() relies on this for the interstitial's
    // one-time finish and for auto-close.
    finishedAt_ = -1.0;
    post(kind, AdEvent::Opening);
    if (video) {
        post(kind, AdEvent::Started);
    }
    // holding_ notes that the zero scale was set here, so closeFullScreen() knows to undo it. The
    // countdown goes on because now() is unscaled.
    if (pauseWhileShowing_ && !holding_) {
        holding_ = true;
        heldScale_ = engine_.time().timeScale();
        engine_.time().setTimeScale(0.0);
    }
}

void LocalAdNetwork::closeFullScreen() {
    const AdKind kind = overlay_.showing;
    overlay_.fullScreen = false;
    overlay_.closeAvailable = false;
    overlay_.secondsLeft = 0.0;
    post(kind, AdEvent::Closed);
    if (holding_) {
        holding_ = false;
        // Give the game its speed back unless it has set one itself meanwhile.
        if (engine_.time().timeScale() == 0.0) {
            engine_.time().setTimeScale(heldScale_);
        }
    }
}

void LocalAdNetwork::closePressed() {
    if (!overlay_.fullScreen || !overlay_.closeAvailable) {
        return;
    }
    traceRequest(overlay_.showing, "close pressed");
    closeFullScreen();
}

void LocalAdNetwork::adClicked() {
    if (overlay_.fullScreen) {
        post(overlay_.showing, AdEvent::LeftApplication);
    }
}

void LocalAdNetwork::frameBegin() {
    const double t = now();
    // Loads and countdown come before delivery, so notices raised here go out in this same frame.
    for (Slot* s : {&banner_, &interstitial_, &rewarded_}) {
        if (s->state == State::Loading && t + kSlack >= s->readyAt) {
            resolve(*s);
        }
    }

    if (overlay_.fullScreen) {
        const double elapsed = t - shownAt_;
        if (overlay_.showing == AdKind::RewardedVideo) {
            overlay_.secondsLeft = std::max(0.0, config_.rewardedSeconds - elapsed);
            // rewardEarned makes the reward a single payment. A 5 s video shown at 10.0 pays in
            // the first frame at 15.0 or later; closed at 13.0 it posts Closed without Rewarded.
            if (overlay_.secondsLeft <= kSlack && !overlay_.rewardEarned) {
                overlay_.secondsLeft = 0.0;
                overlay_.rewardEarned = true;
                finishedAt_ = t;
                post(AdKind::RewardedVideo, AdEvent::Rewarded, AdReward{"coins", 1.0});
            }
        } else {
            overlay_.secondsLeft = std::max(0.0, config_.interstitialCloseDelay - elapsed);
            if (overlay_.secondsLeft <= kSlack && finishedAt_ < 0.0) {
                overlay_.secondsLeft = 0.0;
                overlay_.closeAvailable = true;
                finishedAt_ = t;
            }
        }
        // Runs after the finish checks, so with autoCloseAfter 0 the ad closes in the frame it
        // finishes, and Rewarded is queued ahead of Closed. Finished at 15.0 with a value of 2, it
        // closes at 17.0.
        if (config_.autoCloseAfter >= 0.0 && finishedAt_ >= 0.0 &&
            t + kSlack >= finishedAt_ + config_.autoCloseAfter) {
            closeFullScreen();
        }
    }

    // Listeners may call back into this class and post(); the swap sends those notices to queue_,
    // leaving the vector being iterated untouched.
    delivering_.swap(queue_);
    queue_.clear();
    for (const AdNotice& n : delivering_) {
        if (engine_.trace().enabled()) {
            engine_.trace().emit(
                "ad", TraceEvent().str("what", kindName(n.what)).str("event", eventName(n.event)));
        }
        events.emit(n);
    }
    delivering_.clear();
}

} // namespace cs
