/*
 * Builds the play screen's interface from rects, pictures and texts, and hands the pieces that
 * later move or change to the display passed in. The build step puts a canvas on the display's own
 * object and runs one helper per panel; the order of those calls is the drawing order, so the fade
 * overlay made last covers the rest. Many pieces start out of sight, being off the screen, scaled
 * to nothing, transparent or inactive, and wait for the control components added here. The city,
 * order and feedback lists are copied in last, and null scene data leaves them as they were. The
 * two money effects are separate world objects.
 */
#include "content/HudContent.h"

#include "content/SceneData.h"
#include "content/UiPieces.h"
#include "hud/CashAnimation.h"
#include "hud/CashDisplay.h"
#include "hud/GameCanvasControl.h"
#include "hud/GameOverPanelControl.h"
#include "hud/HoldHint.h"
#include "hud/ProgresBarControl.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/TextMesh.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/GridLayoutGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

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
using ui_pieces::text;

// The play screen draws with the world, above the road and the car; the double-money
// burst and its floating amount go just above it.
constexpr int kHudOrder = 20;
// These two must stay above kHudOrder, or the notes and the amount would be hidden behind the
// panels; the amount is one higher so that the notes never cover the figure.
constexpr int kMoneyBurstOrder = 21;
constexpr int kMoneyTextOrder = 22;
// The bar's width is set for this count: seven cells of 76 and six gaps of 10 take 592 of its 760.
// A higher number needs narrower cells in buildTopBar.
constexpr int kSegments = 7;

// Fully opaque, so the fade overlay that uses it covers the screen from the moment it is built
// until its alpha is lowered.
const Color kNight{0.07f, 0.09f, 0.15f, 1.0f};
const Color kRed{1.0f, 0.36f, 0.33f, 1.0f};

// Maps bytes to the 0 to 1 range of Color: 255 becomes 1.0 and 128 about 0.502. A colour written
// without alpha keeps HexColour's default of 255 and so comes out opaque.
Color colourOf(const HexColour& h) {
    return {h.r / 255.0f, h.g / 255.0f, h.b / 255.0f, h.a / 255.0f};
}

// A label filling its parent.
Text* caption(World& w, GameObject* parent, const char* name, const std::string& s, float size,
              Color c, Alignment a = Alignment::MiddleCenter) {
    return text(fullScreen(w, parent, name), s, size, c, a);
}

// Adds the Button without a handler; the caller connects onClick on the returned pointer. The
// rect's object owns the component.
Button* button(RectTransform* rt) {
    return rt->gameObject().addComponent<Button>();
}

// Hides an object while leaving it active, so it can be shown by growing its scale. Where
// setActive(false) is used on the same object as well, showing it takes both steps: activate it
// and restore the scale.
void hideByScale(GameObject* o) {
    o->transform().setLocalScale({0, 0, 0});
}

