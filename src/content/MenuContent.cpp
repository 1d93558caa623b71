/*
 * Builds the menus that lie over the play screen: the home screen with its moving cars, the pause,
 * exit, rating and gift overlays, the consent windows, the flying coins and the speed streaks.
 * Button presses go through small handlers to the controls, mainly MyGameManager, which is created
 * first because the home screen's buttons point at it. The home screen's control is then passed on
 * to the car, overlay and coin builders. The play screen and the garage should be built
 * beforehand, since parts of both are looked up here; if they are absent those parts are skipped.
 * The consent windows are made once per run.
 */
#include "content/MenuContent.h"

#include "content/UiPieces.h"
#include "game/GameManager.h"
#include "hud/CoinFlight.h"
#include "hud/GameCanvasControl.h"
#include "hud/GameOverPanelControl.h"
#include "hud/SpeedStreaks.h"
#include "menus/AndriodRatingManager.h"
#include "menus/AppVersion.h"
#include "menus/GarageControl.h"
#include "menus/HomeCarDestroyer.h"
#include "menus/HomeCarMoveManager.h"
#include "menus/HomePanelCanvasControl.h"
#include "menus/HomePanelControl.h"
#include "menus/LeaderBoardManager.h"
#include "menus/MyGameManager.h"
#include "menus/RotateAndMoveCar.h"
#include "menus/SettingsPanelControl.h"
#include "menus/UICameraControl.h"
#include "menus/URLButton.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/physics/BoxCollider2D.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "rewards/GDPRConsentManager.h"
#include "rewards/PrivacyButtonControl.h"
#include "rewards/ToggleButton.h"
#include "rewards/VIPGiftPanelControl.h"

#include <functional>
#include <string>

