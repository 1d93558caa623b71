#pragma once

#include "platform/core/Component.h"

namespace cs {

/// Keeps the canvas that carries the home screen once for the whole run.
class HomePanelCanvasControl : public Component {
public:
    static inline HomePanelCanvasControl* Instance = nullptr;

protected:
    void awake() override;
    void onDestroy() override;
};

} // namespace cs
