/*
 * Polls the engine's unscaled time in frameBegin() and hands Mediation one report when the delay
 * is reached. The delay is compared with that clock itself, not counted from construction, and the
 * consent state is read at delivery.
 */
#include "platform/services/LocalMediation.h"

#include "platform/services/Mediation.h"

namespace cs {

LocalMediation::LocalMediation(Engine& engine, Mediation& mediation, int consentDialogState,
                               double delaySeconds)
    : engine_(engine), mediation_(mediation), state_(consentDialogState), delay_(delaySeconds) {}

void LocalMediation::frameBegin() {
    if (delivered_ || engine_.time().unscaledTime() + 1e-9 < delay_) {
        return;
    }
    delivered_ = true;
    if (engine_.trace().enabled()) {
        engine_.trace().emit("mediation", TraceEvent().integer("consentDialogState", state_));
    }
    MediationReport report;
    report.consentDialogState = state_;
    mediation_.deliver(report);
}

} // namespace cs
