#pragma once

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/Routine.h"
#include "platform/core/SmallFunction.h"
#include "platform/core/Templates.h"
#include "platform/math/Color.h"
#include "platform/math/Vec3.h"
#include "platform/render/Sprite.h"

#include <array>
#include <functional>
#include <string>

namespace cs {

class Collider;
class GameCanvasControl;
class IndexControl;
class LastDestinationControl;
class SpriteAnimator;
class SpriteRenderer;
class TargetWalker;
class Transform;

/// One passenger: waits invisibly at its pick-up line, comes to the stopped car, fetches
/// its order box and rides along; at its drop line it carries the box to the drop point,
/// pays and rates the ride, and the car drives on. Both visits hold the car at the stop
/// line and release it at speed 1.
class ManController : public Component {
public:
    /// Calls into the order panel, the progress bar and the menus that the figure makes;
    /// each is wired by the part that owns the callee, and an unwired call does nothing.
    struct Links {
        /// The order panel's view: 1 the order, 2 the feedback.
        std::function<void(int no)> UserOrderDetail;
        /// Colours this passenger's mark on the progress bar: false boarded, true paid.
        std::function<void(bool dropped)> ProgressBarActivity;
        /// The order drawn when the order panel was last shown.
        std::function<int()> OrderspriteAndOrderstring;
        /// Customer picture r of the menus' list of avatars.
        std::function<Sprite(int r)> avtarSprite;
    };

    /// One scale tween of the order panel's pulse.
    struct PanelPulse {
        double delay;
        float scale;
        double duration;
    };
    static const std::array<PanelPulse, 20> kPanelPulse;

    /// The figure made last.
    static inline ManController* Inst = nullptr;

    Ref<SpriteAnimator> animator;
    bool walking = false;
    bool PickedByCar = false;
    float speed = 2.0f;
    Ref<IndexControl> ManDropPoint;
    TemplateId InspireText;
    TemplateId LastLocationInspireText;
    bool hideCalled = false;
    Ref<LastDestinationControl> LDC;
    Ref<TargetWalker> Car;
    Sprite popUpManSprite;
    Ref<GameCanvasControl> GCC;
    int Index = 0;
    Vec3 tempManPos;
    ObjectRef OrderBox;
    RoutineHandle coroutine;
    TemplateId AnimMan;
    ObjectRef G;
    Vec3 tmppickpos;

    Links links;

    /// Pick-up: the figure goes to the car standing at the stop line.
    void walk();
    /// Drop: the figure leaves the car with its box for the drop point.
    void walkTowardsDropPoint();
    void walkTowardsDropPointAfterPickUp(Vec3 Tp);
    void ShakePickupPanel();
    /// The driver on the car (and the figure that walks back after a drop) in the
    /// level's figure colour.
    void setPlayerColor();
    void setPlayerColor1(GameObject* /*figure*/) { setPlayerColor(); }
    /// Turns a figure about: 270 degrees becomes 90, 90 becomes -90, others stay.
    static void setAngle(Transform& t);
    static float turnedAngle(float z);
    /// "DoorOpen" at 0.5: as the figure gets in at the pick-up and out at the drop.
    void PlayDoorOpenSound();
    /// "DoorClose" at 0.5: as the car is let go after the pick-up and after the drop.
    void playDoorCloseSound();

    /// How the ride was rated at a drop: the base fare, the multiplier and the stars shown.
    struct Fare {
        int base = 0;
        int multiplier = 2;
        bool good = false;
        int stars = 0;
    };

    /// Waits and walks of the pick-up and drop sequences, in seconds.
    static constexpr double kBoardFadeDelay = 0.1;
    static constexpr double kFade = 0.25;
    static constexpr double kFetchStand = 1.7;
    static constexpr double kFetchTurn = 0.5;
    static constexpr double kFetchReturn = 1.3;
    static constexpr double kDropTurn = 1.0;
    static constexpr double kDropWalkBack = 2.0;
    /// A location text this long or longer takes the long pop-up.
    static constexpr size_t kLongLocation = 15;
    static constexpr int kBaseFareLow = 20;
    static constexpr int kBaseFareHigh = 44;

    /// Characters of a text, counting each UTF-8 sequence once.
    static size_t characters(const std::string& s);

protected:
    void awake() override { Inst = this; }
    void start() override;
    void update() override;
    void onTriggerEnter(Collider& other) override;
    void onDestroy() override;

private:
    enum class WalkKind { ToCar, ToSpot, BackWithBox };
    Routine walkCoroutine(Vec3 desination);
    Routine walkCoroutinepickOrder(Vec3 desination);
    Routine walkCoroutinepickOrderReturn(Vec3 desination);
    Routine walkTo(Vec3 desination, WalkKind kind);
    Routine StopReturnAnimation();
    Routine pickOrderReturn();
    Routine pulsePanel();

    void boarded();
    void payFare();
    void lastLocationPopUp();
    void inspireText(GameObject* popUp, Vec3 at);
    void stopWalk();
    void releaseCar();
    void holdCar();
    void setAlpha(float a);
    void fadeAlpha(float to, double duration, double delay, SmallFunction<void()> done = {});
    Color figureColour() const;
    void lightPulse();
    void trace(const char* state);

    SpriteRenderer* sprite() const;
};

} // namespace cs
