#pragma once

#include "platform/core/Signal.h"

namespace cs {

/// What the ad mediation layer reports once it has initialised.
struct MediationReport {
    /// The consent dialog state: 1 = consent rules apply and the dialog must be shown,
    /// 2 = they do not apply, 0 = unknown.
    int consentDialogState = 2;
};

/// The ad mediation layer; the game uses only its initialisation report. The desktop build
/// delivers the report itself (see the ads backend); tests call deliver().
class Mediation {
public:
    Signal<const MediationReport&> initialised;
    void deliver(const MediationReport& r) {
        last_ = r;
        delivered_ = true;
        initialised.emit(r);
    }
    bool delivered() const { return delivered_; }
    const MediationReport& last() const { return last_; }

private:
    MediationReport last_;
    bool delivered_ = false;
};

} // namespace cs
