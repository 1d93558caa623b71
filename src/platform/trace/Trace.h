#pragma once

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <string>
#include <string_view>

namespace cs {

class Time;

/// One event of the run's trace, built field by field as a JSON object.
class TraceEvent {
public:
    TraceEvent& str(std::string_view key, std::string_view value);
    TraceEvent& num(std::string_view key, double value);
    TraceEvent& integer(std::string_view key, long long value);
    TraceEvent& boolean(std::string_view key, bool value);
    TraceEvent& null(std::string_view key);
    const std::string& json() const { return body_; }

    static void appendEscaped(std::string& out, std::string_view s);
    static void appendNumber(std::string& out, double v);

private:
    void key(std::string_view k);
    std::string body_;
};

/// The headless runner's trace: JSON Lines, one object per event, each starting with
/// scaled time "t", real time "rt", frame "f" and the event name "ev".
class Trace {
public:
    explicit Trace(const Time& time);
    Trace(const Trace&) = delete;
    Trace& operator=(const Trace&) = delete;
    ~Trace();

    /// Writes to a file, or to standard output for "-". False if the file cannot be opened.
    bool open(const std::string& path);
    /// Sends lines to a callback instead (tests).
    void capture(std::function<void(const std::string&)> sink);
    bool enabled() const { return file_ != nullptr || sink_ != nullptr; }
    void emit(std::string_view ev, const TraceEvent& fields = {});
    /// Flushes and closes; false when any line could not be written (see failure()).
    bool close();
    /// Why writing the trace failed (the first failure), or empty.
    const std::string& failure() const { return failure_; }

private:
    void noteFailure();

    const Time& time_;
    std::FILE* file_ = nullptr;
    bool ownsFile_ = false;
    std::function<void(const std::string&)> sink_;
    std::chrono::steady_clock::time_point start_;
    std::string line_;
    std::string path_;
    std::string failure_;
};

} // namespace cs
