/*
 * Puts a car, its passengers and their destination on a test road and keeps what the ride writes,
 * so that tests can ask about it. SetUp hooks the trace and the log and registers the figures;
 * level must run next, since man reaches the figures through the car's list. While the engine
 * steps, passenger and fare lines collect in events, which the query helpers search as plain text.
 * Neither events nor logLines is emptied by level, so a test that lays several levels clears them
 * itself.
 */
#pragma once

#include "CarFixture.h"

#include "content/DestinationTemplates.h"
#include "content/PassengerTemplates.h"
#include "content/RoadsideTemplates.h"
#include "driving/ManController.h"
#include "driving/ManSpawner.h"
#include "menus/DeviceSupport.h"
#include "platform/ui/Image.h"
#include "road/DropLineControl.h"
#include "road/LastDestinationControl.h"
#include "road/PickUpLineControl.h"

#include <map>
#include <string>
#include <vector>

namespace cs::test {

/// The car on a straight road with pick-up and drop lines from the game's templates, the
/// spawner with the game's figures, the destination, an order panel with five stars and the
/// run's device fitting. Passenger and fare events are kept with the car's state at the
/// moment each was written.
class PassengerTest : public CarTest {
protected:
    struct Event {
        double t = 0.0;
        std::string line;
        float speed = 0.0f;
        bool running = false;
        Vec3 carAt;
    };

    void SetUp() override {
        CarTest::SetUp();
        engine.trace().capture([this](const std::string& line) {
            // Every line is kept in trace; passenger and fare lines also go to events.
            trace.push_back(line);
            if (line.find("\"ev\":\"passenger\"") != std::string::npos ||
                line.find("\"ev\":\"fare\"") != std::string::npos) {
                // Without a car the event gets speed 0, not running and a default position.
                events.push_back({engine.time().time(), line, car ? car->m_speed : 0.0f,
                                  car ? car->m_running : false,
                                  car ? car->transform().position() : Vec3{}});
            }
        });
        // The view is copied into an owned string, as it need not outlive the call.
        engine.log().addSink([this](std::string_view l) { logLines.emplace_back(l); });
        passengers = PassengerTemplates::registerAll(engine.templates());
    }

    /// Lays the road with a pick-up line at each of `pickUps` and a drop line at each of
    /// `drops` (heights along the road), on the left side, and spawns the figures.
    void level(const std::vector<float>& pickUps, const std::vector<float>& drops,
               float length = 200.0f) {
        build(1, length);
        World& w = world();
        device = w.createObject("Device Support")->addComponent<DeviceSupport>();
        destination =
            DestinationTemplates::buildLastDestination(w)->getComponent<LastDestinationControl>();
        GameObject* panel = w.createObject("Pick Up Panel");
        hud->PickUpPanel = panel;
        for (int s = 0; s < 5; ++s) {
            GameObject* star = w.createObject("Star", panel);
            star->addComponent<Image>();
            hud->fiveStar.emplace_back(star);
        }
        // Order matters: with the stored index at 1, a drop is expected to show "Excellent".
        hud->InspirationTexts = {"Thanks", "Excellent", "Nice Driving"};
        hud->GoodFeedback = std::vector<std::string>(16, "good");
        hud->BadFeedback = std::vector<std::string>(6, "bad");
        GameObject* spawnerObject = w.createObject("Man Spawner");
        spawner = spawnerObject->addComponent<ManSpawner>();
        // Sixteen distinct colours; the last, 0xa6b6c6, still has no carry from one channel into
        // the next.
        for (unsigned c = 0; c < 16; ++c) {
            spawner->ManColor.push_back(Color::rgb(0x102030 + c * 0x0a0a0a));
        }
        // A copy, so shuffling the spawner's list leaves passengers.men in its first order for
        // comparison.
        spawner->Men = passengers.men;
        spawner->Car = car;
        spawner->GCC = hud;
        spawner->LDC = destination;
        for (float y : pickUps) {
            GameObject* l = RoadsideTemplates::buildPickUpLine(w, 0);
            l->transform().setPosition({0.0f, y, 0.0f});
            spawner->PickUpPoints.emplace_back(l->getComponent<PickUpLineControl>());
        }
        for (float y : drops) {
            GameObject* l = RoadsideTemplates::buildDropLine(w, 0);
            l->transform().setPosition({0.0f, y, 0.0f});
            spawner->DropOffPoints.emplace_back(l->getComponent<DropLineControl>());
        }
        // Both line lists must be filled by now, as figure i is paired with pick-up line i and
        // drop line i.
        spawner->SpawnMen();
        frames(1);
    }

    // The index is unchecked and must be below the number of spawned figures.
    ManController* man(int i) const {
        return car->MenToPickUpList[static_cast<size_t>(i)]->getComponent<ManController>();
    }

    /// The first event of passenger i in this state; null if there is none.
    const Event* state(int i, const std::string& s) const {
        // Relies on index and state being neighbours in the line; the comma keeps 1 from matching
        // 10.
        const std::string key = "\"index\":" + std::to_string(i) + ",\"state\":\"" + s + "\"";
        for (const Event& e : events) {
            if (e.line.find(key) != std::string::npos) {
                // Points into events, so it goes stale once another event is added or the list is
                // cleared.
                return &e;
            }
        }
        return nullptr;
    }
    std::vector<std::string> statesOf(int i) const {
        std::vector<std::string> out;
        const std::string key = "\"ev\":\"passenger\",\"index\":" + std::to_string(i) + ",";
        for (const Event& e : events) {
            if (e.line.find(key) != std::string::npos) {
                // 9 is the length of the searched key with its opening quote, so the name starts
                // right there.
                const size_t at = e.line.find("\"state\":\"") + 9;
                out.push_back(e.line.substr(at, e.line.find('"', at) - at));
            }
        }
        return out;
    }
    std::vector<std::string> fares() const {
        std::vector<std::string> out;
        for (const Event& e : events) {
            if (e.line.find("\"ev\":\"fare\"") != std::string::npos) {
                out.push_back(e.line);
            }
        }
        return out;
    }
    static int field(const std::string& line, const std::string& name) {
        // The colon in the key tells the "fare" number from the event name "fare"; a missing field
        // gives -1.
        const size_t at = line.find("\"" + name + "\":");
        return at == std::string::npos ? -1 : std::stoi(line.substr(at + name.size() + 3));
    }
    static std::string text(const std::string& line, const std::string& name) {
        const size_t at = line.find("\"" + name + "\":\"");
        if (at == std::string::npos) {
            return {};
        }
        // Skips the name, its two quotes, the colon and the opening quote: 10 characters for
        // "rating".
        const size_t from = at + name.size() + 4;
        return line.substr(from, line.find('"', from) - from);
    }

    PassengerTemplates::Set passengers;
    ManSpawner* spawner = nullptr;
    DeviceSupport* device = nullptr;
    LastDestinationControl* destination = nullptr;
    std::vector<Event> events;
    std::vector<std::string> logLines;
};

} // namespace cs::test
