/*
 * Times three loads on a deterministic engine: 10,000 tweens, 10,000 updating components, and
 * spawning then destroying a 500-object template tree. Every load builds an engine of its own, so
 * none inherits another's objects. medianMs supplies the figure and report holds it to a sixteenth
 * of a frame, about 1.04 ms.
 */
#include "BenchHarness.h"

#include "platform/core/Engine.h"

#include <algorithm>

namespace cs::bench {
namespace {

EngineConfig headless() {
    EngineConfig c;
    c.deterministic = true;
    return c;
}

class Spin : public Component {
public:
    float angle = 0.0f;

protected:
    void update() override { angle += 0.5f; }
};

bool tweens() {
    Engine e(headless());
    // The tweens keep raw pointers into this vector, so it must not grow while they run.
    std::vector<float> values(10000);
    for (size_t i = 0; i < values.size(); ++i) {
        float* v = &values[i];
        e.tweens()
            .value([v] { return *v; }, [v](float x) { *v = x; }, 100.0f, 1.0)
            .ease(Ease::OutBack)
            .loops(-1, LoopType::Yoyo);
    }
    e.tick();
    const double ms = medianMs([&] { e.tweens().update(1.0 / 60, 1.0 / 60); }, 101);
    return report("10,000 running tweens, per frame", ms, 1.0 / 16);
}

bool updates() {
    Engine e(headless());
    for (int i = 0; i < 10000; ++i) {
        e.world().createObject("Spinner")->addComponent<Spin>();
    }
    e.tick();
    const double ms = medianMs([&] { e.tick(); }, 101);
    return report("10,000 objects with an update component, per frame", ms, 1.0 / 16);
}

bool spawnTree() {
    Engine e(headless());
    TemplateId tree = e.templates().add("Tree", [](World& w) {
        GameObject* root = w.createObject("Root");
        GameObject* branch = root;
        for (int i = 1; i < 500; ++i) {
            // Nodes 1 to 9 hang on the root; after that a multiple of 10 hangs on the root and
            // becomes the parent of the next nine, so node 25 sits under node 20.
            GameObject* o = w.createObject("Node", i % 10 == 0 ? root : branch);
            o->transform().setLocalPosition({0.1f * static_cast<float>(i), 0, 0});
            o->addComponent<Spin>();
            if (i % 10 == 0) {
                branch = o;
            }
        }
        return root;
    });
    const double ms = medianMs([&] {
        GameObject* root = e.templates().spawn(tree);
        e.world().destroy(root);
        e.world().flushDestroyed(e.time().time());
    });
    return report("spawn and destroy a 500-object template tree", ms, 1.0 / 16);
}

} // namespace

bool engineBenchmarks() {
    std::printf("engine\n");
    bool ok = true;
    // The call stands left of && so that a figure over its target does not keep the later
    // benchmarks from running.
    ok = tweens() && ok;
    ok = updates() && ok;
    ok = spawnTree() && ok;
    return ok;
}

} // namespace cs::bench
