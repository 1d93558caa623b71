/*
 * Prints failed checks to standard error in one shared format, after which one entry point aborts
 * and the other returns.
 */
#include "platform/core/Check.h"

#include <cstdio>
#include <cstdlib>

namespace cs {

namespace {
void report(const char* what, const char* file, int line, std::string_view message) {
    // A string_view need not end in a null, so its length is passed as the precision.
    std::fprintf(stderr, "%s: %s:%d: %.*s\n", what, file, line, static_cast<int>(message.size()),
                 message.data());
    std::fflush(stderr);
}
} // namespace

void checkFailed(const char* file, int line, std::string_view message) {
    report("check failed", file, line, message);
    std::abort();
}

void checkReported(const char* file, int line, std::string_view message) {
    report("error", file, line, message);
}

} // namespace cs
