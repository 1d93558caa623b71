#include "RunBinary.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <nlohmann/json.hpp>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace cs::test {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

// Whole runs of the game from the driving to the level-end panel and on, through the local
// ad network. Each scenario takes the first level that drives the way it needs (the
// traffic decides where a held finger crashes), and its actions are timed from the panel's
// own trace lines (the n-th "offer" or "closing"), found by a run without them.

/// A scripted action some seconds after the n-th panel line of a state.
struct Action {
    const char* after; ///< "offer" or "closing"
    int nth;           ///< 1 = the first such line of the run
    double delay;
    const char* line; ///< "press NAME" or "release"
};

/// How the level of a scenario must play.
enum class Course {
    CrashBeforeADrop, ///< held from 0.3 s, crashes before any passenger was dropped
    CrashAfterADrop,  ///< held from 0.3 s, crashes after a drop
    Finish,           ///< on the autopilot, reaches the finish
    FinishTwice,      ///< on the autopilot, finishes and after the closing button the next
    CrashTwice,       ///< held, crashes after a drop and, pressed anew after the second
                      ///< chance, again
};

struct Scenario {
    const char* what;
    const char* ads;
    Course course;
    std::vector<Action> actions;
    double runOn; ///< game seconds the run goes on after the last action (or the start)
    bool doubled; ///< the stored cash doubles after the last level end
    /// Level-end lines from the first crash or finish to the end of the run.
    std::vector<std::string> expected;
};

bool autopilot(Course c) {
    return c == Course::Finish || c == Course::FinishTwice;
}

/// The trace's lines as objects.
std::vector<json> parse(const std::string& out) {
    std::vector<json> lines;
    std::istringstream in(out);
    std::string text;
    while (std::getline(in, text)) {
        if (!text.empty() && text[0] == '{') {
            lines.push_back(json::parse(text));
        }
    }
    return lines;
}

/// The lines that tell the level end: the crash or finish, the panel, its buttons, the ads
/// after start-up (not the banner), the traffic cleared, the messages of missing ads and
/// the next scene, and the stored level against the one played first. Repeated "traffic
/// destroyed" lines count once.
std::vector<std::string> levelEnd(const std::vector<json>& trace, int level) {
    std::vector<std::string> seen;
    bool ended = false;
    for (const json& e : trace) {
        const std::string ev = e["ev"];
        std::string line;
        if (ev == "crash") {
            line = "crash";
        } else if (ev == "line" && e["tag"] == "Finish") {
            line = "finish";
        } else if (!ended) {
            continue;
        } else if (ev == "panel") {
            line = "panel " + e["state"].get<std::string>();
            if (e.contains("fill")) {
                char fill[16];
                std::snprintf(fill, sizeof fill, " %g", e["fill"].get<double>());
                line += fill;
            }
            if (e.contains("label")) {
                line += " " + e["label"].get<std::string>();
            }
        } else if (ev == "ui" && e["name"] != "PickUpPanel" &&
                   !(e["name"] == "CityPanel" && e["state"] == "hidden")) {
            // The city panel goes when the driver first speeds up: the driver's timing, not
            // the level end's.
            line = "ui " + e["name"].get<std::string>() + " " + e["state"].get<std::string>();
        } else if (ev == "ad" && e["what"] != "banner") {
            line = "ad " + e["what"].get<std::string>() + " " + e["event"].get<std::string>();
            if (e.contains("reward")) {
                line += " " + e["reward"].get<std::string>();
            }
        } else if (ev == "traffic" && e["what"] == "destroyed") {
            line = "traffic destroyed";
        } else if (ev == "log" &&
                   e["text"].get<std::string>().find("not ready") != std::string::npos) {
            line = "log " + e["text"].get<std::string>();
        } else if (ev == "store" && e["key"] == "CurrentLevel") {
            line = "level +" + std::to_string(e["value"].get<int>() - level);
        } else if (ev == "scene") {
            line = "scene " + e["name"].get<std::string>();
        }
        if (line.empty() || (line == "traffic destroyed" && seen.back() == line)) {
            continue;
        }
        ended = true;
        seen.push_back(line);
    }
    return seen;
}

