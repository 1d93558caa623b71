/*
 * Turns the command line into an Options value in two stages. CLI11 first fills fields and local
 * strings, with a check on many options refusing bad text; the code after it converts those
 * strings, applies the rules between options, tests the output paths and picks the command last.
 * The conversions lean on the earlier checks, so a check and its conversion must change together.
 * Bad usage ends in one line on standard error and exit code 2, help and version in code 0, or 1
 * if they could not be printed.
 */
#include "app/Options.h"

#include <CLI/CLI.hpp>

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <system_error>
#include <unistd.h>

namespace cs {

namespace {

// A whole-string number of seconds, finite and 0 or more.
bool parseSeconds(const std::string& v, double& out) {
    // std::stod throws on text that is no number or is out of range, and both become a plain false
    // here. It stops at the first character it cannot use, so "5s" gives 5 with used = 1 of 2 and
    // is refused. It also reads "inf" and "nan", hence the test for finite. On failure out keeps
    // its old value.
    try {
        size_t used = 0;
        const double d = std::stod(v, &used);
        if (used == v.size() && std::isfinite(d) && d >= 0.0) {
            out = d;
            return true;
        }
    } catch (...) {
    }
    return false;
}

// A CLI11 check answers with an empty string to accept the value; other text is the error message.
// The checks written in place below follow the same convention.
std::string notEmpty(const std::string& v) {
    return v.empty() ? std::string("must not be empty") : std::string();
}

// An output file: "-" (where allowed) or a path whose folder is there to write into. Checked
// before the game creates anything.
std::string outputProblem(const std::string& path) {
    // Standard output has no folder to test. Options that need a real file refuse "-" themselves,
    // in the loop near the end of parse().
    if (path == "-") {
        return "";
    }
    namespace fs = std::filesystem;
    // "map.png" has an empty parent, which stands for the current folder; "out/map.png" gives
    // "out".
    const fs::path parent = fs::path(path).parent_path();
    const std::string folder = parent.empty() ? "." : parent.string();
    // With an error code the filesystem calls report trouble by returning false instead of
    // throwing, so a folder that cannot be looked at counts as no directory.
    std::error_code ec;
    if (!fs::is_directory(folder, ec)) {
        return "cannot write " + path + ": " + folder + " is not a directory";
    }
    if (fs::is_directory(path, ec)) {
        return "cannot write " + path + ": it is a directory";
    }
    // A file that is already there can be written even in a folder that takes no new ones, so the
    // folder's permission decides only for a new file.
    if (::access(folder.c_str(), W_OK) != 0 && !fs::exists(path, ec)) {
        return "cannot write " + path + ": " + folder + " is not writable";
    }
    return "";
}

} // namespace

Options Options::parse(int argc, char** argv) {
    // The options below are bound by reference to this object and to local strings, so all of
    // these must live until app.parse() has run.
    Options o;
    CLI::App app{"Curbside: a one-finger taxi driving game.", "curbside"};
    app.set_version_flag("--version", "curbside " CURBSIDE_VERSION);
    bool headless = false;
    app.add_flag("--headless", headless, "Run without a window or sound (for tests and checks)");
    // Kept as text so that the check sees what was typed; it becomes a number after parsing.
    std::string seed = "1";
    app.add_option("--seed", seed, "Seed of the random generator (0 to 18446744073709551615)")
        ->capture_default_str()
        ->check([](const std::string& v) {
            // Digits only: a sign or an overflow must not wrap around to another seed.
            bool digits = !v.empty() && v.size() <= 20;
            for (char c : v) {
                digits = digits && c >= '0' && c <= '9';
            }
            // strtoull reports overflow through errno but does not clear it on success, so an old
            // ERANGE would refuse a good seed. The largest seed has 20 digits:
            // 18446744073709551616 passes the digit test and is caught here.
            errno = 0;
            if (digits) {
                std::strtoull(v.c_str(), nullptr, 10);
            }
            if (!digits || errno == ERANGE) {
                return "expected a whole number from 0 to 18446744073709551615, got '" + v + "'";
            }
            return std::string();
        });
    app.add_option("--data-dir", o.dataDir,
                   "Directory of progress.db (default $XDG_DATA_HOME/curbside or "
                   "~/.local/share/curbside)")
        ->check(notEmpty);
    app.add_option("--level", o.level, "Store this level as the next level before play")
        ->check(CLI::Range(1, 1000000));
    CLI::Option* until =
        app.add_option("--until", o.until,
                       "Headless: stop after this many seconds of game time, or at the end of "
                       "the --input script (end)")
            ->capture_default_str()
            ->check([](const std::string& v) {
                // The number is thrown away, as the field stays text to allow "end".
                // HeadlessRunner later gives that text to std::stod without catching anything, so
                // whatever passes here must be readable there.
                double d = 0.0;
                if (v == "end" || parseSeconds(v, d)) {
                    return std::string();
                }
                return "expected a finite number of seconds, 0 or more, got '" + v + "'";
            });
    app.add_option("--trace", o.trace, "Headless: write the JSON Lines trace to FILE or - ")
        ->check(notEmpty);
    app.add_flag("--trace-car", o.traceCar,
                 "Headless: add the car's state at every fixed step to the trace");
    app.add_flag("--trace-view", o.traceView,
                 "Add traffic coming into the player's view, and when a car or "
                 "train that hit the car came into it, to the trace");
    app.add_flag("--offline", o.offline, "Behave as if no network were reachable");
    std::string ads = "always";
    app.add_option("--ads", ads, "Local ads: always fill, never fill, or flaky")
        ->capture_default_str()
        ->check(CLI::IsMember({"always", "never", "flaky"}));
    std::string consent = "not-required";
    app.add_option("--consent", consent,
                   "Local mediation report: data-protection consent required or not-required")
        ->capture_default_str()
        ->check(CLI::IsMember({"required", "not-required"}));
    app.add_option("--screenshot", o.screenshot,
                   "Write a PNG of what the window shows at a game time: FILE@SECONDS")
        ->check([](const std::string& v) {
            const size_t at = v.rfind('@');
            double d = 0.0;
            if (at == std::string::npos || at == 0 || !parseSeconds(v.substr(at + 1), d)) {
                return "expected FILE@SECONDS (a finite number, 0 or more), got '" + v + "'";
            }
            return std::string();
        });
    app.add_flag("--screenshot-unscaled", o.screenshotUnscaled,
                 "Headless: --screenshot's time is unscaled game time, the --input script's "
                 "clock, which runs on while the game is paused");
    app.add_option("--shot-after", o.shotAfter,
                   "Headless: count --screenshot's seconds (unscaled) from the first trace line "
                   "that holds TEXT, and end the run once it is taken")
        ->check(notEmpty);
    std::string size;
    CLI::Option* sizeOption =
        app.add_option("--size", size,
                       "Headless: the offscreen window of --screenshot, WIDTHxHEIGHT pixels; "
                       "with --screens, the one size to draw")
            ->check([](const std::string& v) {
                int w = 0, h = 0;
                char tail = 0;
                // The %c catches anything after the height. "800x600" fills two fields and passes,
                // "800x600px" fills three and "800" just one, so both are refused.
                if (std::sscanf(v.c_str(), "%dx%d%c", &w, &h, &tail) == 2 && w >= 64 && h >= 64 &&
                    w <= 4096 && h <= 4096) {
                    return std::string();
                }
                return "expected WIDTHxHEIGHT, 64 to 4096 pixels each, got '" + v + "'";
            });
    app.add_option("--screens", o.screensDir,
                   "Write a PNG of every screen and state a player meets, at 1080x1920, "
                   "1080x2400 and 1536x2048, to DIR")
        ->check(notEmpty);
    app.add_option("--gallery", o.gallery, "Draw every sprite with its name into one PNG sheet")
        ->check(notEmpty);
    CLI::Option* map =
        app.add_option("--map", o.map, "Draw the whole laid level into one PNG (runs headless)")
            ->check(notEmpty);
    CLI::Option* demo =
        app.add_option("--demo", o.demo,
                       "The autopilot drives the stored level (runs headless): print a short "
                       "report, and write DIR/map.png (the road and the car's path) and "
                       "DIR/traffic.png (a moment with traffic)")
            ->check(notEmpty);
    CLI::Option* dump =
        app.add_option("--dump-road", o.dumpRoad,
                       "Lay the stored level and write it as JSON to FILE or - (runs headless)")
            ->check(notEmpty);
    CLI::Option* soak =
        app.add_option("--soak", o.soakLevels,
                       "Play N levels in a row with a scripted hold, reloading the game scene "
                       "after each, and print the peak memory at the 10th and the last (runs "
                       "headless)")
            ->check(CLI::Range(1, 1000000));
    app.add_option("--input", o.input,
                   "Headless: finger actions, lines 'T hold', 'T release', 'T tap X Y', 'T press "
                   "NAME', 'T back', 'T garage'")
        ->check(CLI::ExistingFile);
    app.add_flag("--autopilot", o.autopilot,
                 "Hold and lift the finger as a careful player would, from what the screen "
                 "shows (taps and back still come from --input)");
    CLI::Option* autopilotFrom =
        app.add_option("--autopilot-from", o.autopilotFrom,
                       "Headless: the autopilot takes the finger at SECONDS of game time; "
                       "until then --input's holds and lifts drive")
            ->check([](const std::string& v) {
                // The check sees the raw text before it is converted into the bound double, which
                // keeps out negative and non-finite times.
                double d = 0.0;
                if (parseSeconds(v, d)) {
                    return std::string();
                }
                return "expected a finite number of seconds, 0 or more, got '" + v + "'";
            });
    app.add_option("--sounds", o.soundsDir, "Write every synthesised sound as a WAV file to DIR")
        ->check(notEmpty);

    std::string progressAction;
    CLI::App* progress = app.add_subcommand("progress", "Show or reset the stored progress");
    progress->add_option("action", progressAction, "show or reset")
        ->required()
        ->check(CLI::IsMember({"show", "reset"}));
    // Bound to the same field as the main option, so the directory can be given before or after
    // the word progress.
    progress->add_option("--data-dir", o.dataDir, "Directory of progress.db")->check(notEmpty);

    // Marks the captured options as finished and returns a copy, so a caller can write return
    // refuse(...) from any point in parse().
    auto refuse = [&o](const std::string& message) {
        std::fprintf(stderr, "curbside: %s\n", message.c_str());
        o.command = Command::Exit;
        o.exitCode = 2;
        return o;
    };
    // "--trace=" would have the library take the next argument as the value.
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        // The shortest argument this matches is "--x=". It must run before app.parse(), which
        // would already have taken the next argument.
        if (arg.size() > 3 && arg.rfind("--", 0) == 0 && arg.back() == '=') {
            return refuse(arg + " needs a value after '='");
        }
    }
    // Help and version go to standard output, which must take them; every other refusal
    // is one line and the game's own exit code.
    auto print = [&o](const std::string& text) {
        o.command = Command::Exit;
        o.exitCode = 0;
        // Output is buffered, so a full disk or closed pipe may show up only at the flush; without
        // it a lost help text would still exit with 0.
        if (std::fputs(text.c_str(), stdout) < 0 || std::fflush(stdout) != 0 ||
            std::ferror(stdout) != 0) {
            std::fprintf(stderr, "curbside: cannot write to standard output\n");
            o.exitCode = 1;
        }
        return o;
    };
    try {
        // CLI11's help and version requests derive from ParseError, so their handlers must stand
        // before the general one or they would end as bad usage.
        app.parse(argc, argv);
    } catch (const CLI::CallForHelp&) {
        return print(app.help());
    } catch (const CLI::CallForAllHelp&) {
        return print(app.help("", CLI::AppFormatMode::All));
    } catch (const CLI::CallForVersion& e) {
        return print(std::string(e.what()) + "\n");
    } catch (const CLI::ParseError& e) {
        std::string message = e.what();
        // Library messages can span several lines; the breaks become spaces to keep a refusal on
        // one line.
        for (char& c : message) {
            c = c == '\n' ? ' ' : c;
        }
        while (!message.empty() && message.back() == ' ') {
            message.pop_back();
        }
        return refuse(message + " (see curbside --help)");
    }
    AdNetwork::parseMode(ads, o.ads);
    // The field holds "60" by default, so its value cannot tell whether the user asked for it; the
    // count can.
    o.untilGiven = until->count() > 0;
    if (sizeOption->count() > 0) {
        // The check has already matched this pattern and range. Without --size the default 540 x
        // 960 stands.
        std::sscanf(size.c_str(), "%dx%d", &o.windowWidth, &o.windowHeight);
        o.sizeGiven = true;
    }
    o.consentDialogState = consent == "required" ? 1 : 2;
    o.seed = std::strtoull(seed.c_str(), nullptr, 10);
    if (!o.screenshot.empty()) {
        // The same split as in the check, which has made sure that an '@' is there and that the
        // seconds can be read.
        const size_t at = o.screenshot.rfind('@');
        o.screenshotFile = o.screenshot.substr(0, at);
        parseSeconds(o.screenshot.substr(at + 1), o.screenshotAt);
    }
    if (!o.shotAfter.empty() && o.screenshot.empty()) {
        return refuse("--shot-after needs --screenshot");
    }
    // HeadlessRunner treats a missing script as one that has ended, so such a run would stop
    // before its first tick.
    if (o.until == "end" && o.input.empty()) {
        return refuse("--until end needs an --input script");
    }
    // One picture or dump and done: these only make sense without a window.
    if (map->count() > 0 || dump->count() > 0 || soak->count() > 0 || demo->count() > 0) {
        headless = true;
    }
    if (demo->count() > 0) {
        o.autopilot = true;
    }
    if (autopilotFrom->count() > 0) {
        if (!headless) {
            return refuse("--autopilot-from only applies to --headless runs");
        }
        o.autopilot = true;
    }
    // Asks whether the option was given, since the default value is there in windowed play too.
    if (until->count() > 0 && !headless) {
        return refuse("--until only applies to --headless runs");
    }
    // Uses the screenshot's file name with its "@SECONDS" already cut off, so the split above has
    // to come first. The paths are tested whichever command is chosen below.
    for (const auto& [option, file] : {std::pair<const char*, std::string>{"--trace", o.trace},
                                       {"--screenshot", o.screenshotFile},
                                       {"--map", o.map},
                                       {"--dump-road", o.dumpRoad},
                                       {"--gallery", o.gallery}}) {
        if (file.empty()) {
            continue;
        }
        if (const std::string problem = outputProblem(file); !problem.empty()) {
            return refuse(std::string(option) + ": " + problem);
        }
        // outputProblem lets "-" through for every option; only the trace and the road dump can go
        // to standard output.
        if (file == "-" && std::string(option) != "--trace" &&
            std::string(option) != "--dump-road") {
            return refuse(std::string(option) + ": needs a file name");
        }
    }
    // The first match wins: progress, then screens, gallery and sounds. Headless counts only when
    // none of these was asked for, so "--gallery a.png --headless" still draws the gallery.
    if (progress->parsed()) {
        o.command = progressAction == "show" ? Command::ProgressShow : Command::ProgressReset;
    } else if (!o.screensDir.empty()) {
        o.command = Command::Screens;
    } else if (!o.gallery.empty()) {
        o.command = Command::Gallery;
    } else if (!o.soundsDir.empty()) {
        o.command = Command::Sounds;
    } else {
        o.command = headless ? Command::Headless : Command::Play;
    }
    return o;
}

} // namespace cs
