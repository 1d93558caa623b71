/*
 * Takes the pictures by running this same executable once for each pair of screen and size,
 * several at a time. run lists the jobs, start prepares a folder with progress and script and
 * forks, and run then waits for children and judges them by exit status and by the picture being
 * there. The job list is filled before the first start, because the running list points into it. A
 * successful run's folder is deleted, while a failed one is kept with its log.
 */
#include "app/ScreensCommand.h"

#include "platform/store/SqliteStore.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <sys/wait.h>
#include <system_error>
#include <thread>
#include <unistd.h>

namespace cs {

namespace {

namespace fs = std::filesystem;

// Runs this long at most (unscaled seconds): a level and its panel fit well inside.
constexpr const char* kLongest = "240";
// Upper limit on runs at once, however many cores the machine has.
constexpr unsigned kMostJobs = 4;

// Cues: the trace lines that say a state has come.
constexpr const char* kHome = R"("HomePanel","state":"shown")";
// This cue is the press that opens the garage, so a script that goes on inside needs a delay
// covering its later steps as well. With the garage at 1 and a dot pressed at 2, a shot 2.0 after
// the cue comes about a second after the dot.
constexpr const char* kGarage = R"("GarageButton","state":"pressed")";
constexpr const char* kAutopilot = "--autopilot";

// The name of a screen becomes part of its picture's file name and of its run folder, so two
// screens must not share one.
std::vector<ScreensCommand::Screen> makeScreens() {
    using S = ScreensCommand::Screen;
    std::vector<S> list = {
        {"home", {}, "", kHome, 1.0, {}},
        {"quick-menu",
         {},
         "1 press QuickMenuButton\n",
         R"("SettingPanel","state":"shown")",
         0.6,
         {}},
        {"settings-strip",
         {},
         "1 press SettingsButton\n",
         R"("SettingsBG","state":"shown")",
         0.6,
         {}},
        {"consent", {"--consent", "required"}, "", R"("consentWindow","state":"shown")", 0.8, {}},
        {"consent-settings",
         {"--consent", "required"},
         "1 press ManageDataSettingsButton\n",
         R"("consentManageDataWindow","state":"shown")",
         0.8,
         {}},
        {"exit-confirmation", {}, "1 back\n", R"("ExitPanel","state":"shown")", 0.6, {}},
        {"pause",
         {},
         "0.8 hold\n2 release\n2.2 press PauseButton\n",
         R"("PausePanel","state":"shown")",
         0.6,
         {}},
        // A player back after a day: the gift is waiting.
        {"gift", {}, "", R"("VIPGiftPanel","state":"shown")", 1.2, {{"sysString", "0"}}},
    };
    // The garage's pages: a press on a page's dot goes to it.
    for (int page = 1; page <= 5; ++page) {
        // The dots are numbered from 0: page 3 presses PageDot1 + 1, that is PageDot2. Page 1
        // needs no press.
        const std::string script =
            "1 garage\n" + (page > 1 ? "2 press PageDot" + std::to_string(page - 1) + "\n" : "");
        list.push_back({"garage-page-" + std::to_string(page), {}, script, kGarage, 2.0, {}});
    }
    const std::vector<S> more = {
        {"garage-locked-car", {}, "1 garage\n2 press NormalCar3\n", kGarage, 1.4, {}},
        {"garage-roulette",
         {},
         "1 garage\n2 press RandomUnLockButton\n",
         kGarage,
         2.2,
         {{"Cash", "1500"}}},
        {"pick-up", {kAutopilot}, "", R"("index":0,"state":"approaching")", 0.8, {}},
        {"drop-fare", {kAutopilot}, "", R"("ev":"fare")", 0.4, {}},
        {"crossing-traffic", {kAutopilot}, "", R"("index":0,"state":"riding")", 0.7, {}},
        // Level 15's railway: the car waits at the barriers while the train goes by.
        // The picture waits for the train to come into the player's view.
        {"railway-train",
         {kAutopilot, "--level", "15", "--trace-view"},
         "",
         R"("ev":"view","what":"in","crossing":3)",
         0.7,
         {}},
        // Level 2 on seed 2, the autopilot delivers the first passenger, then a finger held
        // down drives on into the traffic: the panel offers a second chance.
        {"crash-offer",
         {kAutopilot, "--level", "2", "--seed", "2"},
         "13 drag 540 1500 540 1500 60\n",
         R"("state":"offer")",
         1.0,
         {}},
        // Level 2 on seed 2 held down from the start: the car runs into the first crossing's
        // traffic.
        {"crash",
         {"--level", "2", "--seed", "2"},
         "1 hold\n",
         R"("label":"TAP TO RESTART")",
         0.8,
         {}},
        {"level-end", {kAutopilot}, "", R"("label":"TAP TO CONTINUE")", 1.0, {}},
        {"rating", {kAutopilot, "--level", "5"}, "", R"("RateUSPanel","state":"shown")", 1.8, {}},
        {"landmark-fireworks", {kAutopilot, "--level", "5"}, "", R"("name":"FireWork")", 0.35, {}},
    };
    list.insert(list.end(), more.begin(), more.end());
    return list;
}

// Writes the progress a screen starts from; false with a message.
bool seedProgress(const ScreensCommand::Screen& screen, const std::string& dir,
                  std::string& error) {
    // Without progress to write, no store is made and the run starts from an empty folder.
    if (screen.progress.empty()) {
        return true;
    }
    SqliteStore store;
    if (!store.open(dir + "/progress.db", error)) {
        return false;
    }
    for (const auto& [key, value] : screen.progress) {
        // A value counts as a number when strtol stops at the end of its text: "1500" is stored
        // with setInt, while "15a" would be stored as text. The key is tested too, because the
        // stamp "0" would otherwise pass as a number.
        char* end = nullptr;
        const long number = std::strtol(value.c_str(), &end, 10);
        // The stamp is kept as text; every other value here is a number.
        if (key != "sysString" && end != nullptr && *end == '\0') {
            store.setInt(key, static_cast<int32_t>(number));
        } else {
            store.setString(key, value);
        }
    }
    // Closed before start forks, so the run can open this file without another connection still
    // holding it.
    store.close();
    return true;
}

// One picture to take. The screen pointer leads into the static list of screens(), which outlives
// the job, and pid stays -1 until the fork succeeds; run uses it to match a finished child to its
// job.
struct Job {
    const ScreensCommand::Screen* screen;
    ScreensCommand::Size size;
    std::string png;
    std::string runDir;
    pid_t pid = -1;
};

// Starts this binary on one picture, its output into the run folder's log.
bool start(Job& job, std::string& error) {
    std::error_code ec;
    // Clears what an earlier failed run left here, so that its progress and log do not mix with
    // this one.
    fs::remove_all(job.runDir, ec);
    fs::create_directories(job.runDir, ec);
    if (ec) {
        error = "cannot create " + job.runDir + ": " + ec.message();
        return false;
    }
    if (!seedProgress(*job.screen, job.runDir, error)) {
        return false;
    }
    {
        // The enclosing block closes the file before the fork, so the child finds the whole
        // script. An empty script still makes a file, because runArguments names it for each run.
        std::ofstream script(job.runDir + "/input.txt");
        script << job.screen->script;
        if (!script) {
            error = "cannot write " + job.runDir + "/input.txt";
            return false;
        }
    }
    std::vector<std::string> args =
        ScreensCommand::runArguments(*job.screen, job.size, job.runDir, job.png);
    // By convention the first argument is the program's name; runArguments leaves it out.
    args.insert(args.begin(), "curbside");
    const std::string log = job.runDir + "/log.txt";
    const pid_t pid = ::fork();
    if (pid < 0) {
        error = std::string("cannot start a run: ") + std::strerror(errno);
        return false;
    }
    // From here to the exit this is the child. Its setenv calls do not overwrite, so a video
    // driver, audio driver or thread count already set in the environment wins.
    if (pid == 0) {
        // Output and errors share one log, whose last line run quotes on failure. If the log
        // cannot be opened, the child keeps the parent's streams.
        const int fd = ::open(log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (fd >= 0) {
            ::dup2(fd, 1);
            ::dup2(fd, 2);
            ::close(fd);
        }
        ::setenv("SDL_VIDEODRIVER", "offscreen", 0);
        ::setenv("SDL_AUDIODRIVER", "dummy", 0);
        // Several runs draw at once: each keeps the software renderer to a couple of threads.
        ::setenv("LP_NUM_THREADS", "2", 0);
        // These pointers lead into the strings of args, which must stay unchanged until execv; the
        // list has to end with a null pointer.
        std::vector<char*> argv;
        for (std::string& a : args) {
            argv.push_back(a.data());
        }
        argv.push_back(nullptr);
        ::execv("/proc/self/exe", argv.data());
        // Reached only when execv fails. _Exit skips the exit handlers and buffered output copied
        // from the parent, and the nonzero status makes run count the picture as failed.
        std::_Exit(127);
    }
    job.pid = pid;
    return true;
}

// Blank lines are passed over, so a log ending in empty lines still gives its last message. A file
// that cannot be read gives an empty string.
std::string lastLine(const std::string& path) {
    std::ifstream in(path);
    std::string line, last;
    while (std::getline(in, line)) {
        if (!line.empty()) {
            last = line;
        }
    }
    return last;
}

} // namespace

const std::vector<ScreensCommand::Screen>& ScreensCommand::screens() {
    // Built on the first call and kept, so pointers to its entries stay valid for the jobs.
    static const std::vector<Screen> all = makeScreens();
    return all;
}

const std::vector<ScreensCommand::Size>& ScreensCommand::sizes() {
    static const std::vector<Size> all = {{1080, 1920}, {1080, 2400}, {1536, 2048}};
    return all;
}

std::string ScreensCommand::fileName(const Screen& screen, const Size& size) {
    return screen.name + "-" + std::to_string(size.width) + "x" + std::to_string(size.height) +
           ".png";
}

std::vector<std::string> ScreensCommand::runArguments(const Screen& screen, const Size& size,
                                                      const std::string& runDir,
                                                      const std::string& png) {
    char at[32];
    // %g drops trailing zeros: 1.0 becomes "1" and 0.35 stays "0.35", so the screenshot argument
    // ends in "@1" or "@0.35".
    std::snprintf(at, sizeof at, "%g", screen.at);
    std::vector<std::string> args = {"--headless",
                                     "--data-dir",
                                     runDir,
                                     "--size",
                                     std::to_string(size.width) + "x" + std::to_string(size.height),
                                     "--input",
                                     runDir + "/input.txt",
                                     "--until",
                                     kLongest,
                                     "--screenshot-unscaled",
                                     "--screenshot",
                                     png + "@" + at};
    if (!screen.cue.empty()) {
        args.push_back("--shot-after");
        args.push_back(screen.cue);
    }
    args.insert(args.end(), screen.options.begin(), screen.options.end());
    return args;
}

int ScreensCommand::run(const Options& options) {
    const std::string dir = options.screensDir;
    std::error_code ec;
    fs::create_directories(dir, ec);
    // The second test catches a path that exists but is not a directory.
    if (ec || !fs::is_directory(dir)) {
        std::fprintf(stderr, "curbside: cannot create %s\n", dir.c_str());
        return 1;
    }
    const std::string runs = dir + "/.runs";
    std::vector<Job> todo;
    // One size when asked (the README's small pictures), else the three shapes.
    const std::vector<Size> shapes =
        options.sizeGiven ? std::vector<Size>{{options.windowWidth, options.windowHeight}}
                          : sizes();
    for (const Screen& screen : screens()) {
        for (const Size& size : shapes) {
            const std::string file = fileName(screen, size);
            // Dropping the four characters of ".png" names the run folder: home-1080x1920.png is
            // made in .runs/home-1080x1920.
            todo.push_back({&screen, size, dir + "/" + file,
                            runs + "/" + file.substr(0, file.size() - 4), -1});
        }
    }
    // hardware_concurrency may return 0 when the count is unknown, which becomes one job; 16 cores
    // give 4.
    const unsigned jobs = std::clamp(std::thread::hardware_concurrency(), 1u, kMostJobs);
    std::vector<Job*> running;
    size_t next = 0, failed = 0, done = 0;
    std::string error;
    // Each round fills the free places and then waits for one child to end, so a new run starts as
    // soon as a place is free.
    while (next < todo.size() || !running.empty()) {
        while (next < todo.size() && running.size() < jobs) {
            Job& job = todo[next++];
            if (!start(job, error)) {
                std::fprintf(stderr, "curbside: %s\n", error.c_str());
                ++failed;
                // A job that could not start takes no place, and the next one is tried at once.
                continue;
            }
            running.push_back(&job);
        }
        // Happens when the remaining jobs all failed to start. There is no child to wait for, and
        // the outer condition then ends the loop.
        if (running.empty()) {
            continue;
        }
        int status = 0;
        const pid_t pid = ::waitpid(-1, &status, 0);
        if (pid < 0) {
            // A signal interrupted the wait; the children are still running, so it is tried again.
            if (errno == EINTR) {
                continue;
            }
            break;
        }
        const auto it = std::find_if(running.begin(), running.end(),
                                     [pid](const Job* j) { return j->pid == pid; });
        // A child that is not one of these jobs is ignored.
        if (it == running.end()) {
            continue;
        }
        Job& job = **it;
        running.erase(it);
        // A run that ended by a signal or with a nonzero status fails even if its picture exists,
        // and so does a normal exit without a picture.
        const bool ok = WIFEXITED(status) && WEXITSTATUS(status) == 0 && fs::exists(job.png);
        ++done;
        if (ok) {
            std::printf("%3zu/%zu  %s\n", done, todo.size(), job.png.c_str());
            fs::remove_all(job.runDir, ec);
        } else {
            ++failed;
            std::printf("%3zu/%zu  %s FAILED: %s (the run is kept in %s)\n", done, todo.size(),
                        job.png.c_str(), lastLine(job.runDir + "/log.txt").c_str(),
                        job.runDir.c_str());
        }
        // Shows each result at once even when the output goes to a pipe or a file.
        std::fflush(stdout);
    }
    if (failed == 0) {
        // fs::remove takes away a directory only when it is empty, and an error is ignored. After
        // a failure the folder stays, since it holds the kept runs.
        fs::remove(runs, ec);
    }
    std::printf("screens: %zu of %zu pictures written to %s\n", todo.size() - failed, todo.size(),
                dir.c_str());
    return failed == 0 ? 0 : 1;
}

} // namespace cs
