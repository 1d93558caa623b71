#pragma once

#include "platform/core/Signal.h"

#include <string>

namespace cs {

/// What the game asks of the application and the operating system around it.
class Application {
public:
    static constexpr const char* kProductName = "Curbside";
    static constexpr const char* kApplicationId = "com.curbside.game";

    virtual ~Application() = default;

    /// The display name of the game.
    virtual std::string productName() const = 0;
    /// The identifier the stores know the game by.
    virtual std::string applicationId() const = 0;
    virtual std::string version() const = 0;

    /// Opens an http or https address in the system browser; any other address is refused
    /// with a log line. True when it was handed over.
    virtual bool openAddress(const std::string& address) = 0;
    /// Ends the application after the current frame.
    virtual void quit() = 0;
    /// Keeps the screen from dimming or locking while on.
    virtual void setKeepAwake(bool on) = 0;
    /// Offers plain text to the system's share sheet.
    virtual void share(const std::string& subject, const std::string& text) = 0;
    /// Frames per second the game would like; 0 or less lets the display decide.
    virtual void setTargetFrameRate(int fps) = 0;
    virtual int targetFrameRate() const = 0;

    /// A short message for the player (e.g. after a share), for the interface to show.
    Signal<const std::string&> toast;
};

} // namespace cs
