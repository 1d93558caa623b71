#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace cs {

/// 16-bit PCM mono WAV, in memory (for handing synthesised clips to the mixer) or on disk.
class WavFile {
public:
    struct Data {
        int sampleRate = 0;
        std::vector<std::int16_t> samples;
    };

    /// The complete file image: RIFF header, "fmt " and "data" chunks.
    static std::vector<std::uint8_t> encode(const std::vector<std::int16_t>& samples,
                                            int sampleRate);

    /// Parses a file image; nothing for anything but well-formed 16-bit PCM mono.
    /// Chunks other than "fmt " and "data" are skipped.
    static std::optional<Data> decode(const std::vector<std::uint8_t>& bytes);

    /// Writes the file; false if it could not be written completely.
    static bool write(const std::string& path, const std::vector<std::int16_t>& samples,
                      int sampleRate);

    /// Reads and decodes the file; nothing if it is missing or not 16-bit PCM mono.
    static std::optional<Data> read(const std::string& path);
};

} // namespace cs
