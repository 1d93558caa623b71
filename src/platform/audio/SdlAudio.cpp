/*
 * Plays clips on SDL_mixer channels and mixes a synthesised engine under them. Control methods
 * start, stop and set the volume of channels directly, while engine and mute changes are only
 * stored as targets that two hooks, run by the mixer as it fills a buffer, glide towards. The
 * engine hook writes the buffer first, the channels are added on top, and the master hook scales
 * the sum, so muting covers everything. Clips can be loaded only between open and close, and each
 * stays in memory while a channel may read it.
 */
#include "platform/audio/SdlAudio.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace cs {

namespace {
constexpr int kRate = 44100;
constexpr int kBufferFrames = 1024;
constexpr float kFadeSeconds = 0.02f;

// Lands exactly on the target instead of stepping past it. The exact comparisons with 0 and 1 in
// renderEngine and glide rely on this.
float towards(float value, float target, float step) {
    return value < target ? std::min(target, value + step) : std::max(target, value - step);
}
} // namespace

SdlAudio::~SdlAudio() {
    close();
}

// SDL_mixer counts volume from 0 to 128, so 0.5 becomes 64.
int SdlAudio::mixerVolume(float v) {
    return static_cast<int>(std::lround(clampVolume(v) * MIX_MAX_VOLUME));
}

// Does nothing if already open. On failure, error holds the reason and the object stays closed, so
// a later call can try again.
bool SdlAudio::open(std::string& error) {
    if (open_) {
        return true;
    }
    if (!mix_.loaded()) {
        error = "no sound: " + mix_.problem();
        return false;
    }
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        error = std::string("no sound: ") + SDL_GetError();
        return false;
    }
    // No changes allowed: SDL converts for the device, so the hooks always see 16-bit stereo.
    if (mix_.OpenAudioDevice(kRate, AUDIO_S16SYS, 2, kBufferFrames, nullptr, 0) != 0) {
        error = std::string("no sound: ") + Mix_GetError();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    // With no changes allowed the mixer runs exactly at what was asked.
    frequency_ = kRate;
    format_ = AUDIO_S16SYS;
    outChannels_ = 2;
    mix_.AllocateChannels(kChannels);
    mix_.ReserveChannels(1); // the music's; one-shots never take it
    // The group leaves out the music's channel, so freeChannel can never cut off the music when it
    // looks for the oldest effect.
    mix_.GroupChannels(1, kChannels - 1, kEffectGroup);
    scratch_.assign(kBufferFrames, 0.0f);
    // Gain change per frame for a full fade in kFadeSeconds: 0.02 s at 44100 Hz is 882 frames, so
    // each step is 1/882.
    gainStep_ = 1.0f / (kFadeSeconds * static_cast<float>(frequency_));
    engineGain_ = 0.0f;
    // Starts at the gain the mute state asks for, so opening while muted lets no fading sound
    // through.
    masterGain_ = muted() ? 0.0f : 1.0f;
    open_ = true;
    engineChanged();
    muteChanged();
    // The hooks go in last: from here on the mixer may call them at any moment, and they use the
    // scratch buffer, gains and targets set above.
    mix_.HookMusic(&SdlAudio::engineHook, this);
    mix_.SetPostMix(&SdlAudio::masterHook, this);
    return true;
}

