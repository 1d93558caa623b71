#pragma once

#include "platform/core/Templates.h"
#include "platform/math/Vec3.h"
#include "road/RoadVocabulary.h"

#include <vector>

namespace cs {

class GenerateRoad;

/// The road's object templates: road pieces of kinds 0 to 48, crossings 0 to 42, pick-up
/// lines 0 to 4, drop lines 0 to 4, decorations 0 to 4, the name plate and the start and
/// finish lines, with their pictures and the trees and houses along the pieces.
class RoadTemplates {
public:
    static constexpr int kRoadKinds = RoadKind::kCount;
    static constexpr int kCrossings = CrossingTemplate::kCount;
    static constexpr int kStopLines = PickUpTemplate::kCount;
    static constexpr int kDecorations = DecorationTemplate::kCount;
    /// Where every road piece is authored; the first level piece, lifted by the builder's
    /// 6.5, lands right on top of the first initial road.
    static constexpr Vec3 kPieceAuthoredAt{0.0f, 1.82f, 0.0f};
    /// The start line lies on the first initial road, below the first level piece.
    static constexpr Vec3 kStartLineAt{0.0f, 1.5f, 0.0f};

    struct Set {
        std::vector<TemplateId> roads;
        std::vector<TemplateId> crossings;
        std::vector<TemplateId> pickUpLines;
        std::vector<TemplateId> dropLines;
        std::vector<TemplateId> decos;
        TemplateId locationPoint;
        TemplateId startLine;
        TemplateId finishLine;
    };

    /// Registers every road template once and returns their handles.
    static Set registerAll(TemplateRegistry& registry);
    /// Gives the road builder its configured template lists.
    static void configure(GenerateRoad& builder, const Set& set);

    /// The template names of the drop lines, by entry.
    static const char* dropLineName(int entry);
    static const char* pickUpLineName(int entry);
};

} // namespace cs
