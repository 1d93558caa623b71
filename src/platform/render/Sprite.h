#pragma once

#include <cstdint>
#include <string>
#include <utility>

namespace cs {

/// A picture by name: its path under the sprite folder without ".svg", e.g. "cars/normal-0".
/// A plain value that works without any atlas (headless runs); the atlas that draws it
/// remembers where it found the name, so drawing does not look it up again.
class Sprite {
public:
    Sprite() = default;
    Sprite(std::string name) : name_(std::move(name)) {}  // NOLINT: a name is a sprite
    Sprite(const char* name) : name_(name ? name : "") {} // NOLINT: a name is a sprite

    const std::string& name() const { return name_; }
    bool empty() const { return name_.empty(); }
    bool operator==(const Sprite& o) const { return name_ == o.name_; }

private:
    friend class SpriteAtlas;
    std::string name_;
    // Lookup cache, valid for the atlas load with this serial.
    mutable uint32_t atlasSerial_ = 0;
    mutable int frame_ = -1;
};

} // namespace cs
