#include "app/SoundExport.h"

#include "content/SoundBank.h"
#include "platform/audio/WavFile.h"
#include "platform/store/DataDirectory.h"

#include <cstdio>

namespace cs {

int SoundExport::run(const std::string& dir) {
    std::string error;
    if (!DataDirectory::ensure(dir, error)) {
        std::fprintf(stderr, "curbside: %s\n", error.c_str());
        return 1;
    }
    for (const std::string& name : SoundBank::names()) {
        const std::string path = dir + "/" + name + ".wav";
        const auto samples = SoundBank::render(name);
        if (!WavFile::write(path, samples, SoundBank::sampleRate())) {
            std::fprintf(stderr, "curbside: cannot write %s\n", path.c_str());
            return 1;
        }
        std::printf("%-16s %6.2f s  %s\n", name.c_str(),
                    static_cast<double>(samples.size()) / SoundBank::sampleRate(), path.c_str());
    }
    return 0;
}

} // namespace cs
