/*
 * Turns a change in the stored cash into a timed animation. Each update compares the store with
 * lastCash_; a difference calls launch, which fixes both ends of the flight and sets clock_ to
 * zero. From then on coin positions, counter bump and chip text are worked out from clock_, and a
 * negative clock_ means nothing is running. Callers that know where the money comes from leave the
 * point in the static pending_ before the change is noticed, and launch uses it up.
 */
#include "hud/CoinFlight.h"

#include "game/ProgressKeys.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/store/KeyValueStore.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>

namespace cs {

namespace {
// Each coin leaves a little after the one before and flies for just over half a second; the
// chip counts for 0.6 s, stays, then fades.
constexpr double kStagger = 0.05;
constexpr double kFlight = 0.55;
constexpr double kCount = 0.6;
constexpr double kChipHold = 1.4;
constexpr double kChipFade = 0.3;
constexpr double kBump = 0.2;
constexpr float kBumpScale = 0.15f;
// Sideways reach in canvas pixels, scaled per pair in update: coins 0 and 1 bow by 0.4 * 140 = 56,
// coins 2 and 3 by 0.55 * 140 = 77.
constexpr float kArc = 140.0f;

float easeInOut(float t) {
    return t < 0.5f ? 2.0f * t * t : 1.0f - 2.0f * (1.0f - t) * (1.0f - t);
}
} // namespace

void CoinFlight::from(Vec2 canvasPoint) {
    pending_ = canvasPoint;
    pendingFrame_ = Instance != nullptr ? Instance->engine().time().frameCount() : 0;
}

// A point left in an earlier frame and not yet used is replaced; only one from the current frame
// wins over this call.
void CoinFlight::fromUnlessSaid(Vec2 canvasPoint) {
    const uint64_t now = Instance != nullptr ? Instance->engine().time().frameCount() : 0;
    if (!pending_ || pendingFrame_ != now) {
        from(canvasPoint);
    }
}

int CoinFlight::flying() const {
    if (clock_ < 0.0) {
        return 0;
    }
    int n = 0;
    for (size_t i = 0; i < coins.size(); ++i) {
        const double t = clock_ - static_cast<double>(i) * kStagger;
        n += t >= 0.0 && t < kFlight ? 1 : 0;
    }
    return n;
}

void CoinFlight::onDestroy() {
    if (Instance == this) {
        Instance = nullptr;
    }
}

// Takes the saved total as the baseline, so cash owned before the scene began does not set off a
// burst.
void CoinFlight::start() {
    const KeyValueStore* store = engine().services().store;
    lastCash_ = store != nullptr ? store->getInt(ProgressKeys::Cash) : 0;
    seen_ = true;
    for (const Ref<Image>& c : coins) {
        if (Image* coin = c.get()) {
            coin->setAlpha(0.0f);
        }
    }
    if (Text* t = chip.get()) {
        t->setAlpha(0.0f);
    }
    if (Image* plate = chipPlate.get()) {
        plate->setAlpha(0.0f);
    }
}

RectTransform* CoinFlight::showingCounter() const {
    for (const Ref<RectTransform>& c : counters) {
        RectTransform* rt = c.get();
        if (rt != nullptr && rt->gameObject().activeInHierarchy()) {
            return rt;
        }
    }
    return nullptr;
}

void CoinFlight::launch(int delta) {
    RectTransform* counter = showingCounter();
    if (counter != nullptr) {
        counter->refreshLayout(); // where it stands this frame, slid in or not
    }
    const Vec2 middle{540.0f, Canvas::height() * 0.5f};
    const Vec2 there = counter != nullptr ? counter->canvasCenter() : middle;
    const Vec2 here = pending_.value_or(middle);
    pending_.reset();
    outward_ = delta < 0;
    source_ = outward_ ? there : here;
    target_ = outward_ ? here : there;
    // A change on top of one still counting adds to it.
    const bool counting = clock_ >= 0.0 && clock_ < kCount + kChipHold;
    // A gain of 10 while 44 is being shown gives 54, but spending 10 instead starts afresh at -10,
    // since only changes of the same sign are summed. The chip counts from zero again either way,
    // because clock_ restarts.
    change_ = counting && (change_ < 0) == (delta < 0) ? change_ + delta : delta;
    counted_ = counting ? counted_ : 0;
    clock_ = 0.0;
    bumped_ = false;
    bumping_ = counter;
    if (Image* plate = chipPlate.get()) {
        if (auto* rt = plate->gameObject().getComponent<RectTransform>()) {
            // Under the counter, inside the screen.
            rt->anchoredPosition = {std::min(there.x, 1080.0f - 170.0f), there.y - 90.0f};
        }
    }
}

void CoinFlight::place(Image& coin, Vec2 at, float alpha) {
    if (auto* rt = coin.gameObject().getComponent<RectTransform>()) {
        rt->anchoredPosition = at;
    }
    coin.setAlpha(alpha);
}

void CoinFlight::update() {
    const KeyValueStore* store = engine().services().store;
    const int cash = store != nullptr ? store->getInt(ProgressKeys::Cash) : 0;
    // Covers an update that runs before start, which would otherwise treat the whole stored total
    // as a gain.
    if (!seen_) {
        lastCash_ = cash;
        seen_ = true;
    }
    if (cash != lastCash_) {
        launch(cash - lastCash_);
        lastCash_ = cash;
    }
    if (clock_ < 0.0) {
        return;
    }
    // Unscaled time keeps the burst moving even when the game's time scale is lowered or zero.
    clock_ += engine().time().unscaledDeltaTime();

    const Vec2 d{target_.x - source_.x, target_.y - source_.y};
    // The floor of 1 avoids dividing by zero when both ends coincide.
    const float len = std::max(1.0f, std::sqrt(d.x * d.x + d.y * d.y));
    const Vec2 across{-d.y / len, d.x / len};
    for (size_t i = 0; i < coins.size(); ++i) {
        Image* coin = coins[i].get();
        if (coin == nullptr) {
            continue;
        }
        // Coin i runs i * 0.05 s behind the clock: at clock_ 0.30 coin 2 has flown for 0.20 s, so
        // u is about 0.36.
        const double t = clock_ - static_cast<double>(i) * kStagger;
        if (t < 0.0 || t >= kFlight) {
            coin->setAlpha(0.0f);
            continue;
        }
        const auto u = static_cast<float>(t / kFlight);
        const float e = easeInOut(u);
        // Alternate sides of the straight line, each a little wider than the last pair.
        const float side =
            (i % 2 == 0 ? 1.0f : -1.0f) * kArc * (0.4f + 0.15f * static_cast<float>(i / 2));
        // Zero at both ends and widest halfway, so a bowed coin still leaves from source_ and
        // lands on target_.
        const float bow = std::sin(u * 3.14159265f) * side;
        place(*coin, {source_.x + d.x * e + across.x * bow, source_.y + d.y * e + across.y * bow},
              u < 0.85f ? 1.0f : (1.0f - u) / 0.15f);
    }

    // The counter gives a bump when the first coin lands.
    if (RectTransform* counter = bumping_.get()) {
        // Spending bumps the counter at once, as the coins leave it; income waits 0.55 s for the
        // first landing.
        const double landed = clock_ - (outward_ ? 0.0 : kFlight);
        if (landed >= 0.0 && landed < kBump) {
            const auto k = static_cast<float>(std::sin(landed / kBump * 3.14159265));
            const float s = 1.0f + kBumpScale * k;
            counter->gameObject().transform().setLocalScale({s, s, 1.0f});
        } else if (landed >= kBump && !bumped_) {
            // The last frame inside the bump may leave the counter slightly enlarged, so its scale
            // is put back to 1 once.
            counter->gameObject().transform().setLocalScale({1.0f, 1.0f, 1.0f});
            bumped_ = true;
        }
    }

    if (Text* t = chip.get()) {
        const double c = std::min(1.0, clock_ / kCount);
        counted_ = static_cast<int>(std::lround(static_cast<double>(change_) * c));
        const int shown = std::abs(counted_);
        t->text = (change_ < 0 ? "-" : "+") + std::to_string(shown);
        const double after = clock_ - kCount - kChipHold;
        const float a =
            after < 0.0 ? 1.0f : static_cast<float>(std::max(0.0, 1.0 - after / kChipFade));
        t->setAlpha(a);
        if (Image* plate = chipPlate.get()) {
            plate->setAlpha(a);
        }
    }
    // The chip is gone at 0.6 + 1.4 + 0.3 = 2.3 s; the second test decides the end only with more
    // than 35 coins.
    if (clock_ > kCount + kChipHold + kChipFade &&
        clock_ > static_cast<double>(coins.size()) * kStagger + kFlight) {
        clock_ = -1.0;
        change_ = 0;
        counted_ = 0;
    }
}

} // namespace cs
