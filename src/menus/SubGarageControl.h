#pragma once

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/Routine.h"
#include "platform/render/Sprite.h"

#include <string>
#include <vector>

namespace cs {

class ButtonControl;
class GarageControl;
class SelectedCarPanelControl;

/// One page of the garage strip: the buttons of one kind's cars `IndexMin` up to
/// `IndexMax`, and the random cash unlock among the page's locked normal cars.
class SubGarageControl : public Component {
public:
    int IndexMin = 0;
    int IndexMax = 0;
    std::vector<Ref<ButtonControl>> CarButtons;
    bool Normal = false;
    bool Video = false;
    bool Legendary = false;
    std::vector<Sprite> CarSprites;
    /// Button indexes of the page's locked normal cars.
    std::vector<int> LockedCar;
    Ref<GarageControl> Garage;
    Ref<SelectedCarPanelControl> SCPC;
    /// The game's social page, opened by the social-page car.
    std::string socialPageAddress;

    /// The store's kind name of this page's cars.
    const char* kindName() const;
    /// The car is unlocked / is the chosen car, by the store.
    bool carUnlocked(int id) const;
    bool carChosen(int id) const;

    void RepresentButtonForFirstTime();
    void RepresentAllButtons();
    void UnlockCar(int CarId, bool instaCar);
    void UnlockRandomCar();
    /// The roulette is running.
    bool drawing() const { return drawing_; }

    /// The strip page that shows a normal car after a random unlock.
    static int pageOfNormalCar(int id);

private:
    Routine SelectedCarAnimation();
    void finishDraw(int winner);
    void choose(int id);
    void refreshAll();
    bool drawing_ = false;
};

} // namespace cs
