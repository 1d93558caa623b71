/*
 * Slides a set of streak images back along both sides of the car and fades them with its speed.
 * start() gives each streak a place along the car's length in along_. update() eases one shared
 * intensity_ towards a goal taken from the speed, moves the places back, and turns each into a
 * canvas position through the main camera. Without a car or a camera the images stay at zero
 * alpha.
 */
#include "hud/SpeedStreaks.h"

#include "driving/TargetWalker.h"
#include "hud/GameCanvasControl.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/render/Camera2D.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"

#include <algorithm>
#include <cmath>

namespace cs {

namespace {
// Beside the car just inside the kerbs, from well ahead of it to well behind, in world units.
constexpr float kAcross[] = {-1.35f, 1.35f, -1.55f, 1.55f, -1.45f, 1.45f};
constexpr float kAhead = 5.0f;
constexpr float kBehind = -7.0f;
// They sweep back a little faster than the road goes by, and are faint at full strength.
constexpr float kSweep = 1.3f;
constexpr float kAlpha = 0.6f;
constexpr float kFadeIn = 3.0f;
constexpr float kFadeOut = 2.0f;
} // namespace

void SpeedStreaks::start() {
    // Holds one entry per streak, in the same order as the list: six streaks start at 5, 3, 1, -1,
    // -3 and -5.
    along_.clear();
    for (size_t i = 0; i < streaks.size(); ++i) {
        // Spread along the car's length, no two side by side.
        along_.push_back(kAhead - (kAhead - kBehind) * static_cast<float>(i) /
                                      static_cast<float>(std::max<size_t>(1, streaks.size())));
        if (Image* s = streaks[i].get()) {
            s->setAlpha(0.0f);
        }
    }
}

void SpeedStreaks::update() {
    const GameCanvasControl* hud = GameCanvasControl::Instance;
    const TargetWalker* car = hud != nullptr ? hud->Car.get() : nullptr;
    const Camera2D* camera = Camera2D::main(world());
    const auto dt = static_cast<float>(engine().time().deltaTime());
    float wanted = 0.0f;
    float speed = 0.0f;
    if (car != nullptr && !car->GameOver && car->m_MaxSpeed > 0.0f) {
        speed = car->m_speed;
        // Runs from 0 at kFrom to 1 at top speed: at 0.875 of top speed, 0.125 / 0.25 gives 0.5.
        wanted = std::clamp((speed / car->m_MaxSpeed - kFrom) / (1.0f - kFrom), 0.0f, 1.0f);
    }
    // The limits stop each step at the goal. Full strength takes a third of a second to reach and
    // half a second to lose.
    intensity_ = wanted > intensity_ ? std::min(wanted, intensity_ + kFadeIn * dt)
                                     : std::max(wanted, intensity_ - kFadeOut * dt);
    const bool show = intensity_ > 0.0f && car != nullptr && camera != nullptr;
    const Vec3 at = car != nullptr ? car->transform().position() : Vec3{};
    const float heading = car != nullptr ? car->transform().rotation() : 0.0f;
    const float r = heading * 3.14159265f / 180.0f;
    const Vec2 forward{-std::sin(r), std::cos(r)};
    const Vec2 right{std::cos(r), std::sin(r)};
    for (size_t i = 0; i < streaks.size() && i < along_.size(); ++i) {
        Image* s = streaks[i].get();
        if (s == nullptr) {
            continue;
        }
        float& y = along_[i];
        y -= speed * kSweep * dt;
        if (y < kBehind) {
            // Adding the whole span keeps the overshoot, and so the spacing between streaks: -7.2
            // becomes 4.8.
            y += kAhead - kBehind;
        }
        if (!show) {
            s->setAlpha(0.0f);
            continue;
        }
        const float x = kAcross[i % std::size(kAcross)];
        const Vec2 world{at.x + right.x * x + forward.x * y, at.y + right.y * x + forward.y * y};
        if (auto* rt = s->gameObject().getComponent<RectTransform>()) {
            rt->anchoredPosition = camera->worldToCanvas(world);
        }
        s->gameObject().transform().setLocalRotation(heading);
        // Brightest beside the car, fainter far ahead and behind.
        const float near = 1.0f - std::min(1.0f, std::abs(y) / 7.0f) * 0.6f;
        s->setAlpha(kAlpha * intensity_ * near);
    }
}

} // namespace cs