/// Game time of the n-th panel line of a state, or -1.
double panelTime(const std::vector<json>& trace, const std::string& state, int nth) {
    for (const json& e : trace) {
        if (e["ev"] == "panel" && e["state"] == state && --nth == 0) {
            // Scripts run on the unscaled clock (they go on through a pause or an ad), which
            // advances one 1/60 s frame at a time in a headless run.
            return e["f"].get<double>() / 60.0;
        }
    }
    return -1.0;
}

/// Stored cash, as the store lines give it: {at the last crash or finish, at the end}.
std::pair<int, int> cashAround(const std::vector<json>& trace) {
    int before = 0, last = 0;
    for (const json& e : trace) {
        if (e["ev"] == "crash" || (e["ev"] == "line" && e["tag"] == "Finish")) {
            before = last;
        }
        if (e["ev"] == "store" && e["key"] == "Cash") {
            last = e["value"].get<int>();
        }
    }
    return {before, last};
}

class LevelEndRun : public RunTest {
protected:
    /// Runs level `level` the scenario's way with the actions timed so far, to `runOn`
    /// seconds of game time after the last one.
    std::vector<json> play(const Scenario& s, int level, const std::vector<double>& at) {
        const fs::path here = dir / std::to_string(++runs_);
        fs::create_directories(here);
        const fs::path script = here / "input.txt";
        double last = 0.3;
        {
            std::ofstream out(script);
            if (!autopilot(s.course)) {
                out << "0.3 hold\n";
            }
            for (size_t i = 0; i < at.size(); ++i) {
                out << at[i] << " " << s.actions[i].line << "\n";
                last = at[i];
            }
            // The run ends with the script; one that looks for the next action runs on longer,
            // and one whose last press starts a video runs on past the ad's 5 s as well.
            const bool video =
                std::any_of(s.expected.begin(), s.expected.end(), [](const std::string& l) {
                    return l == "ad rewarded show" || l == "ad interstitial show";
                });
            const double tail = at.size() < s.actions.size() ? 60.0
                                : video                      ? s.runOn + 10.0
                                                             : s.runOn;
            out << last + tail << " release\n";
        }
        const Result r =
            run(std::string("--headless --seed 1 --ads ") + s.ads + " --level " +
                std::to_string(level) + (autopilot(s.course) ? " --autopilot" : "") + " --input " +
                script.string() + " --until end --trace - --data-dir " + (here / "data").string());
        EXPECT_EQ(r.code, 0) << r.out.substr(0, 2000);
        return parse(r.out);
    }

    /// Plays the scenario on a level, timing one action after the other. A probe of a level
    /// that does not come to the line an action waits for just stops there.
    std::vector<json> playAll(const Scenario& s, int level, bool probing = false) {
        std::vector<double> at;
        std::vector<json> trace = play(s, level, at);
        for (const Action& a : s.actions) {
            const double t = panelTime(trace, a.after, a.nth);
            if (t < 0.0) {
                if (probing) {
                    return trace;
                }
                ADD_FAILURE() << "level " << level << ": no panel \"" << a.after << "\" number "
                              << a.nth << " to time \"" << a.line << "\"";
                return trace;
            }
            at.push_back(t + a.delay);
            trace = play(s, level, at);
        }
        return trace;
    }

    /// The first level that drives the scenario's way, or 0; found once per way and ads.
    int levelFor(const Scenario& s) {
        static std::map<std::pair<Course, std::string>, int> found;
        const auto key = std::make_pair(s.course, std::string(s.ads));
        if (const auto it = found.find(key); it != found.end()) {
            return it->second;
        }
        return found[key] = search(s);
    }

