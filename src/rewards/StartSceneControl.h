#pragma once

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/Signal.h"

namespace cs {

/// The launch scene: hands over to the game scene at once. The later hand-overs it arms
/// (by network state, by the mediation report) only matter while this scene still stands.
class StartSceneControl : public Component {
public:
    static constexpr int kGameSceneIndex = 1;

    bool isTabletDevice = false;
    ObjectRef splash_iPhoneX;
    ObjectRef splash_iPhone;
    ObjectRef splash_iPad;

    void LoadGame();
    bool isInternetAvailable() const;
    void SetSplash() {}

protected:
    void awake() override;
    void onEnable() override;
    void start() override;
    void onDestroy() override;

private:
    Signal<>::Id reportSubscription_ = 0;
    bool subscribed_ = false;
};

} // namespace cs
