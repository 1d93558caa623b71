/*
 * Builds a tween that drives a graphic's alpha through its own accessors, with the graphic's
 * object, dereferenced here, as the target.
 */
#include "hud/UiFade.h"

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Graphic.h"

namespace cs {

Tween UiFade::alpha(Engine& engine, Graphic* graphic, float to, double seconds) {
    Tween t = engine.tweens().value([graphic] { return graphic->alpha(); },
                                    [graphic](float a) { graphic->setAlpha(a); }, to, seconds);
    t.target(&graphic->gameObject());
    return t;
}

} // namespace cs
