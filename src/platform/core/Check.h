#pragma once

#include <string_view>

// Checks for programming errors (a missing template, an object destroyed twice, a list
// changed while it is walked). Debug and test builds stop at the first failed check with
// its message; release builds write the message to standard error and let the caller take
// its fallback. CURBSIDE_CHECK(cond, message) is true when cond holds; message may be any
// expression convertible to std::string_view and is only evaluated on failure.
#if !defined(NDEBUG) || defined(CURBSIDE_CHECKS)
#define CURBSIDE_CHECK(cond, message)                                                              \
    ::cs::checkResult((cond) ? true : (::cs::checkFailed(__FILE__, __LINE__, (message)), false))
#else
#define CURBSIDE_CHECK(cond, message)                                                              \
    ::cs::checkResult((cond) ? true : (::cs::checkReported(__FILE__, __LINE__, (message)), false))
#endif

namespace cs {

/// Writes "check failed: file:line: message" to standard error and aborts.
[[noreturn]] void checkFailed(const char* file, int line, std::string_view message);
/// Writes "error: file:line: message" to standard error and returns.
void checkReported(const char* file, int line, std::string_view message);
/// Lets a check stand as a statement of its own without an unused-value warning.
constexpr bool checkResult(bool holds) {
    return holds;
}

} // namespace cs
