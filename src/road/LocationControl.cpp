/*
 * Writes an icon and a name to a roadside plate and sets both to one side of it or in its middle.
 * Either part may be unassigned; the other is still filled and placed.
 */
#include "road/LocationControl.h"

#include "platform/core/GameObject.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/render/TextMesh.h"

namespace cs {

namespace {
// Text hangs below the icon and runs away from the road.
constexpr float kTextDrop = -0.55f;
constexpr float kIconRise = 0.2f;
constexpr float kTextAcross = 5.0f;
constexpr float kIconAcross = 4.0f;
} // namespace

void LocationControl::onDestroy() {
    if (Inst == this) {
        Inst = nullptr;
    }
}

const std::string& LocationControl::text() const {
    // Shared empty string, so that a reference can be returned when no label is assigned.
    static const std::string none;
    const TextMesh* t = locationText.get();
    return t != nullptr ? t->text : none;
}

void LocationControl::setLoationName(const std::string& name) {
    if (TextMesh* t = locationText.get()) {
        t->text = name;
    }
}

void LocationControl::setSpriteAndName(const Sprite& sprite, const std::string& name) {
    SpriteRenderer* icon = LocationIndiator.get();
    TextMesh* label = locationText.get();
    if (icon != nullptr) {
        icon->sprite = sprite;
    }
    if (label != nullptr) {
        label->text = name;
    }
    float side = 0.0f;
    Alignment alignment = Alignment::UpperCenter;
    // Picture and name are already written here, so an unknown layout keeps only its old alignment
    // and positions. Left gives the label x -5 and the icon x -4; Middle puts both at 0.
    switch (textAllignMent) {
    case Right:
        side = 1.0f;
        alignment = Alignment::UpperRight;
        break;
    case Middle:
        break;
    case Left:
        side = -1.0f;
        alignment = Alignment::UpperLeft;
        break;
    default:
        return; // an unknown layout keeps what the plate has
    }
    if (label != nullptr) {
        label->alignment = alignment;
        label->transform().setLocalPosition({side * kTextAcross, kTextDrop, 0.0f});
    }
    if (icon != nullptr) {
        icon->transform().setLocalPosition({side * kIconAcross, kIconRise, 0.0f});
    }
}

} // namespace cs
