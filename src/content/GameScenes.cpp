/*
 * Registers the two scenes as builders the engine can run, and builds the start scene's splash
 * objects. The game scene's builder carries the data pointer it was given at registration.
 */
#include "content/GameScenes.h"

#include "content/GameSceneContent.h"
#include "platform/core/Engine.h"
#include "rewards/CanvasSplash.h"
#include "rewards/StartSceneControl.h"

namespace cs {

void GameScenes::registerAll(Engine& engine, const SceneData* data) {
    engine.scenes().add(kStart, "Start", buildStart);
    engine.scenes().add(kGame, "Game", [data](Engine& e) { GameSceneContent::build(e, data); });
}

// The three splash pictures hang under one canvas and are made before the control that points to
// them.
void GameScenes::buildStart(Engine& engine) {
    World& w = engine.world();
    GameObject* canvas = w.createObject("Splash Canvas");
    GameObject* tall = w.createObject("Splash Tall Phone", canvas);
    GameObject* phone = w.createObject("Splash Phone", canvas);
    GameObject* tablet = w.createObject("Splash Tablet", canvas);

    GameObject* control = w.createObject("Start Scene");
    auto* start = control->addComponent<StartSceneControl>();
    start->splash_iPhoneX = tall;
    start->splash_iPhone = phone;
    start->splash_iPad = tablet;

    GameObject* holder = w.createObject("Canvas Splash");
    auto* splash = holder->addComponent<CanvasSplash>();
    // These three hang under the object that carries their control, so they share its place in the
    // object tree.
    splash->SecondSplash = w.createObject("Second Splash", holder);
    splash->iPhoneSplash = w.createObject("Phone Splash", holder);
    splash->iPadSplash = w.createObject("Tablet Splash", holder);
}

} // namespace cs
