#include "app/GameSession.h"
#include "app/Options.h"
#include "autopilot/Sight.h"
#include "driving/Cam.h"
#include "driving/CarSpawner.h"
#include "driving/TargetWalker.h"
#include "game/GameManager.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/physics/BoxCollider2D.h"
#include "platform/render/Camera2D.h"
#include "road/CrossingControl.h"
#include "road/FollowPath.h"
#include "road/GenerateRoad.h"
#include "road/PathPoints.h"
#include "road/TrainSpwaner.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace cs::test {
namespace {

namespace fs = std::filesystem;

// One headless game scene of a level, with the finger held from 0.2 s, laid and ready.
class LevelScene {
public:
    LevelScene(const fs::path& dir, int level) {
        fs::create_directories(dir);
        {
            std::ofstream script(dir / "hold.txt");
            script << "0.2 hold\n";
        }
        Options options;
        options.command = Options::Command::Headless;
        options.dataDir = (dir / "data").string();
        options.level = level;
        options.input = (dir / "hold.txt").string();
        session_ = std::make_unique<GameSession>(options);
        std::string error;
        ok_ = session_->open(error);
        EXPECT_TRUE(ok_) << error;
        if (!ok_) {
            return;
        }
        session_->start();
        for (int frame = 0; frame < 20 && !laid(); ++frame) {
            engine().tick();
        }
        ok_ = laid();
    }
    ~LevelScene() {
        if (session_) {
            session_->engine().shutdown();
        }
    }
    LevelScene(const LevelScene&) = delete;
    LevelScene& operator=(const LevelScene&) = delete;

