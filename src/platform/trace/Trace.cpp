/*
 * Writes timed events as one JSON object per line to a file, to standard output, to a callback, or
 * to a callback and one of the others together. A caller fills a TraceEvent with chained calls and
 * passes it to emit, which writes the common fields, adds the event's own and sends the line out.
 * The first write error stays in failure_ until the next open, so a run can go on and still learn
 * from close that its trace is incomplete.
 */
#include "platform/trace/Trace.h"

#include "platform/core/Time.h"

#include <cerrno>
#include <cmath>
#include <cstring>

namespace cs {

void TraceEvent::appendEscaped(std::string& out, std::string_view s) {
    out += '"';
    // unsigned char keeps bytes from 0x80 up out of the control-character branch, so UTF-8 text
    // passes through unchanged.
    for (unsigned char c : s) {
        switch (c) {
        case '"':
            out += "\\\"";
            break;
        case '\\':
            out += "\\\\";
            break;
        case '\n':
            out += "\\n";
            break;
        case '\r':
            out += "\\r";
            break;
        case '\t':
            out += "\\t";
            break;
        default:
            if (c < 0x20) {
                char buf[8];
                std::snprintf(buf, sizeof buf, "\\u%04x", c);
                out += buf;
            } else {
                out += static_cast<char>(c);
            }
        }
    }
    out += '"';
}

void TraceEvent::appendNumber(std::string& out, double v) {
    if (!std::isfinite(v)) {
        out += "null";
        return;
    }
    char buf[32];
    // Four decimals are plenty for positions and times, and keep traces readable.
    std::snprintf(buf, sizeof buf, "%.4f", v);
    std::string s = buf;
    // Trailing zeros go first, then a bare point: 2.5000 becomes 2.5 and 3.0000 becomes 3.
    // Stopping at the point keeps the zeros of 100. A tiny negative such as -0.00001 ends as -0
    // and is written as 0.
    if (s.find('.') != std::string::npos) {
        while (s.back() == '0') {
            s.pop_back();
        }
        if (s.back() == '.') {
            s.pop_back();
        }
    }
    if (s == "-0") {
        s = "0";
    }
    out += s;
}

void TraceEvent::key(std::string_view k) {
    // The comma comes before each field, the first included, because emit puts the body after its
    // own fields; json() alone is therefore not a complete object.
    body_ += ',';
    appendEscaped(body_, k);
    body_ += ':';
}

TraceEvent& TraceEvent::str(std::string_view k, std::string_view value) {
    key(k);
    appendEscaped(body_, value);
    return *this;
}

TraceEvent& TraceEvent::num(std::string_view k, double value) {
    key(k);
    appendNumber(body_, value);
    return *this;
}

TraceEvent& TraceEvent::integer(std::string_view k, long long value) {
    key(k);
    body_ += std::to_string(value);
    return *this;
}

TraceEvent& TraceEvent::boolean(std::string_view k, bool value) {
    key(k);
    body_ += value ? "true" : "false";
    return *this;
}

TraceEvent& TraceEvent::null(std::string_view k) {
    key(k);
    body_ += "null";
    return *this;
}

Trace::Trace(const Time& time) : time_(time), start_(std::chrono::steady_clock::now()) {}

Trace::~Trace() {
    close();
}

bool Trace::open(const std::string& path) {
    close();
    // Cleared after close, which may record an error of the previous file.
    failure_.clear();
    if (path == "-") {
        file_ = stdout;
        ownsFile_ = false;
        path_ = "standard output";
        return true;
    }
    file_ = std::fopen(path.c_str(), "w");
    ownsFile_ = file_ != nullptr;
    path_ = path;
    return file_ != nullptr;
}

void Trace::capture(std::function<void(const std::string&)> sink) {
    sink_ = std::move(sink);
}

void Trace::emit(std::string_view ev, const TraceEvent& fields) {
    if (!enabled()) {
        return;
    }
    const double rt =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start_).count();
    line_.clear();
    line_ += "{\"t\":";
    TraceEvent::appendNumber(line_, time_.time());
    line_ += ",\"rt\":";
    TraceEvent::appendNumber(line_, rt);
    line_ += ",\"f\":";
    line_ += std::to_string(time_.frameCount());
    line_ += ",\"ev\":";
    TraceEvent::appendEscaped(line_, ev);
    line_ += fields.json();
    line_ += '}';
    if (sink_) {
        sink_(line_);
    }
    if (file_ != nullptr) {
        line_ += '\n';
        // Flushing after each event hands the line to the system at once, so events already
        // emitted are not lost in the buffer if the process dies.
        if ((std::fputs(line_.c_str(), file_) < 0 || std::fflush(file_) != 0) && failure_.empty()) {
            noteFailure();
        }
    }
}

void Trace::noteFailure() {
    failure_ = "cannot write the trace to " + path_ + ": " + std::strerror(errno);
}

bool Trace::close() {
    if (file_ != nullptr) {
        if ((std::fflush(file_) != 0 || std::ferror(file_) != 0) && failure_.empty()) {
            noteFailure();
        }
        if (ownsFile_ && std::fclose(file_) != 0 && failure_.empty()) {
            noteFailure();
        }
    }
    // With file_ null, a second close, such as the destructor's, only reports the result again.
    file_ = nullptr;
    ownsFile_ = false;
    return failure_.empty();
}

} // namespace cs
