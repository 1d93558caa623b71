/*
 * Tests names in two stages: the form first, without touching the disk, then the presence of the
 * SVG if a folder was given. The answer is the phrase of what was expected, or an empty string
 * when the name passes.
 */
#include "content/SpriteFolder.h"

#include <filesystem>
#include <system_error>
#include <utility>

namespace {

// Lower-case segments keep names identical on case-sensitive and case-folding file systems.
bool isNameCharacter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '_';
}

bool isWellFormed(const std::string& name) {
    if (name.empty() || name.front() == '/' || name.back() == '/') {
        return false;
    }
    // Starting as if a slash had just been read lets one test catch each empty segment, as in
    // "icons//order".
    char previous = '/';
    for (char c : name) {
        if (c == '/') {
            if (previous == '/') {
                return false;
            }
        } else if (!isNameCharacter(c)) {
            return false;
        }
        previous = c;
    }
    return true;
}

} // namespace

SpriteFolder::SpriteFolder(std::string directory) : directory_(std::move(directory)) {}

std::string SpriteFolder::check(const std::string& name) const {
    if (!isWellFormed(name)) {
        return "a sprite name such as \"icons/order-00\" (lower-case path under the sprites "
               "folder, without .svg)";
    }
    if (directory_.empty()) {
        return {};
    }
    // The name cannot start with a slash by now; joining an absolute path would replace the folder
    // instead of extending it.
    const std::filesystem::path file = std::filesystem::path(directory_) / (name + ".svg");
    // With an error code a failed lookup returns false instead of throwing, so it reads as a
    // missing sprite.
    std::error_code error;
    if (!std::filesystem::is_regular_file(file, error)) {
        return "a sprite that exists as " + file.string();
    }
    return {};
}
