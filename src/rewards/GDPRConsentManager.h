#pragma once

#include "menus/Singleton.h"
#include "platform/core/Ref.h"
#include "platform/core/Signal.h"

namespace cs {

class Button;
struct MediationReport;

/// Asks players to whom data-protection consent applies whether they agree to personalised
/// content, offers the two switches (ads and analytics) and keeps showing the fix-consent
/// alert while either is off. Whether consent applies comes from the mediation report.
class GDPRConsentManager : public Singleton<GDPRConsentManager> {
public:
    ObjectRef consentWindow;
    ObjectRef consentManageDataWindow;
    ObjectRef consentSettingWindow;
    ObjectRef consentAlertWindow;
    ObjectRef fixConsentAlertWindow;
    Ref<Button> consentSettingBackButton;
    Ref<Button> consentSettingCloseButton;
    bool hasConsentTaken = false;
    bool isGDPRApplicable = false;
    bool isPersonalizedContentallowed = false;
    ObjectRef currentActiveWindow;
    /// Raised whenever the consent status is decided or changes.
    static inline Signal<bool> OnGDPRVerified;

    void EnablefixConsentAlertWindow();
    void DisablefixConsentAlertWindow();
    void OnGDPRStatusChange(bool status);
    void OpenConsentSettingsButtonPressed(bool openFromInfo);
    void OnGiveConsentButtonPressed();
    void OnManageDataSettingsButtonPressed();
    void OnConsentSettingAcceptButtonPressed();
    void FixConsentStatusButtonPressed(bool openFromInfo);
    void OnConsentFixSettingsDeclined();
    void OnConsentSettingsBackButtonPressed();
    void OnConsentSettingCloseButtonPressed();
    void CheckForGDPR();
    void VerifyGDPRConsent(int consentDialogState);
    void OpenConsentWindow();
    void ResetConsent();
    /// The mediation layer's first report of the launch.
    void onMediationReport(const MediationReport& report);

    /// "toggleads" or "toggleanalytics" is off.
    bool aSwitchIsOff() const;

protected:
    void awake() override;
    void start() override;
    void onDestroy() override;

private:
    void showWindow(GameObject* window);
    void showOver(GameObject* window);
    void hideCurrent();
    Signal<const MediationReport&>::Id reportListener_ = 0;
    bool listening_ = false;
};

} // namespace cs
