#pragma once

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/Signal.h"

namespace cs {

class AdNetwork;
class Button;
class Image;
class Text;

/// What the local ad network shows on screen: the banner strip and the full-screen card of
/// an interstitial or a rewarded video, with its countdown and close button. It draws above
/// every screen of the game and, while a card is up, takes every press. Built on its own
/// object from the engine's ad network; nothing here leaves the machine.
class AdOverlayView : public Component {
public:
    /// Height of the banner strip in canvas pixels.
    static constexpr float kBannerHeight = 150.0f;
    static constexpr int kSortingOrder = 1000;
    /// A press of the card's close or install button, before the network hears of it (the
    /// game answers with its click).
    Signal<> buttonPressed;

protected:
    void awake() override;
    void update() override;

private:
    void build();
    void refresh();

    AdNetwork* ads_ = nullptr;
    ObjectRef banner_;
    ObjectRef card_;
    Ref<Text> title_;
    Ref<Text> body_;
    Ref<Text> countdown_;
    Ref<Image> progress_;
    Ref<Image> picture_;
    ObjectRef close_;
};

} // namespace cs
