/*
 * Builds the garage screen in code: a canvas, a top bar, the chosen car, a sideways strip of five
 * pages of car cards, the page dots and two wide buttons. Small helpers make a rectangle, a
 * picture or a label, and the page builders combine them into cards. Every builder hands its
 * controls to the one GarageControl, which ends up holding the pages, dots, colours and buttons.
 * Pages are added in strip order, so a page's place in that control's list is also its place on
 * the strip and the number its dot selects. The finished screen is returned switched off.
 */
#include "content/GarageContent.h"

#include "content/CarLooks.h"
#include "content/UiPieces.h"
#include "hud/CashDisplay.h"
#include "menus/ButtonControl.h"
#include "menus/DragControl.h"
#include "menus/GarageControl.h"
#include "menus/GarageShortcut.h"
#include "menus/RandomUnlockButtonControl.h"
#include "menus/SelectedCarPanelControl.h"
#include "menus/SubGarageControl.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/GridLayoutGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Text.h"
#include "rewards/RewardedVideoButtonControl.h"

#include <string>

namespace cs {

namespace {

using ui_pieces::kGold;
using ui_pieces::kInk;

// Drawn with the world just above the play screen (created after it), so the cash burst
// of a video (order 21) shows over the garage.
constexpr int kGarageOrder = 20;
// The garage is laid out in its own rectangle and shown at 1.1 times its size, which then
// fills the reference screen.
constexpr float kShownScale = 1.1f;
// Dividing by the shown scale means that kW and kH times 1.1 give back the canvas size. Positions
// and sizes in this file are in these smaller units.
constexpr float kW = Canvas::kWidth / kShownScale;
constexpr float kH = Canvas::kHeight / kShownScale;
// Three normal pages, the video page and the elite page. The strip's width and the number of dots
// follow from this, so it must change together with the page calls in build.
constexpr int kPages = 5;

const Color kBackdrop{0.08f, 0.10f, 0.17f, 1.0f};
const Color kCard{0.17f, 0.21f, 0.32f, 1.0f};
const Color kFlash{0.45f, 0.87f, 1.0f, 1.0f};
const Color kWhite = Color::white();
const Color kDotOff{1.0f, 1.0f, 1.0f, 0.3f};
const Color kNormalLabel{0.22f, 0.72f, 0.42f, 1.0f};
const Color kVideoLabel{0.93f, 0.33f, 0.40f, 1.0f};
const Color kEliteLabel{0.60f, 0.40f, 0.95f, 1.0f};
const Color kShadow{0.0f, 0.0f, 0.0f, 0.35f};

// Where a rectangle goes in its parent. The anchor runs from (0, 0) at the bottom left to (1, 1)
// at the top right, and `at` is the offset from that point, with x to the right and y upwards.
struct Place {
    Vec2 anchor{0.5f, 0.5f};
    Vec2 size{100, 100};
    Vec2 at{};
};

// Makes a child object with its rectangle. The pivot equals the anchor, so `at` is measured
// between the same point of child and parent: anchor (0, 1) with offset (36, -40) puts the child's
// top left corner 36 right of and 40 below the parent's.
RectTransform* rect(World& w, GameObject* parent, const std::string& name, const Place& p) {
    GameObject* o = w.createObject(name, parent);
    auto* rt = o->addComponent<RectTransform>();
    rt->anchorAt(p.anchor);
    rt->pivot = p.anchor;
    rt->sizeDelta = p.size;
    rt->anchoredPosition = p.at;
    return rt;
}

// Adds a picture to the rectangle. With a null sprite no picture is set, which serves for plain
// colour, invisible surfaces and pictures supplied later.
Image* image(RectTransform* rt, const char* sprite, Color c = kWhite, bool slicedLook = false) {
    auto* i = rt->gameObject().addComponent<Image>();
    if (sprite != nullptr) {
        i->sprite = Sprite(sprite);
    }
    i->color = c;
    i->type = slicedLook ? Image::Type::Sliced : Image::Type::Simple;
    // Sliced panels are meant to stretch to their rectangle, so only simple pictures that have a
    // sprite keep their proportions.
    i->preserveAspect = !slicedLook && sprite != nullptr;
    return i;
}

Text* label(World& w, GameObject* parent, const std::string& name, const std::string& s, float size,
            Color c, const Place& p) {
    return ui_pieces::text(rect(w, parent, name, p), s, size, c);
}

// A picture with its drop shadow a little below and to the right.
Image* pictureWithShadow(World& w, GameObject* parent, Vec2 size, Vec2 at, Image*& shadow) {
    // The shadow is made before the car, so it lies under it.
    RectTransform* s = rect(w, parent, "CarShadow", {{0.5f, 0.5f}, size, at + Vec2{10, -14}});
    shadow = image(s, nullptr, kShadow);
    // image() leaves the proportions unguarded when it gets no sprite, so this is switched on by
    // hand for the picture that is put in later.
    shadow->preserveAspect = true;
    // Neither picture takes touches, so a press on the car reaches the card behind it.
    shadow->raycastTarget = false;
    RectTransform* c = rect(w, parent, "Car", {{0.5f, 0.5f}, size, at});
    Image* car = image(c, nullptr, kWhite);
    car->preserveAspect = true;
    car->raycastTarget = false;
    return car;
}

// Makes one car card: panel, press handling, ButtonControl and the car with its shadow. The
// pictures stay empty here; the page lists the sprites beside the buttons or, for elite cars,
// stores them on the button.
ButtonControl* carButton(World& w, GameObject* page, const std::string& name, Vec2 cell,
                         Vec2 carSize, float carY = 12.0f) {
    // No offset is given, because the page's grid places the cards.
    RectTransform* card = rect(w, page, name, {{0, 1}, cell, {}});
    Image* bg = image(card, "ui/panel", kCard, true);
    auto* pressable = card->gameObject().addComponent<Button>();
    pressable->targetGraphic = bg;
    auto* b = card->gameObject().addComponent<ButtonControl>();
    // Both states use the same panel picture, so a chosen card differs by its colour alone.
    b->selectedBG = Sprite("ui/panel");
    b->UnSelectedBG = Sprite("ui/panel");
    b->selectedColor = kGold;
    b->UnselectedColor = kCard;
    b->SelectionAnimationColor = kFlash;
    b->RewardedVideoButtonColor = kVideoLabel;
    Image* shadow = nullptr;
    b->Car = pictureWithShadow(w, &card->gameObject(), carSize, {0, carY}, shadow);
    b->CarShadow = shadow;
    return b;
}

// The badge of a locked video car ("X4" beside a video icon) or of the social-page car.
void addBadge(World& w, ButtonControl& b, Vec2 cell) {
    GameObject* card = &b.gameObject();
    // Short cards (the video page's two rows) get a smaller badge under the car.
    const float k = cell.y < 300.0f ? 0.8f : 1.0f;
    // The pivot is the bottom centre, so the scaling below shrinks the badge towards the card's
    // lower edge. On a video card, 250 high, the factor 0.8 turns 190 x 70 into 152 x 56, still 12
    // above the edge.
    RectTransform* badge = rect(w, card, "VideoAndInstaDisplay", {{0.5f, 0}, {190, 70}, {0, 12}});
    badge->transform().setLocalScale({k, k, 1.0f});
    Image* pill = image(badge, "ui/button-tint", kVideoLabel, true);
    pill->raycastTarget = false;
    b.VideoAndInstaDisplay = pill;
    RectTransform* video =
        rect(w, &badge->gameObject(), "VideoIcon", {{0, 0.5f}, {56, 56}, {18, 2}});
    // The video icon, the count and the social icon are all made for each badge, and the button
    // control gets a pointer to each of them.
    b.VideoIcon = image(video, "icons/video");
    b.VideoIcon->raycastTarget = false;
    Text* count = label(w, &badge->gameObject(), "RemainingVideos", "X4", 42, kWhite,
                        {{1, 0.5f}, {100, 60}, {-14, 2}});
    b.remainingVideoNumberText = count;
    RectTransform* insta =
        rect(w, &badge->gameObject(), "InstaIcon", {{0.5f, 0.5f}, {86, 86}, {0, 6}});
    b.InstaIcon = image(insta, "icons/social", Color{1.0f, 0.45f, 0.62f, 1.0f});
    b.InstaIcon->raycastTarget = false;
    // The badge starts hidden, whichever card it is on.
    badge->gameObject().setActive(false);
}

// Makes an empty page at its place on the strip: the left edge of page 2 lies 2 * kW from the left
// edge of the content.
SubGarageControl* page(World& w, GameObject* content, int index, const std::string& name) {
    RectTransform* rt = rect(w, content, name, {{0, 0.5f}, {kW, 520}, {kW * index, 0}});
    rt->pivot = {0, 0.5f};
    // An invisible picture, needed because the garage keeps its pages as a list of Images; the
    // page builders fetch it again from this object. It ignores touches, so they are left to the
    // cards and the strip.
    Image* surface = image(rt, nullptr, Color{0, 0, 0, 0});
    surface->raycastTarget = false;
    return rt->gameObject().addComponent<SubGarageControl>();
}

// Lays the cards out in rows of a fixed number of columns. The cells have to fit the page, kW x
// 520: three normal cards take 3 * 290 + 2 * 24 = 918 across, and two video rows take 2 * 250 + 16
// = 516 in height.
GridLayoutGroup* grid(SubGarageControl& p, Vec2 cell, Vec2 spacing, int columns) {
    auto* g = p.gameObject().addComponent<GridLayoutGroup>();
    g->cellSize = cell;
    g->spacing = spacing;
    g->constraint = GridLayoutGroup::Constraint::FixedColumnCount;
    g->constraintCount = columns;
    g->childAlignment = Alignment::MiddleCenter;
    return g;
}

// One page of three cash cars. The car numbers follow from the page index: page 0 has cars 0 to 2,
// page 1 has 3 to 5 and page 2 has 6 to 8.
void buildNormalPage(World& w, GameObject* content, int index, GarageControl& garage) {
    SubGarageControl* p = page(w, content, index, "NormalPage" + std::to_string(index));
    p->Normal = true;
    p->IndexMin = index * 3;
    // The upper bound is exclusive, as in the loop below.
    p->IndexMax = index * 3 + 3;
    p->socialPageAddress = GarageContent::socialPage();
    const Vec2 cell{290, 440};
    grid(*p, cell, {24, 0}, 3);
    for (int id = p->IndexMin; id < p->IndexMax; ++id) {
        ButtonControl* b =
            carButton(w, &p->gameObject(), "NormalCar" + std::to_string(id), cell, {150, 300});
        // Only the one social car is marked; the other cards on the page stay ordinary.
        b->isInstaButton = id == GarageContent::kSocialCar;
        addBadge(w, *b, cell);
        // Buttons and sprites are added in pairs, so an entry's position is the car number less
        // IndexMin: on page 1, position 0 is car 3.
        p->CarButtons.emplace_back(b);
        // Read by car number without a check, so the table of normal cars needs an entry for each
        // number up to 8.
        p->CarSprites.emplace_back(CarLooks::normalCars()[static_cast<size_t>(id)].body);
    }
    // The order of these additions is the page order, so the builders must be called from left to
    // right.
    garage.SubPanels.emplace_back(p->gameObject().getComponent<Image>());
}

void buildVideoPage(World& w, GameObject* content, int index, GarageControl& garage) {
    SubGarageControl* p = page(w, content, index, "VideoPage");
    p->Video = true;
    p->IndexMin = 0;
    // The number of cards follows the table of video cars. The index passed in is only the page's
    // place on the strip; the cars count from 0.
    p->IndexMax = static_cast<int>(CarLooks::videoCars().size());
    const Vec2 cell{290, 250};
    grid(*p, cell, {24, 16}, 3);
    for (int id = p->IndexMin; id < p->IndexMax; ++id) {
        // The car is smaller and raised by 26 instead of 12, which leaves room for the badge on
        // the shorter card.
        ButtonControl* b =
            carButton(w, &p->gameObject(), "VideoCar" + std::to_string(id), cell, {80, 160}, 26.0f);
        addBadge(w, *b, cell);
        p->CarButtons.emplace_back(b);
        p->CarSprites.emplace_back(CarLooks::videoCars()[static_cast<size_t>(id)].body);
    }
    garage.SubPanels.emplace_back(p->gameObject().getComponent<Image>());
}

void buildElitePage(World& w, GameObject* content, int index, GarageControl& garage) {
    SubGarageControl* p = page(w, content, index, "ElitePage");
    p->Legendary = true;
    p->IndexMin = 0;
    p->IndexMax = static_cast<int>(CarLooks::eliteCars().size());
    const Vec2 cell{210, 440};
    // Four cards take 4 * 210 + 3 * 20 = 900 across, and at 440 high only one row fits the page.
    grid(*p, cell, {20, 0}, 4);
    for (int id = p->IndexMin; id < p->IndexMax; ++id) {
        const CarLooks::Elite& look = CarLooks::eliteCars()[static_cast<size_t>(id)];
        ButtonControl* b =
            carButton(w, &p->gameObject(), "VIPCar" + std::to_string(id), cell, {130, 260});
        // An elite button draws its car itself, with its decoration, and lets it hover.
        GameObject* card = &b->gameObject();
        // The common pictures are switched off, not removed, so the button's pointers to them stay
        // valid.
        b->Car->gameObject().setActive(false);
        b->CarShadow->gameObject().setActive(false);
        // Shadow, body and decoration all hang below this one rectangle, so moving it moves the
        // whole car.
        RectTransform* hover = rect(w, card, "VIPCarSprite", {{0.5f, 0.5f}, {130, 260}, {0, 16}});
        RectTransform* sh =
            rect(w, &hover->gameObject(), "Shadow", {{0.5f, 0.5f}, {130, 260}, {10, -14}});
        image(sh, look.look.body.c_str(), kShadow)->raycastTarget = false;
        RectTransform* body = rect(w, &hover->gameObject(), "Body", {{0.5f, 0.5f}, {130, 260}, {}});
        image(body, look.look.body.c_str())->raycastTarget = false;
        // A child of the body at the same size, so it lies over the body and follows it.
        RectTransform* deco =
            rect(w, &body->gameObject(), "Decoration", {{0.5f, 0.5f}, {130, 260}, {}});
        image(deco, look.decoration.c_str())->raycastTarget = false;
        b->VIPCarSprite = hover;
        b->CarSprite = Sprite(look.look.body);
        b->CarShadowSprite = Sprite(look.look.body);
        // Only elite car 3 carries this label; WeekDetails is not set on the other buttons.
        if (id == 3) {
            RectTransform* week = rect(w, card, "WeekDetails", {{0.5f, 0}, {190, 64}, {0, 16}});
            image(week, "ui/button-tint", kEliteLabel, true)->raycastTarget = false;
            label(w, &week->gameObject(), "Text", "SOON", 36, kWhite,
                  {{0.5f, 0.5f}, {180, 60}, {0, 3}});
            b->WeekDetails = &week->gameObject();
        }
        // Unlike the other pages, no entry goes into CarSprites, since each elite button already
        // holds its own body and shadow sprites.
        p->CarButtons.emplace_back(b);
    }
    garage.SubPanels.emplace_back(p->gameObject().getComponent<Image>());
}

// Builds the large view of the chosen car with two alternatives in the same place: one picture
// pair for ordinary cars, and a ready-made figure for each elite car.
SelectedCarPanelControl* buildChosenCar(World& w, GameObject* screen) {
    RectTransform* panel = rect(w, screen, "SelectedCarPanel", {{0.5f, 1}, {kW, 500}, {0, -270}});
    auto* scpc = panel->gameObject().addComponent<SelectedCarPanelControl>();
    RectTransform* glow =
        rect(w, &panel->gameObject(), "Spotlight", {{0.5f, 0.5f}, {560, 260}, {0, -150}});
    image(glow, "effects/shadow-round", Color{0.45f, 0.7f, 1.0f, 0.35f})->raycastTarget = false;
    RectTransform* first =
        rect(w, &panel->gameObject(), "FirstCarDisplay", {{0.5f, 0.5f}, {260, 520}, {}});
    Image* shadow = nullptr;
    scpc->FirstCar = pictureWithShadow(w, &first->gameObject(), {220, 440}, {}, shadow);
    scpc->FirstCarShadow = shadow;
    scpc->FirstCarDisplay = &first->gameObject();
    RectTransform* vip =
        rect(w, &panel->gameObject(), "VIPCarDisplay", {{0.5f, 0.5f}, {260, 520}, {}});
    // The figures are added in table order, so child i of the elite display is elite car i.
    for (size_t i = 0; i < CarLooks::eliteCars().size(); ++i) {
        const CarLooks::Elite& look = CarLooks::eliteCars()[i];
        RectTransform* car = rect(w, &vip->gameObject(), "VIPCar" + std::to_string(i),
                                  {{0.5f, 0.5f}, {220, 440}, {}});
        RectTransform* sh =
            rect(w, &car->gameObject(), "Shadow", {{0.5f, 0.5f}, {220, 440}, {10, -14}});
        image(sh, look.look.body.c_str(), kShadow)->raycastTarget = false;
        RectTransform* body = rect(w, &car->gameObject(), "Body", {{0.5f, 0.5f}, {220, 440}, {}});
        image(body, look.look.body.c_str())->raycastTarget = false;
        RectTransform* deco =
            rect(w, &body->gameObject(), "Decoration", {{0.5f, 0.5f}, {220, 440}, {}});
        image(deco, look.decoration.c_str())->raycastTarget = false;
        // Each figure is off, and so is their parent below. To show an elite car, both the parent
        // and that one child have to be on.
        car->gameObject().setActive(false);
    }
    vip->gameObject().setActive(false);
    scpc->VIPCarDisplay = &vip->gameObject();
    return scpc;
}

// A wide button with an icon, a large figure and a caption over it, and the dimming layer.
Image* wideButton(World& w, GameObject* screen, const std::string& name, Vec2 at, const char* face,
                  const char* icon, const std::string& figure, const std::string& caption) {
    // The two wide buttons are 420 across with centres at -225 and 225, which leaves a gap of 30
    // between them.
    RectTransform* rt = rect(w, screen, name, {{0.5f, 0}, {420, 160}, at});
    Image* bg = image(rt, face, kWhite, true);
    auto* pressable = rt->gameObject().addComponent<Button>();
    pressable->targetGraphic = bg;
    GameObject* o = &rt->gameObject();
    RectTransform* ic = rect(w, o, "Icon", {{0, 0.5f}, {88, 88}, {34, 8}});
    image(ic, icon)->raycastTarget = false;
    label(w, o, "Figure", figure, 62, kWhite, {{0.5f, 0.5f}, {260, 72}, {50, 26}});
    // 31: the smallest that reads on a narrow phone in the garage's scale (12 CSS pixels).
    label(w, o, "Caption", caption, 31, Color{1, 1, 1, 0.85f},
          {{0.5f, 0.5f}, {260, 40}, {50, -30}});
    // Made last, so it covers the icon and both texts, and with the button's own face as its
    // shape. It starts fully transparent and lets presses through to the button.
    RectTransform* dim = rect(w, o, "OverlayImage", {{0.5f, 0.5f}, {420, 160}, {}});
    Image* overlay = image(dim, face, Color{0.05f, 0.06f, 0.1f, 0.0f}, true);
    overlay->raycastTarget = false;
    // Returns the dimming layer and not the button; the caller reaches the button as its parent.
    return overlay;
}

} // namespace

// Builds the whole screen in the given world and returns its control. The objects belong to the
// world, and the caller still has to supply the money effects.
GarageControl* GarageContent::build(World& w) {
    GameObject* canvasObject = w.createObject("Garage Canvas");
    auto* canvas = canvasObject->addComponent<Canvas>();
    canvas->renderMode = Canvas::RenderMode::WithWorld;
    canvas->sortingOrder = kGarageOrder;
    // Sits on the canvas, which stays active while the screen below it is switched off.
    auto* shortcut = canvasObject->addComponent<GarageShortcut>();

    GameObject* screen = w.createObject("Garage Screen", canvasObject);
    auto* root = screen->addComponent<RectTransform>();
    root->sizeDelta = {kW, kH};
    auto* garage = screen->addComponent<GarageControl>();
    shortcut->garage = garage;

    // The backdrop reaches past the screen's edges at every scale the garage is shown at.
    RectTransform* back = rect(w, screen, "Backdrop", {{0.5f, 0.5f}, {kW * 1.6f, kH * 1.6f}, {}});
    image(back, nullptr, kBackdrop);

    // Top bar: back, title, cash.
    RectTransform* backButton = rect(w, screen, "BackButton", {{0, 1}, {130, 130}, {36, -40}});
    Image* backFace = image(backButton, "ui/button-round");
    auto* backPress = backButton->gameObject().addComponent<Button>();
    backPress->targetGraphic = backFace;
    RectTransform* home =
        rect(w, &backButton->gameObject(), "Icon", {{0.5f, 0.5f}, {70, 70}, {0, 6}});
    image(home, "icons/home")->raycastTarget = false;
    garage->BackButton = backPress;
    // The plain pointer is enough, as the button sits below the very screen that carries the
    // garage control.
    backPress->onClick.connect([garage] { garage->OnBackButtonPressed(); });
    label(w, screen, "Title", "GARAGE", 76, kWhite, {{0.5f, 1}, {420, 100}, {0, -56}});

    RectTransform* cash = rect(w, screen, "CashPanel", {{1, 1}, {250, 96}, {-30, -57}});
    image(cash, "ui/panel-dark", Color{1, 1, 1, 0.9f}, true)->raycastTarget = false;
    RectTransform* coin = rect(w, &cash->gameObject(), "Coin", {{0, 0.5f}, {64, 64}, {14, 0}});
    image(coin, "icons/coin")->raycastTarget = false;
    Text* amount =
        label(w, &cash->gameObject(), "Amount", "0", 46, kGold, {{1, 0.5f}, {160, 70}, {-16, 2}});
    // The text is anchored and aligned on the right, so a longer amount grows to the left, towards
    // the coin.
    amount->alignment = Alignment::MiddleRight;
    cash->gameObject().addComponent<CashDisplay>()->cashText = amount;

    // The page label: how this page's cars are unlocked.
    RectTransform* kind = rect(w, screen, "UnlockTypePanel", {{0.5f, 1}, {560, 92}, {0, -190}});
    // The label starts out in the look for cash cars, which matches the first page; the three
    // colours for the kinds of page are handed over below.
    garage->UnlockTypePanel = image(kind, "ui/button-tint", kNormalLabel, true);
    garage->UnlockTypePanel->raycastTarget = false;
    garage->UnlockTypeText = label(w, &kind->gameObject(), "UnlockTypeText", "UNLOCK FOR CASH", 44,
                                   kWhite, {{0.5f, 0.5f}, {540, 70}, {0, 4}});
    garage->NormalUnlockColor = kNormalLabel;
    garage->VideoUnlockColor = kVideoLabel;
    garage->legendarUnlockColor = kEliteLabel;

    SelectedCarPanelControl* chosen = buildChosenCar(w, screen);
    garage->SCPC = chosen;

    // The strip of pages.
    RectTransform* strip = rect(w, screen, "Strip", {{0.5f, 0.5f}, {kW, 520}, {0, -150}});
    // Invisible but touchable, so a drag that starts between the cards still lands on the strip.
    Image* touch = image(strip, nullptr, Color{0, 0, 0, 0});
    touch->raycastTarget = true;
    auto* sr = strip->gameObject().addComponent<ScrollRect>();
    // Without inertia the strip does not coast on after the finger lifts.
    sr->inertia = false;
    auto* drag = strip->gameObject().addComponent<DragControl>();
    drag->GaC = garage;
    // As wide as all five pages side by side and anchored at the left, so offset 0 shows page 0.
    RectTransform* content =
        rect(w, &strip->gameObject(), "Content", {{0, 0.5f}, {kW * kPages, 520}, {}});
    sr->content = content;
    garage->SR = sr;
    for (int i = 0; i < 3; ++i) {
        buildNormalPage(w, &content->gameObject(), i, *garage);
    }
    // These indices carry on from the loop above. Each must be the next free place, or the page
    // would stand elsewhere on the strip than in the garage's list.
    buildVideoPage(w, &content->gameObject(), 3, *garage);
    buildElitePage(w, &content->gameObject(), 4, *garage);

    // One dot per page; a press on a dot goes to its page.
    RectTransform* dots =
        rect(w, screen, "ScrollIndicators", {{0.5f, 0.5f}, {kPages * 70.0f, 60}, {0, -450}});
    garage->ScrollIndicators = &dots->gameObject();
    garage->scrollOnColor = kGold;
    garage->scrollOffColor = kDotOff;
    // Each dot takes 70 of the panel's 350, with a margin of 5 on either side: dot 2 runs from 145
    // to 205, so its centre, 175, is the middle of the panel.
    for (int i = 0; i < kPages; ++i) {
        RectTransform* dot = rect(w, &dots->gameObject(), "PageDot" + std::to_string(i),
                                  {{0, 0.5f}, {60, 60}, {70.0f * i + 5.0f, 0}});
        Image* face = image(dot, "ui/page-dot-on", kDotOff);
        auto* press = dot->gameObject().addComponent<Button>();
        press->targetGraphic = face;
        // The page number is captured by value, so each dot keeps its own.
        press->onClick.connect([garage, i] { garage->selectPage(i); });
    }

    // The two page buttons.
    Image* randomDim = wideButton(w, screen, "RandomUnLockButton", {-225, 200}, "ui/button-primary",
                                  "icons/coin", "1000", "RANDOM CAR");
    // The control goes on the button object itself, reached through the dimming layer that
    // wideButton returned.
    auto* random = randomDim->gameObject().parent()->addComponent<RandomUnlockButtonControl>();
    random->OverlayImage = randomDim;
    random->Garage = garage;
    garage->RandomUnLockButton = random;
    Image* videoDim = wideButton(w, screen, "CashRewardedButton", {225, 200}, "ui/button-secondary",
                                 "icons/video", "+100", "WATCH VIDEO");
    auto* video = videoDim->gameObject().parent()->addComponent<RewardedVideoButtonControl>();
    video->OverlayImage = videoDim;
    video->Garage = garage;
    garage->CashRewardedButton = video;

    // This starting scale is larger than kShownScale, so the layout fits the reference screen
    // exactly only once the scale has come down to 1.1.
    screen->transform().setLocalScale({1.25f, 1.25f, 1.25f});
    // Switched off last, after every part has been made and joined.
    screen->setActive(false);
    return garage;
}

#ifndef CURBSIDE_SOCIAL_PAGE
// The guard lets the build supply its own address; this definition applies only when none is
// given.
#define CURBSIDE_SOCIAL_PAGE ""
#endif

// The address is fixed when the program is compiled, and buildNormalPage hands it to each normal
// page.
const char* GarageContent::socialPage() {
    return CURBSIDE_SOCIAL_PAGE;
}

} // namespace cs
