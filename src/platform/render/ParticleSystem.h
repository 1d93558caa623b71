#pragma once

#include "platform/math/Color.h"
#include "platform/math/Vec2.h"
#include "platform/render/ColorGradient.h"
#include "platform/render/Drawable.h"
#include "platform/render/FloatCurve.h"
#include "platform/render/Sprite.h"

#include <cstdint>
#include <vector>

namespace cs {

/// A number of particles let out at once, `time` seconds into the system's run.
struct ParticleBurst {
    float time = 0.0f;
    int count = 10;
};

/// Sprites flung out from the object in world space (money, crash, fireworks): each lives a
/// random lifetime, flies at a random speed within `spreadAngle` of the object's up
/// direction, and changes size and colour with the share of its life that has passed.
/// Ranges are {min, max}. Runs on scaled time; its own random numbers leave the game's alone.
class ParticleSystem : public Drawable {
public:
    Sprite sprite;
    std::vector<ParticleBurst> bursts{{0.0f, 20}};
    /// Particles a second between the bursts, while the run lasts.
    float rateOverTime = 0.0f;
    /// Length of one run in seconds; with loop, runs repeat.
    float duration = 1.0f;
    bool loop = false;
    /// Starts a run before its first update (fields set by then) and at each re-enable.
    bool playOnEnable = true;
    /// Removes the object once a run is over and every particle has died.
    bool destroyWhenDone = false;

    Vec2 lifetime{0.6f, 1.0f};
    Vec2 speed{1.0f, 3.0f};
    /// Size (world units, the sprite's longer side) at birth.
    Vec2 startSize{0.2f, 0.4f};
    Vec2 startRotation{0.0f, 360.0f};
    /// Degrees a second.
    Vec2 spin{0.0f, 0.0f};
    /// Full angle of the cone of directions around the object's up (360: every way).
    float spreadAngle = 360.0f;
    /// World units a second squared, pulling down (negative lifts).
    float gravity = 0.0f;
    /// Share of the speed lost per second.
    float drag = 0.0f;
    Color startColor = Color::white();
    ColorGradient colorOverLife;
    FloatCurve sizeOverLife;
    int maxParticles = 500;

    void play();
    /// Ends the run; with clear also the particles in flight.
    void stop(bool clear = false);
    /// Lets out `count` particles now.
    void emit(int count);
    bool isPlaying() const { return playing_; }
    int particleCount() const { return static_cast<int>(particles_.size()); }
    /// Playing or with particles still in flight.
    bool alive() const { return playing_ || !particles_.empty(); }
    void setSeed(uint32_t seed) { rng_ = seed != 0 ? seed : 1; }

    void draw(WorldPainter& painter) override;

protected:
    void onEnable() override;
    void start() override;
    void update() override;

private:
    struct Particle {
        Vec2 position, velocity;
        float rotation, spin, size, age, life;
    };
    float random01();
    float range(Vec2 r);
    void spawn(int count);
    void step(float dt);

    std::vector<Particle> particles_;
    bool playing_ = false;
    float runTime_ = 0.0f;
    size_t nextBurst_ = 0;
    float emitDebt_ = 0.0f;
    uint32_t rng_ = 0x9e3779b9u;
    bool begun_ = false;
};

} // namespace cs
