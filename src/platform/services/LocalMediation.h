#pragma once

#include "platform/core/Engine.h"

namespace cs {

class Mediation;

/// The desktop's mediation layer: delivers the initialisation report once, a moment after
/// start (real time, on the main loop), with the consent-dialog state it was given.
class LocalMediation final : public EngineSystem {
public:
    static constexpr int kDefaultConsentState = 2; ///< consent rules do not apply
    static constexpr double kDefaultDelay = 0.5;

    LocalMediation(Engine& engine, Mediation& mediation,
                   int consentDialogState = kDefaultConsentState,
                   double delaySeconds = kDefaultDelay);

    void setConsentDialogState(int state) { state_ = state; }
    int consentDialogState() const { return state_; }
    bool delivered() const { return delivered_; }

    void frameBegin() override;

private:
    Engine& engine_;
    Mediation& mediation_;
    int state_;
    double delay_;
    bool delivered_ = false;
};

} // namespace cs
