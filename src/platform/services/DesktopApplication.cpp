#include "platform/services/DesktopApplication.h"

#include "platform/core/Engine.h"
#include "platform/services/BrowserPage.h"
#include "platform/services/ProcessLauncher.h"
#include "platform/services/WebAddress.h"

#include <SDL.h>

#include <algorithm>

#ifndef CURBSIDE_VERSION
#define CURBSIDE_VERSION "dev"
#endif

namespace cs {

DesktopApplication::DesktopApplication(Engine& engine, ProcessLauncher& launcher)
    : engine_(engine), launcher_(launcher),
      copy_([](const std::string& text) { return SDL_SetClipboardText(text.c_str()) == 0; }) {}

std::string DesktopApplication::version() const {
    return CURBSIDE_VERSION;
}

bool DesktopApplication::openAddress(const std::string& address) {
    std::string reason;
    // A refused address never reaches the launcher, and `reason` serves whichever of the two steps
    // fails. The trace below records the attempt either way.
    bool ok = WebAddress::check(address, reason);
    if (!ok) {
        engine_.log().line("open address refused (" + reason +
                           "): " + WebAddress::printable(address));
    } else if (!launcher_.launch({"xdg-open", address}, reason)) {
        engine_.log().line("could not open " + address + ": " + reason);
        ok = false;
    }
    if (engine_.trace().enabled()) {
        engine_.trace().emit("open", TraceEvent().str("address", address).boolean("ok", ok));
    }
    return ok;
}

void DesktopApplication::quit() {
    if (engine_.trace().enabled()) {
        engine_.trace().emit("quit");
    }
    engine_.requestQuit();
}

void DesktopApplication::setKeepAwake(bool on) {
    keepAwake_ = on;
    BrowserPage::keepAwake(on);
    if (on) {
        SDL_DisableScreenSaver();
    } else {
        SDL_EnableScreenSaver();
    }
}

void DesktopApplication::share(const std::string& subject, const std::string& text) {
    // The page has the phone's share sheet and says itself what became of the text.
    if (BrowserPage::share(subject, text)) {
        if (engine_.trace().enabled()) {
            engine_.trace().emit("share", TraceEvent().str("subject", subject).str("text", text));
        }
        return;
    }
    // A desktop has no share sheet; the clipboard is the nearest thing.
    const bool copied = copy_ && copy_(text);
    if (engine_.trace().enabled()) {
        engine_.trace().emit(
            "share",
            TraceEvent().str("subject", subject).str("text", text).boolean("copied", copied));
    }
    toast.emit(copied ? kCopiedMessage : kNotCopiedMessage);
}

void DesktopApplication::setTargetFrameRate(int fps) {
    // Zero means the display decides, so negative rates fold into it: -5 gives 0, 60 stays 60 and
    // 500 becomes 240.
    frameRate_ = fps <= 0 ? 0 : std::min(fps, 240);
}

} // namespace cs
