/*
 * Checks the WAV encoder and decoder against each other and against the byte layout of the format.
 * A fixed header is verified byte by byte, then samples make the round trip through memory and
 * disk. The remaining tests start from an encoded file and cut, reorder or patch it at known
 * offsets to see what decode accepts. They depend on encode writing a 12-byte RIFF header, a
 * 24-byte format chunk and then the data chunk.
 */
#include "platform/audio/WavFile.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

namespace cs {

namespace {

using Bytes = std::vector<std::uint8_t>;

// Overwrites four existing bytes, lowest first, so at + 4 must not exceed the buffer's size.
void put32(Bytes& b, std::size_t at, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) {
        b[at + static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(v >> (8 * i));
    }
}

// Sized once: growing a vector built from four bytes trips GCC 12's -Warray-bounds at -O3.
Bytes chunk(const char* tag, const Bytes& body) {
    Bytes out(8 + body.size() + body.size() % 2, 0); // odd bodies take a pad byte
    std::copy(tag, tag + 4, out.begin());
    // The size field leaves out the pad byte: a body of 3 bytes gives a 12-byte chunk that states
    // 3.
    put32(out, 4, static_cast<std::uint32_t>(body.size()));
    std::copy(body.begin(), body.end(), out.begin() + 8);
    return out;
}

} // namespace

TEST(WavFile, EncodesTheStandardHeaderLittleEndian) {
    const Bytes b = WavFile::encode({0x1234, -2}, 22050);
    // 44 bytes of header plus two samples of 2 bytes each.
    ASSERT_EQ(b.size(), 48u);
    EXPECT_EQ(std::string(b.begin(), b.begin() + 4), "RIFF");
    EXPECT_EQ(b[4], 40) << "RIFF size is the file size less 8";
    EXPECT_EQ(std::string(b.begin() + 8, b.begin() + 16), "WAVEfmt ");
    EXPECT_EQ(b[20], 1) << "PCM";
    EXPECT_EQ(b[22], 1) << "mono";
    EXPECT_EQ(b[24] | b[25] << 8, 22050);
    EXPECT_EQ(b[28] | b[29] << 8 | b[30] << 16, 44100) << "bytes per second";
    EXPECT_EQ(b[32], 2) << "block align";
    EXPECT_EQ(b[34], 16) << "bits";
    EXPECT_EQ(std::string(b.begin() + 36, b.begin() + 40), "data");
    EXPECT_EQ(b[40], 4);
    // The bytes of 0x1234 differ, so a swapped order would show, and -2 checks the two's
    // complement form, 0xFFFE.
    EXPECT_EQ((Bytes{b.begin() + 44, b.end()}), (Bytes{0x34, 0x12, 0xFE, 0xFF}));
}

TEST(WavFile, RoundTripsThroughMemoryAndDisk) {
    struct Case {
        std::vector<std::int16_t> samples;
        int rate;
    };
    std::vector<std::int16_t> sweep;
    // The counter is an int because adding 97 near the top would not fit in 16 bits. The sweep
    // covers almost the full range in 676 samples.
    for (int i = -32768; i <= 32767; i += 97) {
        sweep.push_back(static_cast<std::int16_t>(i));
    }
    // A recording with no samples is valid and must come back empty, not as a failure.
    const Case cases[] = {
        {{}, 44100}, {{0}, 44100}, {{-32768, 32767, -1, 1, 0}, 8000}, {sweep, 48000}};
    const std::string path = ::testing::TempDir() + "wavfile_roundtrip.wav";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.samples.size());
        const auto decoded = WavFile::decode(WavFile::encode(c.samples, c.rate));
        ASSERT_TRUE(decoded.has_value());
        EXPECT_EQ(decoded->sampleRate, c.rate);
        EXPECT_EQ(decoded->samples, c.samples);

        ASSERT_TRUE(WavFile::write(path, c.samples, c.rate));
        const auto read = WavFile::read(path);
        ASSERT_TRUE(read.has_value());
        EXPECT_EQ(read->sampleRate, c.rate);
        EXPECT_EQ(read->samples, c.samples);
    }
    std::remove(path.c_str());
}

TEST(WavFile, SkipsChunksItDoesNotKnow) {
    const Bytes plain = WavFile::encode({5, -6, 7}, 44100);
    // Splits the file at its chunk borders: the format chunk takes 8 + 16 bytes from offset 12,
    // and the data chunk starts at 36.
    const Bytes fmt(plain.begin() + 12, plain.begin() + 36);
    const Bytes data(plain.begin() + 36, plain.end());
    Bytes b(plain.begin(), plain.begin() + 12);
    const Bytes odd = chunk("LIST", {1, 2, 3}); // odd length, padded
    const Bytes fact = chunk("fact", {0, 0, 0, 0});
    // An unknown chunk goes before the format and another between format and data. If the pad byte
    // of the odd one were not skipped, the format chunk would be read one byte off.
    for (const Bytes* part : {&odd, &fmt, &fact, &data}) {
        b.insert(b.end(), part->begin(), part->end());
    }
    const auto decoded = WavFile::decode(b);
    ASSERT_TRUE(decoded.has_value());
    EXPECT_EQ(decoded->samples, (std::vector<std::int16_t>{5, -6, 7}));
}

TEST(WavFile, RejectsWhatIsNotSixteenBitMonoPcm) {
    const Bytes good = WavFile::encode({1, 2, 3, 4}, 44100);
    // Changes one byte in a fresh copy, so each case differs from a valid file in a single field.
    const auto patched = [&good](std::size_t at, std::uint8_t value) {
        Bytes b = good;
        b[at] = value;
        return b;
    };
    Bytes truncated = good;
    // The data chunk still announces 8 bytes, but only 7 are left.
    truncated.pop_back();
    Bytes noData(good.begin(), good.begin() + 36);
    Bytes dataFirst(good.begin(), good.begin() + 12);
    dataFirst.insert(dataFirst.end(), good.begin() + 36, good.end());
    dataFirst.insert(dataFirst.end(), good.begin() + 12, good.begin() + 36);
    Bytes oddData = good;
    // All 8 data bytes are present, so the file is refused only because 7 bytes are not a whole
    // number of 16-bit samples.
    put32(oddData, 40, 7);
    const struct {
        const char* why;
        Bytes bytes;
    } cases[] = {
        {"empty", {}},
        {"not RIFF", patched(0, 'X')},
        {"not WAVE", patched(8, 'X')},
        {"float format", patched(20, 3)},
        {"stereo", patched(22, 2)},
        {"8-bit", patched(34, 8)},
        {"zero rate",
         [&] {
             Bytes b = good;
             // The rate fills four bytes and 44100 uses two of them, so clearing a single byte
             // would not make it zero.
             put32(b, 24, 0);
             return b;
         }()},
        {"truncated data", truncated},
        {"no data chunk", noData},
        {"data before format", dataFirst},
        {"odd data size", oddData},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        EXPECT_FALSE(WavFile::decode(c.bytes).has_value());
    }
}

TEST(WavFile, ReportsFilesItCannotUse) {
    // The directory does not exist, so neither reading nor writing can open the file; both must
    // report that through their return value.
    const std::string missing = ::testing::TempDir() + "no/such/dir/clip.wav";
    EXPECT_FALSE(WavFile::read(missing).has_value());
    EXPECT_FALSE(WavFile::write(missing, {1, 2, 3}, 44100));
}

} // namespace cs
