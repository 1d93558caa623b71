/*
 * Gives ad kinds, events and modes fixed lower-case words, and reads a mode back from its word.
 */
#include "platform/services/AdNetwork.h"

namespace cs {

const char* AdNetwork::kindName(AdKind kind) {
    switch (kind) {
    case AdKind::Banner:
        return "banner";
    case AdKind::Interstitial:
        return "interstitial";
    case AdKind::RewardedVideo:
        return "rewarded";
    }
    // Reached only by a value outside the enumerators, such as one made by a cast.
    return "banner";
}

const char* AdNetwork::eventName(AdEvent event) {
    switch (event) {
    case AdEvent::Loaded:
        return "loaded";
    case AdEvent::FailedToLoad:
        return "failed";
    case AdEvent::Opening:
        return "opening";
    case AdEvent::Started:
        return "started";
    case AdEvent::Rewarded:
        return "rewarded";
    case AdEvent::Closed:
        return "closed";
    case AdEvent::LeftApplication:
        return "left";
    }
    return "loaded";
}

const char* AdNetwork::modeName(AdMode mode) {
    switch (mode) {
    case AdMode::Always:
        return "always";
    case AdMode::Never:
        return "never";
    case AdMode::Flaky:
        return "flaky";
    }
    return "always";
}

bool AdNetwork::parseMode(std::string_view text, AdMode& mode) {
    // Matching against modeName keeps both directions in step, but a new mode must also join this
    // list or its word is refused. The comparison is exact: "Never" returns false and leaves
    // `mode` unchanged.
    for (AdMode m : {AdMode::Always, AdMode::Never, AdMode::Flaky}) {
        if (text == modeName(m)) {
            mode = m;
            return true;
        }
    }
    return false;
}

} // namespace cs
