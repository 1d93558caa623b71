/*
 * Draws a whole laid level into one PNG. An offscreen window is opened on the session's engine,
 * two frames load the scene and lay its road, and then the camera is fitted around the road and
 * the destination. The interface is switched off just for the saved picture. The order matters:
 * the fitting reads the boxes of road surfaces, which exist once those frames have run.
 */
#include "app/LevelMap.h"

#include "app/GameSession.h"
#include "app/WindowedGame.h"
#include "driving/Cam.h"
#include "platform/core/Engine.h"
#include "platform/render/Camera2D.h"
#include "platform/services/DesktopServices.h"
#include "platform/ui/Canvas.h"
#include "road/LastDestinationControl.h"
#include "road/RoadSurface.h"

#include <algorithm>
#include <cstdlib>
#include <limits>

namespace cs {

namespace {
// World units kept in view on each side of the destination's position: one at x = 10 widens the
// picture to at least 7 to 13.
constexpr float kDestinationReach = 3.0f;
} // namespace

WindowedGameConfig LevelMap::offscreenPortrait() {
    // The last argument, 0, leaves a driver already named in the environment alone. SDL reads the
    // variable when its video starts, so this must come before the window is opened.
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    WindowedGameConfig config;
    config.window.width = 1080;
    config.window.height = 1920;
    config.window.hidden = true;
    return config;
}

bool LevelMap::render(GameSession& session, const std::string& file, std::string& error) {
    WindowedGame window(session.engine(), offscreenPortrait());
    window.connectInput(session.services().input());
    if (!window.open(error)) {
        return false;
    }
    session.start();
    Engine& engine = session.engine();
    // Frame 1 loads the game scene; its start lays the road.
    window.frame(engine.config().frameStep);
    window.frame(engine.config().frameStep);

    if (!frameWholeLevel(engine, error)) {
        return false;
    }
    const std::vector<GameObject*> hidden = hideInterface(engine);
    // The result is held back so that the interface is shown again whether or not the file was
    // written.
    const bool saved = window.saveScreenshot(file, error);
    showInterface(hidden);
    return saved;
}

bool LevelMap::frameWholeLevel(Engine& engine, std::string& error) {
    // The box starts inside out, so the first real box replaces all four sides.
    float minX = std::numeric_limits<float>::max(), minY = minX;
    float maxX = -minX, maxY = -minX;
    std::vector<RoadSurface*> surfaces;
    for (GameObject* root : engine.world().roots()) {
        root->getComponentsInChildren<RoadSurface>(surfaces);
    }
    for (RoadSurface* s : surfaces) {
        for (const Box2& b : s->worldBoxes()) {
            minX = std::min(minX, b.minX);
            minY = std::min(minY, b.minY);
            maxX = std::max(maxX, b.maxX);
            maxY = std::max(maxY, b.maxY);
        }
    }
    // The destination stands off the road's end: keep it in the picture with its name.
    if (const LastDestinationControl* destination = LastDestinationControl::Inst) {
        const Vec3 p = destination->transform().position();
        minX = std::min(minX, p.x - kDestinationReach);
        maxX = std::max(maxX, p.x + kDestinationReach);
        minY = std::min(minY, p.y - kDestinationReach);
        maxY = std::max(maxY, p.y + kDestinationReach);
    }
    GameObject* cameraObject = engine.world().find("Main Camera");
    Camera2D* camera = cameraObject ? cameraObject->getComponent<Camera2D>() : nullptr;
    // Tested before the box is used: without surfaces it is still inside out, or holds just the
    // destination.
    if (surfaces.empty() || camera == nullptr) {
        error = "the level laid no road to draw";
        return false;
    }
    const float margin = 4.0f;
    const float halfH = (maxY - minY) * 0.5f + margin;
    const float halfW = (maxX - minX) * 0.5f + margin;
    // The size is half the view's height. A 9:16 picture shows 9/16 of that to each side, so the
    // width asks for halfW * 16 / 9. A road 82 wide and 40 high gives halfW 45 and halfH 24, so
    // the size is 80.
    camera->orthographicSize = std::max(halfH, halfW * 16.0f / 9.0f);
    cameraObject->transform().setPosition({(minX + maxX) * 0.5f, (minY + maxY) * 0.5f, -10.0f});
    return true;
}

std::vector<GameObject*> LevelMap::hideInterface(Engine& engine) {
    std::vector<Canvas*> canvases;
    for (GameObject* root : engine.world().roots()) {
        root->getComponentsInChildren<Canvas>(canvases);
    }
    std::vector<GameObject*> hidden;
    for (Canvas* c : canvases) {
        // A canvas that was already off is not recorded, or showInterface would turn on something
        // the game had hidden.
        if (c->gameObject().activeSelf()) {
            c->gameObject().setActive(false);
            hidden.push_back(&c->gameObject());
        }
    }
    // The ground is laid on under the camera as it goes; a whole level's picture shows the
    // road on plain grass instead of a patch of it around the start.
    const Cam* cam = engine.world().findObjectOfType<Cam>();
    if (GameObject* ground = cam != nullptr ? cam->map.get() : nullptr;
        ground != nullptr && ground->activeSelf()) {
        ground->setActive(false);
        hidden.push_back(ground);
    }
    return hidden;
}

void LevelMap::showInterface(const std::vector<GameObject*>& hidden) {
    // The pointers are borrowed from the world, so the objects must still exist: run no frame that
    // could destroy them between hiding and showing.
    for (GameObject* o : hidden) {
        o->setActive(true);
    }
}

} // namespace cs