// Top bar: the progress bar with its level badges, the city's name and the cash.
void buildTopBar(World& w, GameObject* canvas, GameCanvasControl& hud) {
    // The display keeps this rect, and the menus later look up the child named "CoinPanel" under
    // it as a target for flying coins, so that name must not change alone.
    RectTransform* top = rect(w, canvas, "TopPanel", {{0.5f, 1}, {1080, 320}, {0, 0}});
    hud.TopPanel = top;
    GameObject* t = &top->gameObject();

    // Above the screen until the bar starts, then slid down into view.
    RectTransform* panel = rect(w, t, "ProgressPanel", {{0.5f, 1}, {1000, 120}, {0, 160}});
    GameObject* p = &panel->gameObject();
    RectTransform* badge1 = rect(w, p, "NumberPanel1", {{0, 0.5f}, {104, 112}, {0, 0}});
    Image* b1 = image(badge1, "ui/badge");
    hud.currentLevelText = caption(w, &badge1->gameObject(), "Text", "1", 44, kInk);
    RectTransform* badge2 = rect(w, p, "NumberPanel2", {{1, 0.5f}, {104, 112}, {0, 0}});
    Image* b2 = image(badge2, "ui/badge");
    hud.nexLevelText = caption(w, &badge2->gameObject(), "Text", "2", 44, kInk);

    RectTransform* barRect = rect(w, p, "ProgressBar", {{0.5f, 0.5f}, {760, 72}, {0, 0}});
    Image* track = sliced(barRect, "ui/progress-bar");
    // The track starts transparent, and the segments below start inactive, so the bar is empty
    // when it first comes into view.
    track->setAlpha(0.0f);
    auto* grid = barRect->gameObject().addComponent<GridLayoutGroup>();
    // The grid places the segments, so the position given to each one below does not matter; the
    // cell size repeats the segment's own 76 by 53.
    grid->cellSize = {76, 53};
    grid->spacing = {10, 0};
    grid->padding = {60, 60, 10, 10};
    grid->childAlignment = Alignment::MiddleCenter;
    for (int i = 0; i < kSegments; ++i) {
        RectTransform* seg = rect(w, &barRect->gameObject(), "Segment", {{0, 1}, {76, 53}, {0, 0}});
        sliced(seg, "ui/progress-segment");
        seg->gameObject().setActive(false);
    }
    auto* bar = barRect->gameObject().addComponent<ProgresBarControl>();
    // The control gets the whole strip, not just the bar, because the badges have to slide with
    // it. The strip is 120 high with its top edge 160 above the screen's top, so its lower edge
    // waits 40 above it.
    bar->ProgressPanel = panel;
    bar->NumberPanel1 = b1;
    bar->NumberPanel2 = b2;
    // Both indicators hang under the strip and not under the bar, where the grid would lay them
    // out as further segments. At -370 and 370 their middles lie 10 inside the ends of the
    // 760-wide bar.
    RectTransform* start = rect(w, p, "StartIndicator", {{0.5f, 0.5f}, {72, 72}, {-370, 0}});
    bar->startLevelIndicator = image(start, "ui/progress-start");
    RectTransform* end = rect(w, p, "EndIndicator", {{0.5f, 0.5f}, {72, 72}, {370, 0}});
    bar->EndLevelIndicator = image(end, "ui/progress-end");
    hud.PBC = bar;

    // City name on the left, tinted per city; the pin at its start comes in with the drive.
    RectTransform* city = rect(w, t, "CityName", {{0, 1}, {520, 96}, {36, -196}});
    hud.cityNameBG = sliced(city, "ui/panel");
    RectTransform* cityText =
        rect(w, &city->gameObject(), "Text", {{1, 0.5f}, {420, 96}, {-12, 0}});
    hud.CityNameTextUI = text(cityText, "", 56, Color::white());
    RectTransform* go = rect(w, &city->gameObject(), "StartText", {{0, 0.5f}, {64, 64}, {18, 0}});
    // The pin is made with alpha 0 and keeps its place in the pill, so showing it needs no change
    // of layout.
    hud.StartText = image(go, "icons/pin", Color{1, 1, 1, 0});

    // Cash on the right: the short total. The exact total under it stays unseen: the pill
    // already shows every figure up to 10000, and a bare second number read as a mystery.
    RectTransform* coins = rect(w, t, "CoinPanel", {{1, 1}, {330, 96}, {-36, -196}});
    sliced(coins, "ui/panel-dark");
    RectTransform* coin = rect(w, &coins->gameObject(), "Coin", {{0, 0.5f}, {72, 72}, {18, 0}});
    image(coin, "icons/coin");
    RectTransform* amount =
        rect(w, &coins->gameObject(), "CoinTextInPlaying", {{1, 0.5f}, {220, 80}, {-24, 0}});
    hud.CoinTextInPlaying = text(amount, "0", 54, Color::white(), Alignment::MiddleRight);
    // The same Text goes to two owners: the display writes to it through CoinTextInPlaying and the
    // CashDisplay component through cashText. Replacing the label means updating both.
    amount->gameObject().addComponent<CashDisplay>()->cashText = hud.CoinTextInPlaying;
    RectTransform* exact = rect(w, t, "CashAmountText", {{1, 1}, {330, 44}, {-60, -296}});
    hud.CashAmountText = text(exact, "", 34, Color{1, 1, 1, 0}, Alignment::MiddleRight);
}

