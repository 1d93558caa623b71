#include "menus/DeviceSupport.h"

#include "game/GameManager.h"
#include "game/ProgressKeys.h"
#include "hud/GameCanvasControl.h"
#include "platform/core/Engine.h"
#include "platform/core/SingleInstance.h"
#include "platform/render/Camera2D.h"
#include "platform/services/Application.h"
#include "platform/services/Clock.h"
#include "platform/services/Screen.h"
#include "platform/store/KeyValueStore.h"
#include "platform/ui/RectTransform.h"

#include <cerrno>
#include <cstdlib>
#include <utility>

namespace cs {

std::string DeviceSupport::encodeStamp(long long seconds) {
    return std::to_string(seconds);
}

bool DeviceSupport::decodeStamp(const std::string& text, long long& seconds) {
    if (text.empty()) {
        return false;
    }
    errno = 0;
    char* end = nullptr;
    const long long value = std::strtoll(text.c_str(), &end, 10);
    if (errno != 0 || end == nullptr || *end != '\0') {
        return false;
    }
    seconds = value;
    return true;
}

void DeviceSupport::awake() {
    if (!keepSingleInstance(this, Instance)) {
        return;
    }
    if (Application* app = engine().services().application) {
        app->setTargetFrameRate(60);
    }
    longDevice = screenRatio() > kLongScreen;
}

void DeviceSupport::onDestroy() {
    releaseSingleInstance(this, Instance);
}

double DeviceSupport::screenRatio() const {
    const Screen* screen = engine().services().screen;
    if (screen == nullptr || screen->width() <= 0) {
        return 16.0 / 9.0;
    }
    return static_cast<double>(screen->height()) / static_cast<double>(screen->width());
}

void DeviceSupport::start() {
    // Once a run, in the first game scene: the object survives every later load.
    giftCheck();
}

void DeviceSupport::giftCheck() {
    const KeyValueStore* store = engine().services().store;
    long long since = 0;
    if (store != nullptr && !decodeStamp(store->getString(ProgressKeys::SysString), since)) {
        // A stamp that does not read as a time would hold every gift back for good: the
        // period starts again now.
        SaveCurrentTime();
        return;
    }
    if (CalculateTimeSpan() < kGiftHours) {
        return;
    }
    // The period starts again only with the gift handed over; without a panel the gift
    // waits for the next launch.
    GameManager* manager = GameManager::Instance;
    if (manager != nullptr && manager->ActivateVIPGiftPanel()) {
        SaveCurrentTime();
    }
}

void DeviceSupport::SaveCurrentTime() {
    KeyValueStore* store = engine().services().store;
    const Clock* clock = engine().services().clock;
    if (store != nullptr && clock != nullptr) {
        store->setString(ProgressKeys::SysString, encodeStamp(clock->nowSeconds()));
    }
}

double DeviceSupport::CalculateTimeSpan() const {
    const KeyValueStore* store = engine().services().store;
    const Clock* clock = engine().services().clock;
    long long since = 0;
    if (store == nullptr || clock == nullptr ||
        !decodeStamp(store->getString(ProgressKeys::SysString), since)) {
        // An unreadable stamp counts as no time passed (the gift check rewrites it).
        return 0.0;
    }
    // A clock set back before the stamp counts as no time passed.
    const long long elapsed = clock->nowSeconds() - since;
    return elapsed > 0 ? static_cast<double>(elapsed) / 3600.0 : 0.0;
}

void DeviceSupport::ReshuffleInspireText() {
    Random& random = engine().random();
    const int n = static_cast<int>(InspirationTexts.size());
    for (int i = 0; i < n; ++i) {
        const int j = random.range(i, n);
        std::swap(InspirationTexts[static_cast<size_t>(i)],
                  InspirationTexts[static_cast<size_t>(j)]);
    }
}

void DeviceSupport::setUpDeviceSupport() {
    GameCanvasControl* hud = GCC.get();
    if (hud != nullptr && !InspireTextShuffled) {
        InspireTextShuffled = true;
        InspirationTexts = hud->InspirationTexts;
        ReshuffleInspireText();
    }
    if (hud != nullptr) {
        hud->InspirationTexts = InspirationTexts;
    }
    const double ratio = screenRatio();
    if (ratio > kLongScreen) {
        longDevice = true;
        if (GameObject* panel = hud != nullptr ? hud->PickUpPanel.get() : nullptr) {
            if (auto* rect = panel->getComponent<RectTransform>()) {
                rect->anchoredPosition.y -= kLongPanelDrop;
            }
        }
    }
    GameObject* cameraObject = engine().world().findWithTag("MainCamera");
    if (Camera2D* camera = cameraObject ? cameraObject->getComponent<Camera2D>() : nullptr) {
        const Screen* screen = engine().services().screen;
        const float r =
            screen != nullptr && screen->width() > 0
                ? static_cast<float>(screen->height()) / static_cast<float>(screen->width())
                : kWideAspect;
        // Keep the visible width of a 16:9 screen.
        camera->orthographicSize = r <= kWideAspect ? kCameraSize : r * kCameraSize / kWideAspect;
    }
}

} // namespace cs
