#pragma once

#include <chrono>
#include <cstdint>

namespace cs {

/// The calendar clock, in seconds since 1970. Headless runs use a fixed one so a run's
/// trace does not depend on the day it ran.
class Clock {
public:
    virtual ~Clock() = default;
    virtual int64_t nowSeconds() const = 0;
};

class SystemClock final : public Clock {
public:
    int64_t nowSeconds() const override {
        using namespace std::chrono;
        return duration_cast<seconds>(system_clock::now().time_since_epoch()).count();
    }
};

/// A clock that reads what it is set to.
class FixedClock final : public Clock {
public:
    explicit FixedClock(int64_t seconds = 1767225600) : seconds_(seconds) {} // 2026-01-01
    int64_t nowSeconds() const override { return seconds_; }
    void set(int64_t seconds) { seconds_ = seconds; }
    void advance(int64_t seconds) { seconds_ += seconds; }

private:
    int64_t seconds_;
};

} // namespace cs
