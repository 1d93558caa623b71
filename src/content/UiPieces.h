#pragma once

#include "platform/math/Color.h"
#include "platform/math/Vec2.h"
#include "platform/ui/Alignment.h"
#include "platform/ui/Image.h"

#include <string>

namespace cs {

class GameObject;
class RectTransform;
class Text;
class World;

/// The small builders the play screen and the menus lay their widgets out with.
namespace ui_pieces {

/// The screens' shared colours: text, quieter text, and the gold of cash and stars.
inline const Color kInk{0.1f, 0.12f, 0.19f, 1.0f};
inline const Color kMuted{0.42f, 0.45f, 0.52f, 1.0f};
inline const Color kGold{1.0f, 0.81f, 0.23f, 1.0f};

/// Where a rectangle sits in its parent, in canvas pixels.
struct Place {
    Vec2 anchor{0.5f, 0.5f};
    Vec2 size{100, 100};
    Vec2 at{};
    Vec2 pivot{-1, -1}; // the anchor unless set
};

RectTransform* rect(World& w, GameObject* parent, const char* name, const Place& p);
/// A rectangle stretched over its parent.
RectTransform* fullScreen(World& w, GameObject* parent, const char* name);
/// A picture on the rectangle; simple pictures keep their aspect.
Image* image(RectTransform* rt, const char* sprite, Color c = Color::white(),
             Image::Type type = Image::Type::Simple);
Image* sliced(RectTransform* rt, const char* sprite, Color c = Color::white());
/// A label on the rectangle.
Text* text(RectTransform* rt, const std::string& s, float size, Color c,
           Alignment a = Alignment::MiddleCenter);

} // namespace ui_pieces
} // namespace cs
