#pragma once

#include "platform/core/Component.h"

namespace cs {

/// The interface camera: one for the whole run.
class UICameraControl : public Component {
public:
    static inline UICameraControl* Instance = nullptr;

protected:
    void awake() override;
    void onDestroy() override;
};

} // namespace cs
