#pragma once

#include <string>

namespace cs {

/// `curbside progress show|reset`: lists the stored progress, or deletes it.
class ProgressCommand {
public:
    static int show(const std::string& dataDirOverride);
    static int reset(const std::string& dataDirOverride);
};

} // namespace cs
