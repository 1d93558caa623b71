#pragma once

#include <string>
#include <string_view>

namespace cs {

/// The rule for addresses the game may hand to the system browser: http or https with a
/// host, at most 2048 bytes, no spaces and no control characters (C0, DEL or C1). Anything
/// else, "file:", "javascript:" or a store scheme included, is refused.
class WebAddress {
public:
    static constexpr size_t kMaxLength = 2048;

    /// True when the address may be opened; otherwise false with a short reason.
    static bool check(std::string_view address, std::string& reason);
    /// The address made safe to print in a log line: control bytes become '?', long ones
    /// are cut.
    static std::string printable(std::string_view address);
};

} // namespace cs
