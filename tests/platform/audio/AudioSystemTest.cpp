/*
 * Tests the audio system at three depths. The AudioTest cases mostly drive a NullAudio and check
 * its records and the trace lines the fixture captures, while the SdlAudioTest cases open the SDL
 * mixer on a dummy or disk driver and look at its channels or its output. RecordingAudio stands in
 * where a test is about clips whose samples are made later on another thread. The mixer tests
 * depend on order: the driver variable is set before open, and a MixWatch is gone before close.
 * Tests that hand a local backend to the engine take it out again before it is destroyed.
 */
#include "platform/audio/AudioSystem.h"
#include "platform/audio/EngineSound.h"
#include "platform/audio/NullAudio.h"
#include "platform/audio/SdlAudio.h"

#include "../core/EngineFixture.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <condition_variable>
#include <cstdlib>
#include <dlfcn.h>
#include <filesystem>
#include <fstream>
#include <future>
#include <limits>
#include <mutex>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

namespace cs {
namespace {

// The sine advances 0.06 radians a sample whatever the rate, so the pitch depends on the rate
// given to addClip: about 421 Hz at 44100. Length works the same way: 4410 samples at 44100 Hz
// last 0.1 s.
std::vector<int16_t> tone(int samples, int16_t level = 8000) {
    std::vector<int16_t> v(static_cast<size_t>(samples));
    for (int i = 0; i < samples; ++i) {
        v[static_cast<size_t>(i)] = static_cast<int16_t>(level * std::sin(i * 0.06));
    }
    return v;
}

// Sets an SDL environment variable for one test, putting back what was there.
class ScopedEnv {
public:
    // Keeps only the pointer to the name, so the name must outlive the object; string literals do.
    // Declare it before the audio object, so that it is destroyed after it and the variable holds
    // for the whole life of the sound.
    ScopedEnv(const char* name, const char* value) : name_(name) {
        const char* before = SDL_getenv(name);
        had_ = before != nullptr;
        // The old value is copied before it is overwritten, because the pointer from SDL_getenv
        // need not stay valid after SDL_setenv.
        before_ = had_ ? before : "";
        SDL_setenv(name, value, 1);
    }
    ~ScopedEnv() {
        // A variable that was unset is removed again rather than left empty, since a library can
        // treat the two differently.
        if (had_) {
            SDL_setenv(name_, before_.c_str(), 1);
        } else {
            ::unsetenv(name_);
        }
    }

private:
    const char* name_;
    bool had_ = false;
    std::string before_;
};

// A mixer function the game itself never calls, from the library the sound opened.
template <class Function> Function mixerFunction(const char* name) {
    // RTLD_NOLOAD gives a handle only if the library is already loaded, so the function comes from
    // the very copy the sound uses. A successful call still takes a reference, which the dlclose
    // below gives back.
    void* library = ::dlopen(MixerLibrary::kFile, RTLD_NOW | RTLD_NOLOAD);
    EXPECT_NE(library, nullptr) << "the sound opened the mixer";
    // The null check matters: on Linux a null handle makes dlsym search the whole process instead
    // of failing.
    auto f = reinterpret_cast<Function>(library != nullptr ? ::dlsym(library, name) : nullptr);
    EXPECT_NE(f, nullptr) << name;
    if (library != nullptr) {
        ::dlclose(library); // the sound holds it open
    }
    return f;
}

// Counts what the mixer has mixed, from a post effect that runs in the same device callback
// as the game's hooks, so a test waits for the mix instead of sleeping.
class MixWatch {
public:
    MixWatch() {
        // Effects on MIX_CHANNEL_POST see the finished mix rather than one channel. The mixer
        // keeps this object's address from here until the destructor unregisters it, which is why
        // the class cannot be copied.
        mixerFunction<decltype(&Mix_RegisterEffect)>("Mix_RegisterEffect")(
            MIX_CHANNEL_POST, &MixWatch::count, nullptr, this);
    }
    ~MixWatch() {
        mixerFunction<decltype(&Mix_UnregisterEffect)>("Mix_UnregisterEffect")(MIX_CHANNEL_POST,
                                                                               &MixWatch::count);
    }
    MixWatch(const MixWatch&) = delete;
    MixWatch& operator=(const MixWatch&) = delete;

