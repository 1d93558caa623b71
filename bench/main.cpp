#include <cstdio>
#include <cstring>

namespace cs::bench {
bool carBenchmarks();
bool engineBenchmarks();
bool frameBenchmarks();
bool levelBenchmarks();
bool physicsBenchmarks();
bool processBenchmarks();
bool renderBenchmarks();
bool startupBenchmarks();
bool trafficBenchmarks();
} // namespace cs::bench

// With names (process, engine, level, physics, car, traffic, render, frame, startup) only those
// sections run.
int main(int argc, char** argv) {
    const auto wanted = [&](const char* name) {
        if (argc < 2) {
            return true;
        }
        for (int i = 1; i < argc; ++i) {
            if (std::strcmp(argv[i], name) == 0) {
                return true;
            }
        }
        return false;
    };
    std::printf("Per-frame costs, each against a 16.7 ms frame\n");
    bool ok = true;
    // First, while this process is small: a child's peak memory counts the pages it starts from.
    if (wanted("process")) {
        std::printf("start-up, whole processes\n");
        ok = cs::bench::processBenchmarks() && ok;
    }
    ok = (!wanted("engine") || cs::bench::engineBenchmarks()) && ok;
    ok = (!wanted("level") || cs::bench::levelBenchmarks()) && ok;
    ok = (!wanted("physics") || cs::bench::physicsBenchmarks()) && ok;
    ok = (!wanted("car") || cs::bench::carBenchmarks()) && ok;
    ok = (!wanted("traffic") || cs::bench::trafficBenchmarks()) && ok;
    ok = (!wanted("render") || cs::bench::renderBenchmarks()) && ok;
    ok = (!wanted("frame") || cs::bench::frameBenchmarks()) && ok;
    ok = (!wanted("startup") || cs::bench::startupBenchmarks()) && ok;
    std::printf(ok ? "all figures within target\n" : "some figures are over target\n");
    return ok ? 0 : 1;
}
