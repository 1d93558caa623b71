#pragma once

#include "platform/core/Engine.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace cs::test {

/// A deterministic engine at 60 frames a second with fixed steps of 0.02 s.
class EngineTest : public ::testing::Test {
protected:
    EngineTest() : journal(), engine(makeConfig()) {}
    static EngineConfig makeConfig() {
        EngineConfig c;
        c.deterministic = true;
        c.frameStep = 1.0 / 60.0;
        c.seed = 7;
        return c;
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) {
            engine.tick();
        }
    }
    /// Ticks until scaled time reaches t.
    void runUntil(double t) {
        while (engine.time().time() + 1e-9 < t) {
            engine.tick();
        }
    }
    World& world() { return engine.world(); }
    // Declared before the engine so components that write to it during teardown still can.
    std::vector<std::string> journal;
    Engine engine;
};

/// Writes each lifecycle hook it receives to a shared journal as "name:hook".
class Recorder : public Component {
public:
    Recorder(std::vector<std::string>* journal, std::string name, bool recordFrames = false)
        : journal_(journal), name_(std::move(name)), frames_(recordFrames) {}
    int updates = 0;
    int fixedUpdates = 0;

protected:
    void awake() override { note("awake"); }
    void onEnable() override { note("enable"); }
    void start() override { note("start"); }
    void update() override {
        ++updates;
        if (frames_) {
            note("update");
        }
    }
    void fixedUpdate() override {
        ++fixedUpdates;
        if (frames_) {
            note("fixed");
        }
    }
    void lateUpdate() override {
        if (frames_) {
            note("late");
        }
    }
    void onDisable() override { note("disable"); }
    void onDestroy() override { note("destroy"); }

private:
    void note(const char* what) { journal_->push_back(name_ + ":" + what); }
    std::vector<std::string>* journal_;
    std::string name_;
    bool frames_;
};

} // namespace cs::test