// The level's introduction, its top just above the middle of the screen and under the order
// panel (lower on long screens): the start line calls the first order while the city panel
// is still up, and neither may cover the other.
void buildCityPanel(World& w, GameObject* canvas, GameCanvasControl& hud) {
    // The fourth pair puts the pivot on the top edge, which then lies 170 above the screen's
    // middle. On a 1920-high screen the order panel ends 330 + 440 = 770 below the top, which is
    // 190 above the middle, leaving a gap of 20.
    RectTransform* panel =
        rect(w, canvas, "CityPanel", {{0.5f, 0.5f}, {1080, 780}, {0, 170}, {0.5f, 1}});
    GameObject* p = &panel->gameObject();
    RectTransform* banner = rect(w, p, "CityNameImage", {{0.5f, 1}, {820, 306}, {0, 0}});
    hud.CityNameImage = image(banner, "cities/banner-00");
    // A card under the name and level lines; it goes with the banner.
    RectTransform* card =
        rect(w, &banner->gameObject(), "Card", {{0.5f, 0}, {900, 280}, {0, -290}});
    sliced(card, "ui/panel", Color{1, 1, 1, 0.94f})->raycastTarget = false;
    // The three lines are children of the panel made after the banner, so they draw over the
    // banner's card. Measured from the panel's top the card runs from 316 to 596, while the lines
    // run from 322 to 556.
    RectTransform* name = rect(w, p, "CityNameText", {{0.5f, 1}, {1000, 110}, {0, -322}});
    hud.CityNameText = text(name, "", 96, kInk);
    RectTransform* level = rect(w, p, "CurrentLevelText", {{0.5f, 1}, {1000, 76}, {0, -428}});
    hud.CurrentLevelText = text(level, "", 64, kInk);
    RectTransform* next = rect(w, p, "CompletionText", {{0.5f, 1}, {1000, 56}, {0, -500}});
    hud.CompletionText = text(next, "", 40, kMuted);
    // The introduction is still up when the player puts a finger down to drive, so its picture and
    // lines must let the touch through.
    for (Graphic* g :
         std::initializer_list<Graphic*>{hud.CityNameImage.get(), hud.CityNameText.get(),
                                         hud.CurrentLevelText.get(), hud.CompletionText.get()}) {
        g->raycastTarget = false;
    }
}

// The order panel: a passenger's call, later the same card with their stars.
// Under the city panel's card: hold to drive. It stays until the finger holds, and comes
// back, pulsing, after a second chance.
void buildHoldHint(World& w, GameObject* canvas) {
    // The city panel's card ends 170 - 596 = -426 from the screen's middle; this plate is 140 high
    // around -505, so its top at -435 clears the card by 9. Moving either one means checking the
    // other.
    RectTransform* root = rect(w, canvas, "HoldHint", {{0.5f, 0.5f}, {720, 140}, {0, -505}});
    sliced(root, "ui/panel-dark")->raycastTarget = false;
    auto* hint = root->gameObject().addComponent<HoldHint>();
    // The plate is the Image that sliced() has just put on this object, so that call has to come
    // before this lookup.
    hint->plate = root->gameObject().getComponent<Image>();
    RectTransform* hand = rect(w, &root->gameObject(), "Hand", {{0, 0.5f}, {150, 150}, {16, 8}});
    hint->hand = image(hand, "ui/hold-to-drive");
    // Plate, hand and label all let touches through; otherwise holding a finger on the hint itself
    // would not reach the control that drives.
    hint->hand->raycastTarget = false;
    RectTransform* label = rect(w, &root->gameObject(), "Label", {{1, 0.5f}, {540, 100}, {-30, 0}});
    hint->label = text(label, "HOLD TO DRIVE", 52, Color::white());
    hint->label->raycastTarget = false;
}

