#include "content/SoundBank.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

namespace cs {

namespace {

struct Expected {
    const char* name;
    float minSeconds, maxSeconds;
    bool loops;
};

// Every clip the game asks for by name; one-shots are short, the tune is a long loop.
const Expected kClips[] = {
    {"CarCrash", 0.05f, 3.0f, false},     {"Beep", 0.05f, 3.0f, false},
    {"PopUpVanish", 0.05f, 3.0f, false},  {"Button", 0.05f, 3.0f, false},
    {"DoorOpen", 0.05f, 3.0f, false},     {"CarSelection", 0.05f, 3.0f, false},
    {"DropOff", 0.05f, 3.0f, false},      {"MoneyCollect", 0.05f, 3.0f, false},
    {"PickUp", 0.05f, 3.0f, false},       {"CarUnlock", 0.05f, 3.0f, false},
    {"Finish", 0.05f, 3.0f, false},       {"Money", 0.05f, 3.0f, false},
    {"PickUpPanel", 0.05f, 3.0f, false},  {"RewardedButton", 0.05f, 3.0f, false},
    {"DoorClose", 0.05f, 3.0f, false},    {"FireWork", 0.05f, 3.0f, false},
    {"TrainHorn", 0.05f, 3.0f, false},    {"Music", 8.0f, 20.0f, true},
    {"CountdownTick", 0.05f, 3.0f, true},
};

constexpr double kFullScale = 32767.0;

double rms(const std::vector<std::int16_t>& x) {
    double sum = 0.0;
    for (std::int16_t v : x) {
        sum += static_cast<double>(v) * v;
    }
    return std::sqrt(sum / static_cast<double>(x.size())) / kFullScale;
}

// Largest sample-to-sample step within `span` samples of either side of the loop seam,
// not counting the seam itself.
double stepsNearSeam(const std::vector<std::int16_t>& x, std::size_t span) {
    double biggest = 0.0;
    for (std::size_t i = 1; i < span; ++i) {
        biggest = std::max(biggest, std::abs(static_cast<double>(x[i]) - x[i - 1]));
        const std::size_t j = x.size() - i;
        biggest = std::max(biggest, std::abs(static_cast<double>(x[j]) - x[j - 1]));
    }
    return biggest;
}

} // namespace

TEST(SoundBank, NamesEveryClipTheGameAsksFor) {
    std::vector<std::string> want;
    for (const Expected& e : kClips) {
        want.push_back(e.name);
    }
    std::vector<std::string> have = SoundBank::names();
    std::sort(want.begin(), want.end());
    std::sort(have.begin(), have.end());
    EXPECT_EQ(have, want);
}

TEST(SoundBank, EveryClipIsAudibleCleanAndSensiblyLong) {
    for (const Expected& e : kClips) {
        SCOPED_TRACE(e.name);
        const std::vector<std::int16_t> pcm = SoundBank::render(e.name);
        ASSERT_FALSE(pcm.empty());
        const double seconds = static_cast<double>(pcm.size()) / SoundBank::sampleRate();
        EXPECT_GE(seconds, e.minSeconds);
        EXPECT_LE(seconds, e.maxSeconds);

        int peak = 0;
        double sum = 0.0;
        for (std::int16_t v : pcm) {
            peak = std::max(peak, std::abs(static_cast<int>(v)));
            sum += v;
        }
        EXPECT_LT(peak, 0.95 * kFullScale) << "leave headroom for mixing";
        EXPECT_GT(peak, 0.3 * kFullScale) << "clips are levelled to a useful peak";
        EXPECT_GT(rms(pcm), 0.01) << "must be clearly heard";
        // An offset would thump when the sound starts and stops.
        EXPECT_LT(std::abs(sum / static_cast<double>(pcm.size())) / kFullScale, 0.01);
        EXPECT_EQ(SoundBank::loops(e.name), e.loops);
    }
}

TEST(SoundBank, ClipsJoinTheirEdgesWithoutAClick) {
    for (const Expected& e : kClips) {
        SCOPED_TRACE(e.name);
        const std::vector<std::int16_t> pcm = SoundBank::render(e.name);
        ASSERT_GT(pcm.size(), 1u);
        if (e.loops) {
            // Across the seam the sound must move no more than it does just before and after.
            const double seam = std::abs(static_cast<double>(pcm.back()) - pcm.front());
            EXPECT_LE(seam, 1.5 * stepsNearSeam(pcm, 32) + 2.0);
        } else {
            EXPECT_LE(std::abs(pcm.front()), 0.01 * kFullScale) << "starts from silence";
            EXPECT_LE(std::abs(pcm.back()), 0.01 * kFullScale) << "ends in silence";
        }
    }
}

// The tune plays at a low volume under the effects: mastered loud, or it is not heard.
TEST(SoundBank, TheTuneIsMasteredLoudWithPeaksUnderFullScale) {
    const std::vector<std::int16_t> pcm = SoundBank::render("Music");
    ASSERT_FALSE(pcm.empty());
    EXPECT_GE(rms(pcm), 0.28) << "about -11 dBFS";
    int peak = 0;
    for (std::int16_t v : pcm) {
        peak = std::max(peak, std::abs(static_cast<int>(v)));
    }
    EXPECT_LT(peak, 0.95 * kFullScale);
    // A limiter turns the loud moments down; cutting them flat would buzz.
    std::size_t flat = 0;
    for (std::size_t i = 1; i < pcm.size(); ++i) {
        flat += std::abs(static_cast<int>(pcm[i])) >= peak - 1 && pcm[i] == pcm[i - 1] ? 1 : 0;
    }
    EXPECT_LT(flat, 8u);
}

TEST(SoundBank, RouletteTickEndsBeforeTheFastestNextTick) {
    // The garage roulette ticks every 0.1 s at its fastest; the ticks must not smear.
    EXPECT_LE(SoundBank::render("CarSelection").size(),
              static_cast<std::size_t>(0.1 * SoundBank::sampleRate()));
}

TEST(SoundBank, RendersAreIdenticalEveryTime) {
    for (const Expected& e : kClips) {
        SCOPED_TRACE(e.name);
        EXPECT_EQ(SoundBank::render(e.name), SoundBank::render(e.name));
    }
}

TEST(SoundBank, TheStartUpBatchIsExactlyTheClipsOneByOne) {
    // The game loads the batch; the sound export and everything else render by name.
    const std::vector<std::vector<std::int16_t>> all = SoundBank::renderAll();
    const std::vector<std::string>& names = SoundBank::names();
    ASSERT_EQ(all.size(), names.size());
    for (std::size_t i = 0; i < names.size(); ++i) {
        SCOPED_TRACE(names[i]);
        EXPECT_EQ(all[i], SoundBank::render(names[i]));
    }
}

TEST(SoundBank, UnknownNamesGiveNothing) {
    for (const char* name : {"", "button", "Firework", "Music ", " Beep", "Engine"}) {
        SCOPED_TRACE(name);
        EXPECT_TRUE(SoundBank::render(name).empty());
        EXPECT_FALSE(SoundBank::loops(name));
    }
}

} // namespace cs
