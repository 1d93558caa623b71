#pragma once

#include "platform/math/Color.h"
#include "platform/render/ColorGradient.h"

#include <string>
#include <vector>

namespace cs {

class CarChanger;
class GameObject;
class TargetWalker;

/// The look of every car in the garage and how the player's car wears it: the pictures,
/// brake-light glow and skid colour per car, and the car's shadow, glow, smoke,
/// decorations and driver.
class CarLooks {
public:
    struct Look {
        std::string body;
        std::string lit;
        Color glow;
        /// Local height of the glow's centre, just behind the car's rear.
        float glowAt;
    };
    struct Elite {
        Look look;
        ColorGradient skid;
        std::string decoration;
    };

    static const std::vector<Look>& normalCars();
    static const std::vector<Look>& videoCars();
    static const std::vector<Elite>& eliteCars();
    static const ColorGradient& normalSkid();

    /// Fills the changer's per-car lists.
    static void configure(CarChanger& changer);
    /// Gives the player's car its shadow, glow, exhaust smoke, elite decorations, driver
    /// and changer; the changer dresses it as the stored car when the car wakes.
    static void dress(GameObject& car, TargetWalker& walker);
};

} // namespace cs
