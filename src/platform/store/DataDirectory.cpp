#include "platform/store/DataDirectory.h"

#include <cstdlib>
#include <filesystem>
#include <system_error>

namespace cs {

std::string DataDirectory::resolve(const std::string& overrideDir) {
    if (!overrideDir.empty()) {
        return overrideDir;
    }
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg != nullptr && *xdg == '/') {
        return std::string(xdg) + "/curbside";
    }
    if (const char* home = std::getenv("HOME"); home != nullptr && *home != '\0') {
        return std::string(home) + "/.local/share/curbside";
    }
    return ".curbside";
}

bool DataDirectory::ensure(const std::string& dir, std::string& error) {
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    if (ec || !std::filesystem::is_directory(dir)) {
        error = "cannot create data directory " + dir + ": " +
                (ec ? ec.message() : std::string("not a directory"));
        return false;
    }
    return true;
}

} // namespace cs
