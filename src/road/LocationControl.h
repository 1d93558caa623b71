#pragma once

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

#include <string>

namespace cs {

/// One roadside name plate: an icon and a place name.
class LocationControl : public Component {
public:
    enum TextAllignMent { Left = 0, Middle = 1, Right = 2 };

    /// The most recently created plate.
    static inline LocationControl* Inst = nullptr;
    ObjectRef LocationIndiator;
    std::string locationText;
    TextAllignMent textAllignMent = Left;

    void setLoationName(const std::string& name) { locationText = name; }

protected:
    void awake() override { Inst = this; }
    void onDestroy() override {
        if (Inst == this) {
            Inst = nullptr;
        }
    }
};

} // namespace cs
