#pragma once

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/math/Color.h"

namespace cs {

class GridLayoutGroup;
class Image;
class RectTransform;
class TargetWalker;

/// The play screen's progress bar: one segment per passenger of the level, grey until
/// picked up, then on board, then delivered; start and end markers light up as the car
/// passes the start line and the finish.
class ProgresBarControl : public Component {
public:
    static inline ProgresBarControl* Instance = nullptr;
    Ref<GridLayoutGroup> gl;
    Ref<TargetWalker> Car;
    Color idleColor{0.82f, 0.85f, 0.89f, 1.0f};
    Color PickUpColor{1.0f, 0.78f, 0.2f, 1.0f};
    Color DropColor{0.3f, 0.8f, 0.45f, 1.0f};
    Ref<Image> startLevelIndicator;
    Ref<Image> EndLevelIndicator;
    Ref<Image> NumberPanel1;
    Ref<Image> NumberPanel2;
    Ref<RectTransform> ProgressPanel;

    /// Where the panel slides to when the bar starts.
    static constexpr float kShownY = -66.0f;
    static constexpr float kCellHeight = 53.0f;
    /// Segment width for one to five passengers; more keep the scene's cell size.
    static float cellWidthFor(int passengers);

    void StartProgressBarActivity();
    void ProgressBarActivity(bool dropped);
    void startEndControl(bool start);
    void FadeProgressPanel();

protected:
    void awake() override { Instance = this; }
    void onDestroy() override;

private:
    void colourSegment(int index, Color c);
};

} // namespace cs
