#pragma once

#include <array>
#include <cstdio>
#include <memory>
#include <string>
#include <sys/wait.h>

namespace cs::test {

struct RunResult {
    int code;
    std::string out;
};

/// Runs the game binary with arguments; standard error joins the output.
inline RunResult runBinary(const std::string& args, const std::string& env = "") {
    const std::string cmd = env + " " + std::string(CURBSIDE_BINARY) + " " + args + " 2>&1";
    std::unique_ptr<FILE, int (*)(FILE*)> p(::popen(cmd.c_str(), "r"), ::pclose);
    std::string out;
    std::array<char, 4096> buf{};
    size_t n;
    while ((n = std::fread(buf.data(), 1, buf.size(), p.get())) > 0) {
        out.append(buf.data(), n);
    }
    const int status = ::pclose(p.release());
    return {WEXITSTATUS(status), out};
}

} // namespace cs::test
