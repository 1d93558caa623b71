/*
 * Decides whether the player has to be asked for consent, runs the consent windows and announces
 * the outcome through OnGDPRVerified. A mediation report starts the flow: VerifyGDPRConsent()
 * records whether consent rules apply, then CheckForGDPR() settles the matter or opens a window,
 * whose buttons finish it through OnGDPRStatusChange(). Answers live in the key-value store, where
 * the presence of IsGDPRVerified, not its value, marks the matter as settled. The window methods
 * share currentActiveWindow, the one hidden before the next is shown.
 */
#include "rewards/GDPRConsentManager.h"

#include "game/ProgressKeys.h"
#include "hud/HudTrace.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/services/Mediation.h"
#include "platform/store/KeyValueStore.h"
#include "platform/ui/Button.h"

namespace cs {

namespace {

// Without a store, numbers read as 0, keys count as absent and writes are dropped, so the flow
// still runs but remembers nothing.
int stored(Engine& e, const char* key) {
    const KeyValueStore* store = e.services().store;
    return store != nullptr ? store->getInt(key) : 0;
}

bool has(Engine& e, const char* key) {
    const KeyValueStore* store = e.services().store;
    return store != nullptr && store->hasKey(key);
}

void setStored(Engine& e, const char* key, int value) {
    if (KeyValueStore* store = e.services().store) {
        store->setInt(key, value);
    }
}

void remove(Engine& e, const char* key) {
    if (KeyValueStore* store = e.services().store) {
        store->deleteKey(key);
    }
}

} // namespace

void GDPRConsentManager::awake() {
    Singleton<GDPRConsentManager>::awake();
}

void GDPRConsentManager::onDestroy() {
    // The listener captured this pointer, so it has to be disconnected before the manager is
    // destroyed. The flag shows that start() got as far as connecting.
    if (Mediation* mediation = engine().services().mediation; mediation != nullptr && listening_) {
        mediation->initialised.disconnect(reportListener_);
    }
    listening_ = false;
    Singleton<GDPRConsentManager>::onDestroy();
}

void GDPRConsentManager::start() {
    Mediation* mediation = engine().services().mediation;
    // A duplicate must not listen, or one report would be handled twice.
    if (mediation == nullptr || !isInstance()) {
        return;
    }
    reportListener_ =
        mediation->initialised.connect([this](const MediationReport& r) { onMediationReport(r); });
    listening_ = true;
    // A report that came before the manager started still counts.
    if (mediation->delivered()) {
        onMediationReport(mediation->last());
    }
}

void GDPRConsentManager::onMediationReport(const MediationReport& report) {
    // The player is troubled only when nothing is settled yet and the state is nonzero. Otherwise
    // listeners hear true at once and the store is left as it was.
    if (!has(engine(), ProgressKeys::IsGDPRVerified) && report.consentDialogState != 0) {
        VerifyGDPRConsent(report.consentDialogState);
    } else {
        OnGDPRVerified.emit(true);
    }
}

bool GDPRConsentManager::aSwitchIsOff() const {
    Engine& e = engine();
    // Nonzero means the switch is off, the reverse of what the key names suggest, and one switch
    // off is enough.
    return stored(e, ProgressKeys::ToggleAds) != 0 || stored(e, ProgressKeys::ToggleAnalytics) != 0;
}

void GDPRConsentManager::hideCurrent() {
    // The reference is kept after hiding. A second call is harmless because the window is then
    // inactive.
    if (GameObject* current = currentActiveWindow.get();
        current != nullptr && current->activeSelf()) {
        current->setActive(false);
        HudTrace::ui(engine(), current->name(), "hidden");
    }
}

// Leaves the previous window visible underneath but forgets it, so a later hideCurrent() closes
// only the new one. A null window changes nothing.
void GDPRConsentManager::showOver(GameObject* window) {
    if (window == nullptr) {
        return;
    }
    window->setActive(true);
    currentActiveWindow = window;
    HudTrace::ui(engine(), window->name(), "shown");
}

void GDPRConsentManager::showWindow(GameObject* window) {
    hideCurrent();
    showOver(window);
}

void GDPRConsentManager::VerifyGDPRConsent(int consentDialogState) {
    Engine& e = engine();
    // State 1 alone means the rules apply; a state of 2, for example, is stored as 0 and settled
    // without a window.
    isGDPRApplicable = consentDialogState == 1;
    setStored(e, ProgressKeys::IsGDPRApplicable, isGDPRApplicable ? 1 : 0);
    if (!has(e, ProgressKeys::IsGDPRVerified)) {
        CheckForGDPR();
    }
}

void GDPRConsentManager::CheckForGDPR() {
    Engine& e = engine();
    // Where the rules do not apply, consent is recorded as given. The verified key this sets makes
    // later reports skip the check.
    if (!isGDPRApplicable) {
        hasConsentTaken = true;
        isPersonalizedContentallowed = true;
        setStored(e, ProgressKeys::IsPersonalizedContentAllowed, 1);
        setStored(e, ProgressKeys::HasConsentTaken, 1);
        OnGDPRStatusChange(true);
        return;
    }
    hasConsentTaken = stored(e, ProgressKeys::HasConsentTaken) != 0;
    if (!hasConsentTaken) {
        OpenConsentWindow();
        return;
    }
    // Accepting with a switch off records an answer but removes the verified key, so the next
    // report with state 1 ends up here and shows the reminder again.
    if (aSwitchIsOff()) {
        showOver(fixConsentAlertWindow.get());
        OnGDPRStatusChange(false);
    }
}

void GDPRConsentManager::OnGDPRStatusChange(bool status) {
    Engine& e = engine();
    if (status) {
        setStored(e, ProgressKeys::IsPersonalizedContentAllowed, 1);
        setStored(e, ProgressKeys::IsGDPRVerified, 1);
    } else {
        // Deleted instead of set to 0, because has() tests only for presence and a stored 0 would
        // still count as verified.
        remove(e, ProgressKeys::IsPersonalizedContentAllowed);
        remove(e, ProgressKeys::IsGDPRVerified);
    }
    // Emitted last, so listeners that read these two keys find the new status.
    OnGDPRVerified.emit(status);
}

void GDPRConsentManager::OpenConsentWindow() {
    showWindow(consentWindow.get());
}

void GDPRConsentManager::OnGiveConsentButtonPressed() {
    HudTrace::ui(engine(), "GiveConsentButton", "pressed");
    hideCurrent();
    setStored(engine(), ProgressKeys::HasConsentTaken, 1);
    OnGDPRStatusChange(true);
}

void GDPRConsentManager::OnManageDataSettingsButtonPressed() {
    HudTrace::ui(engine(), "ManageDataSettingsButton", "pressed");
    showWindow(consentManageDataWindow.get());
}

void GDPRConsentManager::OnConsentSettingsBackButtonPressed() {
    HudTrace::ui(engine(), "ConsentSettingBackButton", "pressed");
    showWindow(consentManageDataWindow.get());
}

void GDPRConsentManager::OpenConsentSettingsButtonPressed(bool openFromInfo) {
    showWindow(consentSettingWindow.get());
    if (Button* close = consentSettingCloseButton.get()) {
        // The two buttons are set to opposite states, so one way out is offered: close when opened
        // from the info screen, back otherwise.
        close->gameObject().setActive(openFromInfo);
    }
    if (Button* back = consentSettingBackButton.get()) {
        back->gameObject().setActive(!openFromInfo);
    }
}

void GDPRConsentManager::FixConsentStatusButtonPressed(bool /*openFromInfo*/) {
    HudTrace::ui(engine(), "FixConsentButton", "pressed");
    // The close and back buttons keep what they showed last.
    showWindow(consentSettingWindow.get());
}

void GDPRConsentManager::OnConsentSettingAcceptButtonPressed() {
    Engine& e = engine();
    HudTrace::ui(e, "ConsentSettingAcceptButton", "pressed");
    const bool off = aSwitchIsOff();
    hideCurrent();
    if (off) {
        // The settings window is already hidden by now, so the hiding inside showWindow() finds
        // nothing left to do.
        showWindow(consentAlertWindow.get());
        OnGDPRStatusChange(false);
    } else {
        OnGDPRStatusChange(true);
    }
    // Set for both outcomes, since keeping a switch off is an answer too. Listeners of
    // OnGDPRVerified have already run at this point.
    setStored(e, ProgressKeys::HasConsentTaken, 1);
}

void GDPRConsentManager::OnConsentFixSettingsDeclined() {
    HudTrace::ui(engine(), "ConsentFixDeclinedButton", "pressed");
    showWindow(fixConsentAlertWindow.get());
}

void GDPRConsentManager::OnConsentSettingCloseButtonPressed() {
    HudTrace::ui(engine(), "ConsentSettingCloseButton", "pressed");
    // Puts the back button in place of the close button for the next opening through
    // FixConsentStatusButtonPressed(), which does not set them itself.
    if (Button* close = consentSettingCloseButton.get()) {
        close->gameObject().setActive(false);
    }
    if (Button* back = consentSettingBackButton.get()) {
        back->gameObject().setActive(true);
    }
    // Stays the current window.
    hideCurrent();
}

void GDPRConsentManager::EnablefixConsentAlertWindow() {
    if (!aSwitchIsOff()) {
        return;
    }
    showOver(fixConsentAlertWindow.get());
    // Removes the verified key as well, so a later report with a nonzero state starts the check
    // again.
    OnGDPRStatusChange(false);
}

void GDPRConsentManager::DisablefixConsentAlertWindow() {
    // May leave currentActiveWindow pointing at the alert, which is fine because hideCurrent()
    // ignores a window that is already inactive.
    if (GameObject* alert = fixConsentAlertWindow.get(); alert != nullptr && alert->activeSelf()) {
        alert->setActive(false);
        HudTrace::ui(engine(), alert->name(), "hidden");
    }
}

void GDPRConsentManager::ResetConsent() {
    Engine& e = engine();
    remove(e, ProgressKeys::IsGDPRVerified);
    remove(e, ProgressKeys::HasConsentTaken);
    // Uses isGDPRApplicable as last set in memory. If it is true the consent window opens, since
    // the stored answer was just removed; if false the matter is settled again at once. The ad and
    // analytics switches keep their values.
    CheckForGDPR();
}

} // namespace cs
