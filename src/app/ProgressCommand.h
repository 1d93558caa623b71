#pragma once

#include <string>

namespace cs {

/// `curbside progress show|reset`: lists the stored progress without writing to it, or moves
/// it aside to a backup beside it (refused while another program holds it).
class ProgressCommand {
public:
    static int show(const std::string& dataDirOverride);
    static int reset(const std::string& dataDirOverride);
};

} // namespace cs
