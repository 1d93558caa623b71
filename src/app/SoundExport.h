#pragma once

#include <string>

namespace cs {

/// `curbside --sounds DIR`: writes every synthesised clip as a WAV file for review.
class SoundExport {
public:
    static int run(const std::string& dir);
};

} // namespace cs
