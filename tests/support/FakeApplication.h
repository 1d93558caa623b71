/*
 * Records what code under test asks of the application, so a test can read it back from public
 * fields. The overrides append to the lists and raise the quit count, while the awake flag and
 * frame rate keep just the last value set.
 */
#pragma once

#include "platform/services/Application.h"
#include "platform/services/WebAddress.h"

#include <utility>
#include <vector>

namespace cs {

/// An application for tests: remembers every request and applies the same address rule.
class FakeApplication final : public Application {
public:
    std::string product = kProductName;
    std::string id = kApplicationId;
    std::string versionText = "1.0.0";
    std::vector<std::string> opened;                         ///< addresses handed over
    std::vector<std::string> refused;                        ///< addresses the rule turned down
    std::vector<std::pair<std::string, std::string>> shared; ///< subject, text
    int quits = 0;
    bool awake = false;
    int frameRate = 60;

    std::string productName() const override { return product; }
    std::string applicationId() const override { return id; }
    std::string version() const override { return versionText; }
    bool openAddress(const std::string& address) override {
        // Needed by the check but then dropped: a refusal shows only as false and an entry in
        // refused.
        std::string reason;
        const bool ok = WebAddress::check(address, reason);
        (ok ? opened : refused).push_back(address);
        return ok;
    }
    // Returns to the caller, so code after it still runs; two calls leave quits at 2.
    void quit() override { ++quits; }
    void setKeepAwake(bool on) override { awake = on; }
    void share(const std::string& subject, const std::string& text) override {
        shared.emplace_back(subject, text);
    }
    void setTargetFrameRate(int fps) override { frameRate = fps; }
    int targetFrameRate() const override { return frameRate; }
};

} // namespace cs
