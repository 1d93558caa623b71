/*
 * Opens a source on the engine's sound system at the first play and keeps its id for later plays.
 * A volume change or the object's end is passed on when that system is still the engine's current
 * one.
 */
#include "platform/audio/AudioSource.h"

#include "platform/core/Engine.h"

namespace cs {

AudioSystem* AudioSource::source(AudioSystem::SourceId& id) {
    AudioSystem* audio = engine().services().audio;
    if (audio != on_) {
        if (on_ != nullptr) {
            on_->closeSource(id_);
        }
        on_ = audio;
        id_ = audio != nullptr ? audio->openSource(name) : 0;
        if (audio != nullptr) {
            // A source opens at volume 1, so a volume set before the first play takes effect here.
            audio->setSourceVolume(id_, volume_);
        }
    }
    id = id_;
    return audio;
}

void AudioSource::Play() {
    AudioSystem::SourceId id = 0;
    if (AudioSystem* audio = source(id)) {
        audio->playOn(id, clip);
    }
}

void AudioSource::setVolume(float v) {
    volume_ = AudioSystem::clampVolume(v);
    // A source that has played nothing yet takes its volume when it first plays.
    if (on_ != nullptr && on_ == engine().services().audio) {
        on_->setSourceVolume(id_, volume_);
    }
}

void AudioSource::onDestroy() {
    if (on_ != nullptr && on_ == engine().services().audio) {
        on_->closeSource(id_);
    }
    on_ = nullptr;
}

} // namespace cs