// Builds the card at the top of the screen, hidden by scale, and gives the display each part that
// changes per passenger: portrait, name, request, ordered item and stars. The portrait and order
// pictures set here are placeholders for the first draw.
void buildOrderPanel(World& w, GameObject* canvas, GameCanvasControl& hud) {
    RectTransform* panel = rect(w, canvas, "PickUpPanel", {{0.5f, 1}, {1000, 440}, {0, -330}});
    sliced(panel, "ui/panel")->raycastTarget = false;
    hideByScale(&panel->gameObject());
    hud.PickUpPanel = &panel->gameObject();
    GameObject* p = &panel->gameObject();
    RectTransform* portraitBack = rect(w, p, "PortraitBack", {{0, 0.5f}, {230, 230}, {40, 0}});
    image(portraitBack, "ui/button-round", Color{0.93f, 0.95f, 0.98f, 1});
    RectTransform* portrait =
        rect(w, &portraitBack->gameObject(), "PikUpManImage", {{0.5f, 0.5f}, {200, 200}, {}});
    hud.PikUpManImage = image(portrait, "figures/avatar-00");
    RectTransform* title = rect(w, p, "TitleListText", {{0, 1}, {560, 56}, {300, -26}});
    hud.TitleListText = text(title, "Pick My Order", 40, kMuted, Alignment::MiddleLeft);
    RectTransform* user = rect(w, p, "UserName", {{0, 1}, {560, 56}, {300, -78}});
    hud.UserName = text(user, "", 48, kInk, Alignment::MiddleLeft);
    // Narrower than the lines above it to leave room for the ordered item: the text runs from x
    // 300 to 780 and the picture starts at 794. It ends 344 below the card's top, just before the
    // stars begin at 346.
    RectTransform* request = rect(w, p, "PickUpText", {{0, 1}, {480, 216}, {300, -128}});
    hud.PickUpText = text(request, "", GameCanvasControl::kRequestSize, kInk, Alignment::UpperLeft);
    hud.PickUpText->lineSpacing = 0.85f;
    RectTransform* order = rect(w, p, "OrderFoodImage", {{1, 0.5f}, {170, 170}, {-36, 10}});
    image(order, "icons/order-00");
    hud.OrderFoodImage = &order->gameObject();
    RectTransform* stars = rect(w, p, "Stars", {{0, 0}, {420, 80}, {300, 14}});
    // Emptied first so that building again for the same display does not leave references to
    // earlier stars in front of the five new ones.
    hud.fiveStar.clear();
    for (int i = 0; i < 5; ++i) {
        // Steps of 84 leave gaps of 8 between stars of 76; the fifth ends at 336 + 76 = 412,
        // inside the row's 420. The list keeps them from left to right.
        RectTransform* star =
            rect(w, &stars->gameObject(), "Star", {{0, 0.5f}, {76, 76}, {i * 84.0f, 0}});
        image(star, "ui/star-on");
        star->gameObject().setActive(false);
        hud.fiveStar.emplace_back(&star->gameObject());
    }
}

// Makes a labelled button face anchored to the parent's bottom edge, without a Button component;
// the caller adds that. The label is the first child, and buildLevelEndPanel relies on this to
// change its size.
RectTransform* bigButton(World& w, GameObject* parent, const char* name, const char* sprite,
                         const char* label, Vec2 size, Vec2 at) {
    RectTransform* rt = rect(w, parent, name, {{0.5f, 0}, size, at});
    sliced(rt, sprite);
    RectTransform* l = rect(w, &rt->gameObject(), "Label", {{0.5f, 0.5f}, size, {0, 8}});
    text(l, label, 56, Color::white());
    return rt;
}

