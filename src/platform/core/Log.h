#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace cs {

/// The debug log: plain lines, no level, no prefix. Lines go to every sink.
class Log {
public:
    void line(std::string_view text);
    void addSink(std::function<void(std::string_view)> sink) { sinks_.push_back(std::move(sink)); }
    void clearSinks() { sinks_.clear(); }
    /// Also echo lines on standard output (the windowed game does; headless runs do not).
    void setEcho(bool on) { echo_ = on; }

private:
    std::vector<std::function<void(std::string_view)>> sinks_;
    bool echo_ = false;
};

} // namespace cs
