#pragma once

namespace cs {

class Engine;
class GameObject;
class Image;

/// How the garage's two page buttons move: popping in, the attention pulse under a tween id,
/// the pressed size, the dimming overlay and shrinking away before they hide.
class PageButtonMotion {
public:
    static void setScale(GameObject& button, float scale);
    static void setOverlay(Image* overlay, float alpha);
    /// Grows to its rest scale with a back-out ease.
    static void popIn(Engine& engine, GameObject& button, float rest);
    /// Waits 1.5 s, swells to 1.05 times its rest scale and back; for ever, every other
    /// round played backwards.
    static void startPulse(Engine& engine, GameObject& button, float rest, const char* id);
    /// Stops the pulse and shrinks to nothing, then hides the button.
    static void shrinkAway(Engine& engine, GameObject& button, const char* id);
};

} // namespace cs
