/*
 * Decides whether a sprite name from a data file can be used, and answers with a phrase for what
 * was expected when it cannot. The constructor reads the listing once, if the directory holds one.
 * check() then tests the form of the name before its existence, and looks in the list, or on disk
 * when there was no listing.
 */
#include "content/SpriteFolder.h"

#include <filesystem>
#include <fstream>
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
    // Starting as if after a slash makes each segment need a character: "icons//a" fails at its
    // second slash.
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

SpriteFolder::SpriteFolder(std::string directory) : directory_(std::move(directory)) {
    if (directory_.empty()) {
        return;
    }
    std::ifstream listing(std::filesystem::path(directory_) / kListing);
    if (!listing) {
        return;
    }
    // Set before any line is read, so an empty listing refuses every name instead of falling back
    // to the disk.
    listed_ = true;
    std::string line;
    while (std::getline(listing, line)) {
        // A listing with CRLF line ends leaves a '\r' here, and no well-formed name could match
        // it.
        if (!line.empty() && line.back() == '\r') {
            line.pop_back();
        }
        if (!line.empty()) {
            names_.insert(line);
        }
    }
}

std::string SpriteFolder::check(const std::string& name) const {
    if (!isWellFormed(name)) {
        return "a sprite name such as \"icons/order-00\" (lower-case path under the sprites "
               "folder, without .svg)";
    }
    if (directory_.empty()) {
        return {};
    }
    if (listed_) {
        if (names_.count(name) == 0) {
            return "a sprite listed in " + (std::filesystem::path(directory_) / kListing).string();
        }
        return {};
    }
    const std::filesystem::path file = std::filesystem::path(directory_) / (name + ".svg");
    // With an error code, a failed file query counts as a missing sprite instead of throwing.
    std::error_code error;
    if (!std::filesystem::is_regular_file(file, error)) {
        return "a sprite that exists as " + file.string();
    }
    return {};
}
