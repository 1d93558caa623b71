#include "app/HeadlessRunner.h"
#include "app/Options.h"
#include "app/ProgressCommand.h"
#include "app/ScreensCommand.h"
#include "app/SoundExport.h"
#include "app/WindowedGame.h"
#include "app/WindowedRunner.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <unistd.h>
#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace {

// A standard stream closed by the caller (`>&-`) would hand its number to the next file the
// game opens, and lines meant for it would land in that file. It gets /dev/null opened for
// reading instead, so writes to it fail and are reported.
void holdClosedStandardStreams() {
    for (int fd = 0; fd <= 2; ++fd) {
        if (::fcntl(fd, F_GETFD) == -1 && errno == EBADF) {
            const int held = ::open("/dev/null", O_RDONLY);
            if (held >= 0 && held != fd) {
                ::dup2(held, fd);
                ::close(held);
            }
        }
    }
}

// Most of what start-up costs is the system handing out fresh zeroed pages: the pictures
// read while the window opens, their textures, the read-back of a screenshot. Memory once
// touched is kept for the next big buffer instead: one shared heap (the reading threads'
// buffers are freed where the textures are made), big blocks from it rather than each from
// the system, and nothing handed back when freed.
void keepTouchedMemory() {
#if defined(__GLIBC__)
    mallopt(M_ARENA_MAX, 1);
    mallopt(M_MMAP_THRESHOLD, 32 * 1024 * 1024); // the most it takes
    mallopt(M_TRIM_THRESHOLD, 256 * 1024 * 1024);
#endif
}

} // namespace

int main(int argc, char** argv) {
    keepTouchedMemory();
    holdClosedStandardStreams();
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
    case Options::Command::Screens:
        return cs::ScreensCommand::run(options);
    case Options::Command::Sounds:
        return cs::SoundExport::run(options.soundsDir);
    case Options::Command::Headless:
        return cs::HeadlessRunner(options).run();
    case Options::Command::Play:
        break;
    }
    const int code = cs::WindowedRunner(options).run();
#if !defined(CURBSIDE_SANITIZED) && !defined(__SANITIZE_ADDRESS__)
    // Every store write is committed and the trace is closed by now; what is left (the
    // window and its textures, the objects, the drivers' threads and memory, the sound
    // device) the system takes back faster than a tidy exit tears it down.
    // Sanitizer builds take the long way, so leaks are still found.
    std::fflush(nullptr);
    std::_Exit(code);
#endif
    return code;
}
