#pragma once

#include "platform/audio/AudioSystem.h"

#include <cstddef>
#include <string>
#include <vector>

namespace cs {

/// Sound without a device, for tests and headless runs: it only records what was asked.
class NullAudio final : public AudioSystem {
public:
    struct Played {
        std::string name;
        float volume;
    };
    /// Plays recorded before the list grows (a headless run's minute is a few hundred).
    static constexpr size_t kRoom = 1024;

    NullAudio() { played.reserve(kRoom); }

    /// Every one-shot, in order.
    std::vector<Played> played;
    /// How many times a music clip was started.
    int musicStarts = 0;

    bool needsSamples() const override { return false; }

protected:
    bool loadClip(const std::string&, std::span<const int16_t>, int) override { return true; }
    void startClip(const std::string& name, float volume) override {
        played.push_back({name, volume});
    }
    void startMusic(const std::string&, float) override { ++musicStarts; }
    void changeMusicVolume(float) override {}
    void haltMusic() override {}
    void engineChanged() override {}
    void muteChanged() override {}
};

} // namespace cs
