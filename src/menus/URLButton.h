#pragma once

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/Signal.h"

#include <string>

namespace cs {

class Button;

/// A link: its click opens the address written on its first child's label.
class URLButton : public Component {
public:
    Ref<Button> thisButton;

    /// The address the button opens (its label without surrounding spaces), or empty.
    std::string address() const;

protected:
    void awake() override;
    void onEnable() override;
    void onDisable() override;

private:
    void open();
    Signal<>::Id listener_ = 0;
    bool listening_ = false;
};

} // namespace cs
