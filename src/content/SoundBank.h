#pragma once

#include <atomic>
#include <cstdint>
#include <string>
#include <vector>

namespace cs {

/// Every sound of the game, synthesised from one table of clip descriptions: the sixteen
/// effects named by the sound player, the background tune, the train horn and the tick of
/// the second-chance countdown.
class SoundBank {
public:
    /// Every clip name, in table order.
    static const std::vector<std::string>& names();

    /// The clip as 16-bit mono samples at sampleRate(); empty for an unknown name.
    /// Names are compared exactly.
    static std::vector<std::int16_t> render(const std::string& name);

    /// Every clip, in names() order, synthesised together over the cores: what the game
    /// loads at start-up. Each is exactly what render() gives for its name. Once `stop` is
    /// set the clips not done yet are left empty.
    static std::vector<std::vector<std::int16_t>>
    renderAll(const std::atomic<bool>* stop = nullptr);

    /// Whether the clip is meant to repeat (it then joins end to start without a seam).
    static bool loops(const std::string& name);

    static int sampleRate();
};

} // namespace cs