    bool ok() const { return ok_; }
    Engine& engine() { return session_->engine(); }
    static GenerateRoad* roads() {
        const GameManager* m = GameManager::Instance;
        return m != nullptr ? m->RG.get() : nullptr;
    }
    static Cam* cam() {
        const GameManager* m = GameManager::Instance;
        return m != nullptr ? m->MC.get() : nullptr;
    }

private:
    static bool laid() {
        const GenerateRoad* r = roads();
        return r != nullptr && !r->gameObject().children().empty() && TargetWalker::Inst != nullptr;
    }
    std::unique_ptr<GameSession> session_;
    bool ok_ = false;
};

class Framing : public ::testing::Test {
protected:
    void SetUp() override {
        dir = fs::temp_directory_path() / ("curbside-framing-" + std::to_string(::getpid()));
        fs::remove_all(dir);
    }
    void TearDown() override { fs::remove_all(dir); }
    fs::path dir;
};

// The follow offset is measured as the car meets the start line; wherever the line or the
// car stands, and however tall the view, it comes out at the framing asked for.
TEST_F(Framing, FollowOffsetMeasuredAtTheStartLineIsTheFraming) {
    struct Case {
        float carFromTop;
        float lineMovedBy;
        float carMovedBy;
        float halfHeight; // 8 on a 9:16 screen, more on a longer one
    };
    const Case cases[] = {
        {Cam::kCarFromTop, 0.0f, 0.0f, 8.0f},
        {0.852f, 0.0f, 0.0f, 8.0f},
        {0.5f, 0.0f, 0.0f, 8.0f},
        {Cam::kCarFromTop, 3.0f, 0.0f, 8.0f},
        {Cam::kCarFromTop, 0.0f, -2.0f, 8.0f},
        {Cam::kCarFromTop, 0.0f, 0.0f, 9.75f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message()
                     << "framing " << c.carFromTop << ", line moved " << c.lineMovedBy
                     << ", car moved " << c.carMovedBy << ", half height " << c.halfHeight);
        LevelScene scene(dir / "follow", 3);
        ASSERT_TRUE(scene.ok());
        Cam* cam = LevelScene::cam();
        ASSERT_NE(cam, nullptr);
        cam->carFromTop = c.carFromTop;
        cam->gameObject().getComponent<Camera2D>()->orthographicSize = c.halfHeight;
        World& w = scene.engine().world();
        w.findWithTag("Start")->transform().translate({0.0f, c.lineMovedBy, 0.0f});
        TargetWalker::Inst->transform().translate({0.0f, c.carMovedBy, 0.0f});
        for (int frame = 0; frame < 600 && !cam->followCamera; ++frame) {
            scene.engine().tick();
        }
        ASSERT_TRUE(cam->followCamera);
        // Car minus camera: the car's middle this share of the view's height from its top,
        // give or take the last physics step's travel into the line (the car sets off from
        // rest, so it is still gathering speed there).
        const float step = std::max(0.1f, TargetWalker::Inst->m_speed * 0.02f);
        const float fromTop = (c.halfHeight - cam->yoff) / (2.0f * c.halfHeight);
        EXPECT_NEAR(fromTop, c.carFromTop, step / (2.0f * c.halfHeight));
        EXPECT_NEAR(cam->offset.y, -cam->yoff, 1e-6f);
        fs::remove_all(dir / "follow");
    }
}

// The road as the car drives it, from where it waits.
std::vector<Vec2> roadOf(const GenerateRoad& roads, Vec2 from) {
    std::vector<Vec2> road;
    for (GameObject* piece : roads.gameObject().children()) {
        const PathPoints* pp = piece->getComponent<PathPoints>();
        FollowPath* path = pp != nullptr ? pp->m_pathController.get() : nullptr;
        if (path == nullptr) {
            continue;
        }
        for (const Vec3& p : path->GetBerzierPoints(path->segmentsForCurve)) {
            const Vec2 q{p.x, p.y};
            if (road.empty() || (q - road.back()).length() > 1e-4f) {
                road.push_back(q);
            }
        }
    }
    size_t nearest = 0;
    for (size_t i = 0; i < road.size(); ++i) {
        if ((road[i] - from).length() < (road[nearest] - from).length()) {
            nearest = i;
        }
    }
    road.erase(road.begin(), road.begin() + static_cast<std::ptrdiff_t>(nearest));
    road.insert(road.begin(), from);
    return road;
}

float dot(Vec2 a, Vec2 b) {
    return a.x * b.x + a.y * b.y;
}

// For every crossing of every level: driven at the creep, the car has at least a second
// from the moment the crossing's lanes show on the screen (above the banner, below the top
// bar) to the moment its box touches them.
TEST_F(Framing, EveryCrossingShowsASecondBeforeTheCarReachesItAtTheCreep) {
    constexpr float kCreep = 2.0f;
    constexpr float kWidestHalf = 0.65f; // half the widest car or train
    constexpr float kFarOut = 16.0f;     // where traffic sets off, along the cross road
    constexpr float kNear = 4.0f;        // the car meets the lanes this near the middle
    float worst = 1e9f;
    std::string worstWhere;
    int crossings = 0;
    for (int level = 1; level <= 60; ++level) {
        LevelScene scene(dir / std::to_string(level), level);
        ASSERT_TRUE(scene.ok()) << "level " << level;
        const GenerateRoad* roads = LevelScene::roads();
        const Cam* cam = LevelScene::cam();
        const Camera2D* camera = cam->gameObject().getComponent<Camera2D>();
        const TargetWalker* car = TargetWalker::Inst;
        const Vec3 start = car->transform().position();
        const Vec3 eye = cam->transform().position();
        // The camera follows at the offset the framing gives.
        const Vec2 offset{eye.x - start.x, eye.y - start.y};
        const Sight::Area area = Sight::visibleArea({0.0f, 0.0f}, camera->orthographicSize);
        const Vec2 carHalf = car->gameObject().getComponent<BoxCollider2D>()->size() * 0.5f;
        const std::vector<Vec2> road = roadOf(*roads, {start.x, start.y});
        for (int k = 0; k < GenerateRoad::kSegmentCount; ++k) {
            for (const Ref<CrossingControl>& ref : *roads->segmentCrossings(k)) {
                const CrossingControl* c = ref.get();
                if (c == nullptr || c->gameObject().findChild("Bridge") != nullptr) {
                    continue; // a fly-over's traffic passes above the road
                }
                const Vec3 m3 = c->transform().position();
                const Vec2 middle{m3.x, m3.y};
                const Vec2 across = c->transform().right();
                const Vec2 side{-across.y, across.x};
                float half = 0.0f;
                for (const Ref<CarSpawner>& s : c->CarSpawners) {
                    if (const CarSpawner* spawner = s.get()) {
                        const Vec3 p = spawner->transform().position();
                        half = std::max(half, std::fabs(dot(Vec2{p.x, p.y} - middle, side)));
                    }
                }
                if (const TrainSpwaner* trains = c->TS.get()) {
                    const Vec3 p = trains->transform().position();
                    half = std::max(half, std::fabs(dot(Vec2{p.x, p.y} - middle, side)));
                }
                half += kWidestHalf;
                // Walk the road at the creep, in steps of a hundredth of a second.
                float shownAt = -1.0f;
                float touchedAt = -1.0f;
                float s = 0.0f;
                for (size_t i = 0; i + 1 < road.size() && touchedAt < 0.0f; ++i) {
                    const Vec2 d = road[i + 1] - road[i];
                    const float len = d.length();
                    if (len < 1e-6f) {
                        continue;
                    }
                    const Vec2 heading = d * (1.0f / len);
                    for (float u = 0.0f; u < len && touchedAt < 0.0f; u += kCreep * 0.01f) {
                        const Vec2 at = road[i] + heading * u;
                        // The view's corners, seen along the lanes' side.
                        const Vec2 mid = at + offset + area.centre;
                        float lo = 1e9f;
                        float hi = -1e9f;
                        for (const float sx : {-1.0f, 1.0f}) {
                            for (const float sy : {-1.0f, 1.0f}) {
                                const Vec2 corner = mid + Vec2{sx * area.half.x, sy * area.half.y};
                                const float along = dot(corner - middle, side);
                                lo = std::min(lo, along);
                                hi = std::max(hi, along);
                            }
                        }
                        const float reach = std::fabs(dot(mid - middle, across));
                        if (shownAt < 0.0f && lo <= half && hi >= -half &&
                            reach <= kFarOut + area.half.x + area.half.y) {
                            shownAt = (s + u) / kCreep;
                        }
                        const Vec2 headingSide{heading.y, -heading.x};
                        const float carReach = carHalf.x * std::fabs(dot(headingSide, side)) +
                                               carHalf.y * std::fabs(dot(heading, side));
                        if (std::fabs(dot(at - middle, side)) <= half + carReach &&
                            std::fabs(dot(at - middle, across)) <= kNear) {
                            touchedAt = (s + u) / kCreep;
                        }
                    }
                    s += len;
                }
                if (touchedAt < 0.0f) {
                    continue; // not on the car's way (a side street's decoration)
                }
                ++crossings;
                const float sight = touchedAt - std::max(shownAt, 0.0f);
                if (sight < worst) {
                    worst = sight;
                    worstWhere = "level " + std::to_string(level) + ", crossing " +
                                 std::to_string(c->number);
                }
                EXPECT_GE(sight, 1.0f) << "level " << level << ", crossing " << c->number;
            }
        }
    }
    EXPECT_GT(crossings, 600);
    std::printf("%d crossings met, the least sight %.2f s (%s)\n", crossings, worst,
                worstWhere.c_str());
}

} // namespace
} // namespace cs::test
