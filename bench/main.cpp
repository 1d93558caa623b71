#include <cstdio>

namespace cs::bench {
bool engineBenchmarks();
bool levelBenchmarks();
bool physicsBenchmarks();
bool processBenchmarks();
bool renderBenchmarks();
bool startupBenchmarks();
} // namespace cs::bench

int main() {
    std::printf("Per-frame costs, each against a 16.7 ms frame\n");
    std::printf("start-up, whole processes\n");
    bool ok = cs::bench::processBenchmarks();
    ok = cs::bench::engineBenchmarks() && ok;
    ok = cs::bench::levelBenchmarks() && ok;
    ok = cs::bench::physicsBenchmarks() && ok;
    ok = cs::bench::renderBenchmarks() && ok;
    ok = cs::bench::startupBenchmarks() && ok;
    std::printf(ok ? "all figures within target\n" : "some figures are over target\n");
    return ok ? 0 : 1;
}
