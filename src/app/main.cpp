#include "app/HeadlessRunner.h"
#include "app/Options.h"
#include "app/ProgressCommand.h"
#include "app/SoundExport.h"
#include "app/WindowedGame.h"
#include "app/WindowedRunner.h"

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
    case Options::Command::Gallery: {
        std::string error;
        if (!cs::WindowedGame::renderGallery(options.gallery, error)) {
            std::fprintf(stderr, "curbside: %s\n", error.c_str());
            return 1;
        }
        return 0;
    }
    case Options::Command::Sounds:
        return cs::SoundExport::run(options.soundsDir);
    case Options::Command::Headless:
        return cs::HeadlessRunner(options).run();
    case Options::Command::Play:
        break;
    }
    return cs::WindowedRunner(options).run();
}
