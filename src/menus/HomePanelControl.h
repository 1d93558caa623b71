#pragma once

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

#include <vector>

namespace cs {

class Image;

/// The home screen: a column of buttons slides in from each side, the tap-to-play picture
/// pulses and the garage badge invites spending; the first touch of a drive slides the
/// buttons out, shows the pause button and puts the screen away.
class HomePanelControl : public Component {
public:
    static inline HomePanelControl* Instance = nullptr;
    std::vector<Ref<Image>> LeftSideButtons;
    std::vector<Ref<Image>> RightSideButtons;
    ObjectRef IndicatorPanel;
    Ref<Image> taptext;
    ObjectRef PauseButton;
    /// The decorative cars on the home picture's road; put away with the screen.
    ObjectRef HomeCars;

    /// Where the side buttons rest on screen (left column; the right one mirrors it).
    static constexpr float kInX = 160.0f;
    static constexpr double kSlide = 0.25;
    static constexpr double kStagger = 0.05;

    void EnableHomePanel();
    void DiableHomePanel();
    void DisableHomeScreen();
    void CheckForButtonState();
    void OnLeaderBoardButtonPressed();

protected:
    void awake() override { Instance = this; }
    /// The cars belong to the home picture: they show and drive only while it shows.
    void onEnable() override;
    void onDisable() override;
    void onDestroy() override;

private:
    void slideX(Image* button, float x, double delay, bool in);
};

} // namespace cs
