/*
 * Passes each line to standard output when echo is on, then to the sinks in order.
 */
#include "platform/core/Log.h"

#include <cstdio>

namespace cs {

void Log::line(std::string_view text) {
    if (echo_) {
        std::fwrite(text.data(), 1, text.size(), stdout);
        std::fputc('\n', stdout);
    }
    for (auto& s : sinks_) {
        s(text);
    }
}

} // namespace cs