void SdlAudio::close() {
    if (!open_) {
        return;
    }
    // The order matters. The hooks go first as they hold a pointer to this object, then the
    // channels stop, and only then are the chunks and the samples they point to freed.
    mix_.HookMusic(nullptr, nullptr);
    mix_.SetPostMix(nullptr, nullptr);
    mix_.HaltChannel(-1);
    for (auto& [name, clip] : clips_) {
        mix_.FreeChunk(clip->chunk);
    }
    clips_.clear();
    sourcePlays_.clear();
    open_ = false;
    if (leaveDevice_) {
        return; // it mixes silence, reaching nothing of ours, until the process ends
    }
    mix_.CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

// Counts the music's channel too, but not the engine, which has no channel.
int SdlAudio::playingChannels() const {
    return open_ ? mix_.Playing(-1) : 0;
}

namespace {
/// Mono samples at a rate in the device's format; empty if SDL cannot convert them.
std::vector<Uint8> convert(std::span<const int16_t> samples, int sampleRate, Uint16 format,
                           int channels, int frequency) {
    SDL_AudioCVT cvt;
    if (samples.empty() || SDL_BuildAudioCVT(&cvt, AUDIO_S16SYS, 1, sampleRate, format,
                                             static_cast<Uint8>(channels), frequency) < 0) {
        return {};
    }
    const size_t bytes = samples.size() * sizeof(int16_t);
    // SDL converts in place, so the buffer must have room for the largest stage: len_mult times
    // the input. The resize below then cuts it to the real length. At an unchanged rate, 1000 mono
    // samples are 2000 bytes and end as 4000 in stereo.
    std::vector<Uint8> data(bytes * static_cast<size_t>(std::max(1, cvt.len_mult)));
    std::memcpy(data.data(), samples.data(), bytes);
    cvt.buf = data.data();
    cvt.len = static_cast<int>(bytes);
    if (cvt.needed && SDL_ConvertAudio(&cvt) != 0) {
        return {};
    }
    data.resize(static_cast<size_t>(cvt.needed ? cvt.len_cvt : cvt.len));
    return data;
}
} // namespace

bool SdlAudio::loadClip(const std::string& name, std::span<const int16_t> samples, int sampleRate) {
    if (!open_) {
        return false;
    }
    std::vector<Uint8> data = convert(samples, sampleRate, format_, outChannels_, frequency_);
    return !data.empty() && loadPreparedClip(name, std::move(data));
}

// The returned function holds copies of the device's format and uses nothing of this object, so it
// can convert apart from it. Its result is meant for loadPreparedClip.
AudioSystem::ClipPreparer SdlAudio::clipPreparer() const {
    if (!open_) {
        return {};
    }
    return [format = format_, channels = outChannels_,
            frequency = frequency_](std::span<const int16_t> samples, int sampleRate) {
        return convert(samples, sampleRate, format, channels, frequency);
    };
}

bool SdlAudio::loadPreparedClip(const std::string& name, std::vector<uint8_t> data) {
    if (!open_ || data.empty()) {
        return false;
    }
    auto clip = std::make_unique<Clip>();
    clip->data = std::move(data);
    // The chunk points into the clip's data without copying it, so the two are kept together in
    // one Clip and freed together. The old clip of this name is still in place here, so a failure
    // leaves it playable.
    clip->chunk = mix_.QuickLoad_RAW(clip->data.data(), static_cast<Uint32>(clip->data.size()));
    if (clip->chunk == nullptr) {
        return false;
    }
    if (auto old = clips_.find(name); old != clips_.end()) {
        // The mixer reads the old samples until its channels stop.
        for (int ch = 0; ch < kChannels; ++ch) {
            if (mix_.GetChunk(ch) == old->second->chunk) {
                mix_.HaltChannel(ch);
            }
        }
        mix_.FreeChunk(old->second->chunk);
        clips_.erase(old);
    }
    clips_.emplace(name, std::move(clip));
    return true;
}

Mix_Chunk* SdlAudio::chunkOf(const std::string& name) const {
    auto it = clips_.find(name);
    return it == clips_.end() ? nullptr : it->second->chunk;
}

// Takes the first idle effect channel, else halts the one that has played longest. Gives -1 if the
// group has none to offer, and the callers then drop the sound.
int SdlAudio::freeChannel() {
    for (int c = 1; c < kChannels; ++c) {
        if (mix_.Playing(c) == 0) {
            return c;
        }
    }
    const int ch = mix_.GroupOldest(kEffectGroup);
    if (ch >= 0) {
        mix_.HaltChannel(ch);
    }
    return ch;
}

// Needs no check for being open: clips exist only while the device is, so the lookup finds nothing
// otherwise.
void SdlAudio::startClip(const std::string& name, float volume) {
    Mix_Chunk* chunk = chunkOf(name);
    if (chunk == nullptr) {
        return;
    }
    // The volume goes on before the clip starts, so no sample plays at an old one.
    const int ch = freeChannel();
    if (ch < 0) {
        return;
    }
    mix_.Volume(ch, mixerVolume(volume));
    mix_.PlayChannel(ch, chunk, 0);
}

int SdlAudio::channelOf(SourceId source) const {
    const auto it = sourcePlays_.find(source);
    if (!open_ || it == sourcePlays_.end() || it->second.channel < 0) {
        return -1;
    }
    const int ch = it->second.channel;
    // The channel may have finished the clip and be playing another's since.
    return mix_.Playing(ch) != 0 && mix_.GetChunk(ch) == it->second.chunk ? ch : -1;
}

// A source has one sound at a time. An unknown name returns before the old sound is touched, so
// that one plays on.
void SdlAudio::startSourceClip(SourceId source, const std::string& name, float volume) {
    Mix_Chunk* chunk = chunkOf(name);
    if (chunk == nullptr) {
        return;
    }
    // Halted before a channel is sought, so the source can reuse its own instead of cutting off
    // another sound.
    if (const int old = channelOf(source); old >= 0) {
        mix_.HaltChannel(old);
    }
    const int ch = freeChannel();
    if (ch < 0) {
        sourcePlays_.erase(source);
        return;
    }
    mix_.Volume(ch, mixerVolume(volume));
    mix_.PlayChannel(ch, chunk, 0);
    sourcePlays_[source] = Playing{ch, chunk};
}

void SdlAudio::changeSourceVolume(SourceId source, float volume) {
    if (const int ch = channelOf(source); ch >= 0) {
        mix_.Volume(ch, mixerVolume(volume));
    }
}

void SdlAudio::stopSource(SourceId source) {
    if (const int ch = channelOf(source); ch >= 0) {
        mix_.HaltChannel(ch);
    }
    sourcePlays_.erase(source);
}

void SdlAudio::startMusic(const std::string& name, float volume) {
    Mix_Chunk* chunk = chunkOf(name);
    if (chunk == nullptr) {
        return;
    }
    mix_.HaltChannel(kMusicChannel);
    mix_.Volume(kMusicChannel, mixerVolume(volume));
    // A loop count of -1 repeats the clip until it is halted; the 0 used for effects plays it
    // once.
    mix_.PlayChannel(kMusicChannel, chunk, -1);
}

void SdlAudio::changeMusicVolume(float volume) {
    if (open_) {
        mix_.Volume(kMusicChannel, mixerVolume(volume));
    }
}

void SdlAudio::haltMusic() {
    if (open_) {
        mix_.HaltChannel(kMusicChannel);
    }
}

void SdlAudio::engineChanged() {
    voice_.setRpm(engineRpm());
    // A pitch of zero or below counts as natural; passed on as it is, the voice would clamp it to
    // 0.25.
    voice_.setPitch(enginePitch() > 0.0f ? enginePitch() : 1.0f);
    engineTarget_.store(engineRunning() ? engineVolume() : 0.0f);
}

void SdlAudio::muteChanged() {
    masterTarget_.store(muted() ? 0.0f : 1.0f);
}

void SdlAudio::engineHook(void* self, Uint8* stream, int len) {
    auto* a = static_cast<SdlAudio*>(self);
    // A stereo frame is 4 bytes, so 4096 bytes are 1024 frames.
    a->renderEngine(reinterpret_cast<int16_t*>(stream),
                    len / static_cast<int>(2 * sizeof(int16_t)));
}

void SdlAudio::masterHook(void* self, Uint8* stream, int len) {
    auto* a = static_cast<SdlAudio*>(self);
    glide(reinterpret_cast<int16_t*>(stream), len / static_cast<int>(2 * sizeof(int16_t)),
          a->masterGain_, a->masterTarget_.load(), a->gainStep_);
}

void SdlAudio::renderEngine(int16_t* out, int frames) {
    const float target = engineTarget_.load();
    // Silent only once the fade-out has reached zero. The voice is not rendered meanwhile, so its
    // own glides stand still and resume from there.
    if (engineGain_ == 0.0f && target == 0.0f) {
        std::memset(out, 0, static_cast<size_t>(frames) * 2 * sizeof(int16_t));
        return;
    }
    const int block = static_cast<int>(scratch_.size());
    // A request longer than the scratch buffer is cut up: 2500 frames are rendered as 1024, 1024
    // and 452.
    for (int at = 0; at < frames; at += block) {
        const int n = std::min(block, frames - at);
        voice_.render(scratch_.data(), n);
        for (int i = 0; i < n; ++i) {
            engineGain_ = towards(engineGain_, target, gainStep_);
            const float s = std::clamp(scratch_[static_cast<size_t>(i)] * engineGain_, -1.0f, 1.0f);
            const auto v = static_cast<int16_t>(std::lround(s * 32767.0f));
            out[2 * (at + i)] = v;
            out[2 * (at + i) + 1] = v;
        }
    }
}

// The gain is kept by the caller between buffers, so a fade can run on from one to the next. Both
// samples of a frame get the same gain. A mute from full takes 882 frames, after which whole
// buffers are simply zeroed.
void SdlAudio::glide(int16_t* stereo, int frames, float& gain, float target, float step) {
    if (gain == 1.0f && target == 1.0f) {
        return;
    }
    if (gain == 0.0f && target == 0.0f) {
        std::memset(stereo, 0, static_cast<size_t>(frames) * 2 * sizeof(int16_t));
        return;
    }
    for (int i = 0; i < frames; ++i) {
        gain = towards(gain, target, step);
        for (int c = 0; c < 2; ++c) {
            int16_t& s = stereo[2 * i + c];
            s = static_cast<int16_t>(std::lround(static_cast<float>(s) * gain));
        }
    }
}

} // namespace cs
