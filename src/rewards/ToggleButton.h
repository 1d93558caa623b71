#pragma once

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/Signal.h"
#include "platform/render/Sprite.h"

#include <string>

namespace cs {

class Button;

/// One consent switch; its position lives in the store under `prefName` (0 on, 1 off).
class ToggleButton : public Component {
public:
    bool isToggleOn = true;
    Sprite imgToggleOn;
    Sprite imgToggleOff;
    Ref<Button> btnToggle;
    std::string prefName;

    void OnToggle();

protected:
    void onEnable() override;
    void onDisable() override;

private:
    void show();
    Signal<>::Id listener_ = 0;
    bool listening_ = false;
};

} // namespace cs