// The level-end panel: crash notice, second-chance offer, cash earned, double money, the
// rating prompt and the closing button.
void buildLevelEndPanel(World& w, GameObject* canvas, GameCanvasControl& hud) {
    RectTransform* root = fullScreen(w, canvas, "GameOverPanel");
    // A full-screen backdrop without a sprite that starts at alpha 0, so the panel can open clear
    // and darken afterwards.
    image(root, nullptr, Color{0.02f, 0.03f, 0.07f, 0.0f});
    GameObject* r = &root->gameObject();
    // The control sits on the panel's root, above the buttons whose handlers call it. Those
    // handlers hold it as a plain pointer, so the buttons must not outlive this object.
    auto* panel = r->addComponent<GameOverPanelControl>();
    hud.GOPC = panel;

    RectTransform* crash = rect(w, r, "Dpanel", {{0.5f, 0.5f}, {1000, 360}, {0, 540}});
    GameObject* d = &crash->gameObject();
    RectTransform* ring = rect(w, d, "Ring", {{0.5f, 1}, {200, 200}, {0, 0}});
    image(ring, "effects/crash-ring", kRed);
    RectTransform* crashTitle = rect(w, d, "Title", {{0.5f, 0}, {1000, 120}, {0, 40}});
    text(crashTitle, "OOPS! YOU CRASHED", 84, kRed);
    d->setActive(false);
    panel->Dpanel = d;

    RectTransform* cash = rect(w, r, "CashTextPanel", {{0.5f, 0.5f}, {900, 120}, {0, 280}});
    GameObject* c = &cash->gameObject();
    // The caption is aligned right and ends at x 600, the figure is aligned left and starts at
    // 640, so the gap between them stays 40 however many digits the figure has.
    RectTransform* earnedCaption = rect(w, c, "RestratEarnedText", {{0, 0.5f}, {600, 90}, {0, 0}});
    panel->RestratEarnedText =
        text(earnedCaption, "CASH COLLECTED", 46, Color::white(), Alignment::MiddleRight);
    RectTransform* collected = rect(w, c, "RestartCollectedText", {{1, 0.5f}, {260, 90}, {0, 0}});
    panel->RestartCollectedText = text(collected, " 0", 64, kGold, Alignment::MiddleLeft);
    c->setActive(false);
    panel->CashTextPanel = c;

    // The offer: a card with the ring and a continue button; "No thanks" under it.
    RectTransform* offer = rect(w, r, "SecondChancePanel", {{0.5f, 0.5f}, {820, 800}, {0, -200}});
    sliced(offer, "ui/panel");
    GameObject* o = &offer->gameObject();
    RectTransform* offerTitle = rect(w, o, "Title", {{0.5f, 1}, {760, 110}, {0, -50}});
    text(offerTitle, "CONTINUE?", 80, kInk);
    RectTransform* ringBack = rect(w, o, "RingBack", {{0.5f, 0.5f}, {400, 400}, {0, 0}});
    image(ringBack, "ui/ring", Color{0.9f, 0.92f, 0.95f, 1});
    // Same size and centre as the pale ring and made after it, so the filled part covers the pale
    // one exactly and the rest shows through as the fill amount changes.
    RectTransform* fillRing = rect(w, o, "FillCircle", {{0.5f, 0.5f}, {400, 400}, {0, 0}});
    Image* fillImage = image(fillRing, "ui/ring", Color{0.18f, 0.72f, 0.36f, 1});
    // Filled clockwise or not, the sweep covers the full circle starting from the top; the control
    // drives it through FillCircle.
    fillImage->type = Image::Type::Filled;
    fillImage->fillMethod = Image::FillMethod::Radial360;
    fillImage->fillOrigin = FillOrigin::Top;
    panel->FillCircle = fillImage;
    RectTransform* cont = rect(w, o, "SecondChanceButton", {{0.5f, 0.5f}, {280, 280}, {0, 0}});
    image(cont, "ui/button-round", Color{0.18f, 0.72f, 0.36f, 1});
    RectTransform* video = rect(w, &cont->gameObject(), "Icon", {{0.5f, 0.5f}, {150, 150}, {}});
    image(video, "icons/video")->raycastTarget = false;
    button(cont)->onClick.connect([panel] { panel->OnSecondChanceButtonPressed(); });
    RectTransform* offerNote = rect(w, o, "Note", {{0.5f, 0}, {760, 80}, {0, 60}});
    text(offerNote, "Watch a video to drive on", 42, kMuted);
    // The button inside the card is hidden with it, because a zero scale on the parent shrinks the
    // children too.
    hideByScale(o);
    panel->SecondChancePanel = o;

    RectTransform* noThanks = rect(w, r, "NoThanksButton", {{0.5f, 0}, {520, 110}, {0, 200}});
    // A picture with almost no alpha gives the bare words a press area of 520 by 110.
    image(noThanks, nullptr, Color{1, 1, 1, 0.001f});
    caption(w, &noThanks->gameObject(), "Label", "No thanks", 52, Color{1, 1, 1, 1});
    button(noThanks)->onClick.connect([panel] { panel->OnNoThanksButtonPressed(); });
    hideByScale(&noThanks->gameObject());
    panel->NoThanksButton = &noThanks->gameObject();

    // Level complete: title, the cash earned counting up, and double money.
    RectTransform* title = rect(w, r, "CompleteLevelText", {{0.5f, 0.5f}, {1040, 130}, {0, 560}});
    panel->CompleteLevelText = text(title, "", 84, kGold);
    panel->CompleteLevelText->setAlpha(0.0f);
    RectTransform* tips = rect(w, r, "TipsEarnedPanel", {{0.5f, 0.5f}, {760, 380}, {0, 250}});
    panel->TipsEarnedPanel = sliced(tips, "ui/panel");
    GameObject* tp = &tips->gameObject();
    RectTransform* tipsCaption = rect(w, tp, "Caption", {{0.5f, 1}, {700, 80}, {0, -50}});
    text(tipsCaption, "CASH EARNED", 48, kMuted);
    // The coin covers x -230 to -110 and the figure's box starts at -110, aligned left, so the
    // amount grows to the right, away from the coin, while it counts up.
    RectTransform* tipsCoin = rect(w, tp, "Coin", {{0.5f, 0.5f}, {120, 120}, {-170, -30}});
    image(tipsCoin, "icons/coin");
    RectTransform* earned = rect(w, tp, "CashEarnedText", {{0.5f, 0.5f}, {360, 140}, {70, -30}});
    panel->CashEarnedText = text(earned, " 0", 110, kInk, Alignment::MiddleLeft);
    earned->gameObject().addComponent<CashAnimation>();
    hideByScale(tp);
    // Inactive as well as scaled to nothing, so this plate needs activating before any growth of
    // its scale can be seen.
    tp->setActive(false);

    RectTransform* doubler =
        rect(w, r, "DoubleEarningButton", {{0.5f, 0.5f}, {640, 170}, {0, -60}});
    panel->DoubleEarningButton = sliced(doubler, "ui/button-secondary");
    // Shifted 60 to the right to clear the icon: the icon ends 156 from the button's left edge and
    // the label's box starts at 170.
    RectTransform* doubleLabel =
        rect(w, &doubler->gameObject(), "Label", {{0.5f, 0.5f}, {420, 120}, {60, 8}});
    text(doubleLabel, "DOUBLE IT", 58, Color::white());
    RectTransform* doubleIcon =
        rect(w, &doubler->gameObject(), "Icon", {{0, 0.5f}, {96, 96}, {60, 8}});
    image(doubleIcon, "icons/video")->raycastTarget = false;
    button(doubler)->onClick.connect([panel] { panel->OnCollect2XbuttonPressed(); });
    hideByScale(&doubler->gameObject());

    RectTransform* rate = rect(w, r, "RateUSPanel", {{0.5f, 0.5f}, {820, 300}, {0, -360}});
    sliced(rate, "ui/panel");
    GameObject* rp = &rate->gameObject();
    RectTransform* rateTitle = rect(w, rp, "Title", {{0.5f, 1}, {760, 90}, {0, -40}});
    text(rateTitle, "ENJOYING THE RIDE?", 52, kInk);
    for (int i = 0; i < 5; ++i) {
        // Offsets run from -220 to 220, centred on the panel. The menus later move children named
        // "Star" and "Title" to make room for two buttons, so these names are part of the
        // arrangement.
        RectTransform* star = rect(w, rp, "Star", {{0.5f, 0}, {96, 96}, {(i - 2) * 110.0f, 50}});
        image(star, "ui/star-on");
    }
    hideByScale(rp);
    rp->setActive(false);
    panel->RateUSPanel = rp;

    RectTransform* close = bigButton(w, r, "LevelCompleteButton", "ui/button-primary",
                                     "TAP TO CONTINUE", {760, 180}, {0, 220});
    // The label is the button's first child.
    close->gameObject().child(0)->getComponent<Text>()->fontSize = 64;
    button(close)->onClick.connect([panel] { panel->OnLevelCOmpleteButtonPressed(); });
    close->gameObject().setActive(false);
    panel->LevelCompleteButton = &close->gameObject();

    // Switching off the root hides everything under it, including parts that are active
    // themselves, such as the double-money button, until the root is activated.
    r->setActive(false);
}

} // namespace

