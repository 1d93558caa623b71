#pragma once

#include "platform/services/ProcessLauncher.h"

namespace cs {

/// A launcher that starts nothing and keeps every argv: tests, and headless runs, which
/// must never open a browser.
class RecordingLauncher final : public ProcessLauncher {
public:
    std::vector<std::vector<std::string>> launched;
    /// What launch answers.
    bool succeed = true;

    bool launch(const std::vector<std::string>& argv, std::string& error) override {
        launched.push_back(argv);
        if (!succeed) {
            error = "launching is switched off";
        }
        return succeed;
    }
};

} // namespace cs
