/*
 * Renders each named clip of the sound bank to a WAV file in the given folder and prints its
 * length, returning 1 at the first failure and leaving the files already written in place.
 */
#include "app/SoundExport.h"

#include "content/SoundBank.h"
#include "platform/audio/WavFile.h"

#include <cstdio>
#include <filesystem>
#include <system_error>

namespace cs {

int SoundExport::run(const std::string& dir) {
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    // The second test catches a path that is no directory although ec is clear, when there is no
    // system message to print.
    if (ec || !std::filesystem::is_directory(dir)) {
        std::fprintf(stderr, "curbside: cannot create %s: %s\n", dir.c_str(),
                     ec ? ec.message().c_str() : "not a directory");
        return 1;
    }
    for (const std::string& name : SoundBank::names()) {
        const std::string path = dir + "/" + name + ".wav";
        const auto samples = SoundBank::render(name);
        if (!WavFile::write(path, samples, SoundBank::sampleRate())) {
            std::fprintf(stderr, "curbside: cannot write %s\n", path.c_str());
            return 1;
        }
        // Length is samples over rate: 500 samples at 1000 per second print as 0.50 s.
        std::printf("%-16s %6.2f s  %s\n", name.c_str(),
                    static_cast<double>(samples.size()) / SoundBank::sampleRate(), path.c_str());
    }
    return 0;
}

} // namespace cs