namespace cs {

namespace {

using ui_pieces::fullScreen;
using ui_pieces::image;
using ui_pieces::kGold;
using ui_pieces::kInk;
using ui_pieces::kMuted;
using ui_pieces::Place;
using ui_pieces::rect;
using ui_pieces::sliced;

// Above the play screen (20): the home screen, the decorative cars on its road, the
// overlays, and the consent windows over everything of the game.
constexpr int kHomeOrder = 30;
// One above the home canvas so that the cars show on its painted road, and below the overlays so
// that a card or the dimmer covers them.
constexpr int kHomeCarOrder = 31;
constexpr int kOverlayOrder = 40;
// Has to be the highest of the four, as a consent window may open while a card or the dimmer is
// showing.
constexpr int kConsentOrder = 50;

const Color kSky{0.56f, 0.8f, 0.96f, 1.0f};
const Color kGrass{0.55f, 0.78f, 0.42f, 1.0f};
const Color kAsphalt{0.27f, 0.29f, 0.33f, 1.0f};
const Color kGreen{0.18f, 0.72f, 0.36f, 1.0f};
const Color kGiftCard{0.17f, 0.2f, 0.36f, 1.0f};
const Color kLink{0.13f, 0.42f, 0.85f, 1.0f};

// The home picture's road, in canvas pixels from the screen's centre; the decorative cars
// drive on it in world units (120 canvas pixels to the unit on the home screen's camera).
constexpr float kRoadY = -420.0f;
// Used for the height of the main road and the width of the side road, so the two match; in world
// units it is 150 / 120 = 1.25.
constexpr float kRoadWidth = 150.0f;
constexpr float kSideRoadX = 250.0f;
// Turns canvas positions into positions for the cars: the 1080 by 1920 screen is 9 by 16 units,
// and the road at -420 lies at -3.5. If the camera's size changes without this, the cars leave the
// painted road.
constexpr float kPixelsPerUnit = 120.0f;

// Makes a rect whose position is measured from the parent's centre. It sets neither anchors nor
// pivot and relies on the RectTransform defaults for that; pieces tied to an edge use rect()
// instead.
RectTransform* centred(World& w, GameObject* parent, const char* name, Vec2 size, Vec2 at) {
    GameObject* o = w.createObject(name, parent);
    auto* rt = o->addComponent<RectTransform>();
    rt->sizeDelta = size;
    rt->anchoredPosition = at;
    return rt;
}

// A plain coloured rectangle filling its rect.
Image* fill(RectTransform* rt, Color c) {
    // The white picture has to stretch to any shape, such as the 1080 by 150 road, so keeping its
    // aspect is switched off.
    Image* i = image(rt, "ui/white", c);
    i->preserveAspect = false;
    return i;
}

// Menu labels never take a press from the button under them.
Text* text(RectTransform* rt, const std::string& s, float size, Color c) {
    // Calls the shared helper by its full name, because this function has the same short name and
    // would otherwise be the one found. It takes no alignment; callers that need one set it on the
    // returned Text.
    Text* t = ui_pieces::text(rt, s, size, c);
    t->raycastTarget = false;
    return t;
}

// Adds a Button and moves the handler into it. Handlers run long after the builder has returned,
// so they must capture plain pointers by value and never references to a builder's locals.
Button* button(RectTransform* rt, std::function<void()> onClick) {
    auto* b = rt->gameObject().addComponent<Button>();
    b->onClick.connect(std::move(onClick));
    return b;
}

// A wide button with a label.
Button* wideButton(World& w, GameObject* parent, const char* name, const char* sprite,
                   const char* label, Vec2 size, Vec2 at, std::function<void()> onClick) {
    // The label's box is as large as the button and sits 6 higher, so the words look centred on
    // the raised face of the sprite.
    RectTransform* rt = centred(w, parent, name, size, at);
    sliced(rt, sprite);
    text(centred(w, &rt->gameObject(), "Label", size, {0, 6}), label, 52, Color::white());
    return button(rt, std::move(onClick));
}

// A round button with an icon.
Button* roundButton(World& w, GameObject* parent, const char* name, const char* icon, float size,
                    Vec2 at, std::function<void()> onClick) {
    // The icon takes 60 percent of the disc, 102 on a disc of 170, and lets presses through to the
    // disc, which carries the Button.
    RectTransform* rt = centred(w, parent, name, {size, size}, at);
    image(rt, "ui/button-round");
    image(centred(w, &rt->gameObject(), "Icon", {size * 0.6f, size * 0.6f}, {}), icon)
        ->raycastTarget = false;
    return button(rt, std::move(onClick));
}

// A card overlay hidden by scale, with a title.
GameObject* card(World& w, GameObject* parent, const char* name, Vec2 size, const char* title) {
    // Placed 80 above the centre; the title's box is 60 narrower than the card, so 760 on a card
    // of 820.
    RectTransform* rt = centred(w, parent, name, size, {0, 80});
    sliced(rt, "ui/panel");
    text(rect(w, &rt->gameObject(), "Title", {{0.5f, 1}, {size.x - 60, 120}, {0, -40}}), title, 68,
         kInk);
    // The card stays active at zero scale, so the control that keeps the returned object shows it
    // by scaling it up, with no activation needed.
    rt->gameObject().transform().setLocalScale({0, 0, 0});
    return &rt->gameObject();
}

Text* note(World& w, GameObject* parent, const std::string& s, Vec2 size, Vec2 at) {
    Text* t = text(centred(w, parent, "Note", size, at), s, 42, kMuted);
    return t;
}

// Home screen: sky, building, the road with its side road, title, cash, tap picture, the
// two columns and the version.
void buildHome(World& w, GameObject* canvas, MyGameManager& menus, GameCanvasControl& hud,
               HomePanelControl*& homeOut) {
    // The first child of the canvas and the parent of the rest of the home screen, so what is
    // added below draws over the sky in the order of creation.
    RectTransform* panelRect = fullScreen(w, canvas, "HomePanel");
    fill(panelRect, kSky);
    GameObject* home = &panelRect->gameObject();
    auto* control = home->addComponent<HomePanelControl>();
    // Handed back through the reference parameter because the car, overlay and coin builders that
    // run next need this control.
    homeOut = control;
    menus.HomePanel = home;

    RectTransform* ground = rect(w, home, "Ground", {{0.5f, 0}, {1080, 0}, {0, 0}});
    // Overrides the anchors set by rect(): the ground now spans the full width and the lower half
    // of the parent. With sizeDelta at zero its size comes from the anchors alone, so it fits
    // screens of any shape.
    ground->anchorMin = {0, 0};
    ground->anchorMax = {1, 0.5f};
    ground->sizeDelta = {0, 0};
    fill(ground, kGrass)->raycastTarget = false;
    RectTransform* building = centred(w, home, "BuildingSP", {620, 620}, {0, 260});
    menus.BuildingSP = image(building, "scenery/block-0");
    menus.BuildingSP->raycastTarget = false;
    // The choices for the picture behind the road; the first is the one already shown, so the
    // screen is complete before another is picked.
    for (const char* b :
         {"scenery/block-0", "scenery/block-1", "scenery/block-2", "scenery/block-3",
          "scenery/house-0", "scenery/house-1", "scenery/house-2", "scenery/house-3",
          "scenery/shop-0", "scenery/shop-1"}) {
        menus.Building.emplace_back(b);
    }
    RectTransform* road = centred(w, home, "HomeRoad", {1080, kRoadWidth}, {0, kRoadY});
    fill(road, kAsphalt)->raycastTarget = false;
    // The distance from the main road's middle line to the bottom of a 1920-high screen: 960 - 420
    // = 540. The side road is centred half of that lower, at -690, and so runs from -420 to -960,
    // overlapping the main road with no seam.
    const float sideLength = 960.0f + kRoadY;
    RectTransform* side = centred(w, home, "HomeSideRoad", {kRoadWidth, sideLength},
                                  {kSideRoadX, kRoadY - sideLength / 2.0f});
    fill(side, kAsphalt)->raycastTarget = false;
    for (int i = 0; i < 9; ++i) {
        // Nine dashes of 60 at steps of 120 have their middles from -480 to 480, which leaves
        // equal margins at both sides of the screen.
        RectTransform* dash = centred(w, home, "Dash", {60, 10}, {-480.0f + i * 120.0f, kRoadY});
        fill(dash, Color{1, 1, 1, 0.8f})->raycastTarget = false;
    }

    RectTransform* title = rect(w, home, "Title", {{0.5f, 1}, {1000, 170}, {0, -150}});
    text(title, "CURBSIDE", 150, Color::white());
    // buildCoinFlight finds this pill by the name "CashPanel" to send coins to it, so renaming it
    // here means renaming it there.
    RectTransform* cash = rect(w, home, "CashPanel", {{1, 1}, {330, 96}, {-36, -40}});
    sliced(cash, "ui/panel-dark");
    image(rect(w, &cash->gameObject(), "Coin", {{0, 0.5f}, {72, 72}, {18, 0}}), "icons/coin");
    menus.CashTextHomePanel =
        text(rect(w, &cash->gameObject(), "CashTextHomePanel", {{1, 0.5f}, {220, 80}, {-24, 0}}),
             "0", 54, Color::white());
    menus.CashTextHomePanel->alignment = Alignment::MiddleRight;

    // The play button: the pulsing picture puts the home screen away.
    RectTransform* tap = centred(w, home, "taptext", {240, 240}, {0, -130});
    // The first touch drives: the picture shows a finger held down, and says so.
    control->taptext = image(tap, "ui/hold-to-drive");
    text(centred(w, &tap->gameObject(), "Label", {600, 80}, {0, -170}), "HOLD TO DRIVE", 60,
         Color::white());
    // Copied into a local pointer so that the handler captures the pointer itself. The control
    // lives on the menu canvas and the button on the home canvas, so the two have to be removed
    // together.
    MyGameManager* play = &menus;
    button(tap, [play] { play->PlayGameBtnClick(); });

    // Left column: the settings gear with its strip, the quick menu.
    auto column = [&](const char* name, bool left, float y) {
        // Both columns start pushed outwards by the same amount, the left one at -kInX from the
        // left edge and the right one at +kInX from the right edge, ready to be slid in.
        RectTransform* rt = rect(w, home, name,
                                 {{left ? 0.0f : 1.0f, 0.5f},
                                  {150, 150},
                                  {left ? -HomePanelControl::kInX : HomePanelControl::kInX, y}});
        // With the pivot in the middle, x is measured to the button's centre on either side, so
        // one constant serves both columns.
        rt->pivot = {0.5f, 0.5f};
        Image* img = image(rt, "ui/button-round");
        return img;
    };
    Image* gear = column("SettingsButton", true, 460);
    GameObject* g = &gear->gameObject();
    // A rect without size at the gear's centre: it only serves as an origin for the strip's parts,
    // and being a child of the gear it slides in with it.
    RectTransform* strip = rect(w, g, "SettingsStrip", {{0.5f, 0.5f}, {0, 0}, {0, 0}});
    auto* settings = strip->gameObject().addComponent<SettingsPanelControl>();
    RectTransform* bg =
        rect(w, &strip->gameObject(), "SettingsBG", {{0, 0.5f}, {610, 136}, {40, 0}});
    settings->SettingsBG = sliced(bg, "ui/panel-dark");
    // Folded flat in x only, so that it can unroll sideways at its full height, while the icons on
    // it start at zero scale in both directions.
    bg->gameObject().transform().setLocalScale({0, 1, 1});
    auto toggle = [&](const char* name, const char* icon, int i, std::function<void()> onClick) {
        // Five across between the gear and the garage button, with room before the garage.
        RectTransform* rt = centred(w, &strip->gameObject(), name, {100, 100},
                                    {150.0f + static_cast<float>(i) * 106.0f, 0});
        // The icons' middles lie at 150, 256, 362, 468 and 574, so the last one ends at 624,
        // inside the background, which runs from 40 to 650. A sixth would fall off its end.
        Image* img = image(rt, icon);
        button(rt, std::move(onClick));
        rt->gameObject().transform().setLocalScale({0, 0, 0});
        return img;
    };
    settings->AudioButton = toggle("AudioButton", "icons/sound-on", 0,
                                   [settings] { settings->OnAudioButtonPressed(); });
    settings->VibrationButton = toggle("VibrationButton", "icons/vibration-on", 1,
                                       [settings] { settings->OnVibrationButtonPressed(); });
    settings->GDPRButton =
        toggle("GDPRButton", "icons/privacy", 2, [settings] { settings->OnGDPRButtonPressed(); });
    settings->GDPRButton->gameObject().addComponent<PrivacyButtonControl>();
    // A second copy of the control's pointer, captured by value in the handlers from here to the
    // end of the function.
    MyGameManager* m = &menus;
    settings->ShareButton =
        toggle("ShareButton", "icons/share", 3, [m] { m->ShareTextInAnroid(); });
    settings->RateButton = toggle("RateButton", "icons/rate", 4, [m] { m->RateUsBtnClick(); });
    RectTransform* gearIcon = centred(w, g, "settingsButton", {96, 96}, {});
    settings->settingsButton = image(gearIcon, "icons/gear");
    // The press area is the round disc, not the gear picture on it, because the Button goes on the
    // parent object.
    button(g->getComponent<RectTransform>(), [settings] { settings->OnSettingsButtonPressed(); });
    menus.SoundOnNew = Sprite("icons/sound-on");
    menus.SoundOffNew = Sprite("icons/sound-off");
    menus.VibrateOn = Sprite("icons/vibration-on");
    menus.VibrateOff = Sprite("icons/vibration-off");

    Image* quick = column("QuickMenuButton", true, 220);
    GameObject* q = &quick->gameObject();
    // Another rect without size, holding the items that drop down below the quick menu button.
    RectTransform* menu = rect(w, q, "SettingPanel", {{0.5f, 0.5f}, {0, 0}, {0, 0}});
    menus.SettingPanel = &menu->gameObject();
    auto item = [&](const char* name, const char* icon, int i, std::function<void()> onClick) {
        // Items hang below the button at steps of 140, which leaves 20 between discs of 120: slot
        // 1 is at -310 and slot 2 at -450. Slot 0, at -170, is taken by the sound item built by
        // hand below.
        RectTransform* rt = centred(w, &menu->gameObject(), name, {120, 120},
                                    {0, -170.0f - static_cast<float>(i) * 140.0f});
        Image* img = image(rt, "ui/button-round");
        image(centred(w, &rt->gameObject(), "Icon", {72, 72}, {}), icon)->raycastTarget = false;
        button(rt, std::move(onClick));
        rt->gameObject().transform().setLocalScale({0, 0, 0});
        return img;
    };
    // The sound item is a disc like its neighbours; its icon is the picture that switches.
    RectTransform* soundRect =
        centred(w, &menu->gameObject(), "SoundButton", {120, 120}, {0, -170});
    image(soundRect, "ui/button-round");
    menus.SoundButton =
        image(centred(w, &soundRect->gameObject(), "Icon", {72, 72}, {}), "icons/sound-on");
    // The icon must not take the press from its disc, even though it is the icon and not the disc
    // that the control holds.
    menus.SoundButton->raycastTarget = false;
    button(soundRect, [m] { m->OnAudioBtnClick(); });
    soundRect->gameObject().transform().setLocalScale({0, 0, 0});
    item("RateUsButton", "icons/rate", 1, [m] { m->RateUsBtnClick(); });
    item("QuickShareButton", "icons/share", 2, [m] { m->ShareTextInAnroid(); });
    // The holder starts shifted down by kQuickMenuDrop with its items at zero scale, so opening
    // the menu has to bring back both the position and the scales.
    menu->gameObject().transform().setLocalPosition({0, -MyGameManager::kQuickMenuDrop, 0});
    menus.SoundOn = Sprite("icons/sound-off");
    menus.SoundOff = Sprite("icons/sound-on");
    RectTransform* chevron = centred(w, q, "settingIcon", {90, 90}, {});
    image(chevron, "icons/play")->raycastTarget = false;
    // A quarter turn clockwise makes the right-pointing play icon point down, so no extra picture
    // is needed.
    chevron->gameObject().transform().setLocalRotation(-90.0f);
    menus.settingIcon = &chevron->gameObject();
    button(q->getComponent<RectTransform>(), [m] { m->SettingsBtnClick(); });

    // Right column: the garage with its label and badge, the leaderboard.
    Image* garage = column("GarageButton", false, 460);
    GameObject* gb = &garage->gameObject();
    text(rect(w, gb, "Label", {{0.5f, 0}, {240, 60}, {0, -64}}), "GARAGE", 40, Color::white());
    RectTransform* badgeHolder = rect(w, gb, "IndicatorPanel", {{1, 1}, {56, 56}, {6, 6}});
    image(centred(w, &badgeHolder->gameObject(), "Badge", {56, 56}, {}), "ui/badge")
        ->raycastTarget = false;
    image(centred(w, gb, "Icon", {90, 90}, {}), "icons/garage")->raycastTarget = false;
    // Two controls share the same holder, so either one can show or hide the badge; the picture
    // inside it needs no reference of its own.
    control->IndicatorPanel = &badgeHolder->gameObject();
    menus.IndicatorPanel = &badgeHolder->gameObject();
    GameCanvasControl* display = &hud;
    // This press goes to the play screen's display, not to the menu control, because the display
    // holds the reference to the garage.
    button(gb->getComponent<RectTransform>(), [display] { display->OnGarageButtonpressed(); });

    Image* board = column("LeaderBoardButton", false, 220);
    GameObject* lb = &board->gameObject();
    text(rect(w, lb, "Label", {{0.5f, 0}, {240, 60}, {0, -64}}), "SCORES", 40, Color::white());
    // An empty second child puts the icon at index 2, the same place it has in the garage button,
    // whose second child is the badge holder.
    w.createObject("Empty", lb)->addComponent<RectTransform>();
    image(centred(w, lb, "Icon", {90, 90}, {}), "icons/leaderboard")->raycastTarget = false;
    button(lb->getComponent<RectTransform>(), [control] { control->OnLeaderBoardButtonPressed(); });

    // Each list is given from top to bottom, the button at 460 before the one at 220.
    control->LeftSideButtons = {gear, quick};
    control->RightSideButtons = {garage, board};

    RectTransform* version = rect(w, home, "Version", {{1, 0}, {300, 50}, {-24, 150}});
    // The smallest text that reads on a narrow phone (12 CSS pixels at 390).
    Text* versionText = text(version, "", 34, Color{1, 1, 1, 0.7f});
    versionText->alignment = Alignment::MiddleRight;
    // The label is made without text and handed to this component, which is the one to fill in the
    // version.
    version->gameObject().addComponent<AppVersion>()->txtVersion = versionText;
}

// The decorative cars: spawn points, a turn and the road's end, fixed to the camera so they
// stay on the home picture's road.
void buildHomeCars(Engine& engine, GameObject& camera, HomePanelControl& home) {
    World& w = engine.world();
    TemplateRegistry& templates = engine.templates();
    std::vector<TemplateId> cars;
    for (int i = 0; i < 6; ++i) {
        const std::string name = "Home Car " + std::to_string(i);
        // The registry belongs to the engine, not to the world, so a template may already be there
        // from an earlier load. Looking it up first avoids adding it twice; an empty id means not
        // found.
        TemplateId t = templates.find(name);
        if (!t) {
            // Runs later, each time a car is made, so the number and the name are captured by
            // value; the loop's own variables are gone by then.
            t = templates.add(name, [i, name](World& world) {
                GameObject* o = world.createObject(name);
                auto* sprite = o->addComponent<SpriteRenderer>();
                sprite->sprite = Sprite("traffic/car-" + std::to_string(i));
                sprite->sortingOrder = kHomeCarOrder;
                o->transform().setLocalScale({0.8f, 0.8f, 1.0f});
                // Kinematic, so gravity and collisions do not move the car, while its trigger box
                // still lets the turn and the road's end notice it.
                o->addComponent<Rigidbody2D>()->setBodyType(BodyType::Kinematic);
                auto* box = o->addComponent<BoxCollider2D>();
                box->setSize({0.5f, 0.5f});
                box->setTrigger(true);
                return o;
            });
        }
        cars.push_back(t);
    }
    GameObject* road = w.createObject("Home Cars", &camera);
    road->transform().setLocalPosition({0, 0, 10});
    const float y = kRoadY / kPixelsPerUnit;
    const float sideX = kSideRoadX / kPixelsPerUnit;
    // Half the screen's width, 4.5 units, plus one: cars appear and vanish at 5.5, out of sight
    // beyond the edge.
    const float edge = 540.0f / kPixelsPerUnit + 1.0f;
    // Makes a marker at a position relative to the camera. Heading is in degrees anticlockwise
    // from straight up, so 0 drives up the screen and 90 drives left.
    auto point = [&](const char* name, Vec2 at, float heading) {
        GameObject* o = w.createObject(name, road);
        o->transform().setLocalPosition({at.x, at.y, 0});
        o->transform().setLocalRotation(heading);
        return o;
    };
    // Makes the marker notice cars without blocking them; a solid box would be an obstacle on the
    // road.
    auto trigger = [&](GameObject* o, Vec2 size) {
        auto* box = o->addComponent<BoxCollider2D>();
        box->setSize(size);
        box->setTrigger(true);
    };
    // One car comes in from the right along the road, the other up the side road and turns.
    GameObject* fromRight = point("Home Car Spawn Right", {edge, y}, 90.0f);
    GameObject* fromBelow =
        point("Home Car Spawn Below", {sideX, -960.0f / kPixelsPerUnit - 1.0f}, 0.0f);
    GameObject* turn = point("Home Car Turn", {sideX, y}, 0.0f);
    // The angle equals the heading of the right-hand spawn point, so a car from below leaves the
    // turn in the same direction, towards the end on the left.
    turn->addComponent<RotateAndMoveCar>()->Angle = 90.0f;
    trigger(turn, {0.3f, 0.3f});
    GameObject* end = point("Home Car End", {-edge, y}, 0.0f);
    end->addComponent<HomeCarDestroyer>();
    // Three units high against a road of 1.25, so a car slightly off the middle line still meets
    // it and is not left driving on for ever.
    trigger(end, {0.5f, 3.0f});
    auto* manager = road->addComponent<HomeCarMoveManager>();
    manager->CarList = cars;
    // Despite its name this list receives the two spawn points. Removing cars is the job of the
    // HomeCarDestroyer on the end marker.
    manager->CarDestroyer = {ObjectRef(fromRight), ObjectRef(fromBelow)};
    // The home control gets the parent of all markers, so one reference covers the whole
    // arrangement.
    home.HomeCars = road;
}

void buildOverlays(Engine& engine, GameObject* canvas, MyGameManager& menus, HomePanelControl& home,
                   GameManager& manager) {
    // Everything below shares one canvas, where later children draw over earlier ones: pause
    // button, dimmer, cards, gift. Keep that order when adding a panel, or it may end up under the
    // dimmer.
    World& w = engine.world();
    MyGameManager* m = &menus;
    // The pause button lies under the dimmer of every overlay on this canvas.
    RectTransform* pauseRect = rect(w, canvas, "PauseButton", {{0, 0}, {130, 130}, {40, 200}});
    image(pauseRect, "ui/button-round");
    image(centred(w, &pauseRect->gameObject(), "Icon", {70, 70}, {}), "icons/pause")
        ->raycastTarget = false;
    button(pauseRect, [m] { m->PlayScreenPauseButtonClick(); });
    // Hidden until play starts; the same object goes to both the home control and the menu
    // control, so each can switch it.
    pauseRect->gameObject().setActive(false);
    home.PauseButton = &pauseRect->gameObject();
    // The play screen's only control.
    menus.pController = &pauseRect->gameObject();

    RectTransform* dim = fullScreen(w, canvas, "TransfrentBg");
    // Unlike the painted fills on the home screen this one keeps taking presses, so while it is
    // active nothing under it can be pressed.
    fill(dim, Color{0.02f, 0.03f, 0.07f, 0.6f});
    dim->gameObject().setActive(false);
    menus.TransfrentBg = &dim->gameObject();

    // The two buttons below are 330 wide at -180 and 180, which leaves a gap of 30 between them;
    // the rating card uses the same arrangement.
    GameObject* exitPanel = card(w, canvas, "ExitPanel", {820, 560}, "LEAVING SO SOON?");
    note(w, exitPanel, "Your progress is saved.", {760, 80}, {0, 40});
    wideButton(w, exitPanel, "ExitNoButton", "ui/button-primary", "STAY", {330, 140}, {-180, -170},
               [m] { m->ExitNoButtonClick(); });
    wideButton(w, exitPanel, "ExitYesButton", "ui/button-secondary", "QUIT", {330, 140},
               {180, -170}, [m] { m->ExitYesButtonClick(); });
    menus.ExitPanel = exitPanel;

    GameObject* rate = card(w, canvas, "RateUSPanel", {820, 620}, "ENJOYING THE RIDE?");
    for (int i = 0; i < 5; ++i) {
        image(centred(w, rate, "Star", {100, 100}, {(i - 2) * 115.0f, 70}), "ui/star-on")
            ->raycastTarget = false;
    }
    note(w, rate, "Tell us with a few stars.", {760, 70}, {0, -50});
    wideButton(w, rate, "RateLaterButton", "ui/button-secondary", "LATER", {330, 140}, {-180, -200},
               [m] { m->RateletterBtnClick(); });
    wideButton(w, rate, "RateNowButton", "ui/button-primary", "RATE", {330, 140}, {180, -200},
               [m] { m->RateNowButtonCLick(); });
    menus.RateUSPanel = rate;

    GameObject* pause = card(w, canvas, "PausePanel", {820, 520}, "PAUSED");
    roundButton(w, pause, "HomeButton", "icons/home", 170, {-230, -60},
                [m] { m->PlayScreenHomeButtonClick(); });
    roundButton(w, pause, "ResumeButton", "icons/play", 210, {0, -60},
                [m] { m->PlayScreenResumeButtonClick(); });
    roundButton(w, pause, "RetryButton", "icons/retry", 170, {230, -60},
                [m] { m->PlayScreenRetryButtonClick(); });
    menus.PausePanel = pause;

    // The gift: a dark backdrop and the card that pops in.
    RectTransform* gift = fullScreen(w, canvas, "VIPGiftPanel");
    fill(gift, Color{0.02f, 0.03f, 0.07f, 0.7f});
    GameObject* gp = &gift->gameObject();
    // The control sits on the backdrop, which is switched on and off, while the card inside it is
    // what scales up.
    auto* giftControl = gp->addComponent<VIPGiftPanelControl>();
    // A card: the title, the gift, the amount on a plate of its own under it, the button.
    RectTransform* giftCard = centred(w, gp, "Panel", {860, 1100}, {0, 60});
    sliced(giftCard, "ui/panel", kGiftCard);
    GameObject* gc = &giftCard->gameObject();
    text(rect(w, gc, "Title", {{0.5f, 1}, {780, 120}, {0, -50}}), "A GIFT FOR YOU", 72,
         Color::white());
    image(centred(w, gc, "Gift", {520, 446}, {0, 150}), "ui/gift-card")->raycastTarget = false;
    RectTransform* amountPlate = centred(w, gc, "AmountPlate", {420, 140}, {0, -170});
    sliced(amountPlate, "ui/panel-dark")->raycastTarget = false;
    image(rect(w, &amountPlate->gameObject(), "Coin", {{0, 0.5f}, {96, 96}, {30, 0}}), "icons/coin")
        ->raycastTarget = false;
    // The figure is taken from the constant in the control, so the amount shown follows when that
    // constant changes.
    text(rect(w, &amountPlate->gameObject(), "Amount", {{1, 0.5f}, {270, 120}, {-30, 0}}),
         "+" + std::to_string(VIPGiftPanelControl::kGift), 96, kGold);
    Button* collect =
        wideButton(w, gc, "CollectButton", "ui/button-primary", "COLLECT", {520, 160}, {0, -390},
                   [giftControl] { giftControl->OnCollectButtonPressed(); });
    giftControl->Panel = gc;
    giftControl->CollectButton = collect;
    // Both effects are found by name in the registry, so they must have been registered before the
    // menus are built and under exactly these names; otherwise the ids stay empty.
    giftControl->MoneyParticle = engine.templates().find("Money Burst");
    giftControl->MoneyText = engine.templates().find("Money Text");
    gc->transform().setLocalScale({0, 0, 0});
    // Switched off on top of the card's zero scale: opening the gift means activating the backdrop
    // first and then scaling the card.
    gp->setActive(false);
    manager.VIPGiftPanel = gp;
}

// Coins that fly to whichever cash counter shows: drawn last on the top menu canvas, so they
// pass over every panel on their way.
void buildCoinFlight(World& w, GameObject* canvas, GameCanvasControl& hud, HomePanelControl& home,
                     GameManager& manager) {
    // Becomes the last child of the menu canvas only because this builder is called after
    // buildOverlays; an overlay added later would cover the coins.
    GameObject* root = w.createObject("Coin Flight", canvas);
    root->addComponent<RectTransform>()->stretch();
    auto* flight = root->addComponent<CoinFlight>();
    // Finds a cash pill by name and gives null when the parent or the child is missing, so a
    // renamed pill does not stop the build but leaves an empty entry in the list.
    auto counter = [](GameObject* under, const char* name) -> RectTransform* {
        GameObject* o = under != nullptr ? under->findChild(name) : nullptr;
        return o != nullptr ? o->getComponent<RectTransform>() : nullptr;
    };
    // The order is garage, home, play screen. Without a garage or a top bar that entry is left out
    // altogether, so positions in this list are not fixed.
    if (GarageControl* garage = manager.GaC.get()) {
        flight->counters.emplace_back(counter(&garage->gameObject(), "CashPanel"));
    }
    flight->counters.emplace_back(counter(&home.gameObject(), "CashPanel"));
    if (RectTransform* top = hud.TopPanel.get()) {
        flight->counters.emplace_back(counter(&top->gameObject(), "CoinPanel"));
    }
    for (int i = 0; i < 8; ++i) {
        // Anchored to the bottom left corner with a centred pivot, so a coin's position is simply
        // the canvas position of its middle. The eight coins are made once here and kept in the
        // list for use in each flight.
        RectTransform* rt = rect(w, root, "Coin", {{0, 0}, {64, 64}, {}, {0.5f, 0.5f}});
        Image* coin = image(rt, "icons/coin");
        // A coin in flight passes over buttons and must not take a press meant for them.
        coin->raycastTarget = false;
        flight->coins.emplace_back(coin);
    }
    // Placed like the coins, from the corner to its middle, so the same coordinates work for both.
    RectTransform* chip = rect(w, root, "CashChange", {{0, 0}, {240, 84}, {}, {0.5f, 0.5f}});
    flight->chipPlate = sliced(chip, "ui/panel-dark");
    flight->chipPlate->raycastTarget = false;
    flight->chip = text(centred(w, &chip->gameObject(), "Label", {220, 80}, {0, 2}), "", 50, kGold);
}

// Light streaks by the road's edges at speed, on the play screen's canvas but first on
// it, so every bar and panel of it lies over them. Made with the menus, after the level.
void buildSpeedStreaks(World& w, GameObject* canvas) {
    RectTransform* root = fullScreen(w, canvas, "SpeedStreaks");
    // By now the play screen's canvas has all its panels, so a new child would draw over them;
    // moving it to index 0 puts it underneath.
    root->gameObject().setSiblingIndex(0);
    auto* streaks = root->gameObject().addComponent<SpeedStreaks>();
    for (int i = 0; i < 6; ++i) {
        RectTransform* rt =
            rect(w, &root->gameObject(), "Streak", {{0, 0}, {22, 260}, {}, {0.5f, 0.5f}});
        Image* s = image(rt, "effects/speed-streak");
        // Lets a streak be stretched along its length without the picture being fitted back to its
        // own shape.
        s->preserveAspect = false;
        s->raycastTarget = false;
        streaks->streaks.emplace_back(s);
    }
}

// The level-end panel's rate prompt gets its two buttons. It sits between the double-money
// button and "TAP TO CONTINUE", clear of both, so that each of the three presses itself.
void buildRatePrompt(World& w, GameCanvasControl& hud) {
    // The panel comes from the play screen's builder, so that has to run first. If the panel or
    // its rate prompt is missing, nothing is changed and no buttons are added.
    GameOverPanelControl* panel = hud.GOPC.get();
    GameObject* rp = panel != nullptr ? panel->RateUSPanel.get() : nullptr;
    if (rp == nullptr) {
        return;
    }
    constexpr float kHeight = 400.0f;
    if (auto* rt = rp->getComponent<RectTransform>()) {
        // Height 400 around -352 covers -152 to -552. The double-money button ends at -145 and on
        // a 1920-high screen "TAP TO CONTINUE" starts at -560, so the gaps are 7 and 8; a taller
        // prompt would overlap one of them.
        rt->sizeDelta.y = kHeight;
        rt->anchoredPosition.y = -352.0f;
    }
    // Runs before the two buttons are added, so it meets only the children made with the panel.
    // They are told apart by name, and only heights change, so the stars keep their spacing.
    for (int i = 0; i < rp->childCount(); ++i) {
        auto* rt = rp->child(i)->getComponent<RectTransform>();
        if (rt == nullptr) {
            continue;
        }
        if (rp->child(i)->name() == "Star") {
            // Measured from the prompt's bottom edge: the buttons end at 22 + 110 = 132 and the
            // stars start at 146.
            rt->anchoredPosition.y = 146.0f;
        } else if (rp->child(i)->name() == "Title") {
            rt->anchoredPosition.y = -14.0f;
            rt->sizeDelta.y = 80.0f;
        }
    }
    auto* rating = rp->addComponent<AndriodRatingManager>();
    auto small = [&](const char* name, const char* sprite, const char* label, float x) {
        RectTransform* rt = rect(w, rp, name, {{0.5f, 0}, {330, 110}, {x, 22}});
        sliced(rt, sprite);
        text(centred(w, &rt->gameObject(), "Label", {330, 110}, {0, 6}), label, 50, Color::white());
        // No handler is connected here; the buttons are handed to the rating component below.
        return rt->gameObject().addComponent<Button>();
    };
    rating->Later = small("Later", "ui/button-secondary", "LATER", -180);
    // At -180 and 180 with a width of 330 the two buttons stand 30 apart and stay inside the
    // 820-wide prompt.
    rating->Rate = small("Rate", "ui/button-primary", "RATE", 180);
}

// The consent windows live as long as the run, on their own canvas with the manager.
void buildConsent(World& w) {
    // The manager from an earlier load is still there, together with its canvas; a second set
    // would put two copies of each window on the screen.
    if (GDPRConsentManager::instance != nullptr) {
        return;
    }
    GameObject* root = w.createObject("Consent Canvas");
    auto* c = root->addComponent<Canvas>();
    c->renderMode = Canvas::RenderMode::Overlay;
    c->sortingOrder = kConsentOrder;
    root->addComponent<HomePanelCanvasControl>();
    auto* consent = root->addComponent<GDPRConsentManager>();
    // Makes a dimmer over the whole screen with a card on it and returns both: the first is what
    // gets switched on and off, the second is where the contents go. Each window starts inactive.
    auto window = [&](const char* name, Vec2 size, const char* title) {
        RectTransform* dim = fullScreen(w, root, name);
        fill(dim, Color{0.02f, 0.03f, 0.07f, 0.65f});
        RectTransform* rt = centred(w, &dim->gameObject(), "Card", size, {0, 0});
        sliced(rt, "ui/panel");
        // Room for a title of two lines under the card's top edge.
        text(rect(w, &rt->gameObject(), "Title", {{0.5f, 1}, {size.x - 100, 170}, {0, -56}}), title,
             58, kInk);
        dim->gameObject().setActive(false);
        return std::make_pair(&dim->gameObject(), &rt->gameObject());
    };
    const auto firstWin = window("consentWindow", {900, 1220}, "YOUR DATA, YOUR CHOICE");
    GameObject* first = firstWin.first;
    GameObject* firstCard = firstWin.second;
    image(centred(w, firstCard, "Art", {380, 380}, {0, 160}), "ui/consent-art")->raycastTarget =
        false;
    note(w, firstCard, "Ads may be picked to suit you.", {820, 64}, {0, -70});
    note(w, firstCard, "Change it any time in settings.", {820, 64}, {0, -136});
    wideButton(w, firstCard, "GiveConsentButton", "ui/button-primary", "I AGREE", {600, 140},
               {0, -300}, [consent] { consent->OnGiveConsentButtonPressed(); });
    wideButton(w, firstCard, "ManageDataSettingsButton", "ui/button-secondary", "MANAGE DATA",
               {600, 130}, {0, -460}, [consent] { consent->OnManageDataSettingsButtonPressed(); });
    // The manager gets the dimmer, not the card, so that hiding a window also takes away its dark
    // backdrop.
    consent->consentWindow = first;

    const auto manageWin = window("consentManageDataWindow", {900, 800}, "MANAGE YOUR DATA");
    GameObject* manage = manageWin.first;
    GameObject* manageCard = manageWin.second;
    note(w, manageCard, "Choose what the game may use:", {820, 80}, {0, 120});
    note(w, manageCard, "personalised ads and usage figures.", {820, 80}, {0, 50});
    wideButton(w, manageCard, "ConsentSettingsButton", "ui/button-primary", "CHOOSE", {600, 140},
               {0, -180}, [consent] { consent->OpenConsentSettingsButtonPressed(false); });
    // A link button: it opens the address written on it; without a configured address it
    // stays hidden rather than lead nowhere.
    RectTransform* link = centred(w, manageCard, "PrivacyLink", {760, 90}, {0, -50});
    // An almost clear picture gives the link a press area of 760 by 90 around its words.
    image(link, nullptr, Color{1, 1, 1, 0.001f});
    const std::string privacy = MenuContent::privacyPage();
    text(centred(w, &link->gameObject(), "Label", {760, 90}, {}), privacy, 38, kLink);
    link->gameObject().addComponent<Button>();
    // The address is not passed to this component; it is taken from the label, so the text shown
    // and the page opened cannot differ.
    link->gameObject().addComponent<URLButton>();
    link->gameObject().setActive(!privacy.empty());
    consent->consentManageDataWindow = manage;

    const auto settingsWindowWin = window("consentSettingWindow", {900, 1000}, "DATA SETTINGS");
    GameObject* settingsWindow = settingsWindowWin.first;
    GameObject* settingsCard = settingsWindowWin.second;
    // Builds one line of the settings card: a label on the left and a switch on the right. The key
    // becomes the switch's prefName, so each row needs its own, and changing one would lose the
    // choice stored under it.
    auto row = [&w, sc = settingsCard](const char* name, const char* label, const char* key,
                                       float y) {
        text(centred(w, sc, "Label", {520, 100}, {-150, y}), label, 48, kInk);
        RectTransform* rt = centred(w, sc, name, {200, 100}, {260, y});
        image(rt, "ui/toggle-on");
        auto* b = rt->gameObject().addComponent<Button>();
        auto* t = rt->gameObject().addComponent<ToggleButton>();
        t->imgToggleOn = Sprite("ui/toggle-on");
        t->imgToggleOff = Sprite("ui/toggle-off");
        // The Button has no handler connected here; the ToggleButton gets it together with both
        // pictures and does the switching.
        t->btnToggle = b;
        t->prefName = key;
    };
    row("AdsToggle", "Personalised ads", "toggleads", 180);
    row("AnalyticsToggle", "Usage figures", "toggleanalytics", 40);
    wideButton(w, settingsCard, "ConsentSettingAcceptButton", "ui/button-primary", "ACCEPT",
               {600, 140}, {0, -200},
               [consent] { consent->OnConsentSettingAcceptButtonPressed(); });
    // Back and close lead to different handlers, and the manager keeps a reference to each, so it
    // can treat the two ways out separately.
    Button* back = wideButton(w, settingsCard, "ConsentSettingBackButton", "ui/button-secondary",
                              "BACK", {600, 120}, {0, -360},
                              [consent] { consent->OnConsentSettingsBackButtonPressed(); });
    RectTransform* closeRect =
        rect(w, settingsCard, "ConsentSettingCloseButton", {{1, 1}, {110, 110}, {-30, -30}});
    image(closeRect, "icons/close");
    Button* close = button(closeRect, [consent] { consent->OnConsentSettingCloseButtonPressed(); });
    consent->consentSettingWindow = settingsWindow;
    consent->consentSettingBackButton = back;
    consent->consentSettingCloseButton = close;

    const auto alertWin = window("consentAlertWindow", {900, 760}, "ARE YOU SURE?");
    GameObject* alert = alertWin.first;
    GameObject* alertCard = alertWin.second;
    note(w, alertCard, "With a switch off some of the game", {820, 64}, {0, 100});
    note(w, alertCard, "may not work as it should.", {820, 64}, {0, 36});
    // The same handler serves this window and the standing strip, and the flag tells them apart:
    // false from here, true from the strip.
    wideButton(w, alertCard, "FixConsentButton", "ui/button-primary", "CHANGE", {600, 140},
               {0, -130}, [consent] { consent->FixConsentStatusButtonPressed(false); });
    wideButton(w, alertCard, "ConsentFixDeclinedButton", "ui/button-secondary", "KEEP IT",
               {600, 120}, {0, -280}, [consent] { consent->OnConsentFixSettingsDeclined(); });
    consent->consentAlertWindow = alert;

    // The standing alert is a strip at the top, not a window over the game.
    // It sits low on the home screen, clear of the title and the side buttons.
    RectTransform* fix = rect(w, root, "fixConsentAlertWindow", {{0.5f, 0}, {960, 140}, {0, 300}});
    sliced(fix, "ui/panel-dark");
    text(rect(w, &fix->gameObject(), "Label", {{0, 0.5f}, {620, 100}, {48, 0}}),
         "A data setting is off", 44, Color::white())
        ->alignment = Alignment::MiddleLeft;
    // The button covers x 210 to 450 from the strip's middle, while the label's box ends at 188,
    // so a longer text needs a smaller size.
    wideButton(w, &fix->gameObject(), "FixConsentAlertButton", "ui/button-primary", "FIX",
               {240, 104}, {330, 0}, [consent] { consent->FixConsentStatusButtonPressed(true); });
    fix->gameObject().setActive(false);
    consent->fixConsentAlertWindow = &fix->gameObject();
}

} // namespace

// Expects the play screen to be built and the garage, if there is one, to be set on the manager.
// The order of the calls matters: each helper uses objects made by those before it.
void MenuContent::build(Engine& engine, GameCanvasControl& hud, GameManager& manager,
                        GameObject& camera) {
    World& w = engine.world();
    // For the whole run; copies made by later loads remove themselves.
    w.createObject("Leader Board Manager")->addComponent<LeaderBoardManager>();
    w.createObject("UI Camera")->addComponent<UICameraControl>();
    buildConsent(w);

    // Without a garage the display's reference is left as it was; the coin flight makes the same
    // check.
    if (GarageControl* garage = manager.GaC.get()) {
        hud.Garage = &garage->gameObject();
    }

    GameObject* homeCanvas = w.createObject("Home Canvas");
    auto* hc = homeCanvas->addComponent<Canvas>();
    hc->renderMode = Canvas::RenderMode::WithWorld;
    hc->sortingOrder = kHomeOrder;

    GameObject* overlayCanvas = w.createObject("Menu Canvas");
    auto* oc = overlayCanvas->addComponent<Canvas>();
    oc->renderMode = Canvas::RenderMode::WithWorld;
    oc->sortingOrder = kOverlayOrder;
    // Created before the home screen, although it sits on the canvas above it, because buildHome
    // fills in its fields and captures its address in button handlers.
    auto* menus = overlayCanvas->addComponent<MyGameManager>();
    // The road pictures carry the asphalt's own colour and the painted road does not take a
    // tint, so the per-scene colours are plain white: a darker tint would leave the crossings
    // black against a grey road.
    menus->RoadColor = std::vector<Color>(5, Color::white());
    menus->SavedROadColor = 5;

    // Null only until buildHome has set it; the calls after that dereference it, so they cannot be
    // moved in front.
    HomePanelControl* home = nullptr;
    buildHome(w, homeCanvas, *menus, hud, home);
    buildHomeCars(engine, camera, *home);
    buildOverlays(engine, overlayCanvas, *menus, *home, manager);
    buildRatePrompt(w, hud);
    // Comes after buildOverlays to be the last child of the menu canvas, and after buildHome
    // because it looks up the cash pill there.
    buildCoinFlight(w, overlayCanvas, hud, *home, manager);
    buildSpeedStreaks(w, &hud.gameObject());
}

#ifndef CURBSIDE_PRIVACY_PAGE
// Used when the build sets no page. A value given by the build must include its quotes, since it
// is returned as a string literal.
#define CURBSIDE_PRIVACY_PAGE ""
#endif

// Returns a literal, so the pointer stays valid for the whole run and the caller must not free it.
const char* MenuContent::privacyPage() {
    return CURBSIDE_PRIVACY_PAGE;
}

} // namespace cs
