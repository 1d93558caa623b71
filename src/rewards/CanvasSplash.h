#pragma once

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace cs {

/// Holder of the splash pictures: hides itself when created; can pick the phone or the
/// tablet picture by the screen's aspect.
class CanvasSplash : public Component {
public:
    ObjectRef SecondSplash;
    ObjectRef iPhoneSplash;
    ObjectRef iPadSplash;

    void LoadGame();
    /// Shows the tablet picture below an aspect (height / width) of 1.5, else the phone one.
    void SetSplash();

protected:
    void awake() override { LoadGame(); }
};

} // namespace cs
