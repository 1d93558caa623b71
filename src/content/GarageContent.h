#pragma once

namespace cs {

class GameObject;
class GarageControl;
class World;

/// The garage screen at 1080 x 1920: the chosen car large, the page label, the strip of car
/// pages (three normal, the video cars, the elite cars), page dots, the random unlock and
/// video-for-cash buttons and the back button. Made hidden, on its own canvas above the
/// play screen, with the "garage" shortcut that opens it.
class GarageContent {
public:
    /// The game's social page, opened by the social-page car: a setting of the build
    /// (CURBSIDE_SOCIAL_PAGE), empty when there is none.
    static const char* socialPage();
    /// The normal car whose button is the social-page car.
    static constexpr int kSocialCar = 2;

    static GarageControl* build(World& world);
};

} // namespace cs
