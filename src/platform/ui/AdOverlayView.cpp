/*
 * Builds the ad banner and the full-screen ad card once, then keeps them in step with the ad
 * network by asking it every frame. awake() fetches the network and has build() make the object
 * tree and keep references to the parts that change; refresh() then copies the network's overlay
 * state onto those parts. Presses go the other way: the button listeners emit buttonPressed and
 * tell the network, and the card changes only when refresh() next sees new state. With no network
 * the view is still built, but stays hidden.
 */
#include "platform/ui/AdOverlayView.h"

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/services/AdNetwork.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

#include <cmath>
#include <string>

namespace cs {

namespace {

// Anchors and pivot all sit at the middle, so position is the offset of the box's centre from its
// parent's centre, with y up.
RectTransform* centred(World& w, GameObject* parent, const char* name, Vec2 size, Vec2 position) {
    return RectTransform::create(w, parent, name, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, size,
                                 position);
}

Image* fill(RectTransform* rt, Color c, const char* sprite = nullptr) {
    auto* image = rt->gameObject().addComponent<Image>();
    image->color = c;
    if (sprite != nullptr) {
        image->sprite = Sprite(sprite);
        // Sliced keeps a panel's corners unstretched; a caller with a picture or an icon has to
        // change the type, or set the sprite itself, afterwards.
        image->type = Image::Type::Sliced;
    }
    return image;
}

Text* label(RectTransform* rt, const char* text, float size, Color c,
            Alignment align = Alignment::MiddleCenter) {
    auto* t = rt->gameObject().addComponent<Text>();
    t->text = text;
    t->fontSize = size;
    t->color = c;
    t->alignment = align;
    return t;
}

const Color kInk{0.13f, 0.15f, 0.2f, 1.0f};
const Color kMuted{0.42f, 0.45f, 0.5f, 1.0f};
const Color kAccent{0.16f, 0.55f, 0.95f, 1.0f};
const Color kBadge{1.0f, 0.78f, 0.16f, 1.0f};

} // namespace

void AdOverlayView::awake() {
    ads_ = engine().services().ads;
    build();
    refresh();
}

void AdOverlayView::update() {
    refresh();
}

void AdOverlayView::build() {
    World& w = world();
    GameObject* root = &gameObject();
    root->addComponent<Canvas>()->sortingOrder = kSortingOrder;

    // The banner: a white strip along the bottom with a badge, a line of copy and a button.
    RectTransform* banner =
        RectTransform::create(w, root, "AdBanner", {0, 0}, {1, 0}, {0.5f, 0}, {0, kBannerHeight});
    fill(banner, Color::white());
    RectTransform* edge =
        RectTransform::create(w, &banner->gameObject(), "Edge", {0, 1}, {1, 1}, {0.5f, 1}, {0, 4});
    fill(edge, Color{0.85f, 0.87f, 0.9f, 1.0f});
    RectTransform* badge = RectTransform::create(w, &banner->gameObject(), "Badge", {0, 1}, {0, 1},
                                                 {0, 1}, {84, 48}, {16, -12});
    fill(badge, kBadge);
    // 34 is the smallest size that still reads (12 CSS pixels) on a narrow phone.
    label(centred(w, &badge->gameObject(), "Text", {84, 48}, {}), "Ad", 34, kInk);
    // Starts at 110, just past the badge's right edge at 100 (16 + 84). On a canvas 1080 wide it
    // is 660 wide and ends at 770, clear of the button that starts at 850.
    RectTransform* copy = RectTransform::create(w, &banner->gameObject(), "Copy", {0, 0}, {1, 1},
                                                {0, 0.5f}, {-420, -20}, {110, 0});
    label(copy, "Tiny Orchard - grow a garden in your pocket", 34, kInk, Alignment::MiddleLeft);
    RectTransform* get = RectTransform::create(w, &banner->gameObject(), "Get", {1, 0.5f},
                                               {1, 0.5f}, {1, 0.5f}, {200, 90}, {-30, 0});
    fill(get, kAccent);
    label(centred(w, &get->gameObject(), "Text", {200, 90}, {}), "OPEN", 36, Color::white());
    banner_ = &banner->gameObject();

    // The full-screen card; the dimmer under it swallows every press.
    RectTransform* screen =
        RectTransform::create(w, root, "AdScreen", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0});
    fill(screen, Color{0.02f, 0.03f, 0.06f, 0.92f});
    // The dimmer is the parent of both the card and the close button, so switching this one object
    // off hides them all.
    GameObject* s = &screen->gameObject();
    RectTransform* card = centred(w, s, "Card", {920, 1380}, {0, -20});
    fill(card, Color::white(), "ui/panel");
    GameObject* c = &card->gameObject();
    // Stretched across the card less 56, which leaves 28 at each side and makes it 864 wide in the
    // 920 card.
    RectTransform* art =
        RectTransform::create(w, c, "Picture", {0, 1}, {1, 1}, {0.5f, 1}, {-56, 720}, {0, -40});
    picture_ = fill(art, Color{0.35f, 0.75f, 0.55f, 1.0f});
    // The advertised game's key art: a garden (or, for the interstitial, the same in blue).
    fill(RectTransform::create(w, &art->gameObject(), "Hill", {0, 0}, {1, 0}, {0.5f, 0}, {0, 260}),
         Color{0.2f, 0.6f, 0.35f, 1.0f});
    const char* pictures[] = {"scenery/tree-0", "scenery/garden-0", "scenery/tree-2",
                              "scenery/garden-1", "scenery/tree-1"};
    for (int i = 0; i < 5; ++i) {
        Image* p =
            fill(centred(w, &art->gameObject(), "Art", {220, 220},
                         {-340.0f + 170.0f * static_cast<float>(i), i % 2 == 0 ? -150.0f : -40.0f}),
                 Color::white(), pictures[i]);
        // fill() chose Sliced because a sprite was given; a picture has to scale as a whole.
        p->type = Image::Type::Simple;
        p->preserveAspect = true;
    }
    // A child of the card, placed 16 in from the picture's left and top edges (44 - 28 and 56 -
    // 40).
    RectTransform* adBadge =
        RectTransform::create(w, c, "Badge", {0, 1}, {0, 1}, {0, 1}, {90, 50}, {44, -56});
    fill(adBadge, kBadge);
    label(centred(w, &adBadge->gameObject(), "Text", {90, 50}, {}), "Ad", 34, kInk);
    title_ = label(centred(w, c, "Title", {840, 90}, {0, -80}), "Tiny Orchard", 64, kInk);
    body_ = label(centred(w, c, "Body", {800, 140}, {0, -190}),
                  "Plant, water and harvest a garden that fits in your pocket.", 36, kMuted);
    RectTransform* install = centred(w, c, "Install", {600, 150}, {0, -360});
    fill(install, Color::white(), "ui/button-secondary");
    label(centred(w, &install->gameObject(), "Text", {560, 120}, {0, 8}), "PLAY FREE", 48,
          Color::white());
    auto* installButton = install->gameObject().addComponent<Button>();
    // Captures this, so the button must not outlive the view; it sits under the view's own object.
    // Without a network the press is still announced.
    installButton->onClick.connect([this] {
        buttonPressed.emit();
        if (ads_ != nullptr) {
            ads_->adClicked();
        }
    });
    RectTransform* track =
        RectTransform::create(w, c, "Track", {0, 0}, {1, 0}, {0.5f, 0}, {-120, 18}, {0, 150});
    fill(track, Color{0.88f, 0.9f, 0.93f, 1.0f});
    RectTransform* bar =
        RectTransform::create(w, &track->gameObject(), "Fill", {0, 0}, {1, 1}, {0.5f, 0.5f}, {});
    progress_ = fill(bar, kAccent);
    progress_->type = Image::Type::Filled;
    progress_->fillMethod = Image::FillMethod::Horizontal;
    progress_->fillOrigin = FillOrigin::Left;
    countdown_ = label(
        RectTransform::create(w, c, "Countdown", {0, 0}, {1, 0}, {0.5f, 0}, {-120, 70}, {0, 50}),
        "", 38, kMuted);

