#pragma once

#include "autopilot/Sight.h"

#include <memory>

namespace cs {

/// Decides the finger from what the sight shows, and from nothing else: it plans the next
/// seconds (hold now, or lift and hold again a little later) as the car's own driving
/// would move it, against the bodies in sight and what may yet come into sight on the
/// lanes the car crosses.
class Planner {
public:
    /// How long to lift the finger before holding again so that the car passes clear, in
    /// seconds: 0 means hold now.
    static float liftTime(const Sight& sight);
    /// The same, step after step: where nothing is clear of all that may come, a car that
    /// held the step before keeps holding unless a body in sight, at its timed speed, is
    /// in the way.
    float next(const Sight& sight);
    Planner();
    ~Planner();
    Planner(Planner&&) noexcept;
    Planner& operator=(Planner&&) noexcept;
    /// Forgets the last step (a new scene).
    void forget() { going_ = false; }

private:
    struct Buffers;
    float decide(const Sight& sight, bool going);
    // Whether it held the step before.
    bool going_ = false;
    // What a decision works with, kept from step to step.
    std::unique_ptr<Buffers> buffers_;
};

} // namespace cs
