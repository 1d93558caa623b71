/*
 * Simulates short-lived sprites in world space and draws them through the painter. Each update
 * passes the frame's time to step, which moves and ages the particles, drops the dead ones and
 * then, while a run is on, lets out due bursts and the steady rate through spawn. Stopping a run
 * without clearing leaves the particles in flight, so stepping and drawing carry on after the run
 * has ended.
 */
#include "platform/render/ParticleSystem.h"

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/render/SpriteAtlas.h"
#include "platform/render/WorldPainter.h"

#include <algorithm>
#include <cmath>

namespace cs {

namespace {
constexpr float kDegToRad = 3.14159265358979323846f / 180.0f;
}

// The top 24 bits fit a float exactly, so the result lies in 0..1 and stays below 1. A state of
// zero would yield zero for good, which is why setSeed turns 0 into 1.
float ParticleSystem::random01() {
    // xorshift32: cheap, and separate from the game's generator so effects never change a run.
    rng_ ^= rng_ << 13;
    rng_ ^= rng_ >> 17;
    rng_ ^= rng_ << 5;
    return static_cast<float>(rng_ >> 8) / static_cast<float>(1u << 24);
}

float ParticleSystem::range(Vec2 r) {
    return r.x + (r.y - r.x) * random01();
}

void ParticleSystem::onEnable() {
    // The first enable comes before start, when fields may still be unset; begun_ leaves that
    // first run to start.
    if (begun_ && playOnEnable) {
        play();
    }
}

void ParticleSystem::start() {
    begun_ = true;
    // Only an untouched generator is seeded from the serial, so that systems differ from each
    // other; a seed chosen earlier is kept.
    if (rng_ == 0x9e3779b9u) {
        setSeed(static_cast<uint32_t>(serial() * 2654435761u));
    }
    if (playOnEnable) {
        play();
    }
}

void ParticleSystem::play() {
    playing_ = true;
    runTime_ = 0.0f;
    nextBurst_ = 0;
    // Particles of an earlier run stay in flight; only the run's own counters restart.
    emitDebt_ = 0.0f;
    // Bursts due at the start go out at once, so the effect shows in the frame it starts.
    step(0.0f);
}

void ParticleSystem::stop(bool clear) {
    playing_ = false;
    if (clear) {
        particles_.clear();
    }
}

void ParticleSystem::emit(int count) {
    spawn(count);
}

void ParticleSystem::spawn(int count) {
    const Transform& t = transform();
    const Vec2 origin = t.position().xy();
    // Angles count from the x axis, so the object's up is its rotation plus 90 degrees.
    const float up = t.rotation() + 90.0f;
    // At maxParticles the rest of the request is dropped, not put off.
    for (int i = 0; i < count && static_cast<int>(particles_.size()) < maxParticles; ++i) {
        Particle p;
        // The spread is centred on up: a spreadAngle of 30 gives -15 to just under +15 degrees.
        const float angle = (up + (random01() - 0.5f) * spreadAngle) * kDegToRad;
        const float v = range(speed);
        p.position = origin;
        p.velocity = {std::cos(angle) * v, std::sin(angle) * v};
        p.rotation = range(startRotation);
        p.spin = range(spin);
        p.size = range(startSize);
        p.age = 0.0f;
        // The floor keeps life above zero, since draw divides by it.
        p.life = std::max(0.01f, range(lifetime));
        particles_.push_back(p);
    }
}

void ParticleSystem::step(float dt) {
    for (Particle& p : particles_) {
        p.age += dt;
        p.velocity.y -= gravity * dt;
        if (drag > 0.0f) {
            // The clamp stops a large drag * dt from turning the velocity round: at drag 20 and a
            // step of 0.1 s the factor would be -1.
            p.velocity = p.velocity * std::max(0.0f, 1.0f - drag * dt);
        }
        p.position += p.velocity * dt;
        p.rotation += p.spin * dt;
    }
    // Removal comes before spawning, so the share of life that draw computes stays below 1 and new
    // particles are first drawn at age 0.
    std::erase_if(particles_, [](const Particle& p) { return p.age >= p.life; });

    if (!playing_) {
        return;
    }
    runTime_ += dt;
    // Bursts go out in list order and the scan stops at the first one not yet due, so the list has
    // to be sorted by time.
    while (nextBurst_ < bursts.size() && bursts[nextBurst_].time <= runTime_) {
        spawn(bursts[nextBurst_].count);
        ++nextBurst_;
    }
    if (rateOverTime > 0.0f) {
        // The fraction is carried over to later steps: 30 a second at steps of 1/60 s adds 0.5
        // each time, so one particle leaves every second step.
        emitDebt_ += rateOverTime * dt;
        const int n = static_cast<int>(emitDebt_);
        emitDebt_ -= static_cast<float>(n);
        spawn(n);
    }
    if (runTime_ >= duration) {
        if (loop) {
            runTime_ = 0.0f;
            nextBurst_ = 0;
        } else {
            playing_ = false;
        }
    }
}

void ParticleSystem::update() {
    step(static_cast<float>(engine().time().deltaTime()));
    if (destroyWhenDone && !alive()) {
        world().destroy(&gameObject());
    }
}

void ParticleSystem::draw(WorldPainter& painter) {
    if (particles_.empty()) {
        return;
    }
    const SpriteFrame* f =
        sprite.empty() ? &painter.atlas().white() : painter.atlas().resolve(sprite);
    if (f == nullptr) {
        return;
    }
    // The longer side becomes 1 and the other its share, so a 64 by 32 frame gives 1 by 0.5 and
    // size measures the longer side. The floor of 1 avoids dividing by zero.
    const float longest = static_cast<float>(std::max(std::max(f->width, f->height), 1));
    const Vec2 shape{static_cast<float>(f->width) / longest,
                     static_cast<float>(f->height) / longest};
    const Affine2& out = painter.outputFromWorld();
    for (const Particle& p : particles_) {
        const float k = p.age / p.life;
        const float s = p.size * sizeOverLife.evaluate(k);
        const Color c = colorOverLife.evaluate(k);
        const Color tint{startColor.r * c.r, startColor.g * c.g, startColor.b * c.b,
                         startColor.a * c.a};
        const Affine2 m = out * Affine2::trs(p.position, p.rotation, {s * shape.x, s * shape.y});
        painter.drawFrame(*f, m, {-0.5f, -0.5f}, {0.5f, 0.5f}, tint);
    }
}

} // namespace cs
