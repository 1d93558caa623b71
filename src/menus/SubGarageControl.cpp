/*
 * Paints one garage page's car buttons from the key-value store and writes unlocks and choices
 * back to it. RepresentButtonForFirstTime must run first: it hands the buttons their car ids and
 * fills LockedCar, which the later repaints and the random draw rely on. An unlock or choice is
 * stored before the repaint, so the buttons show the stored state. The random draw is a coroutine
 * that hops between locked cars and passes its last index to finishDraw, which makes the purchase.
 * LockedCar and CarButtons count from the page's first car, while the store goes by car id, which
 * is IndexMin plus that index.
 */
#include "menus/SubGarageControl.h"

#include "game/ProgressKeys.h"
#include "menus/ButtonControl.h"
#include "menus/GarageControl.h"
#include "menus/GarageTrace.h"
#include "menus/HomePanelControl.h"
#include "menus/MyGameManager.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/services/Application.h"
#include "platform/services/Network.h"
#include "platform/store/KeyValueStore.h"

#include <algorithm>
#include <string>

namespace cs {

namespace {
// A missing store reads as 0, which the callers take as locked or not yet set.
int storedInt(Engine& e, const std::string& key) {
    const KeyValueStore* store = e.services().store;
    return store != nullptr ? store->getInt(key) : 0;
}
void storeInt(Engine& e, const std::string& key, int value) {
    if (KeyValueStore* store = e.services().store) {
        store->setInt(key, value);
    }
}
} // namespace

// Video is tested before Legendary, and a page with neither flag counts as normal. The name is
// also the prefix of the unlock keys and the stored car type.
const char* SubGarageControl::kindName() const {
    if (Video) {
        return ProgressKeys::VideoCar;
    }
    if (Legendary) {
        return ProgressKeys::VIPCar;
    }
    return ProgressKeys::NormalCar;
}

bool SubGarageControl::carUnlocked(int id) const {
    Engine& e = engine();
    const int key = storedInt(e, ProgressKeys::indexed(kindName(), id));
    if (Legendary) {
        // Legendary cars 0 to 2 need no stored key and car 3 needs its key at 1; any other id
        // stays locked whatever is stored.
        return (id >= 0 && id <= 2) || (id == 3 && key == 1);
    }
    if (Video) {
        return key == 1;
    }
    return key == 1 || id == 0;
}

bool SubGarageControl::carChosen(int id) const {
    const KeyValueStore* store = engine().services().store;
    // Both kind and id must match, because ids start again within a kind: normal car 2 and
    // legendary car 2 share the number.
    return store != nullptr && store->getString(ProgressKeys::CarType) == kindName() &&
           store->getInt(ProgressKeys::CarId) == id;
}

int SubGarageControl::pageOfNormalCar(int id) {
    if (id >= 0 && id <= 8) {
        return id / 3;
    }
    return 0;
}

// Expects LockedCar to be empty, since locked indexes are appended to it.
void SubGarageControl::RepresentButtonForFirstTime() {
    Engine& e = engine();
    // IndexMax is exclusive: with IndexMin 3 and IndexMax 6, buttons 0, 1 and 2 get cars 3, 4 and
    // 5.
    for (int j = 0; IndexMin + j < IndexMax && static_cast<size_t>(j) < CarButtons.size(); ++j) {
        ButtonControl* b = CarButtons[static_cast<size_t>(j)].get();
        if (b == nullptr) {
            continue;
        }
        const int id = IndexMin + j;
        b->CarId = id;
        b->SCPC = SCPC;
        b->SGC = this;
        if ((Normal || Video) && static_cast<size_t>(j) < CarSprites.size()) {
            b->CarSprite = CarSprites[static_cast<size_t>(j)];
            b->CarShadowSprite = CarSprites[static_cast<size_t>(j)];
        }
        if (Normal) {
            const int key = storedInt(e, ProgressKeys::indexed(ProgressKeys::NormalCar, id));
            e.log().line("Normal Car == " + std::to_string(key));
            if (!carUnlocked(id)) {
                // Stores the button index, not the car id: on a page starting at 3, car 4 goes in
                // as 1.
                LockedCar.push_back(j);
            } else {
                b->isUnlocked = true;
                b->isSelected = carChosen(id);
            }
        } else if (Video) {
            if (carUnlocked(id)) {
                b->isUnlocked = true;
                b->isSelected = carChosen(id);
            } else {
                const std::string remained = ProgressKeys::indexed(ProgressKeys::VideoRemained, id);
                // A locked video car with no count yet starts at 4 videos; a stored count such as
                // 2 is kept, so progress survives reopening the garage.
                if (storedInt(e, remained) == 0) {
                    storeInt(e, remained, 4);
                }
                b->NumberOfVideoRemained = storedInt(e, remained);
            }
            b->isVideoButton = true;
        } else if (Legendary) {
            b->isUnlocked = carUnlocked(id);
            b->isSelected = b->isUnlocked && carChosen(id);
            b->isVIPButton = true;
        }
        b->RepresentButton();
    }
}

void SubGarageControl::RepresentAllButtons() {
    Engine& e = engine();
    for (const Ref<ButtonControl>& ref : CarButtons) {
        ButtonControl* b = ref.get();
        if (b == nullptr) {
            continue;
        }
        const int id = b->CarId;
        if (Normal) {
            // Only ever turns the flag on. Car 0 is unlocked without a stored key and keeps the
            // flag it got in the first pass.
            if (storedInt(e, ProgressKeys::indexed(ProgressKeys::NormalCar, id)) == 1) {
                b->isUnlocked = true;
            }
            b->isSelected = carChosen(id);
        } else if (Video) {
            if (carUnlocked(id)) {
                b->isUnlocked = true;
            } else {
                b->NumberOfVideoRemained =
                    storedInt(e, ProgressKeys::indexed(ProgressKeys::VideoRemained, id));
            }
            b->isSelected = carChosen(id);
        } else if (Legendary) {
            b->isUnlocked = carUnlocked(id);
            b->isSelected = b->isUnlocked && carChosen(id);
        }
        b->RepresentButton();
    }
}

// Does not check that the car is owned; callers make sure of that and repaint afterwards.
void SubGarageControl::choose(int id) {
    Engine& e = engine();
    if (KeyValueStore* store = e.services().store) {
        store->setString(ProgressKeys::CarType, kindName());
        store->setInt(ProgressKeys::CarId, id);
    }
    GarageTrace::chosen(e, kindName(), id);
}

// The previous choice may sit on another page, so the repaint goes through the garage when there
// is one.
void SubGarageControl::refreshAll() {
    if (GarageControl* garage = Garage.get()) {
        garage->represetAllTheButtons();
    } else {
        RepresentAllButtons();
    }
}

void SubGarageControl::UnlockCar(int CarId, bool instaCar) {
    Engine& e = engine();
    const bool owned = storedInt(e, ProgressKeys::indexed(kindName(), CarId)) == 1;
    if (owned) {
        choose(CarId);
        refreshAll();
        return;
    }
    if (!Normal || !instaCar) {
        return;
    }
    const Network* network = e.services().network;
    // Tested before anything is written, so a press while offline leaves the car locked and the
    // choice as it was.
    if (network == nullptr || !network->reachable()) {
        return;
    }
    // A build without a social page unlocks the car all the same, opening nothing.
    if (Application* app = e.services().application; app != nullptr && !socialPageAddress.empty()) {
        app->openAddress(socialPageAddress);
    }
    storeInt(e, ProgressKeys::indexed(ProgressKeys::NormalCar, CarId), 1);
    // Takes the car out of the draw, so the random unlock cannot charge for a car already owned.
    LockedCar.erase(std::remove(LockedCar.begin(), LockedCar.end(), CarId - IndexMin),
                    LockedCar.end());
    GarageTrace::unlocked(e, ProgressKeys::NormalCar, CarId, "social");
    choose(CarId);
    // Half a second back from the page before the car lights up.
    const float keep = transform().localScale().x;
    const size_t button = static_cast<size_t>(CarId - IndexMin);
    // Serves as a timer: the target is the scale the object already has, taken from x for all
    // three axes.
    e.tweens()
        .scale(&gameObject(), {keep, keep, keep}, 0.5)
        .target(&gameObject())
        .onComplete([this, button] {
            refreshAll();
            // An id below IndexMin wraps to a huge index in the cast and fails this test too.
            if (button < CarButtons.size()) {
                if (ButtonControl* b = CarButtons[button].get()) {
                    b->PlayUnlockAnimation();
                }
            }
        });
}

// Cash is not checked here, so the caller must have made sure of the price. An empty list has to
// stop here because the draw indexes into it.
void SubGarageControl::UnlockRandomCar() {
    if (drawing_ || LockedCar.empty()) {
        return;
    }
    startRoutine(SelectedCarAnimation());
}

Routine SubGarageControl::SelectedCarAnimation() {
    drawing_ = true;
    Engine& e = engine();
    double wait = 0.1;
    const int count = static_cast<int>(LockedCar.size());
    // Five hops per locked car, at most 20: two cars give 10, three give 15, four or more give 20.
    const int ticks = std::min(5 * count, 20);
    int current = LockedCar[static_cast<size_t>(e.random().range(0, count))];
    // A single locked car wins at once; excluding it from its own pool would leave nothing to
    // draw.
    if (count > 1) {
        for (int tick = 0; tick < ticks; ++tick) {
            if (static_cast<size_t>(current) < CarButtons.size()) {
                if (ButtonControl* b = CarButtons[static_cast<size_t>(current)].get()) {
                    b->PlaySlectionAnimation();
                }
            }
            GarageTrace::car(e, "roulette", IndexMin + current);
            co_await WaitSeconds{wait};
            std::vector<int> pool;
            for (int index : LockedCar) {
                if (index != current) {
                    pool.push_back(index);
                }
            }
            // Leaving out the current car makes every hop land on a different one. The pick after
            // the last wait is the winner, so it is never the car highlighted last. With two cars
            // the hops alternate, and after 10 of them the first pick wins.
            current = pool[static_cast<size_t>(e.random().range(0, static_cast<int>(pool.size())))];
            // The hops slow down: for three cars the waits grow from 0.10 to 0.24 seconds, about
            // 2.55 seconds in all.
            wait += 0.01;
        }
    }
    finishDraw(current);
}

void SubGarageControl::finishDraw(int winner) {
    Engine& e = engine();
    drawing_ = false;
    const int id = IndexMin + winner;
    GarageTrace::car(e, "winner", id);
    LockedCar.erase(std::remove(LockedCar.begin(), LockedCar.end(), winner), LockedCar.end());
    // The car, choosing it and its price are one change: owned if and only if paid for.
    auto buy = [&] {
        storeInt(e, ProgressKeys::indexed(ProgressKeys::NormalCar, id), 1);
        GarageTrace::unlocked(e, ProgressKeys::NormalCar, id, "cash");
        choose(id);
        if (KeyValueStore* store = e.services().store) {
            // Must stay equal to RandomUnlockButtonControl::kPrice, which is declared separately.
            store->addInt(ProgressKeys::Cash, -1000);
        }
    };
    if (KeyValueStore* store = e.services().store) {
        store->atomically(buy);
    } else {
        buy();
    }
    refreshAll();
    GarageControl* garage = Garage.get();
    if (garage != nullptr) {
        garage->EndOfCharacterUlock();
    }
    if (static_cast<size_t>(winner) < CarButtons.size()) {
        if (ButtonControl* b = CarButtons[static_cast<size_t>(winner)].get()) {
            b->PlayUnlockAnimation();
        }
    }
    static constexpr const char* kPurchaseLines[] = {
        "CarID After purchase 11111== ", "CarID After purchase 2222== ",
        "CarID After purchase 333== ", "CarID After purchase 44== "};
    // Cars 0 to 8 use the line of their group of three, so car 7 gives 2; any other id takes the
    // last line.
    const int line = id >= 0 && id <= 8 ? id / 3 : 3;
    if (garage != nullptr) {
        // The strip's own animation is stopped before the jump to the winner's page.
        garage->stopStripAnimation();
        garage->GotoDirectCurrentSeletedPanel(pageOfNormalCar(id));
    }
    e.log().line(kPurchaseLines[line] + std::to_string(storedInt(e, ProgressKeys::CarId)));
    if (HomePanelControl* home = HomePanelControl::Instance) {
        home->CheckForButtonState();
    }
    if (MyGameManager* menus = MyGameManager::Inst) {
        menus->setScreen("CarPurchasePanelOpen");
    }
}

} // namespace cs
