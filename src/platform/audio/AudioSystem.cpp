#include "platform/audio/AudioSystem.h"

#include "platform/trace/Trace.h"

#include <algorithm>
#include <cmath>

namespace cs {

float AudioSystem::clampVolume(float v) {
    return std::isfinite(v) ? std::clamp(v, 0.0f, 1.0f) : 0.0f;
}

bool AudioSystem::addClip(const std::string& name, std::span<const int16_t> samples,
                          int sampleRate) {
    if (samples.empty() || sampleRate <= 0 || name.empty()) {
        return false;
    }
    if (!loadClip(name, samples, sampleRate)) {
        return false;
    }
    clips_[name] = static_cast<double>(samples.size()) / sampleRate;
    return true;
}

bool AudioSystem::declareClip(const std::string& name) {
    if (name.empty() || needsSamples()) {
        return false;
    }
    clips_.try_emplace(name, 0.0);
    return true;
}

double AudioSystem::clipSeconds(const std::string& name) const {
    auto it = clips_.find(name);
    return it == clips_.end() ? 0.0 : it->second;
}

bool AudioSystem::play(const std::string& name, float volume) {
    if (!hasClip(name)) {
        return false;
    }
    volume = clampVolume(volume);
    if (trace_ != nullptr && trace_->enabled()) {
        trace_->emit("sound", TraceEvent().str("name", name).num("volume", volume));
    }
    startClip(name, volume);
    return true;
}

bool AudioSystem::playMusic(const std::string& name, float volume) {
    if (!hasClip(name)) {
        return false;
    }
    music_ = name;
    musicVolume_ = clampVolume(volume);
    if (trace_ != nullptr && trace_->enabled()) {
        trace_->emit("music", TraceEvent().str("name", name).num("volume", musicVolume_));
    }
    startMusic(name, musicVolume_);
    return true;
}

void AudioSystem::setMusicVolume(float volume) {
    musicVolume_ = clampVolume(volume);
    if (trace_ != nullptr && trace_->enabled()) {
        trace_->emit("music", TraceEvent().num("volume", musicVolume_));
    }
    if (!music_.empty()) {
        changeMusicVolume(musicVolume_);
    }
}

void AudioSystem::stopMusic() {
    if (!music_.empty()) {
        music_.clear();
        haltMusic();
    }
}

void AudioSystem::setEngineRunning(bool running) {
    if (running != engineRunning_) {
        engineRunning_ = running;
        if (trace_ != nullptr && trace_->enabled()) {
            trace_->emit("engine", TraceEvent().boolean("running", running));
        }
        engineChanged();
    }
}

void AudioSystem::setEngineSpeed(float rpm, float pitch) {
    if (!std::isfinite(rpm) || !std::isfinite(pitch)) {
        return;
    }
    if (rpm != engineRpm_ || pitch != enginePitch_) {
        engineRpm_ = std::max(0.0f, rpm);
        enginePitch_ = std::max(0.0f, pitch);
        engineChanged();
    }
}

void AudioSystem::setEngineVolume(float volume) {
    volume = clampVolume(volume);
    if (volume != engineVolume_) {
        engineVolume_ = volume;
        engineChanged();
    }
}

void AudioSystem::setMuted(bool muted) {
    if (muted != muted_) {
        muted_ = muted;
        muteChanged();
    }
}

} // namespace cs
