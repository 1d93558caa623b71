#pragma once

#include <string>
#include <vector>

namespace cs {

/// Starts a program without waiting for it and without a shell: argv[0] is looked up on
/// the PATH and every argument reaches the program exactly as given.
class ProcessLauncher {
public:
    virtual ~ProcessLauncher() = default;
    /// False with a reason when the program could not be started.
    virtual bool launch(const std::vector<std::string>& argv, std::string& error) = 0;
};

} // namespace cs
