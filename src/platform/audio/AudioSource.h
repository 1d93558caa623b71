#pragma once

#include "platform/audio/AudioSystem.h"
#include "platform/core/Component.h"

#include <string>

namespace cs {

/// A sound source on an object: it plays one clip at a time at its own volume, and a change
/// of the volume reaches the clip that is playing. `name` is what the trace calls it.
class AudioSource : public Component {
public:
    std::string name;
    /// The clip Play() plays.
    std::string clip;

    /// Plays `clip` once from the start at the source's volume, cutting what it played.
    void Play();
    float volume() const { return volume_; }
    void setVolume(float v);

protected:
    void onDestroy() override;

private:
    /// The sound system's source for this one, opened the first time it is needed.
    AudioSystem* source(AudioSystem::SourceId& id);
    AudioSystem* on_ = nullptr;
    AudioSystem::SourceId id_ = 0;
    float volume_ = 1.0f;
};

} // namespace cs
