/*
 * Builds widgets in two steps: rect or fullScreen makes an object with a RectTransform, then
 * image, sliced or text adds the visible component to that same object and returns it for further
 * changes.
 */
#include "content/UiPieces.h"

#include "platform/core/World.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace cs::ui_pieces {

RectTransform* rect(World& w, GameObject* parent, const char* name, const Place& p) {
    GameObject* o = w.createObject(name, parent);
    auto* rt = o->addComponent<RectTransform>();
    rt->anchorAt(p.anchor);
    // A negative x marks the pivot as unset, and it then follows the anchor: with anchor {1, 1}
    // that corner of the rectangle sits on the same corner of the parent.
    rt->pivot = p.pivot.x < 0 ? p.anchor : p.pivot;
    rt->sizeDelta = p.size;
    rt->anchoredPosition = p.at;
    return rt;
}

RectTransform* fullScreen(World& w, GameObject* parent, const char* name) {
    GameObject* o = w.createObject(name, parent);
    auto* rt = o->addComponent<RectTransform>();
    rt->stretch();
    return rt;
}

Image* image(RectTransform* rt, const char* sprite, Color c, Image::Type type) {
    auto* i = rt->gameObject().addComponent<Image>();
    if (sprite != nullptr) {
        i->sprite = Sprite(sprite);
    }
    i->color = c;
    i->type = type;
    // Without a sprite there is no picture shape to keep, and sliced pictures are meant to
    // stretch.
    i->preserveAspect = type == Image::Type::Simple && sprite != nullptr;
    return i;
}

Image* sliced(RectTransform* rt, const char* sprite, Color c) {
    return image(rt, sprite, c, Image::Type::Sliced);
}

Text* text(RectTransform* rt, const std::string& s, float size, Color c, Alignment a) {
    auto* t = rt->gameObject().addComponent<Text>();
    t->text = s;
    t->fontSize = size;
    t->color = c;
    t->alignment = a;
    return t;
}

} // namespace cs::ui_pieces
