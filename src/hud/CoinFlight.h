#pragma once

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/math/Vec2.h"

#include <optional>
#include <vector>

namespace cs {

class Image;
class RectTransform;
class Text;

/// Cash that changes shows it: a short burst of coins flies from where the money came from
/// to the cash counter on screen (or, when cash is spent, from the counter to where it went),
/// the counter gives a small bump as they land, and a chip beside it counts the change up
/// from nothing. It watches the stored "Cash" and changes nothing; the counters' own labels
/// keep showing the stored total as before.
class CoinFlight : public Component {
public:
    static inline CoinFlight* Instance = nullptr;

    /// The cash counters, most specific first (garage, home, play screen): the first one
    /// showing is where coins fly.
    std::vector<Ref<RectTransform>> counters;
    /// The coin pictures, flown one after another (on a canvas above every screen).
    std::vector<Ref<Image>> coins;
    /// The chip that counts the change ("+44").
    Ref<Text> chip;
    Ref<Image> chipPlate;

    /// Where the next change of cash comes from (or goes to), in canvas pixels from the
    /// bottom-left; without one, the screen's middle.
    static void from(Vec2 canvasPoint);
    /// The same, only if nothing has said so yet this frame (a fare from the car, unless the
    /// level-end panel's button already has).
    static void fromUnlessSaid(Vec2 canvasPoint);

    /// The change being shown, and the part of it the chip shows now.
    int change() const { return change_; }
    int counted() const { return counted_; }
    /// Coins in the air.
    int flying() const;

protected:
    void awake() override { Instance = this; }
    void start() override;
    void update() override;
    void onDestroy() override;

private:
    RectTransform* showingCounter() const;
    void launch(int delta);
    void place(Image& coin, Vec2 at, float alpha);

    static inline std::optional<Vec2> pending_;
    static inline uint64_t pendingFrame_ = 0;

    int lastCash_ = 0;
    bool seen_ = false;
    Vec2 source_{};
    Vec2 target_{};
    bool outward_ = false;
    double clock_ = -1.0; // seconds since the burst began; < 0: none
    int change_ = 0;
    int counted_ = 0;
    bool bumped_ = false;
    Ref<RectTransform> bumping_;
};

} // namespace cs