    /// Waits until `calls` more callbacks and `seconds` more of stereo 16-bit sound have been
    /// mixed; false if that takes longer than a generous timeout.
    bool await(int calls, double seconds = 0.0) {
        // Both targets are counted from the totals at the time of the call, so earlier mixing does
        // not satisfy a later wait. With 0.4 seconds the wait ends once 17640 more frames are in.
        std::unique_lock lock(mutex_);
        const long callsUntil = calls_ + calls;
        const long framesUntil = frames_ + static_cast<long>(seconds * 44100.0);
        // The condition is checked before sleeping and after each wake-up, so a notification sent
        // early or a spurious wake-up does no harm. On timeout the result is the condition's value
        // at that moment.
        return changed_.wait_for(lock, std::chrono::seconds(20),
                                 [&] { return calls_ >= callsUntil && frames_ >= framesUntil; });
    }

private:
    // Runs on SDL's audio thread while the test thread waits in await, so both counters are
    // touched only under the mutex.
    static void count(int, void*, int bytes, void* self) {
        auto* watch = static_cast<MixWatch*>(self);
        {
            std::lock_guard lock(watch->mutex_);
            ++watch->calls_;
            // A stereo 16-bit frame is 4 bytes: a buffer of 4096 bytes adds 1024 frames.
            watch->frames_ += bytes / 4;
        }
        // Notifies after the lock is released, so the woken test does not run straight into a held
        // mutex.
        watch->changed_.notify_all();
    }

