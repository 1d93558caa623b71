#pragma once

#include <SDL_mixer.h>

#include <string>

// Every mixer function the sound backend calls, by its name without the "Mix_" prefix.
#define CS_MIXER_FUNCTIONS(X)                                                                      \
    X(OpenAudioDevice)                                                                             \
    X(CloseAudio)                                                                                  \
    X(AllocateChannels)                                                                            \
    X(ReserveChannels)                                                                             \
    X(GroupChannels)                                                                               \
    X(GroupOldest)                                                                                 \
    X(HookMusic)                                                                                   \
    X(SetPostMix)                                                                                  \
    X(QuickLoad_RAW)                                                                               \
    X(FreeChunk)                                                                                   \
    X(GetChunk)                                                                                    \
    X(PlayChannel)                                                                                 \
    X(HaltChannel)                                                                                 \
    X(Playing)                                                                                     \
    X(Volume)

namespace cs {

/// The sound mixer's functions, called through this table. On the desktop the library is
/// not linked: its own dependencies (decoders and synthesisers the game never uses) would
/// cost every start, headless runs and tests included, before `main`. It is opened by name
/// when first wanted, and a windowed run starts loading it on a thread of its own while the
/// renderer opens. The browser build links the mixer and fills the table from it.
class MixerLibrary {
public:
    /// The library a desktop run opens.
    static constexpr const char* kFile = "libSDL2_mixer-2.0.so.0";

#define CS_MIXER_MEMBER(name) decltype(&Mix_##name) name = nullptr;
    CS_MIXER_FUNCTIONS(CS_MIXER_MEMBER)
#undef CS_MIXER_MEMBER

    /// The process's one copy of `kFile`, loaded by the first thread that asks (any others
    /// asking meanwhile wait for it) and kept until the process ends, as the sound device's
    /// thread may still be mixing then.
    static const MixerLibrary& shared();
    /// Starts loading `shared()` on a thread of its own and returns at once; `shared()` then
    /// waits for it if it is not done. Only the first call counts; the browser build has
    /// nothing to load.
    static void preload();

    /// Opens `file` and finds every function in it; the browser build ignores the name.
    /// A library that misses a function is let go again.
    explicit MixerLibrary(const std::string& file);
    MixerLibrary(const MixerLibrary&) = delete;
    MixerLibrary& operator=(const MixerLibrary&) = delete;

    /// Every function was found.
    bool loaded() const {
        return problem_.empty();
    }
    /// Why not, naming the library and the missing function.
    const std::string& problem() const {
        return problem_;
    }

private:
    std::string problem_;
};

} // namespace cs
