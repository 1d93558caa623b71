#pragma once

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/Signal.h"

namespace cs {

class Button;

/// The settings strip's privacy button: opens the consent switches, usable only where
/// consent applies.
class PrivacyButtonControl : public Component {
public:
    Ref<Button> btnManageGDPRConsent;

    void Refresh();

protected:
    void onEnable() override;
    void onDisable() override;

private:
    Signal<>::Id click_ = 0;
    Signal<bool>::Id verified_ = 0;
    bool listening_ = false;
};

} // namespace cs
