#pragma once

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

#include <string>
#include <vector>

namespace cs {

class GameCanvasControl;

/// Lives for the whole run: fits each game scene to the screen's shape, keeps the play
/// screen's praise texts in one shuffled order for the run, counts the games of the run
/// and hands out the cash gift when its period is over.
class DeviceSupport : public Component {
public:
    static inline DeviceSupport* Instance = nullptr;
    /// A screen taller than this (height / width) is a long one. The threshold is 1.9 as a
    /// float, a hair below 1.9, so 1080 x 2052 counts.
    static constexpr double kLongScreen = static_cast<double>(1.9f);
    static constexpr float kWideAspect = 1.777778f;
    static constexpr float kCameraSize = 8.0f;
    /// Hours between two gifts.
    static constexpr double kGiftHours = 18.0;
    /// How far the order panel moves down on a long screen.
    static constexpr float kLongPanelDrop = 50.0f;

    std::vector<std::string> InspirationTexts = std::vector<std::string>(22);
    bool longDevice = false;
    bool InspireTextShuffled = false;
    int GamesPlayed = 0;
    Ref<GameCanvasControl> GCC;
    bool showRateOnNextSession = false;

    /// Called by the game scene at every start, once GCC is set.
    void setUpDeviceSupport();
    void ReshuffleInspireText();
    /// Starts a new gift period now.
    void SaveCurrentTime();
    /// Hours since the gift period began.
    double CalculateTimeSpan() const;

    /// The gift-period stamp kept in "sysString": decimal seconds of the calendar clock.
    static std::string encodeStamp(long long seconds);
    /// False (and `seconds` untouched) when the text is not such a stamp.
    static bool decodeStamp(const std::string& text, long long& seconds);

protected:
    void awake() override;
    void start() override;
    void onDestroy() override;

private:
    double screenRatio() const;
    void giftCheck();
};

} // namespace cs
