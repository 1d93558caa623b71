/*
 * Deals passengers out along the road and tells the car how to reach them. SpawnMen shuffles the
 * templates, spawns one for each pick-up line as far as the templates go, and puts the copies that
 * have a ManController into the car's MenToPickUpList, where the car's callbacks later find them
 * by index. The spawner's references, point lists and passengerLinks have to be filled before that
 * call, since they are copied into the figures as they are made. RndColor is drawn in awake and is
 * static, so figures and line furniture share one draw.
 */
#include "driving/ManSpawner.h"

#include "driving/ManController.h"
#include "driving/TargetWalker.h"
#include "hud/GameCanvasControl.h"
#include "platform/core/Engine.h"
#include "platform/render/SpriteRenderer.h"
#include "road/DropLineControl.h"
#include "road/IndexControl.h"
#include "road/PickUpLineControl.h"

namespace cs {

namespace {

// Gives null for an index outside the list, for an empty entry and for an object without a
// ManController, so the callbacks need just one test.
ManController* passengerAt(TargetWalker& car, int index) {
    if (index < 0 || index >= static_cast<int>(car.MenToPickUpList.size())) {
        return nullptr;
    }
    GameObject* o = car.MenToPickUpList[static_cast<size_t>(index)].get();
    return o != nullptr ? o->getComponent<ManController>() : nullptr;
}

} // namespace

void ManSpawner::awake() {
    Inst = this;
    // The upper bound is exclusive, so the draw is 1 to 14.
    RndColor = engine().random().range(1, 15);
}

Color ManSpawner::lineColour() {
    const ManSpawner* spawner = Inst;
    // The neighbouring palette entry: a RndColor of 14 asks for entry 15, which takes a palette of
    // at least 16 colours.
    const int c = RndColor + 1;
    if (spawner == nullptr || c < 0 || c >= static_cast<int>(spawner->ManColor.size())) {
        return Color::white();
    }
    return spawner->ManColor[static_cast<size_t>(c)];
}

void ManSpawner::ReshuffleMen(std::vector<TemplateId>& MenArray) {
    Random& rnd = engine().random();
    const int n = static_cast<int>(MenArray.size());
    for (int i = 0; i < n; ++i) {
        // The partner comes from i onwards and may be i itself, so entries already dealt are not
        // moved again.
        const int j = rnd.range(i, n);
        std::swap(MenArray[static_cast<size_t>(i)], MenArray[static_cast<size_t>(j)]);
    }
}

void ManSpawner::setPickandDropPoint(int index, ManController& Man) {
    const size_t i = static_cast<size_t>(index);
    if (i < PickUpPoints.size()) {
        if (const PickUpLineControl* line = PickUpPoints[i].get()) {
            if (const IndexControl* marker = line->IC.get()) {
                Man.transform().setPosition(marker->transform().position());
                Man.transform().setRotation(marker->transform().rotation());
            }
        }
    }
    Man.Index = index;
    // Entry i takes over one of the first five pictures; the test on r covers a list shorter than
    // that.
    if (GameCanvasControl* hud = GCC.get(); hud != nullptr && i < hud->PickUpManSprite.size()) {
        const int r = engine().random().range(0, 5);
        if (r < static_cast<int>(hud->PickUpManSprite.size())) {
            hud->PickUpManSprite[i] = hud->PickUpManSprite[static_cast<size_t>(r)];
        }
    }
    if (i < DropOffPoints.size()) {
        if (const DropLineControl* line = DropOffPoints[i].get()) {
            Man.ManDropPoint = line->IG;
        }
    }
    Man.Car = Car;
    Man.LDC = LDC;
}

void ManSpawner::SpawnMen() {
    ReshuffleMen(Men);
    TargetWalker* car = Car.get();
    const Color colour = RndColor >= 0 && RndColor < static_cast<int>(ManColor.size())
                             ? ManColor[static_cast<size_t>(RndColor)]
                             : Color::white();
    // Only as many figures as there are templates.
    const size_t count = std::min(PickUpPoints.size(), Men.size());
    for (size_t i = 0; i < count; ++i) {
        GameObject* copy = engine().templates().spawn(Men[i], &gameObject());
        ManController* man = copy != nullptr ? copy->getComponent<ManController>() : nullptr;
        if (man == nullptr) {
            continue;
        }
        man->GCC = GCC;
        man->links = passengerLinks;
        if (car != nullptr) {
            car->MenToPickUpList.emplace_back(copy);
        }
        setPickandDropPoint(static_cast<int>(i), *man);
        if (auto* r = copy->getComponent<SpriteRenderer>()) {
            r->color = colour;
        }
    }
    if (car != nullptr) {
        // The car turns to its passengers by their place in its list.
        Ref<TargetWalker> self = car;
        // The callbacks hold a Ref to the car and look the passenger up at call time, so they
        // follow the list as it then stands and answer false or do nothing when no one is found.
        car->links.PickedByCar = [self](int index) {
            const ManController* man = self ? passengerAt(*self.get(), index) : nullptr;
            return man != nullptr && man->PickedByCar;
        };
        car->links.walk = [self](int index) {
            if (ManController* man = self ? passengerAt(*self.get(), index) : nullptr) {
                man->walk();
            }
        };
        car->links.walkTowardsDropPoint = [self](int index) {
            if (ManController* man = self ? passengerAt(*self.get(), index) : nullptr) {
                // The box is switched on before the walk starts, because the figure leaves the car
                // carrying it.
                if (GameObject* box = man->OrderBox.get()) {
                    box->setActive(true);
                }
                man->walkTowardsDropPoint();
            }
        };
    }
    if (GameCanvasControl* hud = GCC.get()) {
        hud->ActivateGameCanvas();
    }
}

} // namespace cs
