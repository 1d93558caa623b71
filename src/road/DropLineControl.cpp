#include "road/DropLineControl.h"

#include "platform/core/Engine.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/render/TextMesh.h"
#include "road/IndexControl.h"
#include "road/LastDestinationControl.h"
#include "road/LocationControl.h"

namespace cs {

void DropLineControl::setIndex() {
    if (IndexControl* marker = IG.get()) {
        marker->IndexNumber = IndexNumber;
    }
}

void DropLineControl::update() {
    const LastDestinationControl* destination = LastDestinationControl::Inst;
    if (destination == nullptr) {
        return;
    }
    const GameObject* monument = LastMonumentSprite.get();
    auto* picture = monument != nullptr ? monument->getComponent<SpriteRenderer>() : nullptr;
    if (const SpriteRenderer* source = destination->Monument.get(); picture && source) {
        picture->sprite = source->sprite;
    }
    const GameObject* label = Ltext.get();
    auto* text = label != nullptr ? label->getComponent<TextMesh>() : nullptr;
    if (const LocationControl* plate = destination->LocationName.get(); text && plate) {
        text->text = plate->text();
    }
}

void DropLineControl::SpawnLastPosition() {
    // The shelter would show the destination too, were it not put away with the rest.
    if (GameObject* shade = Shade.get()) {
        auto* shadePicture = shade->getComponent<SpriteRenderer>();
        const LastDestinationControl* destination = LastDestinationControl::Inst;
        const SpriteRenderer* source = destination ? destination->Monument.get() : nullptr;
        if (shadePicture != nullptr && source != nullptr) {
            shadePicture->sprite = source->sprite;
        }
    }
    for (const ObjectRef* part : {&Shade, &Platfrom, &joiningPath}) {
        if (GameObject* o = part->get()) {
            o->setActive(false);
        }
    }
    GameObject* monument = LastMonumentSprite.get();
    if (monument != nullptr) {
        monument->setActive(true);
    }
    const std::string& name = gameObject().name();
    engine().log().line("<b>" + name + "</b>");
    const GameObject* shade = Shade.get();
    if (monument != nullptr && shade != nullptr) {
        const Vec3 s = shade->transform().position();
        if (name == "DropLineTop(Clone)" || name == "DropLineTopLeft(Clone)") {
            monument->transform().setPosition({s.x, s.y + 2.2f, s.z});
            monument->transform().setLocalScale(Vec3::one() * 1.1f);
        } else if (name == "DropLineDownWard(Clone)") {
            monument->transform().setPosition({s.x + 2.0f, s.y + 2.2f, s.z});
            monument->transform().setLocalScale(Vec3::one() * 1.1f);
        } else if (name == "DropOffLeft(Clone)" || name == "DropOffRight(Clone)") {
            monument->transform().setPosition(s);
            monument->transform().setLocalScale(Vec3::one() * 0.5f);
        }
    }
    if (GameObject* destination = world().findWithTag("LastDestination")) {
        destination->transform().setLocalScale({0.0f, 0.0f, 0.0f});
    }
}

} // namespace cs