// Makes one self-removing burst; the caller places it. The fourteen notes start together at time
// 0, live 0.6 to 0.9 seconds and fade from opaque to clear white.
GameObject* HudContent::buildMoneyBurst(World& w) {
    GameObject* o = w.createObject("Money Burst");
    auto* burst = o->addComponent<ParticleSystem>();
    burst->sprite = Sprite("effects/money");
    burst->bursts = {{0.0f, 14}};
    burst->duration = 0.1f;
    burst->lifetime = {0.6f, 0.9f};
    burst->speed = {2.0f, 4.0f};
    burst->startSize = {0.3f, 0.5f};
    burst->spin = {-120.0f, 120.0f};
    burst->gravity = 3.0f;
    burst->drag = 1.0f;
    burst->colorOverLife = ColorGradient(Color::white(), Color::rgb(0xFFFFFF, 0));
    // Without this each burst would leave an empty object in the world after its notes are gone.
    burst->destroyWhenDone = true;
    burst->sortingOrder = kMoneyBurstOrder;
    return o;
}

// Makes the floating amount without any text: the caller writes the figure and moves it. Its
// removal is booked here, so the two seconds count from creation, and a longer animation needs a
// larger number.
GameObject* HudContent::buildMoneyText(World& w) {
    GameObject* o = w.createObject("Money Text");
    auto* t = o->addComponent<TextMesh>();
    t->fontSize = 0.7f;
    t->color = kGold;
    t->sortingOrder = kMoneyTextOrder;
    // Gone once it has risen and faded.
    w.destroy(o, 2.0);
    return o;
}

