#include "RunBinary.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace {

using cs::test::Result;
using cs::test::run;
using MixerLoading = cs::test::RunTest;

// The mixer library is not linked, so it costs nothing before main: a headless run never
// loads it, a windowed one opens it by name and plays through it. The dynamic loader's own
// account of each run tells.
TEST_F(MixerLoading, OnlyAWindowedRunOpensTheMixerAndItPlaysThrough) {
    struct Case {
        const char* what;
        std::string args;
        bool loads;
    };
    const std::string data = " --data-dir " + (dir / "data").string();
    const std::string trace = " --trace " + (dir / "trace.jsonl").string();
    for (const Case& c :
         {Case{"headless", "--headless --until 0.5" + data + trace, false},
          Case{"windowed", "--screenshot " + (dir / "shot.png").string() + "@0.5" + data + trace,
               true}}) {
        SCOPED_TRACE(c.what);
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
        const Result r = run(c.args, "LD_DEBUG=files SDL_VIDEODRIVER=offscreen "
                                     "SDL_AUDIODRIVER=dummy");
        ASSERT_EQ(r.code, 0) << r.out;
        const bool loaded = r.out.find("file=libSDL2_mixer-2.0.so.0 [0];  dynamically loaded by") !=
                            std::string::npos;
        EXPECT_EQ(loaded, c.loads);
        EXPECT_EQ(r.out.find("libSDL2_mixer-2.0.so.0 [0];  needed by"), std::string::npos)
            << "linked after all";
        EXPECT_EQ(r.out.find("no sound"), std::string::npos);
        EXPECT_NE(
            cs::test::fileBytes(dir / "trace.jsonl").find("\"ev\":\"music\",\"name\":\"Music\""),
            std::string::npos);
    }
}

} // namespace