    std::mutex mutex_;
    std::condition_variable changed_;
    long calls_ = 0;
    long frames_ = 0;
};

class AudioTest : public test::EngineTest {
protected:
    AudioTest() {
        audio.setTrace(&engine.trace());
        engine.trace().capture([this](const std::string& l) {
            for (const char* ev : {"\"ev\":\"sound\"", "\"ev\":\"music\"", "\"ev\":\"engine\""}) {
                if (l.find(ev) != std::string::npos) {
                    // Cuts away whatever stands before the event name and keeps the rest of the
                    // line, so the expected strings in the tests start at "ev" and end with the
                    // closing brace.
                    lines.push_back(l.substr(l.find("\"ev\"")));
                }
            }
        });
        const auto clip = tone(4410);
        // Button lasts 0.1 s and Music 88200 / 44100 = 2 s; the length checks below count on these
        // numbers.
        EXPECT_TRUE(audio.addClip("Button", clip, 44100));
        EXPECT_TRUE(audio.addClip("Music", tone(88200), 44100));
    }
    NullAudio audio;
    std::vector<std::string> lines;
};

TEST_F(AudioTest, RecordsOneShotsWithClampedVolumes) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // Each pair is the volume asked for and the volume expected. NaN needs its own case because it
    // compares false with everything and can slip through a plain range check.
    const std::pair<float, float> volumes[] = {{0.5f, 0.5f}, {0.25f, 0.25f}, {1.0f, 1.0f},
                                               {1.5f, 1.0f}, {-0.1f, 0.0f},  {nan, 0.0f}};
    for (const auto& [asked, played] : volumes) {
        EXPECT_TRUE(audio.play("Button", asked));
        EXPECT_EQ(audio.played.back().volume, played) << asked;
    }
    // Plays at volume 0 count too: silence is still a recorded and traced play, unlike an unknown
    // name.
    EXPECT_EQ(audio.played.size(), 6u);
    EXPECT_EQ(lines.front(), R"("ev":"sound","name":"Button","volume":0.5})");
    EXPECT_EQ(lines.back(), R"("ev":"sound","name":"Button","volume":0})");
}

TEST_F(AudioTest, UnknownClipsPlayNothingAndLeaveNoTrace) {
    // Names must match exactly: a different case or a trailing space makes another, unknown clip.
    for (const char* name : {"button", "Button ", "", "Nope"}) {
        EXPECT_FALSE(audio.play(name, 0.5f)) << name;
        EXPECT_FALSE(audio.playMusic(name, 0.5f)) << name;
    }
    EXPECT_TRUE(audio.played.empty());
    EXPECT_TRUE(lines.empty());
    EXPECT_FALSE(audio.addClip("Empty", {}, 44100));
    EXPECT_FALSE(audio.addClip("Rate", tone(10), 0));
    EXPECT_FALSE(audio.hasClip("Empty"));
    EXPECT_DOUBLE_EQ(audio.clipSeconds("Music"), 2.0);
}

TEST_F(AudioTest, AHeadlessRunNeedsOnlyTheNames) {
    ASSERT_FALSE(audio.needsSamples());
    // Declaring registers a name without samples, which is enough for play to succeed and be
    // recorded on a backend that needs none. An empty name is refused.
    EXPECT_TRUE(audio.declareClip("Horn"));
    EXPECT_FALSE(audio.declareClip(""));
    EXPECT_TRUE(audio.play("Horn", 0.5f));
    EXPECT_EQ(audio.played.back().name, "Horn");
    EXPECT_DOUBLE_EQ(audio.clipSeconds("Music"), 2.0) << "declaring keeps a real clip's length";
    EXPECT_TRUE(audio.declareClip("Music"));
    EXPECT_DOUBLE_EQ(audio.clipSeconds("Music"), 2.0);
}

TEST_F(AudioTest, MusicKeepsPlayingAtItsVolume) {
    ASSERT_TRUE(audio.playMusic("Music", 0.03f));
    audio.setMusicVolume(0.0f);
    EXPECT_EQ(audio.music(), "Music") << "volume 0 does not stop the music";
    audio.setMusicVolume(0.03f);
    EXPECT_FLOAT_EQ(audio.musicVolume(), 0.03f);
    // Changing the volume must not start the music again. The trace shows the same difference: the
    // start carries the clip's name, the two volume changes do not.
    EXPECT_EQ(audio.musicStarts, 1);
    EXPECT_EQ(lines, (std::vector<std::string>{R"("ev":"music","name":"Music","volume":0.03})",
                                               R"("ev":"music","volume":0})",
                                               R"("ev":"music","volume":0.03})"}));
    audio.stopMusic();
    EXPECT_TRUE(audio.music().empty());
}

TEST_F(AudioTest, EngineSoundFollowsItsComponent) {
    engine.services().audio = &audio;
    // As a template builds it: switched off until the car first speeds up.
    world().beginBuild();
    GameObject* car = world().createObject("Car");
    auto* sound = car->addComponent<EngineSound>();
    sound->setEnabled(false);
    world().endBuild();
    frames(1);
    EXPECT_FALSE(audio.engineRunning());

    // Enabling the component starts the engine sound at once, without a frame in between. Its rpm
    // and pitch are plain fields, so new values reach the audio only when a frame runs.
    sound->setEnabled(true);
    EXPECT_TRUE(audio.engineRunning());
    sound->rpm = 2400.0f;
    sound->pitch = 1.2f;
    EXPECT_EQ(audio.engineRpm(), 900.0f) << "pushed after the frame's updates";
    frames(1);
    EXPECT_EQ(audio.engineRpm(), 2400.0f);
    EXPECT_FLOAT_EQ(audio.enginePitch(), 1.2f);

    car->setActive(false);
    EXPECT_FALSE(audio.engineRunning());
    car->setActive(true);
    EXPECT_TRUE(audio.engineRunning());
    // Destroying the car takes a frame to show, while switching it off and on above works
    // immediately.
    world().destroy(car);
    frames(1);
    EXPECT_FALSE(audio.engineRunning());
    // Four lines for enable, deactivate, activate and destroy. The disabled start and the changes
    // of speed and pitch leave no line.
    EXPECT_EQ(lines, (std::vector<std::string>{
                         R"("ev":"engine","running":true})", R"("ev":"engine","running":false})",
                         R"("ev":"engine","running":true})", R"("ev":"engine","running":false})"}));
    // The fixture's audio is destroyed before the base class that holds the engine, so the engine
    // must not keep pointing at it.
    engine.services().audio = nullptr;
}

// A source plays at its own volume and is traced by name; unknown sources and clips play
// nothing; a closed source is gone.
TEST_F(AudioTest, ASourcePlaysAtItsOwnVolumeUnderItsName) {
    const AudioSystem::SourceId train = audio.openSource("ASTrain");
    audio.setSourceVolume(train, 0.75f);
    EXPECT_TRUE(audio.playOn(train, "Button"));
    EXPECT_FALSE(audio.playOn(train, "Nope"));
    // An id one past the only open source belongs to no source, so nothing plays.
    EXPECT_FALSE(audio.playOn(train + 1, "Button"));
    audio.setSourceVolume(train, 2.0f);
    EXPECT_FLOAT_EQ(audio.sourceVolume(train), 1.0f) << "clamped as every volume";
    audio.closeSource(train);
    EXPECT_FALSE(audio.playOn(train, "Button"));
    // Only one of the four attempts played. Its record keeps 0.75, the volume at the time of the
    // play, although the source was later set to 1.
    ASSERT_EQ(audio.played.size(), 1u);
    EXPECT_FLOAT_EQ(audio.played[0].volume, 0.75f);
    EXPECT_EQ(lines, (std::vector<std::string>{
                         R"("ev":"sound","name":"Button","volume":0.75,"source":"ASTrain"})"}));
}

// On the mixer a source's volume reaches the clip it is playing, and only that clip: once
// the channel plays something else, the source leaves it alone.
TEST(SdlAudioTest, ASourcesVolumeFollowsItsPlayingClip) {
    ScopedEnv driver("SDL_AUDIODRIVER", "dummy");
    const MixerLibrary& mix = MixerLibrary::shared();
    SdlAudio audio(mix);
    std::string error;
    if (!audio.open(error)) {
        GTEST_SKIP() << error;
    }
    // Three seconds long, so the clip is still sounding while its channel is looked up and its
    // volume checked.
    ASSERT_TRUE(audio.addClip("Horn", tone(44100 * 3), 44100));
    const AudioSystem::SourceId train = audio.openSource("ASTrain");
    audio.setSourceVolume(train, 0.0f);
    ASSERT_TRUE(audio.playOn(train, "Horn"));
    // Stays -1 if no channel plays. The assertion after the loop stops the test then, because the
    // mixer takes channel -1 to mean every channel.
    int channel = -1;
    for (int ch = 1; ch < SdlAudio::kChannels; ++ch) {
        if (mix.Playing(ch) != 0) {
            channel = ch;
        }
    }
    ASSERT_GT(channel, 0);
    // A volume of -1 asks the mixer for the current value without changing it.
    EXPECT_EQ(mix.Volume(channel, -1), 0);
    audio.setSourceVolume(train, 0.75f);
    EXPECT_EQ(mix.Volume(channel, -1), 96); // 0.75 of 128
    audio.setSourceVolume(train, 0.5f);
    EXPECT_EQ(mix.Volume(channel, -1), 64);
    audio.closeSource(train);
    EXPECT_EQ(mix.Playing(channel), 0) << "closing stops it";
    audio.close();
}

// The real mixer on SDL's dummy device: clips register, one-shots overlap up to the channel
// count (the oldest is cut, never a failure), music keeps its reserved channel.
TEST(SdlAudioTest, OneShotsOverlapAndMusicKeepsItsChannel) {
    ScopedEnv driver("SDL_AUDIODRIVER", "dummy"); // no sound card needed
    const MixerLibrary& mix = MixerLibrary::shared();
    SdlAudio audio(mix);
    std::string error;
    if (!audio.open(error)) {
        GTEST_SKIP() << error;
    }
    EXPECT_FALSE(audio.declareClip("Silent")) << "the mixer needs samples";
    ASSERT_TRUE(audio.addClip("Long", tone(44100 * 3), 44100));
    ASSERT_TRUE(audio.addClip("Odd rate", tone(22050), 22050));
    ASSERT_TRUE(audio.playMusic("Long", 0.03f));
    // Forty plays of clips lasting one and three seconds come faster than any can end, so the
    // channels fill up and later plays have to take over busy ones. Each must still return true.
    for (int i = 0; i < 40; ++i) {
        ASSERT_TRUE(audio.play(i % 2 ? "Long" : "Odd rate", 0.5f));
    }
    EXPECT_EQ(audio.playingChannels(), SdlAudio::kChannels);
    EXPECT_EQ(mix.Playing(SdlAudio::kMusicChannel), 1);
    // 0.03 of 128 is 3.84, so this also pins rounding to the nearest step; cutting off the
    // fraction would give 3.
    EXPECT_EQ(mix.Volume(SdlAudio::kMusicChannel, -1), 4); // 0.03 of 128
    audio.setMusicVolume(0.0f);
    EXPECT_EQ(mix.Playing(SdlAudio::kMusicChannel), 1);
    EXPECT_EQ(mix.Volume(SdlAudio::kMusicChannel, -1), 0);

    // Replacing a clip that is playing stops it first.
    ASSERT_TRUE(audio.addClip("Long", tone(100), 44100));
    // The music was playing this very clip, whose samples have just been replaced, so its channel
    // may not go on reading the old ones.
    EXPECT_EQ(mix.Playing(SdlAudio::kMusicChannel), 0);

    audio.setEngineSpeed(3000.0f, 1.0f);
    audio.setEngineRunning(true);
    audio.setMuted(true);
    {
        // The inner scope unregisters the watch before close, while the mixer is still open to
        // take the call.
        MixWatch watch;
        EXPECT_TRUE(watch.await(2)) << "the hooks run meanwhile";
    }
    audio.close();
    EXPECT_FALSE(audio.isOpen());
}

// Clips made later are put into the device's format on their own thread: what the mixer
// plays is the same as for a clip added directly, at either rate, and a clip that cannot be
// made is forgotten.
TEST(SdlAudioTest, ClipsMadeLaterPlayAsIfAddedDirectly) {
    ScopedEnv driver("SDL_AUDIODRIVER", "dummy");
    const MixerLibrary& mix = MixerLibrary::shared();
    SdlAudio audio(mix);
    std::string error;
    if (!audio.open(error)) {
        GTEST_SKIP() << error;
    }
    ASSERT_TRUE(audio.addClip("Direct 44100", tone(4410), 44100));
    ASSERT_TRUE(audio.addClip("Direct 22050", tone(2205), 22050));
    // Results match names by position: the empty second vector belongs to "Broken" and marks it as
    // a clip that could not be made.
    audio.addClipsLater({"Later 44100", "Broken"}, 44100, [](const std::atomic<bool>&) {
        return std::vector<std::vector<int16_t>>{tone(4410), {}};
    });
    audio.addClipsLater({"Later 22050"}, 22050, [](const std::atomic<bool>&) {
        return std::vector<std::vector<int16_t>>{tone(2205)};
    });
    // With true the call waits for both batches, so the checks below do not race the threads
    // making them.
    audio.collectClips(true);
    EXPECT_FALSE(audio.hasClip("Broken"));
    EXPECT_DOUBLE_EQ(audio.clipSeconds("Later 22050"), 0.1);
    // The mixer's chunk of a playing clip, by its channel.
    const auto bytesOf = [&](const char* name) {
        // Silences every channel first, so the one found playing afterwards must hold the clip
        // just asked for.
        mix.HaltChannel(-1);
        EXPECT_TRUE(audio.play(name, 1.0f)) << name;
        for (int ch = 0; ch < SdlAudio::kChannels; ++ch) {
            if (mix.Playing(ch) != 0 && mix.GetChunk(ch) != nullptr) {
                const Mix_Chunk* c = mix.GetChunk(ch);
                return std::vector<Uint8>(c->abuf, c->abuf + c->alen);
            }
        }
        return std::vector<Uint8>();
    };
    for (const char* rate : {"44100", "22050"}) {
        SCOPED_TRACE(rate);
        const std::vector<Uint8> direct = bytesOf((std::string("Direct ") + rate).c_str());
        const std::vector<Uint8> later = bytesOf((std::string("Later ") + rate).c_str());
        // Without this check two failed lookups would both give empty bytes and compare as equal.
        EXPECT_FALSE(direct.empty());
        EXPECT_EQ(direct, later);
    }
    audio.close();
}

TEST(SdlAudioTest, TheMuteGlidesInsteadOfJumping) {
    struct Case {
        float from, to;
    };
    // A full sweep from 0 to 1 takes 882 frames; the case from 0.3 to 1 needs about 617. Both fit
    // well within the 2000 frames of the buffer.
    const float step = 1.0f / 882.0f; // 20 ms at 44100 Hz
    for (Case c : {Case{1.0f, 0.0f}, Case{0.0f, 1.0f}, Case{0.3f, 1.0f}}) {
        std::vector<int16_t> full(2 * 2000, 30000);
        float gain = c.from;
        // The gain is passed by reference and moves along with the glide, so the next buffer can
        // go on where this one ended. It has to land exactly on the target.
        SdlAudio::glide(full.data(), 2000, gain, c.to, step);
        EXPECT_EQ(gain, c.to);
        for (size_t i = 2; i < full.size(); i += 2) {
            // The input is a constant 30000, so any change between frames comes from the gain
            // alone: 30000 / 882 is about 34 a frame, plus 1 for rounding to whole samples.
            ASSERT_LE(std::abs(full[i] - full[i - 2]), 30000 * step + 1) << "frame " << i / 2;
            ASSERT_EQ(full[i], full[i + 1]);
        }
        EXPECT_EQ(full.back(), c.to == 0.0f ? 0 : 30000);
    }
    // Settled gains leave the mix alone or silence it outright.
    std::vector<int16_t> mix = {100, -100, 7, 8};
    float gain = 1.0f;
    SdlAudio::glide(mix.data(), 2, gain, 1.0f, step);
    EXPECT_EQ(mix, (std::vector<int16_t>{100, -100, 7, 8}));
    gain = 0.0f;
    SdlAudio::glide(mix.data(), 2, gain, 0.0f, step);
    EXPECT_EQ(mix, (std::vector<int16_t>{0, 0, 0, 0}));
}

// SDL's disk driver writes the mix to a file: the engine voice fades in from silence and
// the mute fades out to exact silence, neither with a jump that would click.
TEST(SdlAudioTest, EngineAndMuteGlideWithoutClicks) {
    namespace fs = std::filesystem;
    // The process id in the name keeps test processes running side by side from writing to the
    // same file.
    const fs::path out =
        fs::temp_directory_path() / ("curbside-mix-" + std::to_string(::getpid()) + ".raw");
    ScopedEnv driver("SDL_AUDIODRIVER", "disk");
    ScopedEnv file("SDL_DISKAUDIOFILE", out.c_str());
    ScopedEnv delay("SDL_DISKAUDIODELAY", "0"); // mix as fast as it can, not in real time
    SdlAudio audio;
    std::string error;
    if (!audio.open(error)) {
        GTEST_SKIP() << error;
    }
    {
        MixWatch watch;
        audio.setEngineSpeed(2500.0f, 1.0f);
        audio.setEngineRunning(true);
        ASSERT_TRUE(watch.await(1, 0.4));
        audio.setMuted(true);
        // The wait goes on well past the 20 ms fade, which leaves a long silent tail for the last
        // check.
        ASSERT_TRUE(watch.await(1, 0.3));
    }
    // Closing ends the writing, so the file is complete before it is read.
    audio.close();

    std::ifstream in(out, std::ios::binary);
    std::vector<int16_t> mix;
    int16_t s = 0;
    while (in.read(reinterpret_cast<char*>(&s), sizeof s)) {
        mix.push_back(s);
    }
    fs::remove(out);
    // The waits add up to 0.7 s, or 61740 samples over both sides, comfortably above the 44100
    // that make half a second.
    ASSERT_GT(mix.size(), 44100u) << "half a second of stereo at least";
    int peak = 0, step = 0;
    size_t lastSound = 0;
    for (size_t i = 2; i < mix.size(); i += 2) {
        EXPECT_EQ(mix[i], mix[i + 1]) << "the same on both sides";
        peak = std::max(peak, std::abs(int(mix[i])));
        // The largest change between neighbouring frames on the left side. It is judged against
        // the peak, so the limit follows the engine's loudness: a peak of 8000 allows steps below
        // 2000.
        step = std::max(step, std::abs(mix[i] - mix[i - 2]));
        if (mix[i] != 0) {
            lastSound = i;
        }
    }
    EXPECT_EQ(mix[0], 0);
    EXPECT_GT(peak, 3000) << "the engine is heard";
    EXPECT_LT(step, peak / 4) << "a jump this size clicks";
    EXPECT_LT(lastSound, mix.size() - 2 * 4410) << "muted: the last 0.1 s is silent";
}

// A backend that needs samples and records what it was told to start.
class RecordingAudio final : public AudioSystem {
public:
    std::vector<std::string> loaded;
    std::vector<NullAudio::Played> started;
    std::vector<NullAudio::Played> musicStarted;

protected:
    // Accepts whatever reaches it and notes the order, so a name absent from the list was turned
    // away before the backend was asked.
    bool loadClip(const std::string& name, std::span<const int16_t>, int) override {
        loaded.push_back(name);
        return true;
    }
    void startClip(const std::string& name, float volume) override {
        started.push_back({name, volume});
    }
    void startMusic(const std::string& name, float volume) override {
        musicStarted.push_back({name, volume});
    }
    // Volume changes are not recorded, so a volume in musicStarted is the one the music was
    // started with.
    void changeMusicVolume(float) override {}
    void haltMusic() override {}
    void engineChanged() override {}
    void muteChanged() override {}
};

TEST_F(AudioTest, PlaysAskedForBeforeTheSamplesAreMadeStartWhenTheyCome) {
    RecordingAudio later;
    later.setTrace(&engine.trace());
    // The gate holds the maker back until the test opens it, so everything before set_value surely
    // happens while the samples are missing. The shared future can be copied, which lets the
    // lambda carry it.
    std::promise<void> gate;
    std::shared_future<void> open = gate.get_future().share();
    later.addClipsLater({"Button", "Music", "Broken"}, 44100, [open](const std::atomic<bool>&) {
        open.wait();
        return std::vector<std::vector<int16_t>>{tone(4410), tone(88200), {}};
    });
    EXPECT_TRUE(later.hasClip("Button") && later.hasClip("Music") && later.hasClip("Broken"));
    EXPECT_TRUE(later.play("Button", 0.5f));
    EXPECT_TRUE(later.playMusic("Music", 0.25f));
    later.setMusicVolume(0.75f);
    // Without an argument this must return at once; waiting here would hang, as the gate is still
    // closed.
    later.collectClips();
    EXPECT_TRUE(later.clipsPending());
    EXPECT_TRUE(later.started.empty() && later.musicStarted.empty() && later.loaded.empty());
    // The trace says what was asked when it was asked, however long the samples take.
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0], R"("ev":"sound","name":"Button","volume":0.5})");

    gate.set_value();
    later.collectClips(true);
    EXPECT_FALSE(later.clipsPending());
    ASSERT_EQ(later.started.size(), 1u);
    EXPECT_EQ(later.started[0].name, "Button");
    EXPECT_EQ(later.started[0].volume, 0.5f);
    ASSERT_EQ(later.musicStarted.size(), 1u);
    EXPECT_EQ(later.musicStarted[0].name, "Music");
    EXPECT_EQ(later.musicStarted[0].volume, 0.75f) << "the volume set while it waited";
    // Names are loaded in the order of the batch, and the empty samples of "Broken" never get as
    // far as loadClip.
    EXPECT_EQ(later.loaded, (std::vector<std::string>{"Button", "Music"}));
    EXPECT_FALSE(later.hasClip("Broken")) << "a clip that could not be made is forgotten";
    EXPECT_DOUBLE_EQ(later.clipSeconds("Music"), 2.0);

    later.collectClips(true);
    EXPECT_TRUE(later.play("Button", 1.0f));
    EXPECT_EQ(later.started.size(), 2u) << "nothing starts twice; later plays start at once";
    EXPECT_EQ(later.musicStarted.size(), 1u);
}

