#include "app/Options.h"

#include <CLI/CLI.hpp>

#include <cstdio>
#include <iostream>

namespace cs {

Options Options::parse(int argc, char** argv) {
    Options o;
    CLI::App app{"Curbside: a one-finger taxi driving game.", "curbside"};
    app.set_version_flag("--version", "curbside " CURBSIDE_VERSION);
    bool headless = false;
    app.add_flag("--headless", headless, "Run without a window or sound (for tests and checks)");
    app.add_option("--seed", o.seed, "Seed of the random generator")->capture_default_str();
    app.add_option("--data-dir", o.dataDir,
                   "Directory of progress.db (default $XDG_DATA_HOME/curbside or "
                   "~/.local/share/curbside)");
    app.add_option("--level", o.level, "Store this level as the next level before play")
        ->check(CLI::Range(1, 1000000));
    app.add_option("--until", o.until,
                   "Headless: stop after this many seconds of game time, or at the end of the "
                   "--input script (end)")
        ->capture_default_str()
        ->check([](const std::string& v) {
            if (v == "end") {
                return std::string();
            }
            try {
                size_t used = 0;
                const double d = std::stod(v, &used);
                if (used == v.size() && d >= 0.0) {
                    return std::string();
                }
            } catch (...) {
            }
            return "expected a number of seconds, got '" + v + "'";
        });
    app.add_option("--trace", o.trace, "Headless: write the JSON Lines trace to FILE or - ");
    app.add_flag("--trace-car", o.traceCar,
                 "Headless: add the car's state at every fixed step to the trace");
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
            if (at == std::string::npos || at == 0) {
                return "expected FILE@SECONDS, got '" + v + "'";
            }
            try {
                size_t used = 0;
                const double d = std::stod(v.substr(at + 1), &used);
                if (used == v.size() - at - 1 && d >= 0.0) {
                    return std::string();
                }
            } catch (...) {
            }
            return "expected FILE@SECONDS, got '" + v + "'";
        });
    app.add_option("--gallery", o.gallery, "Draw every sprite with its name into one PNG sheet");
    app.add_option("--map", o.map, "Headless: draw the whole laid level into one PNG");
    app.add_option("--dump-road", o.dumpRoad,
                   "Headless: lay the stored level and write it as JSON to FILE or -");
    app.add_option("--input", o.input,
                   "Headless: finger actions, lines 'T hold', 'T release', 'T tap X Y', 'T press "
                   "NAME', 'T back'")
        ->check(CLI::ExistingFile);
    app.add_option("--sounds", o.soundsDir, "Write every synthesised sound as a WAV file to DIR");

    std::string progressAction;
    CLI::App* progress = app.add_subcommand("progress", "Show or reset the stored progress");
    progress->add_option("action", progressAction, "show or reset")
        ->required()
        ->check(CLI::IsMember({"show", "reset"}));
    progress->add_option("--data-dir", o.dataDir, "Directory of progress.db");

    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        o.command = Command::Exit;
        o.exitCode = app.exit(e);
        return o;
    }
    AdNetwork::parseMode(ads, o.ads);
    o.consentDialogState = consent == "required" ? 1 : 2;
    if (!o.screenshot.empty()) {
        const size_t at = o.screenshot.rfind('@');
        o.screenshotFile = o.screenshot.substr(0, at);
        o.screenshotAt = std::stod(o.screenshot.substr(at + 1));
    }
    if (o.until == "end" && o.input.empty()) {
        std::fprintf(stderr, "--until end needs an --input script\n");
        o.command = Command::Exit;
        o.exitCode = 2;
        return o;
    }
    if (progress->parsed()) {
        o.command = progressAction == "show" ? Command::ProgressShow : Command::ProgressReset;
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
