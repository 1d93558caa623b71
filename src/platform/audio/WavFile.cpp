/*
 * Converts between vectors of 16-bit samples and WAV byte images, and carries those images to and
 * from disk. Encoding appends the fields in file order to a growing byte vector. Decoding walks
 * the chunks by offset, and it has to meet a usable format chunk before the sample data. The file
 * functions add only stream handling around these two, and nothing is kept between calls.
 */
#include "platform/audio/WavFile.h"

#include <cstring>
#include <fstream>
#include <iterator>

namespace cs {

namespace {

// WAV is little-endian whatever the machine, so every field goes through these.
void put16(std::vector<std::uint8_t>& out, std::uint32_t v) {
    out.push_back(static_cast<std::uint8_t>(v & 0xFFu));
    out.push_back(static_cast<std::uint8_t>((v >> 8) & 0xFFu));
}

// Low half first, so 0x11223344 goes out as 44 33 22 11.
void put32(std::vector<std::uint8_t>& out, std::uint32_t v) {
    put16(out, v & 0xFFFFu);
    put16(out, v >> 16);
}

void putTag(std::vector<std::uint8_t>& out, const char* tag) {
    for (int i = 0; i < 4; ++i) {
        out.push_back(static_cast<std::uint8_t>(tag[i]));
    }
}

// There is no bounds check here or in get32 and tagIs: the caller must already know that the two
// or four bytes from `at` lie inside the vector.
std::uint32_t get16(const std::vector<std::uint8_t>& in, std::size_t at) {
    return static_cast<std::uint32_t>(in[at]) | static_cast<std::uint32_t>(in[at + 1]) << 8;
}

std::uint32_t get32(const std::vector<std::uint8_t>& in, std::size_t at) {
    return get16(in, at) | get16(in, at + 2) << 16;
}

bool tagIs(const std::vector<std::uint8_t>& in, std::size_t at, const char* tag) {
    return std::memcmp(in.data() + at, tag, 4) == 0;
}

constexpr std::uint32_t kPcm = 1;
constexpr std::uint32_t kChannels = 1;
constexpr std::uint32_t kBits = 16;

} // namespace

std::vector<std::uint8_t> WavFile::encode(const std::vector<std::int16_t>& samples,
                                          int sampleRate) {
    const auto rate = static_cast<std::uint32_t>(sampleRate);
    const auto dataBytes = static_cast<std::uint32_t>(samples.size() * 2);
    std::vector<std::uint8_t> out;
    // 44 is the 12-byte RIFF header, the format chunk of 8 + 16 bytes and the 8-byte header of the
    // data chunk.
    out.reserve(44 + dataBytes);
    putTag(out, "RIFF");
    // The RIFF size leaves out its own tag and size field, hence 44 - 8. Three samples make 6 data
    // bytes and a value of 42.
    put32(out, 36 + dataBytes);
    putTag(out, "WAVE");
    putTag(out, "fmt ");
    put32(out, 16);
    put16(out, kPcm);
    put16(out, kChannels);
    put32(out, rate);
    // Bytes per second: a rate of 44100 gives 44100 * 1 * 16 / 8 = 88200.
    put32(out, rate * kChannels * kBits / 8);
    put16(out, kChannels * kBits / 8);
    put16(out, kBits);
    putTag(out, "data");
    put32(out, dataBytes);
    for (std::int16_t s : samples) {
        put16(out, static_cast<std::uint16_t>(s));
    }
    return out;
}

std::optional<WavFile::Data> WavFile::decode(const std::vector<std::uint8_t>& bytes) {
    if (bytes.size() < 12 || !tagIs(bytes, 0, "RIFF") || !tagIs(bytes, 8, "WAVE")) {
        return std::nullopt;
    }
    bool haveFormat = false;
    Data data;
    std::size_t at = 12;
    // Fewer than 8 bytes left cannot hold a chunk header, so the walk ends there.
    while (at + 8 <= bytes.size()) {
        const std::size_t size = get32(bytes, at + 4);
        const std::size_t body = at + 8;
        // The loop condition guarantees body <= bytes.size(), so this subtraction cannot wrap,
        // while body + size could where size_t has 32 bits.
        if (size > bytes.size() - body) {
            return std::nullopt; // truncated chunk
        }
        if (tagIs(bytes, at, "fmt ")) {
            // The size test must come first: it keeps the reads up to body + 15 inside the chunk.
            if (size < 16 || get16(bytes, body) != kPcm || get16(bytes, body + 2) != kChannels ||
                get16(bytes, body + 14) != kBits) {
                return std::nullopt;
            }
            data.sampleRate = static_cast<int>(get32(bytes, body + 4));
            // A rate of zero, or one too large for int that turns negative in the cast, leaves the
            // format unset, and the data chunk is then refused.
            haveFormat = data.sampleRate > 0;
        } else if (tagIs(bytes, at, "data")) {
            if (!haveFormat || size % 2 != 0) {
                return std::nullopt;
            }
            data.samples.resize(size / 2);
            for (std::size_t i = 0; i < data.samples.size(); ++i) {
                data.samples[i] = static_cast<std::int16_t>(get16(bytes, body + 2 * i));
            }
            // The first data chunk ends the parse. An empty one still succeeds, with no samples.
            return data;
        }
        // Chunks are padded to an even length.
        at = body + size + (size & 1u);
    }
    return std::nullopt;
}

bool WavFile::write(const std::string& path, const std::vector<std::int16_t>& samples,
                    int sampleRate) {
    const std::vector<std::uint8_t> bytes = encode(samples, sampleRate);
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file.write(reinterpret_cast<const char*>(bytes.data()),
               static_cast<std::streamsize>(bytes.size()));
    // Closing flushes what is still buffered, so a failure at that point also shows in the state
    // tested below. A failed open ends up there too.
    file.close();
    return static_cast<bool>(file);
}

std::optional<WavFile::Data> WavFile::read(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        return std::nullopt;
    }
    const std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(file),
                                          std::istreambuf_iterator<char>()};
    return decode(bytes);
}

} // namespace cs