    // Close: top-right of the screen, as every ad break has it.
    RectTransform* close = RectTransform::create(w, s, "AdCloseButton", {1, 1}, {1, 1}, {1, 1},
                                                 {120, 120}, {-30, -40});
    Image* closeBack = fill(close, Color{1, 1, 1, 0.92f});
    closeBack->sprite = Sprite("ui/button-round");
    closeBack->preserveAspect = true;
    Image* cross = fill(centred(w, &close->gameObject(), "Icon", {64, 64}, {}), kInk);
    cross->sprite = Sprite("icons/close");
    cross->preserveAspect = true;
    cross->raycastTarget = false;
    auto* closeButton = close->gameObject().addComponent<Button>();
    closeButton->onClick.connect([this] {
        buttonPressed.emit();
        if (ads_ != nullptr) {
            // The card is not hidden here: that waits until the network's overlay state says so.
            ads_->closePressed();
        }
    });
    close_ = &close->gameObject();
    // card_ holds the whole screen with its dimmer, not just the white card.
    card_ = s;
}

void AdOverlayView::refresh() {
    static const AdOverlay kNothing;
    const AdOverlay& o = ads_ != nullptr ? ads_->overlay() : kNothing;
    if (GameObject* b = banner_.get()) {
        // Only a bottom strip is built, so a banner at another position is not drawn, and a
        // full-screen ad hides the strip too.
        b->setActive(o.bannerVisible && o.bannerPosition == AdPosition::Bottom && !o.fullScreen);
    }
    GameObject* screen = card_.get();
    if (screen == nullptr) {
        return;
    }
    screen->setActive(o.fullScreen);
    // The texts may go stale while hidden; they are rewritten in the same call that shows the card
    // again.
    if (!o.fullScreen) {
        return;
    }
    const bool video = o.showing == AdKind::RewardedVideo;
    // Rounded up so that the count shows 1 until the time is out: 4.2 gives 5. The small step back
    // keeps 3.0000001 from showing as 4.
    const int seconds = static_cast<int>(std::ceil(o.secondsLeft - 1e-6));
    if (Text* t = countdown_.get()) {
        if (video) {
            t->text = o.rewardEarned ? "Reward earned - you can close the ad"
                                     : "Reward in " + std::to_string(seconds) + " s";
        } else {
            t->text = o.closeAvailable ? "Close the ad to go on"
                                       : "Close in " + std::to_string(seconds) + " s";
        }
    }
    if (Image* p = progress_.get()) {
        if (video) {
            // With 12 of 30 seconds left the share is 0.6; a zero length counts as full rather
            // than dividing by zero.
            const double share = o.seconds > 0.0 ? 1.0 - o.secondsLeft / o.seconds : 1.0;
            p->fillAmount = o.rewardEarned ? 1.0f : static_cast<float>(share);
        } else {
            // Other ads show no gradual progress: the bar jumps from empty to full when closing is
            // allowed.
            p->fillAmount = o.closeAvailable ? 1.0f : 0.0f;
        }
    }
    if (Text* t = title_.get()) {
        // Both cases are written, as the same card may have shown the other kind last.
        t->text = video ? "Tiny Orchard" : "Harbour Hop";
    }
    if (Text* t = body_.get()) {
        t->text = video ? "Plant, water and harvest a garden that fits in your pocket."
                        : "Sail between islands and deliver the mail before sunset.";
    }
    if (Image* pic = picture_.get()) {
        pic->color = video ? Color{0.35f, 0.75f, 0.55f, 1.0f} : Color{0.3f, 0.62f, 0.9f, 1.0f};
    }
    if (GameObject* c = close_.get()) {
        c->setActive(o.closeAvailable);
    }
}

} // namespace cs
