#include "platform/audio/MixerLibrary.h"
#include "platform/audio/SdlAudio.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace cs {
namespace {

#define CS_MIXER_COUNT(name) +1
constexpr size_t kFunctions = 0 CS_MIXER_FUNCTIONS(CS_MIXER_COUNT);
#undef CS_MIXER_COUNT

// The names of the table's functions that are missing.
std::vector<std::string> missingFunctions(const MixerLibrary& library) {
    std::vector<std::string> missing;
#define CS_MIXER_MISSING(name)                                                                     \
    if (library.name == nullptr) {                                                                 \
        missing.push_back(#name);                                                                  \
    }
    CS_MIXER_FUNCTIONS(CS_MIXER_MISSING)
#undef CS_MIXER_MISSING
    return missing;
}

TEST(MixerLibraryTest, TheInstalledMixerHasEveryFunction) {
    MixerLibrary::preload(); // whoever asks meanwhile waits for it
    const MixerLibrary& library = MixerLibrary::shared();
    ASSERT_TRUE(library.loaded()) << library.problem();
    EXPECT_EQ(missingFunctions(library), std::vector<std::string>{});
    EXPECT_EQ(&MixerLibrary::shared(), &library) << "loaded once";
}

// No library, a library that is not the mixer, and an older mixer missing one function:
// each is refused whole, naming the library and what is missing.
TEST(MixerLibraryTest, AMissingLibraryOrFunctionIsNamedAndNothingIsKept) {
    struct Case {
        std::string file;
        std::string problem; // how it starts
    };
    const std::string old = CURBSIDE_OLD_MIXER;
    for (const Case& c :
         {Case{"libcurbside-no-such-mixer.so.0", "cannot load libcurbside-no-such-mixer.so.0 ("},
          Case{"libSDL2-2.0.so.0", "libSDL2-2.0.so.0 has no Mix_OpenAudioDevice"},
          Case{old, old + " has no Mix_PlayChannel"}}) {
        SCOPED_TRACE(c.file);
        MixerLibrary library(c.file);
        EXPECT_FALSE(library.loaded());
        EXPECT_EQ(library.problem().substr(0, c.problem.size()), c.problem) << library.problem();
        EXPECT_EQ(missingFunctions(library).size(), kFunctions) << "no half-filled table";
    }
}

// Without its library the sound backend never opens, says why, and stays silent.
TEST(MixerLibraryTest, TheSoundWithoutItsLibraryStaysShut) {
    MixerLibrary missing("libcurbside-no-such-mixer.so.0");
    SdlAudio audio(missing);
    std::string error;
    EXPECT_FALSE(audio.open(error));
    EXPECT_EQ(error.rfind("no sound: cannot load libcurbside-no-such-mixer.so.0", 0), 0u) << error;
    EXPECT_FALSE(audio.isOpen());
    EXPECT_FALSE(audio.addClip("Button", std::vector<int16_t>(100, 1), 44100));
    EXPECT_FALSE(audio.play("Button", 1.0f));
    EXPECT_FALSE(audio.playMusic("Button", 1.0f));
    audio.setMusicVolume(0.5f);
    audio.stopMusic();
    EXPECT_EQ(audio.playingChannels(), 0);
    audio.close();
}

} // namespace
} // namespace cs
