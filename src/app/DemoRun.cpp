/*
 * Runs frames until the outcome is decided, the time limit is reached or the run is stopped, and
 * turns trace lines into report lines as they arrive. The trace capture and the frame loop work on
 * the same local counters: the loop adds crossings passed, the capture prints and resets them, and
 * also tells the loop when screenshots may begin. The map is drawn after the loop from the path
 * points gathered in it, and the session's summary has to come last because it shuts the engine
 * down.
 */
#include "app/DemoRun.h"

#include "app/GameSession.h"
#include "app/LevelMap.h"
#include "app/RunOutcome.h"
#include "app/StopSignal.h"
#include "app/WindowedGame.h"
#include "driving/TargetWalker.h"
#include "game/GameManager.h"
#include "game/ProgressKeys.h"
#include "platform/core/Engine.h"
#include "platform/render/Camera2D.h"
#include "platform/services/DesktopServices.h"
#include "platform/ui/Canvas.h"
#include "road/CrossingControl.h"
#include "road/GenerateRoad.h"

#include <SDL.h>
#include <nlohmann/json.hpp>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <system_error>
#include <unistd.h>

namespace cs {

namespace {

// The car has passed a crossing once it came this near its middle and is this far again.
constexpr float kNearCrossing = 3.0f;
constexpr float kPastCrossing = 4.5f;
// The path keeps a point each time the car has gone this far.
constexpr float kPathStep = 0.25f;
// A better moment with traffic replaces the screenshot at most this many times.
constexpr int kMostShots = 6;
// Looking for traffic walks the whole object tree, so it is done on frames 0, 5, 10 and so on
// rather than on each one.
constexpr int kLookEvery = 5; // frames

// The time is padded to six characters so the report's columns line up: 12.34 gives "  12.3 s  ".
std::string seconds(double t) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%6.1f s  ", t);
    return buf;
}

// The note brings its own leading spaces, so callers append it to any line without checking; a
// count of zero or less adds nothing.
std::string crossingsNote(int crossings) {
    if (crossings <= 0) {
        return "";
    }
    return crossings == 1 ? "  (1 crossing passed)"
                          : "  (" + std::to_string(crossings) + " crossings passed)";
}

// Both flags only ever go from false to true, so a crossing counts once even if the car comes back
// over it.
struct Crossing {
    Vec2 at;
    bool near = false;
    bool passed = false;
};

// Positions are copied once and the component pointers dropped, so the result stays usable
// whatever happens to the objects, but it does not follow a crossing that moves.
std::vector<Crossing> crossingsOf(Engine& engine) {
    std::vector<CrossingControl*> controls;
    for (GameObject* root : engine.world().roots()) {
        root->getComponentsInChildren<CrossingControl>(controls, true);
    }
    std::vector<Crossing> out;
    for (const CrossingControl* c : controls) {
        const Vec3 p = c->transform().position();
        out.push_back({{p.x, p.y}});
    }
    return out;
}

// Traffic cars and trains that show inside the camera's view.
int trafficInView(Engine& engine) {
    // Without a camera the count is zero, which the caller treats as no reason for a screenshot.
    const Camera2D* camera = Camera2D::main(engine.world());
    if (camera == nullptr) {
        return 0;
    }
    const Vec2 eye = camera->position();
    const Vec2 half = camera->visibleSize() * 0.5f;
    int count = 0;
    std::vector<const GameObject*> todo(engine.world().roots().begin(),
                                        engine.world().roots().end());
    // An explicit stack walks the tree. An inactive object is dropped together with everything
    // below it.
    while (!todo.empty()) {
        const GameObject* o = todo.back();
        todo.pop_back();
        if (!o->activeInHierarchy()) {
            continue;
        }
        // A tagged object counts as one and its children are not visited, so a tagged part inside
        // it cannot count twice.
        if (o->compareTag("EnemyCar")) {
            const Vec3 p = o->transform().position();
            // Only the object's position is tested, not its size. With the eye at x 0 and a half
            // width of 5, a car at x 4.9 counts and one at x 5 does not.
            count += std::fabs(p.x - eye.x) < half.x && std::fabs(p.y - eye.y) < half.y ? 1 : 0;
            continue;
        }
        todo.insert(todo.end(), o->children().begin(), o->children().end());
    }
    return count;
}

// The car's path over the drawn map: a dark edge under a bright line, in output pixels.
void drawPath(SDL_Renderer* sdl, const Camera2D& camera, const std::vector<Vec2>& path, int width,
              int height) {
    // World to canvas to output pixels. The vertical axis is flipped: canvas y 0 lands on the
    // bottom edge, at pixel y equal to the height.
    const auto pixel = [&](Vec2 world) {
        const Vec2 c = camera.worldToCanvas(world);
        return Vec2{c.x * static_cast<float>(width) / Canvas::kWidth,
                    static_cast<float>(height) -
                        c.y * static_cast<float>(height) / Canvas::height()};
    };
    // The wide dark pass must come first; the bright one then covers its middle and leaves an edge
    // of (9 - 5) / 2 = 2 pixels on each side.
    for (const auto& [thickness, colour] :
         {std::pair<float, SDL_Color>{9.0f, {30, 30, 40, 255}}, {5.0f, {255, 200, 40, 255}}}) {
        std::vector<SDL_Vertex> vertices;
        for (size_t i = 1; i < path.size(); ++i) {
            const Vec2 a = pixel(path[i - 1]), b = pixel(path[i]);
            Vec2 d = b - a;
            // Stretches that shrink to almost nothing in pixels are skipped, since the direction
            // is found by dividing by this length.
            const float len = std::sqrt(d.x * d.x + d.y * d.y);
            if (len < 1e-3f) {
                continue;
            }
            // Each stretch runs on half a width past its ends, so the joins show no notch.
            d = d * (1.0f / len);
            const Vec2 side{-d.y * thickness * 0.5f, d.x * thickness * 0.5f};
            const Vec2 from = a - d * (thickness * 0.5f), to = b + d * (thickness * 0.5f);
            const Vec2 corners[4] = {from + side, from - side, to - side, to + side};
            // Two triangles, 0-1-2 and 0-2-3, share the diagonal from corner 0 to corner 2 and
            // fill the rectangle.
            for (const int k : {0, 1, 2, 0, 2, 3}) {
                vertices.push_back({{corners[k].x, corners[k].y}, colour, {0.0f, 0.0f}});
            }
        }
        if (!vertices.empty()) {
            SDL_RenderGeometry(sdl, nullptr, vertices.data(), static_cast<int>(vertices.size()),
                               nullptr, 0);
        }
    }
}

} // namespace

