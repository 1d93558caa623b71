/*
 * Sizes and colours the bar's segments, which are this object's children in order, from the car's
 * passenger list and counters. StartProgressBarActivity prepares one segment per passenger, and
 * ProgressBarActivity then recolours one at each pick-up or drop-off. FadeProgressPanel hides the
 * bar through alpha alone and leaves its objects active.
 */
#include "hud/ProgresBarControl.h"

#include "driving/TargetWalker.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/ui/GridLayoutGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace cs {

namespace {
void clearAlpha(Graphic* g) {
    if (g != nullptr) {
        g->setAlpha(0.0f);
    }
}

// A badge and the label of its first child.
void clearBadge(Image* badge) {
    clearAlpha(badge);
    if (badge != nullptr && badge->gameObject().childCount() > 0) {
        clearAlpha(badge->gameObject().child(0)->getComponent<Text>());
    }
}
} // namespace

void ProgresBarControl::onDestroy() {
    if (Instance == this) {
        Instance = nullptr;
    }
}

float ProgresBarControl::cellWidthFor(int passengers) {
    switch (passengers) {
    case 1:
        return 500.0f;
    case 2:
        return 215.0f;
    case 3:
        return 145.0f;
    case 4:
        return 108.0f;
    case 5:
        return 85.0f;
    default:
        // Zero marks a count without a width of its own; the caller checks for 1 to 5 first, so it
        // is never used as a size.
        return 0.0f;
    }
}

void ProgresBarControl::StartProgressBarActivity() {
    if (RectTransform* panel = ProgressPanel.get()) {
        engine()
            .tweens()
            .value([panel] { return panel->anchoredPosition.y; },
                   [panel](float y) { panel->anchoredPosition.y = y; }, kShownY, 0.25)
            .target(&panel->gameObject());
    }
    const TargetWalker* car = Car.get();
    // A missing car counts as no passengers: the panel still slides in, but no segment is
    // activated.
    const int n = car != nullptr ? static_cast<int>(car->MenToPickUpList.size()) : 0;
    gl = Ref<GridLayoutGroup>(gameObject().getComponent<GridLayoutGroup>());
    if (n >= 1 && n <= 5 && gl) {
        gl->cellSize = Vec2(cellWidthFor(n), kCellHeight);
    }
    if (n <= 0) {
        return;
    }
    // Bounded by the children too: seven passengers on a bar with five children activate five
    // segments.
    for (int k = 0; k < n && k < gameObject().childCount(); ++k) {
        GameObject* segment = gameObject().child(k);
        segment->setActive(true);
        colourSegment(k, idleColor);
    }
}

void ProgresBarControl::colourSegment(int index, Color c) {
    // Out-of-range indices are ignored, including the -1 that results when a counter is still 0.
    if (index < 0 || index >= gameObject().childCount()) {
        return;
    }
    if (auto* image = gameObject().child(index)->getComponent<Image>()) {
        image->color = c;
    }
}

// The car's counter must be raised before this call, because the segment is the count minus one:
// the first drop-off, with a count of 1, colours segment 0.
void ProgresBarControl::ProgressBarActivity(bool dropped) {
    const TargetWalker* car = Car.get();
    if (car == nullptr) {
        return;
    }
    if (dropped) {
        colourSegment(car->MenDropped - 1, DropColor);
    } else {
        colourSegment(car->menPicked - 1, PickUpColor);
    }
}

void ProgresBarControl::startEndControl(bool start) {
    if (Image* marker = start ? startLevelIndicator.get() : EndLevelIndicator.get()) {
        marker->color = DropColor;
    }
}

void ProgresBarControl::FadeProgressPanel() {
    clearAlpha(gameObject().getComponent<Image>());
    clearBadge(NumberPanel1.get());
    clearBadge(NumberPanel2.get());
    for (GameObject* segment : gameObject().children()) {
        clearAlpha(segment->getComponent<Image>());
    }
}

} // namespace cs
