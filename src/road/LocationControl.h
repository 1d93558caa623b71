#pragma once

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/render/Sprite.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/render/TextMesh.h"

#include <string>

namespace cs {

/// One roadside name plate: an icon and a place name, laid out to the side its text runs.
class LocationControl : public Component {
public:
    // Any stored number is a layout; unknown ones leave the plate as it is.
    enum TextAllignMent : int { Left = 0, Middle = 1, Right = 2 };

    /// The most recently created plate.
    static inline LocationControl* Inst = nullptr;
    Ref<SpriteRenderer> LocationIndiator;
    Ref<TextMesh> locationText;
    TextAllignMent textAllignMent = Left;

    /// Puts the icon and the name on the plate and lays both out by `textAllignMent`.
    void setSpriteAndName(const Sprite& sprite, const std::string& name);
    void setLoationName(const std::string& name);
    /// The name on the plate (empty until one is given).
    const std::string& text() const;

protected:
    void awake() override { Inst = this; }
    void onDestroy() override;
};

} // namespace cs
