#pragma once

#include "platform/core/Templates.h"
#include "platform/math/Vec3.h"

namespace cs {

class Engine;

/// Cash paid out on a panel: a burst of notes and "+amount" rising and fading above it.
class MoneyEffect {
public:
    static void play(Engine& engine, TemplateId burst, TemplateId text, Vec3 at, int amount,
                     int burstOrder);
};

} // namespace cs
