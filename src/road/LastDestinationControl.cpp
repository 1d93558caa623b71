#include "road/LastDestinationControl.h"

#include "game/ProgressKeys.h"
#include "hud/GameCanvasControl.h"
#include "platform/core/Engine.h"
#include "platform/store/KeyValueStore.h"
#include "road/LocationControl.h"

namespace cs {

namespace {

template <class T> T at(const std::vector<T>& v, int i) {
    return (i >= 0 && i < static_cast<int>(v.size())) ? v[static_cast<size_t>(i)] : T{};
}

int storedInt(Engine& engine, const char* key) {
    const KeyValueStore* store = engine.services().store;
    return store != nullptr ? store->getInt(key) : 0;
}

} // namespace

void LastDestinationControl::onDestroy() {
    if (Inst == this) {
        Inst = nullptr;
    }
}

int LastDestinationControl::returnPlacementType(int finalOrNormal, int cityIndex) const {
    if (finalOrNormal == 1) {
        return at(PlacementType, cityIndex);
    }
    return at(NormalPlacementType, storedInt(engine(), ProgressKeys::NormalLocationCount));
}

void LastDestinationControl::PlaceLastPosition(Vec3 lastDropPositiion, int finalOrNormal) {
    const GameCanvasControl* hud = GameCanvasControl::Instance;
    if (hud == nullptr || set) {
        return;
    }
    Vec3 gap;
    if (finalOrNormal == 1) {
        int e = hud->cityInfoIndex;
        if (e == 0 && storedInt(engine(), ProgressKeys::NewYorkShown) == 1) {
            e = 13;
        }
        savedCityIndex = e;
        entry_ = e;
        name_ = at(hud->lastLocation, e);
        gap = at(locationGap, e);
    } else {
        const int n = storedInt(engine(), ProgressKeys::NormalLocationCount);
        entry_ = n;
        name_ = at(NormalMonumentName, n);
        gap = at(NormalLocationGap, n);
    }
    if (LocationControl* plate = LocationName.get()) {
        plate->setLoationName(name_);
    }
    transform().setPosition(lastDropPositiion + gap);
    engine().log().line(finalOrNormal == 1 ? "-100" : "+100");
    set = true;
}

} // namespace cs