TEST_F(AudioTest, MusicStoppedBeforeItsSamplesComeStaysQuiet) {
    RecordingAudio later;
    later.addClipsLater({"Music"}, 44100, [](const std::atomic<bool>&) {
        return std::vector<std::vector<int16_t>>{tone(4410)};
    });
    EXPECT_TRUE(later.playMusic("Music", 0.5f));
    // Stopping has to cancel the start that is waiting for samples, or the music would begin when
    // they arrive.
    later.stopMusic();
    EXPECT_DOUBLE_EQ(later.clipSeconds("Music"), 0.1) << "asking the length waits for it";
    EXPECT_TRUE(later.musicStarted.empty());
    EXPECT_TRUE(later.music().empty());
}

TEST_F(AudioTest, ClipsHeldForAFrameAreMadeFromTheNextOneOrWhenWaitedFor) {
    // Atomic because the makers run on other threads while the test reads the count.
    std::atomic<int> made{0};
    auto maker = [&made](const std::atomic<bool>&) {
        ++made;
        return std::vector<std::vector<int16_t>>{tone(4410)};
    };
    RecordingAudio later;
    engine.addSystem(&later);
    // The last argument holds the batch back for one frame. The name is known immediately, so the
    // play below is accepted and waits.
    later.addClipsLater({"Button"}, 44100, maker, 1);
    EXPECT_TRUE(later.play("Button", 0.5f)) << "registered at once";
    engine.tick(0.02);
    // Leaves time for a batch started too early to show up in the count.
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_EQ(made, 0) << "the first frame has the machine to itself";
    EXPECT_TRUE(later.clipsPending());
    engine.tick(0.02);
    later.collectClips(true);
    EXPECT_EQ(made, 1);
    ASSERT_EQ(later.started.size(), 1u) << "the one-shot asked for in the first frame";
    EXPECT_EQ(later.started[0].name, "Button");

    // Something that needs a held clip does not wait for the frames to pass.
    RecordingAudio asked;
    // This backend is not added to the engine, so no frames pass for it: only the question about
    // the length can release the batch held for five.
    asked.addClipsLater({"Music"}, 44100, maker, 5);
    EXPECT_DOUBLE_EQ(asked.clipSeconds("Music"), 0.1);
    EXPECT_EQ(made, 2);
    // A held batch never started is simply dropped with the sound.
    {
        RecordingAudio dropped;
        dropped.addClipsLater({"Button"}, 44100, maker, 1);
    }
    EXPECT_EQ(made, 2);
    engine.removeSystem(&later);
}

TEST_F(AudioTest, ClipsStillBeingMadeAreGivenUpWhenTheSoundGoes) {
    // Declared outside the block because the maker's thread writes to it while the backend is
    // being destroyed.
    std::atomic<bool> sawStop{false};
    {
        RecordingAudio later;
        engine.addSystem(&later);
        later.addClipsLater({"Button"}, 44100, [&sawStop](const std::atomic<bool>& stop) {
            // This maker ends only when told to stop. The tick below must therefore return with
            // the clip still pending, and destroying the backend must raise the flag.
            while (!stop) {
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            }
            sawStop = true;
            return std::vector<std::vector<int16_t>>{};
        });
        EXPECT_TRUE(later.play("Button", 0.5f));
        engine.tick(0.02);
        EXPECT_TRUE(later.clipsPending()) << "a frame does not wait for them";
        engine.removeSystem(&later);
    }
    // Reading the flag right after the block expects the destructor to have waited for the maker
    // to finish, not merely to have signalled it.
    EXPECT_TRUE(sawStop);
}

} // namespace
} // namespace cs
