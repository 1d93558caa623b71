#pragma once

namespace cs {

class Engine;

/// The "traffic" events of the run's trace: what happened, at which crossing (its number in
/// the level) and which of its spawners (a train spawner counts as spawner 0).
class TrafficTrace {
public:
    static void emit(Engine& engine, const char* what, int crossing, int spawner);
    /// A car released: a new copy, or a pooled one sent again.
    static void spawn(Engine& engine, bool reused, int crossing, int spawner);
    /// A train launched (new object) or reused (sent again).
    static void train(Engine& engine, bool reused, int crossing);
    static void beep(Engine& engine);
};

} // namespace cs
