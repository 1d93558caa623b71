#include "app/HeadlessRunner.h"
#include "app/Options.h"
#include "app/ProgressCommand.h"
#include "app/SoundExport.h"

#include <cstdio>

int main(int argc, char** argv) {
    using cs::Options;
    const Options options = Options::parse(argc, argv);
    switch (options.command) {
    case Options::Command::Exit:
        return options.exitCode;
    case Options::Command::ProgressShow:
        return cs::ProgressCommand::show(options.dataDir);
    case Options::Command::ProgressReset:
        return cs::ProgressCommand::reset(options.dataDir);
    case Options::Command::Sounds:
        return cs::SoundExport::run(options.soundsDir);
    case Options::Command::Headless:
        return cs::HeadlessRunner(options).run();
    case Options::Command::Play:
        break;
    }
    // The windowed game arrives with the rendering backend; until then play headless.
    std::fprintf(stderr, "curbside: no window backend in this build yet; running headless\n");
    return cs::HeadlessRunner(options).run();
}
