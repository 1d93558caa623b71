#pragma once

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace cs {

class Text;

/// Shows the application's version on its label.
class AppVersion : public Component {
public:
    Ref<Text> txtVersion;

protected:
    void awake() override;
};

} // namespace cs
