/*
 * Ties a button's click to opening the address on its label. The button is looked up on waking,
 * the click is connected while the component is enabled, and the label is read afresh at each
 * click, so a changed text takes effect at once.
 */
#include "menus/URLButton.h"

#include "hud/HudTrace.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/services/Application.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"

namespace cs {

void URLButton::awake() {
    thisButton = gameObject().getComponent<Button>();
}

void URLButton::onEnable() {
    Button* button = thisButton.get();
    // The flag keeps a repeated enable from connecting a second listener, which would open the
    // address twice per click.
    if (button == nullptr || listening_) {
        return;
    }
    listener_ = button->onClick.connect([this] { open(); });
    listening_ = true;
}

void URLButton::onDisable() {
    if (Button* button = thisButton.get(); button != nullptr && listening_) {
        button->onClick.disconnect(listener_);
    }
    listening_ = false;
}

std::string URLButton::address() const {
    GameObject& o = gameObject();
    const Text* label = o.childCount() > 0 ? o.child(0)->getComponent<Text>() : nullptr;
    if (label == nullptr) {
        return {};
    }
    const std::string& s = label->text;
    const char* space = " \t\r\n\f\v";
    const size_t first = s.find_first_not_of(space);
    if (first == std::string::npos) {
        return {};
    }
    // For two spaces, "abc" and a newline, first is 2 and the last kept index is 4, giving a
    // length of 3.
    return s.substr(first, s.find_last_not_of(space) - first + 1);
}

void URLButton::open() {
    Engine& e = engine();
    HudTrace::ui(e, gameObject().name(), "pressed");
    const std::string to = address();
    if (to.empty()) {
        return;
    }
    // The application service opens only http and https addresses.
    if (Application* app = e.services().application) {
        app->openAddress(to);
    }
}

} // namespace cs
