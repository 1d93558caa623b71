#pragma once

#include "platform/core/Templates.h"

#include <vector>

namespace cs {

/// The passenger figures, the figure that walks back to the car after a drop and the
/// pop-ups a passenger leaves.
class PassengerTemplates {
public:
    struct Set {
        std::vector<TemplateId> men;
        TemplateId animMan;
        TemplateId inspireText;
        TemplateId lastLocationInspireText;
    };

    static constexpr int kFigures = 8;
    /// Over the road and its plates, under the car: a figure steps out from beside it.
    static constexpr int kFigureOrder = 6;
    static constexpr float kFigureSize = 0.9f;

    /// Registers the templates once; later calls find them.
    static Set registerAll(TemplateRegistry& registry);
};

} // namespace cs