    int search(const Scenario& s) {
        const Scenario probe = {
            s.what,
            s.ads,
            s.course,
            s.course == Course::FinishTwice
                ? std::vector<Action>{{"closing", 1, 1.0, "press LevelCompleteButton"}}
            : s.course == Course::CrashTwice ? driveOnAfterTheVideo
                                             : std::vector<Action>{},
            60.0,
            false,
            {}};
        for (int level = 1; level <= kLevels; ++level) {
            const std::vector<json> trace =
                probe.actions.empty() ? play(probe, level, {}) : playAll(probe, level, true);
            int finishes = 0, drops = 0, dropsAtCrash = -1, crashes = 0;
            for (const json& e : trace) {
                if (e["ev"] == "line" && e["tag"] == "Finish") {
                    ++finishes;
                } else if (e["ev"] == "fare") {
                    ++drops;
                } else if (e["ev"] == "crash") {
                    dropsAtCrash = crashes++ == 0 ? drops : dropsAtCrash;
                }
            }
            const bool fits = s.course == Course::CrashBeforeADrop  ? dropsAtCrash == 0
                              : s.course == Course::CrashAfterADrop ? dropsAtCrash > 0
                              : s.course == Course::Finish          ? finishes >= 1 && crashes == 0
                              : s.course == Course::FinishTwice     ? finishes >= 2 && crashes == 0
                                                                : dropsAtCrash > 0 && crashes >= 2;
            if (fits) {
                return level;
            }
        }
        return 0;
    }

    static constexpr int kLevels = 30;
    /// The second chance taken; the finger held through the video lifts, and a new press
    /// after the picture has faded back in drives on.
    static inline const std::vector<Action> driveOnAfterTheVideo = {
        {"offer", 1, 1.0, "press SecondChanceButton"},
        {"offer", 1, 8.0, "release"},
        {"offer", 1, 8.1, "hold"}};

private:
    int runs_ = 0;
};

std::string joined(const std::vector<std::string>& lines) {
    std::string out;
    for (const std::string& l : lines) {
        out += "  " + l + "\n";
    }
    return out;
}

using Lines = std::vector<std::string>;

