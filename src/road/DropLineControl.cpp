/*
 * Dresses a drop-off place at random and, for the level's final one, swaps the shelter for the
 * destination's picture. On start it draws a side and a shelter sprite, and the side decides both
 * the platform shift and which garden appears. Each update copies the destination's current sprite
 * and name into this line's own objects. SpawnLastPosition hides the ordinary parts and places the
 * monument by the kind of line, which it tells from the object's name.
 */
#include "road/DropLineControl.h"

#include "driving/ManSpawner.h"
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

void DropLineControl::start() {
    Random& rnd = engine().random();
    // The upper bound is exclusive, as the sprite draw below also relies on, so the side is 0 or
    // 1. It is drawn before the sprite; swapping the two would change the outcome for a given
    // random sequence.
    SideRnd = rnd.range(0, 2);
    Sprite picture;
    if (!shadeSprites.empty()) {
        picture =
            shadeSprites[static_cast<size_t>(rnd.range(0, static_cast<int>(shadeSprites.size())))];
    }
    GameObject* shade = Shade.get();
    SpriteRenderer* shadePicture =
        shade != nullptr ? shade->getComponent<SpriteRenderer>() : nullptr;
    if (shadePicture != nullptr) {
        shadePicture->sprite = picture;
        shadePicture->color = ManSpawner::lineColour();
    }
    if (GameObject* platform = Platfrom.get()) {
        const Vec3 at = platform->transform().localPosition();
        // The y value is replaced, not added to: side 1 gives -0.65 and side 0 gives 0.65,
        // whatever the platform had before.
        platform->transform().setLocalPosition(
            {at.x, SideRnd == 1 ? -kPlatformShift : kPlatformShift, 0.0f});
    }
    const size_t garden = SideRnd == 1 ? 0 : 1;
    if (garden < GardenList.size()) {
        if (GameObject* g = GardenList[garden].get()) {
            g->setActive(true);
        }
    }
    // The huts are drawn in their own colours and stand a little further back.
    const std::string& name = picture.name();
    const size_t slash = name.rfind('/');
    // Only the part after the last slash is compared, so a name such as "road/hut-1" counts as
    // "hut-1"; a name without a slash is used whole.
    const std::string base = slash == std::string::npos ? name : name.substr(slash + 1);
    if (shade != nullptr && (base == "hut-1" || base == "hut-2")) {
        shade->transform().setLocalScale(Vec3::one());
        const Vec3 at = shade->transform().localPosition();
        shade->transform().setLocalPosition({at.x, at.y + 0.2f, at.z});
        if (shadePicture != nullptr) {
            // Undoes the line colour set above, since white leaves a sprite's own colours
            // untinted.
            shadePicture->color = Color::white();
        }
    }
}

void DropLineControl::update() {
    const LastDestinationControl* destination = LastDestinationControl::Inst;
    if (destination == nullptr) {
        return;
    }
    const GameObject* monument = LastMonumentSprite.get();
    auto* picture = monument != nullptr ? monument->getComponent<SpriteRenderer>() : nullptr;
    // Copied every frame because the destination may be dressed after this line starts. Both ends
    // must exist, otherwise the old picture stays.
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
            // Inactive objects keep their transform, so the shelter's position can still be read
            // below to place the monument.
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
        // The names must match exactly, "(Clone)" included. With the shelter at (4, 10, 0), a top
        // line puts the monument at (4, 12.2, 0), a downward one at (6, 12.2, 0), and a left or
        // right one at the shelter itself, at half size. Under any other name it keeps its place
        // and scale.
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
        // Scaled to nothing instead of switched off, so the object stays active while it cannot be
        // seen.
        destination->transform().setLocalScale({0.0f, 0.0f, 0.0f});
    }
}

} // namespace cs