std::string DemoRun::reportLine(const std::string& traceLine, int crossings) {
    // Parsing with exceptions off turns malformed text into a value that is not an object, so it
    // yields an empty line like an event of no interest.
    const nlohmann::json e = nlohmann::json::parse(traceLine, nullptr, false);
    if (!e.is_object() || !e.contains("ev") || !e.contains("t")) {
        return "";
    }
    const std::string ev = e.value("ev", "");
    const double t = e.value("t", 0.0);
    if (ev == "line" && e.value("tag", "") == "Start") {
        return seconds(t) + "start line: the car sets off";
    }
    if (ev == "line" && e.value("tag", "") == "Finish") {
        return seconds(t) + "finish line" + crossingsNote(crossings);
    }
    if (ev == "passenger" && e.value("state", "") == "boarded") {
        // Indices in the trace count from zero and the report from one: index 0 reads "pick-up 1".
        return seconds(t) + "pick-up " + std::to_string(e.value("index", 0) + 1) +
               ": a passenger gets in" + crossingsNote(crossings);
    }
    if (ev == "fare") {
        const int stars = e.value("stars", 0);
        // The fare, base and multiplier are printed as the trace gives them; nothing is multiplied
        // here.
        return seconds(t) + "delivery " + std::to_string(e.value("index", 0) + 1) + ": fare $" +
               std::to_string(e.value("fare", 0)) + " (" + std::to_string(e.value("base", 0)) +
               " x " + std::to_string(e.value("multiplier", 0)) + "), " + std::to_string(stars) +
               (stars == 1 ? " star" : " stars") + " (" + e.value("rating", "") + ")" +
               crossingsNote(crossings);
    }
    if (ev == "traffic" && e.value("what", "") == "hit") {
        return seconds(t) + "crash: traffic of crossing " + std::to_string(e.value("crossing", 0)) +
               " hit the car" + crossingsNote(crossings);
    }
    if (ev == "panel" && e.value("state", "") == "offer") {
        return seconds(t) + "the level-end panel offers a second chance";
    }
    return "";
}

