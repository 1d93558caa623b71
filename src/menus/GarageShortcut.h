#pragma once

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace cs {

class GarageControl;

/// Opens the garage on the "garage" shortcut (key G, or a script's "garage" line) while the
/// home screen has no garage button of its own; not while a level is being driven.
class GarageShortcut : public Component {
public:
    static constexpr const char* kName = "garage";
    Ref<GarageControl> garage;

protected:
    void update() override;
};

} // namespace cs
