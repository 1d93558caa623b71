#include "content/DestinationTemplates.h"

#include "platform/core/World.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/render/TextMesh.h"
#include "road/LastDestinationControl.h"
#include "road/LocationControl.h"

#include <string>

namespace cs {

namespace {

// Above the road's surface and its lines, below cars.
constexpr int kPlateOrder = 5;
constexpr int kMonumentOrder = 4;
// Over everything on the road, under the interface (20 and up).
constexpr int kFireworkOrder = 19;
constexpr float kPlateTextSize = 0.42f;
constexpr float kPlateTextWidth = 2.5f;
constexpr Color kPlateText = Color::rgb(0x2B3347);
constexpr Color kPlateHalo{1.0f, 1.0f, 1.0f, 0.92f};
constexpr float kPlateHaloWidth = 0.1f;
constexpr float kPlateMargin = 0.25f;
// The top bar's plates reach 300 and the banner 160 interface pixels of the 1080 across.
constexpr float kTopBarBand = 300.0f / 1080.0f;
constexpr float kBannerBand = 160.0f / 1080.0f;

// A plate is an icon with its place name under it; its layout comes with the name.
void dressPlate(World& w, GameObject* root, LocationControl& plate, float textSize,
                float textWidth) {
    GameObject* icon = w.createObject("LocationIndiator", root);
    icon->transform().setLocalPosition({0.0f, 0.2f, 0.0f});
    auto* picture = icon->addComponent<SpriteRenderer>();
    picture->sortingOrder = kPlateOrder;
    plate.LocationIndiator = picture;
    GameObject* textObject = w.createObject("locationText", root);
    textObject->transform().setLocalPosition({0.0f, -0.55f, 0.0f});
    auto* text = textObject->addComponent<TextMesh>();
    text->fontSize = textSize;
    text->color = kPlateText;
    text->alignment = Alignment::UpperCenter;
    // Names break into lines to stay between the kerb and the screen's edge; what is still
    // too wide moves in rather than being cut, a light halo keeps it readable on grass and
    // asphalt alike, and it fades out before it would run under the top bar or the banner.
    text->maxWidth = textWidth;
    DestinationTemplates::keepReadable(*text);
    text->sortingOrder = kPlateOrder;
    plate.locationText = text;
}

// The index picks both the object's name and its picture, so kFireworks = 3 needs
// effects/firework-0 to effects/firework-2.
GameObject* buildFirework(World& w, int index) {
    GameObject* o = w.createObject("Firework " + std::to_string(index));
    auto* burst = o->addComponent<ParticleSystem>();
    burst->sprite = Sprite("effects/firework-" + std::to_string(index));
    // All 18 sparks start together at time zero and live 1.1 seconds at most.
    burst->bursts = {{0.0f, 18}};
    burst->duration = 0.1f;
    burst->lifetime = {0.7f, 1.1f};
    burst->speed = {1.5f, 3.2f};
    burst->startSize = {0.25f, 0.45f};
    burst->spin = {-90.0f, 90.0f};
    burst->gravity = 1.2f;
    burst->drag = 1.4f;
    burst->sizeOverLife = FloatCurve(1.0f, 0.3f);
    burst->colorOverLife = ColorGradient(Color::white(), Color::rgb(0xFFFFFF, 0));
    burst->destroyWhenDone = true;
    burst->sortingOrder = kFireworkOrder;
    return o;
}

} // namespace

GameObject* DestinationTemplates::buildLocationPoint(World& w) {
    GameObject* root = w.createObject("LocationPoint");
    auto* plate = root->addComponent<LocationControl>();
    dressPlate(w, root, *plate, kPlateTextSize, kPlateTextWidth);
    return root;
}

void DestinationTemplates::keepReadable(TextMesh& text) {
    text.keepInside = kPlateMargin;
    text.clearTop = kTopBarBand;
    text.clearBottom = kBannerBand;
    text.outline = kPlateHalo;
    text.outlineWidth = kPlateHaloWidth;
}

GameObject* DestinationTemplates::buildLastDestination(World& w) {
    GameObject* o = w.createObject("Last Destination");
    o->setTag("LastDestination");
    auto* destination = o->addComponent<LastDestinationControl>();
    GameObject* monument = w.createObject("Monument", o);
    auto* picture = monument->addComponent<SpriteRenderer>();
    picture->sortingOrder = kMonumentOrder;
    destination->Monument = picture;
    // The name stands under the picture.
    GameObject* plateObject = w.createObject("Location Name", o);
    // dressPlate's own offsets add to this one: the icon ends up at -2.4 + 0.2 = -2.2 and the text
    // at -2.4 - 0.55 = -2.95 from the destination.
    plateObject->transform().setLocalPosition({0.0f, -2.4f, 0.0f});
    auto* plate = plateObject->addComponent<LocationControl>();
    plate->textAllignMent = LocationControl::Middle;
    dressPlate(w, plateObject, *plate, 0.55f, 6.0f);
    destination->LocationName = plate;
    return o;
}

std::vector<TemplateId> DestinationTemplates::registerFireworks(TemplateRegistry& registry) {
    std::vector<TemplateId> out;
    for (int i = 0; i < kFireworks; ++i) {
        const std::string name = "Firework " + std::to_string(i);
        const TemplateId existing = registry.find(name);
        // A handle that tests true means the name is already registered and is used as it is. The
        // builder keeps its own copy of i, since a reference would dangle once the loop is over.
        out.push_back(existing ? existing
                               : registry.add(name, [i](World& w) { return buildFirework(w, i); }));
    }
    return out;
}

} // namespace cs