int DemoRun::run(GameSession& session) {
    const std::string& dir = options_.demo;
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    if (ec || !std::filesystem::is_directory(dir)) {
        std::fprintf(stderr, "curbside: cannot create %s\n", dir.c_str());
        return 1;
    }
    // No picture of an earlier run may pass for this one's.
    std::filesystem::remove(trafficPath(dir), ec);
    // The JSON trace may take standard output; the report then goes to the error stream.
    std::FILE* out = options_.trace == "-" ? stderr : stdout;
    // The progress line goes to the error stream, so that stream decides whether it is shown,
    // wherever the report goes.
    const bool terminal = ::isatty(::fileno(stderr)) != 0;

    WindowedGame window(session.engine(), LevelMap::offscreenPortrait());
    window.connectInput(session.services().input());
    window.reportScreenTo(session.services().screen());
    std::string error;
    if (!window.open(error)) {
        std::fprintf(stderr, "curbside: %s\n", error.c_str());
        return 1;
    }
    // Frames are drawn only for the pictures.
    window.renderSystem().drawEachFrame = false;

    int crossingsSinceStop = 0;
    bool homeHidden = false;
    long earned = 0;
    session.engine().trace().capture([&](const std::string& line) {
        if (line.find("\"HomePanel\"") != std::string::npos &&
            line.find("\"hidden\"") != std::string::npos) {
            homeHidden = true;
        }
        // The line is built with the count before the reset below: two crossings and then a
        // pick-up print "2 crossings passed", and the next stretch starts from zero. A crash line
        // leaves the count alone.
        const std::string said = reportLine(line, crossingsSinceStop);
        if (said.empty()) {
            return;
        }
        if (line.find("\"ev\":\"fare\"") != std::string::npos) {
            // The report line is only text, so the amount is read from the trace line again. The
            // search above relies on the trace writing no space after the colon.
            const nlohmann::json e = nlohmann::json::parse(line, nullptr, false);
            earned += e.is_object() ? e.value("fare", 0) : 0;
        }
        if (line.find("\"ev\":\"passenger\"") != std::string::npos ||
            line.find("\"ev\":\"fare\"") != std::string::npos ||
            line.find("\"Finish\"") != std::string::npos) {
            crossingsSinceStop = 0;
        }
        // Wipes the unfinished progress line, or the report would be written onto the end of it.
        if (terminal) {
            std::fputs("\r\033[K", stderr);
        }
        std::fprintf(out, "%s\n", said.c_str());
        std::fflush(out);
    });

    session.start();
    Engine& engine = session.engine();

    const double until = options_.untilGiven ? std::stod(options_.until) : 600.0;
    std::vector<Crossing> crossings;
    std::vector<Vec2> path;
    int bestTraffic = 0, shots = 0;
    double shotAt = 0.0;
    size_t pieces = 0;
    // The small tolerance absorbs rounding in the summed time: ten steps of 0.1 add up to slightly
    // less than 1, and without it a limit of 1 would run an extra frame.
    for (long frame = 0; engine.time().unscaledTime() + 1e-9 < until && !engine.quitRequested() &&
                         StopSignal::raised() == 0;
         ++frame) {
        if (session.outcome().decided()) {
            break;
        }
        if (!window.frame(engine.config().frameStep)) {
            break;
        }
        const TargetWalker* car = TargetWalker::Inst;
        const GameManager* manager = GameManager::Instance;
        if (car == nullptr || manager == nullptr || manager->RG.get() == nullptr) {
            continue;
        }
        // Zero pieces doubles as the mark that the heading is not yet printed and the crossings
        // not yet gathered.
        if (pieces == 0) {
            // The scene has set the first start's defaults by now.
            std::fprintf(out,
                         "demo: the autopilot drives level %d (seed %llu); the JSON trace is "
                         "one option away: --trace -\n",
                         session.store().getInt(ProgressKeys::CurrentLevel),
                         static_cast<unsigned long long>(options_.seed));
            std::fflush(out);
            pieces = manager->RG->gameObject().children().size();
            crossings = crossingsOf(engine);
        }
        const Vec3 p3 = car->transform().position();
        const Vec2 p{p3.x, p3.y};
        // A standing car adds no points, so waiting at a crossing does not lengthen the path.
        if (path.empty() || (p - path.back()).length() >= kPathStep) {
            path.push_back(p);
        }
        for (Crossing& c : crossings) {
            const float d = (c.at - p).length();
            if (!c.passed && d < kNearCrossing) {
                c.near = true;
            } else if (c.near && !c.passed && d > kPastCrossing) {
                c.passed = true;
                ++crossingsSinceStop;
            }
        }
        if (homeHidden && frame % kLookEvery == 0 && shots < kMostShots) {
            const int seen = trafficInView(engine);
            // Only strictly more traffic replaces the picture: counts of 1, 1, 3, 2 save at the
            // first 1 and at the 3.
            if (seen > bestTraffic) {
                if (!window.saveScreenshot(trafficPath(dir), error)) {
                    std::fprintf(stderr, "curbside: %s\n", error.c_str());
                    return 1;
                }
                bestTraffic = seen;
                shotAt = engine.time().time();
                ++shots;
            }
        }
        if (terminal && frame % 20 == 0) {
            std::fprintf(stderr, "\r\033[K  ... %.0f s, piece %d of %zu", engine.time().time(),
                         std::max(0, car->piece() + 1), pieces);
        }
    }
    if (terminal) {
        std::fputs("\r\033[K", stderr);
    }
    const RunOutcome& outcome = session.outcome();
    // Any end without a decided outcome reads "timeout", a closed window or a stop signal
    // included.
    const std::string result = outcome.decided() ? outcome.result() : "timeout";
    std::fprintf(out, "%sresult: %s, %d passenger%s delivered, $%ld earned, cash now $%d\n",
                 seconds(engine.time().time()).c_str(), result.c_str(), outcome.passengers(),
                 outcome.passengers() == 1 ? "" : "s", earned,
                 session.store().getInt(ProgressKeys::Cash));

    // The whole road with the path, the interface out of the way.
    if (!LevelMap::frameWholeLevel(engine, error)) {
        std::fprintf(stderr, "curbside: %s\n", error.c_str());
        return 1;
    }
    // The list of what was hidden is kept so that the same objects are shown again, which happens
    // before the screenshot's result is checked and so also on failure.
    const std::vector<GameObject*> hidden = LevelMap::hideInterface(engine);
    // The order matters: the scene first, the path over it, then the screenshot that reads both.
    window.renderSystem().draw();
    if (const Camera2D* camera = Camera2D::main(engine.world())) {
        drawPath(window.renderer().sdl(), *camera, path, window.renderer().outputWidth(),
                 window.renderer().outputHeight());
    }
    const bool mapped = window.renderer().screenshot(mapPath(dir), error);
    LevelMap::showInterface(hidden);
    if (!mapped) {
        std::fprintf(stderr, "curbside: %s\n", error.c_str());
        return 1;
    }
    std::fprintf(out, "pictures:\n  %s  (the whole road, the car's path in yellow)\n",
                 mapPath(dir).c_str());
    if (shots > 0) {
        std::fprintf(out, "  %s  (at %.1f s, %d traffic car%s on screen)\n",
                     trafficPath(dir).c_str(), shotAt, bestTraffic, bestTraffic == 1 ? "" : "s");
    } else {
        std::fprintf(out, "  (no traffic came on screen: no screenshot)\n");
    }
    std::fflush(out);
    // The exit code tells whether the demo and its pictures were made, so a crash or a timeout
    // still returns 0.
    session.summary(outcome.decided() ? outcome.result() : "timeout");
    return 0;
}

} // namespace cs
