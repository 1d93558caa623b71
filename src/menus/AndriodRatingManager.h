#pragma once

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/Signal.h"

namespace cs {

class Button;

/// The rate-the-game panel's two buttons: later hides it; rate remembers the answer and
/// opens the game's page in the store.
class AndriodRatingManager : public Component {
public:
    Ref<Button> Later;
    Ref<Button> Rate;

    /// The game's store page; the desktop opens it in the browser.
    static constexpr const char* kStorePagePrefix =
        "https://play.google.com/store/apps/details?id=";

    void OnLaterPressed();
    void OnRatePressed();

protected:
    void onEnable() override;
    void onDisable() override;

private:
    void hidePanel();
    Signal<>::Id later_ = 0;
    Signal<>::Id rate_ = 0;
    bool listening_ = false;
};

} // namespace cs
