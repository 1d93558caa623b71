/*
 * Registers the templates from which passengers, their speech bubbles and a plain walking figure
 * are created. registerAll stores a builder for each under a name and returns the ids in a Set;
 * the builders make the objects later, when a template is used. The bubbles and the walking figure
 * have to be registered before the passengers, because each passenger's builder carries their ids
 * and hands them to its ManController.
 */
#include "content/PassengerTemplates.h"

#include "driving/ManController.h"
#include "driving/SpriteAnimator.h"
#include "driving/SpriteChanger.h"
#include "platform/core/World.h"
#include "platform/physics/BoxCollider2D.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/render/TextMesh.h"

#include <string>

namespace cs {

namespace {

constexpr int kPopUpOrder = 9;

// Figure 2, frame 3 gives "figures/passenger-2-walk-3"; the pictures have to follow this naming.
std::string walkFrame(int figure, int frame) {
    return "figures/passenger-" + std::to_string(figure) + "-walk-" + std::to_string(frame);
}

SpriteRenderer* picture(GameObject* o, const std::string& sprite, float size, int order) {
    auto* r = o->addComponent<SpriteRenderer>();
    r->sprite = Sprite(sprite);
    r->size = {size, size};
    r->sortingOrder = order;
    return r;
}

GameObject* buildFigure(World& w, int figure, const PassengerTemplates::Set& set) {
    GameObject* o = w.createObject("Passenger " + std::to_string(figure));
    picture(o, walkFrame(figure, 0), PassengerTemplates::kFigureSize,
            PassengerTemplates::kFigureOrder);
    auto* animator = o->addComponent<SpriteAnimator>();
    // The frames are written by index and not appended, so the animator's sprites must already
    // have room for four.
    for (int f = 0; f < 4; ++f) {
        animator->sprites[static_cast<size_t>(f)] = Sprite(walkFrame(figure, f));
    }
    // Moved by its walks; the body lets its trigger meet the car and the drop line's
    // areas, which stand still.
    o->addComponent<Rigidbody2D>()->setBodyType(BodyType::Kinematic);
    auto* box = o->addComponent<BoxCollider2D>();
    box->setTrigger(true);
    box->setSize({0.4f, 0.4f});
    auto* man = o->addComponent<ManController>();
    man->InspireText = set.inspireText;
    man->LastLocationInspireText = set.lastLocationInspireText;
    man->AnimMan = set.animMan;
    man->popUpManSprite = Sprite("figures/avatar-00");
    // Carried in front, between the hands.
    GameObject* boxObject = w.createObject("Order Box", o);
    boxObject->transform().setLocalPosition({0.0f, 0.3f, 0.0f});
    // One order above the figure, so the box is drawn over the body; it stays inactive until it is
    // switched on through OrderBox.
    picture(boxObject, "cars/order-box", 0.4f, PassengerTemplates::kFigureOrder + 1);
    boxObject->setActive(false);
    man->OrderBox = boxObject;
    return o;
}

// A picture alone, always of figure 0: without body, box or controller it meets no triggers and
// does not move by itself.
GameObject* buildAnimMan(World& w) {
    GameObject* o = w.createObject("Walking Back");
    picture(o, walkFrame(0, 0), PassengerTemplates::kFigureSize, PassengerTemplates::kFigureOrder);
    return o;
}

// A speech bubble beside whoever carries it, ahead and to the right; its first child carries
// the words, over the bubble.
GameObject* buildPopUp(World& w, const char* name, const char* bubble, const char* swapTo,
                       Vec2 size) {
    GameObject* o = w.createObject(name);
    constexpr Vec3 kBeside{0.95f, 1.1f, 0.0f};
    // Has to be created before the bubble, since the words are expected at child index 0.
    GameObject* words = w.createObject("Text", o);
    words->transform().setLocalPosition(kBeside + Vec3{0.0f, 0.7f, 0.0f});
    auto* text = words->addComponent<TextMesh>();
    text->fontSize = 0.4f;
    text->color = Color::rgb(0x2b3347);
    text->sortingOrder = kPopUpOrder;
    GameObject* picture = w.createObject("Bubble", o);
    // Keeps the bubble's left edge at x = 0.575 for any width: 0.75 gives a shift of 0, and 1.5 a
    // shift of 0.375, so a longer bubble grows to the right only.
    picture->transform().setLocalPosition(kBeside + Vec3{size.x / 2.0f - 0.375f, 0.0f, 0.0f});
    auto* r = picture->addComponent<SpriteRenderer>();
    r->sprite = Sprite(bubble);
    r->size = size;
    r->sortingOrder = kPopUpOrder;
    // A null name means the bubble keeps its picture, and no SpriteChanger is added.
    if (swapTo != nullptr) {
        picture->addComponent<SpriteChanger>()->sprite = Sprite(swapTo);
    }
    return o;
}

} // namespace

PassengerTemplates::Set PassengerTemplates::registerAll(TemplateRegistry& registry) {
    Set set;
    set.animMan = registry.addOnce("AnimMan", buildAnimMan);
    set.inspireText = registry.addOnce("InspireText", [](World& w) {
        return buildPopUp(w, "InspireText", "effects/bubble-praise", "effects/bubble-pin",
                          {0.75f, 0.75f});
    });
    set.lastLocationInspireText = registry.addOnce("LastLocationInspireText", [](World& w) {
        return buildPopUp(w, "LastLocationInspireText", "effects/bubble-pin-long", nullptr,
                          {1.5f, 0.75f});
    });
    for (int k = 0; k < kFigures; ++k) {
        // The builder keeps its own copy of set, taken at this moment. The three ids are already
        // in it, but men holds just the figures before k, so a builder must not rely on that list.
        set.men.push_back(registry.addOnce("Passenger " + std::to_string(k),
                                           [k, set](World& w) { return buildFigure(w, k, set); }));
    }
    return set;
}

} // namespace cs