template <class T> std::vector<T> operator+(std::vector<T> a, const std::vector<T>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

TEST_F(LevelEndRun, PanelAdsAndRewardsFromTheCrashOrFinishOn) {
    const Lines restart = {"panel closing TAP TO RESTART", "ui LevelCompleteButton shown"};
    const Lines crash = {"crash", "panel waiting"};
    const Lines offer = {"crash", "panel waiting", "panel offer 1", "ui SecondChancePanel shown",
                         "ui NoThanksButton shown"};
    const Lines closed = {"panel offer-closed", "ui SecondChancePanel hidden",
                          "ui NoThanksButton hidden"};
    const Lines video = {"ad rewarded show", "ad rewarded opening", "ad rewarded started",
                         "ad rewarded rewarded", "ad rewarded request"};
    const Lines videoClosed = {"ad rewarded loaded", "ad rewarded closed"};
    auto finished = [](int levelsOn) {
        return Lines{"finish",
                     "level +" + std::to_string(levelsOn),
                     "panel waiting",
                     "ui PauseButton hidden",
                     "ui DoubleEarningButton shown",
                     "panel closing TAP TO CONTINUE",
                     "ui LevelCompleteButton shown"};
    };
    // A retry or the next level starts without the home screen: it is put away at once.
    const Lines nextScene = {"ui LevelCompleteButton pressed",
                             "scene Game",
                             "ui CityPanel shown",
                             "ui HomePanel shown",
                             "ui HomePanel hidden",
                             "ui PauseButton shown"};
    const Action closeNow = {"closing", 1, 1.0, "press LevelCompleteButton"};
    const Action closeAgain = {"closing", 2, 1.0, "press LevelCompleteButton"};
    using C = Course;

    const Scenario cases[] = {
        {"crash before any drop, videos",
         "always",
         C::CrashBeforeADrop,
         {},
         12.0,
         false,
         crash + restart},
        {"crash before any drop, no videos",
         "never",
         C::CrashBeforeADrop,
         {},
         12.0,
         false,
         crash + restart},
        {"crash after a drop, no videos: no offer",
         "never",
         C::CrashAfterADrop,
         {{"closing", 1, 1.0, "press SecondChanceButton"}},
         1.0,
         false,
         crash + restart + Lines{"ui SecondChanceButton missing"}},
        {"offer timed out",
         "always",
         C::CrashAfterADrop,
         {{"offer", 1, 7.0, "release"}},
         1.0,
         false,
         offer + closed + restart},
        {"offer declined",
         "always",
         C::CrashAfterADrop,
         {{"offer", 1, 2.0, "press NoThanksButton"}},
         2.0,
         false,
         offer + Lines{"ui NoThanksButton pressed"} + closed + restart},
        // The finger is lifted first, so the car waits where it crashed once it is let go.
        {"offer taken: the video pays, the crossing is cleared, the panel goes",
         "always",
         C::CrashAfterADrop,
         {{"offer", 1, 0.9, "release"}, {"offer", 1, 1.0, "press SecondChanceButton"}},
         3.0,
         false,
         offer + Lines{"ui SecondChancePanel pressed"} + video +
             Lines{"ad rewarded grant SecondChance", "traffic destroyed",
                   "ui SecondChancePanel hidden", "ui NoThanksButton hidden",
                   "ui PauseButton shown"} +
             videoClosed},
        {"a second crash after the second chance gets no offer", "always", C::CrashTwice,
         LevelEndRun::driveOnAfterTheVideo + std::vector<Action>{{"closing", 1, 1.0, "release"}},
         1.0, false,
         offer + Lines{"ui SecondChancePanel pressed"} + video +
             Lines{"ad rewarded grant SecondChance", "traffic destroyed",
                   "ui SecondChancePanel hidden", "ui NoThanksButton hidden",
                   "ui PauseButton shown"} +
             videoClosed + Lines{"ui PauseButton hidden"} + crash + restart},
        {"finish, double money not taken",
         "always",
         C::Finish,
         {{"closing", 1, 5.0, "release"}},
         1.0,
         false,
         finished(1)},
        {"finish, double money taken",
         "always",
         C::Finish,
         {{"closing", 1, 0.5, "press DoubleEarningButton"}},
         2.0,
         true,
         finished(1) + Lines{"ui DoubleEarningButton pressed"} + video +
             Lines{"ad rewarded grant DoubleScore"} + videoClosed},
        {"finish, no videos: the double-money button cannot be pressed",
         "never",
         C::Finish,
         {{"closing", 1, 0.5, "press DoubleEarningButton"}},
         1.0,
         false,
         finished(1) + Lines{"ui DoubleEarningButton missing"}},
        {"the closing button after a crash restarts the level",
         "always",
         C::CrashBeforeADrop,
         {closeNow},
         2.0,
         false,
         crash + restart + nextScene},
        // The first level end after launch shows no interstitial, the second one does.
        {"two levels in a row, videos",
         "always",
         C::FinishTwice,
         {closeNow, closeAgain},
         2.0,
         false,
         finished(1) + nextScene + finished(2) +
             Lines{"ui LevelCompleteButton pressed", "ad interstitial show",
                   "ad interstitial opening", "scene Game", "ui CityPanel shown",
                   "ui HomePanel shown", "ui HomePanel hidden", "ui PauseButton shown",
                   "ad interstitial closed", "ad interstitial destroy", "ad interstitial request",
                   "ad interstitial loaded"}},
        {"two levels in a row, no videos",
         "never",
         C::FinishTwice,
         {closeNow, closeAgain},
         2.0,
         false,
         finished(1) + nextScene + finished(2) +
             Lines{"ui LevelCompleteButton pressed", "log Interstitial is not ready yet",
                   "ad interstitial destroy", "ad interstitial request", "scene Game",
                   "ui CityPanel shown", "ui HomePanel shown", "ui HomePanel hidden",
                   "ui PauseButton shown", "ad interstitial failed"}},
    };
    for (const Scenario& s : cases) {
        SCOPED_TRACE(s.what);
        const int level = levelFor(s);
        ASSERT_GT(level, 0) << "no level of the first " << kLevels << " plays this way";
        const std::vector<json> trace = playAll(s, level);
        EXPECT_EQ(joined(levelEnd(trace, level)), joined(s.expected)) << "level " << level;
        const auto [before, after] = cashAround(trace);
        EXPECT_EQ(after, s.doubled ? 2 * before : before)
            << "stored cash " << before << " then " << after;
    }
}

// After the second chance the crossing that was hit stays empty, and a finger put down
// while the picture fades back in does not drive the car; a new press after it does.
TEST_F(LevelEndRun, SecondChanceClearsTheCrossingAndIgnoresTouchesWhileFadingIn) {
    const int level = levelFor({"", "always", Course::CrashAfterADrop, {}, 0.0, false, {}});
    ASSERT_GT(level, 0);
    fs::create_directories(dir);
    auto runWith = [this, level](const std::string& script) {
        {
            std::ofstream out(dir / "input.txt");
            out << script;
        }
        fs::remove_all(dir / "data");
        const Result r =
            run("--headless --seed 1 --ads always --level " + std::to_string(level) + " --input " +
                (dir / "input.txt").string() + " --until end --trace - " +
                "--trace-car --data-dir " + (dir / "data").string());
        EXPECT_EQ(r.code, 0) << r.out.substr(0, 2000);
        return parse(r.out);
    };
    const double offer = panelTime(runWith("0.3 hold\n45 release\n"), "offer", 1);
    ASSERT_GT(offer, 0.0);

    // Scripts and these times run on the unscaled clock, which goes on through the video while
    // game time holds; the picture fades back in once the video has closed. That frame is
    // found first, then the finger is timed from it.
    const std::string take = "0.3 hold\n" + std::to_string(offer + 0.9) + " release\n" +
                             std::to_string(offer + 1.0) + " press SecondChanceButton\n";
    double reward = -1.0;
    for (const json& e : runWith(take + std::to_string(offer + 12.0) + " release\n")) {
        if (e["ev"] == "ad" && e["what"] == "rewarded" && e["event"] == "closed") {
            reward = e["f"].get<double>() / 60.0;
        }
    }
    ASSERT_GT(reward, 0.0);
    std::ostringstream script;
    script << take << reward + 0.08 << " hold\n" // while fading in
           << reward + 0.5 << " release\n"       // after it
           << reward + 0.6 << " hold\n"
           << reward + 3.0 << " release\n";
    const std::vector<json> trace = runWith(script.str());

    int deadCrossing = -1;
    double granted = -1.0, fingerDown = -1.0;
    bool drivenInFade = false, drivesAfter = false, spawnedThere = false;
    int destroyed = 0;
    for (const json& e : trace) {
        const std::string ev = e["ev"];
        const double t = e["f"].get<double>() / 60.0;
        if (ev == "traffic" && e["what"] == "hit" && deadCrossing < 0) {
            deadCrossing = e["crossing"];
        } else if (ev == "ad" && e["event"] == "grant") {
            granted = t;
        } else if (granted < 0.0) {
            continue;
        } else if (ev == "traffic" && e.value("crossing", -1) == deadCrossing) {
            destroyed += e["what"] == "destroyed" ? 1 : 0;
            spawnedThere = spawnedThere || e["what"] == "spawn";
        } else if (ev == "touch" && e["down"] == true && fingerDown < 0.0) {
            fingerDown = t;
        } else if (ev == "car" && t < reward + 0.5) {
            drivenInFade = drivenInFade || e["touch"] == true;
        } else if (ev == "car" && e["touch"] == true && e["speed"].get<double>() > 0.0) {
            drivesAfter = true;
        }
    }
    ASSERT_GE(deadCrossing, 0);
    ASSERT_GT(granted, 0.0);
    EXPECT_GT(destroyed, 0) << "the cars of crossing " << deadCrossing << " are removed";
    EXPECT_FALSE(spawnedThere) << "and none comes back";
    ASSERT_GT(fingerDown, 0.0);
    EXPECT_LT(fingerDown - reward, 0.25) << "the finger went down during the fade";
    EXPECT_FALSE(drivenInFade);
    EXPECT_TRUE(drivesAfter);
}

} // namespace
} // namespace cs::test
