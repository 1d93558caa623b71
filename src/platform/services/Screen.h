#pragma once

namespace cs {

/// The size of the device's screen in pixels (the window's drawable size on the desktop).
class Screen {
public:
    virtual ~Screen() = default;
    virtual int width() const = 0;
    virtual int height() const = 0;
};

/// A screen of a set size: headless runs and tests.
class FixedScreen final : public Screen {
public:
    FixedScreen(int w = 1080, int h = 1920) : w_(w), h_(h) {}
    int width() const override { return w_; }
    int height() const override { return h_; }
    void resize(int w, int h) {
        w_ = w;
        h_ = h;
    }

private:
    int w_;
    int h_;
};

} // namespace cs
