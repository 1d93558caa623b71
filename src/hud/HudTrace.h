#pragma once

#include <string_view>

namespace cs {

class Engine;

/// The interface's trace lines: "ui" (an object by its name shown, hidden or pressed) and
/// "panel" (the level-end panel's states).
class HudTrace {
public:
    static void ui(Engine& engine, std::string_view name, std::string_view state);
    static void panel(Engine& engine, std::string_view state);
    static void panelOffer(Engine& engine, float fill);
    static void panelClosing(Engine& engine, std::string_view label);
};

} // namespace cs
