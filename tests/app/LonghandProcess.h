#pragma once
// Runs the built longhand program as a user runs it, for the app tests of checks, saves and
// replays: the program's path beside the test binary, and a run that returns code and output.
#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include <sys/wait.h>

namespace lh::test {

inline std::string LonghandProgram() {
    std::filesystem::path dir;
    if (const char* bin = std::getenv("LONGHAND_TEST_BIN"); bin && *bin)
        dir = bin;
    else
        dir = std::filesystem::read_symlink("/proc/self/exe").parent_path();
    return (dir / ".." / "app" / "longhand").lexically_normal().string();
}

struct ProgramRun {
    int exitCode = -1;
    std::string output;
};

/// `args` are quoted by the caller where needed; standard error is part of the output. `env` is a
/// prefix such as "SDL_VIDEODRIVER=offscreen".
inline ProgramRun RunProgram(const std::string& args, const std::string& env = {}) {
    ProgramRun r;
    if (!std::filesystem::exists(LonghandProgram())) {
        r.output = LonghandProgram() + " is missing: build the longhand target before this test";
        return r;
    }
    const std::string command = env + " '" + LonghandProgram() + "' " + args + " 2>&1";
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return r;
    std::array<char, 512> buffer{};
    while (fgets(buffer.data(), static_cast<int>(buffer.size()), pipe)) r.output += buffer.data();
    const int status = pclose(pipe);
    r.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return r;
}

inline std::string ReadText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

inline void WriteText(const std::string& path, const std::string& text) {
    std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
}

inline std::string Quote(const std::string& s) { return "'" + s + "'"; }

}  // namespace lh::test
