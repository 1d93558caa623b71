/*
 * Spawns a particle burst and a floating amount at one point, leaving out either one if its
 * template is unset or yields no object.
 */
#include "hud/MoneyEffect.h"

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/TextMesh.h"

#include <string>

namespace cs {

void MoneyEffect::play(Engine& e, TemplateId burst, TemplateId text, Vec3 at, int amount,
                       int burstOrder) {
    if (burst) {
        if (GameObject* notes = e.templates().spawn(burst, at, 0.0f)) {
            if (auto* particles = notes->getComponent<ParticleSystem>()) {
                particles->sortingOrder = burstOrder;
            }
        }
    }
    if (!text) {
        return;
    }
    GameObject* floating = e.templates().spawn(text, at, 0.0f);
    if (floating == nullptr) {
        return;
    }
    if (auto* mesh = floating->getComponent<TextMesh>()) {
        mesh->text = "+" + std::to_string(amount);
        // Starts transparent so that the text fades in while it rises.
        mesh->color.a = 0.0f;
        e.tweens()
            .value([mesh] { return mesh->color.a; }, [mesh](float a) { mesh->color.a = a; }, 1.0f,
                   0.5)
            .target(floating)
            .onComplete([&e, mesh, floating] {
                // The fade-out is created only when the fade-in has ended, so the two never write
                // the alpha together. The text is opaque at 0.5 s, holds for 1 s and is invisible
                // again at about 1.75 s.
                e.tweens()
                    .value([mesh] { return mesh->color.a; }, [mesh](float a) { mesh->color.a = a; },
                           0.0f, 0.25)
                    .delay(1.0)
                    .target(floating);
            });
    }
    e.tweens().position(floating, at + Vec3{0.0f, 1.25f, 0.0f}, 0.5).ease(Ease::OutBack);
}

} // namespace cs