// Expects a display whose object has no canvas yet, since it adds one. The layout does not depend
// on the data, so a null pointer still gives a complete screen.
void HudContent::build(World& w, GameCanvasControl& hud, const SceneData* data) {
    GameObject* canvas = &hud.gameObject();
    auto* c = canvas->addComponent<Canvas>();
    c->renderMode = Canvas::RenderMode::WithWorld;
    c->sortingOrder = kHudOrder;

    buildTopBar(w, canvas, hud);
    buildCityPanel(w, canvas, hud);
    buildHoldHint(w, canvas);
    buildOrderPanel(w, canvas, hud);
    buildLevelEndPanel(w, canvas, hud);
    // Must stay the last child made here, or panels created after it would show through the fade.
    RectTransform* overlay = fullScreen(w, canvas, "OverlayImage");
    hud.OverlayImage = image(overlay, nullptr, kNight);

    if (data == nullptr) {
        return;
    }
    const size_t cities = data->cities.size();
    // All four lists get one slot per city with a neutral value first, so an index that no city
    // claims reads as an empty name, an empty sprite and white.
    hud.cityName.assign(cities, "");
    hud.cityNameSprites.assign(cities, Sprite());
    hud.cityNameColor.assign(cities, Color::white());
    hud.cityNameBGColor.assign(cities, Color::white());
    for (const SceneData::City& city : data->cities) {
        // The cast turns a negative index into a huge one, so the single test below catches both
        // ends. With three cities numbered 0, 1 and 5, the last is skipped and slot 2 keeps its
        // defaults; when two share an index, the later one wins.
        const auto i = static_cast<size_t>(city.index);
        if (i >= cities) {
            continue;
        }
        hud.cityName[i] = city.displayName;
        hud.cityNameSprites[i] = Sprite(city.bannerSprite);
        hud.cityNameColor[i] = colourOf(city.nameColour);
        hud.cityNameBGColor[i] = colourOf(city.bannerColour);
    }
    hud.pickUpStrings = data->orders.requests;
    hud.Username = data->orders.customerNames;
    // The other lists are replaced by assignment; this one is filled entry by entry and has to be
    // emptied first. Sprites keep the order of the pictures in the data.
    hud.OrderSprite.clear();
    for (const std::string& picture : data->orders.pictures) {
        hud.OrderSprite.emplace_back(picture);
    }
    hud.GoodFeedback = data->feedback.good;
    hud.BadFeedback = data->feedback.bad;
    hud.inspireEmoji = data->feedback.inspirationEmoji;
}

} // namespace cs
