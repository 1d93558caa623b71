#pragma once

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/Templates.h"

namespace cs {

class Button;

/// The periodic gift: a card that pops in when the gift period is over; its collect button
/// adds 250 cash once, then the card closes.
class VIPGiftPanelControl : public Component {
public:
    static constexpr int kGift = 250;

    ObjectRef Panel;
    Ref<Button> CollectButton;
    TemplateId MoneyParticle;
    TemplateId MoneyText;

    void OnCollectButtonPressed();

protected:
    void onEnable() override;

private:
    float backdropAlpha_ = -1.0f;
};

} // namespace cs
