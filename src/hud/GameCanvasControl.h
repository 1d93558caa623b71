#pragma once

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/math/Color.h"
#include "platform/render/Sprite.h"

#include <string>
#include <vector>

namespace cs {

class GameOverPanelControl;
class Image;
class ProgresBarControl;
class RectTransform;
class TargetWalker;
class Text;

/// The play screen's display: the city panel that introduces a level, the order panel
/// through which passengers call for a ride and give feedback, the run's cash, the touch
/// gate between the screen and the car, and the hand-over to the level-end panel.
class GameCanvasControl : public Component {
public:
    enum CityName {
        NewYorkCity = 0,
        London,
        Egypt,
        Italy,
        Paris,
        Sydney,
        Moscow,
        India,
        SanFrancisco,
        Brazil,
        LosAngeles,
        SouthKorea,
        WashingtonDC
    };

    static inline GameCanvasControl* Instance = nullptr;
    Ref<TargetWalker> Car;
    /// Praise shown at drop-offs, in the run's shuffled order.
    std::vector<std::string> InspirationTexts{"Thanks", "Excellent",    "Nice Driving",
                                              "5 Star", "Professoinal", "Worth it"};
    /// Emoji numbers appended to the praise, shuffled each level.
    std::vector<int> inspireEmoji{0, 2, 3, 4, 7, 12, 14};
    /// The order panel (moved down on long screens).
    ObjectRef PickUpPanel;
    Ref<Image> PikUpManImage;
    Ref<Text> PickUpText;
    Ref<Text> UserName;
    ObjectRef OrderFoodImage;
    std::vector<ObjectRef> fiveStar;
    std::vector<std::string> Username;
    std::vector<Sprite> OrderSprite;
    std::vector<std::string> GoodFeedback;
    std::vector<std::string> BadFeedback;
    Ref<Text> TitleListText;
    std::vector<Sprite> PickUpManSprite = std::vector<Sprite>(5);
    std::vector<std::string> pickUpStrings = std::vector<std::string>(5);
    Ref<Text> currentLevelText;
    Ref<Text> nexLevelText;
    bool SpwanDitermine = false;
    Ref<Image> CityNameImage;
    Ref<Text> CityNameText;
    Ref<Text> CurrentLevelText;
    Ref<Text> CompletionText;
    std::vector<Sprite> cityNameSprites = std::vector<Sprite>(10);
    std::vector<Color> cityNameColor = std::vector<Color>(10, Color::white());
    bool permitTouching = false;
    Ref<GameOverPanelControl> GOPC;
    Ref<ProgresBarControl> PBC;
    Ref<Text> CashAmountText;
    ObjectRef Garage;
    /// The current city, a CityName.
    int City = NewYorkCity;
    /// City index of the current level, written by the road builder.
    int cityInfoIndex = 0;
    std::vector<std::string> cityName = std::vector<std::string>(10);
    /// Final destination name per city index; entry 13 is the first city's second one.
    std::vector<std::string> lastLocation = std::vector<std::string>(10);
    Ref<Text> CityNameTextUI;
    Ref<Image> cityNameBG;
    Ref<Image> OverlayImage;
    std::vector<Color> cityNameBGColor = std::vector<Color>(10, Color::white());
    int CashCollectedInThisRun = 0;
    Ref<Image> StartText;
    Ref<RectTransform> TopPanel;
    bool longDeviceSet = false;
    Ref<Text> CoinTextInPlaying;

    /// Long names get these sizes; a name of up to this many characters keeps the scene's.
    static constexpr size_t kLongCityName = 8;
    static constexpr float kLongCityNameUiSize = 50.0f;
    static constexpr float kLongCityNamePanelSize = 75.0f;
    static constexpr size_t kLongRequest = 18;
    static constexpr float kLongRequestSize = 60.0f;
    static constexpr float kRequestSize = 70.0f;

    /// "NEXT LOCATION ON LEVEL N" for the stored level L.
    static std::string completionText(int level);

    void ActivateGameCanvas();
    void HideCityPanel();
    void setCompletionText();
    void showPickUpPanel(float delay);
    void HidePickUpPanel(float delay);
    void UserOrderDetail(int no);
    void updateCashAmount(int cash);
    void CarDieOrFinishActivity();
    void OnGarageButtonpressed();
    /// The play screen's touch area: press and release.
    void TouchDetected();
    void NotTouching();
    void ReshuffleInspireEmoji(std::vector<int>& texts);
    void ReshuffleSprites(std::vector<Sprite>& sprites);
    void ReshuffleInspireText(std::vector<std::string>& texts);

    /// The order drawn for the current passenger (index into the three order lists).
    int orderIndex() const { return order_; }

    void onApplicationPause(bool paused) override;

protected:
    void awake() override { Instance = this; }
    void update() override;
    void onDestroy() override;

private:
    int storedLevel() const;
    template <class T> void shuffle(std::vector<T>& items);

    bool pressOnButton();

    int order_ = 0;
    bool fingerDown_ = false;
    bool fingerOnButton_ = false;
};

} // namespace cs
