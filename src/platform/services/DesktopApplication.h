#pragma once

#include "platform/services/Application.h"

#include <functional>

namespace cs {

class Engine;
class ProcessLauncher;

/// The application on a desktop: addresses go to xdg-open through the launcher (never a
/// shell), quitting asks the engine, keep-awake holds off the screen saver, and sharing
/// copies the text to the clipboard and raises a toast. Writes "open", "share" and "quit"
/// to the trace.
class DesktopApplication final : public Application {
public:
    static constexpr const char* kCopiedMessage = "Copied to the clipboard";
    static constexpr const char* kNotCopiedMessage = "Could not copy to the clipboard";

    DesktopApplication(Engine& engine, ProcessLauncher& launcher);

    std::string productName() const override { return kProductName; }
    std::string applicationId() const override { return kApplicationId; }
    std::string version() const override;

    bool openAddress(const std::string& address) override;
    void quit() override;
    void setKeepAwake(bool on) override;
    bool keepAwake() const { return keepAwake_; }
    void share(const std::string& subject, const std::string& text) override;
    void setTargetFrameRate(int fps) override;
    int targetFrameRate() const override { return frameRate_; }

    /// Where shared text goes; SDL's clipboard unless replaced (headless runs have none).
    void setClipboard(std::function<bool(const std::string&)> copy) { copy_ = std::move(copy); }

private:
    Engine& engine_;
    ProcessLauncher& launcher_;
    std::function<bool(const std::string&)> copy_;
    bool keepAwake_ = false;
    int frameRate_ = 60;
};

} // namespace cs
